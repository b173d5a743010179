#pragma once
// Counts the heap allocations the calling thread makes: every operator new of
// the program and every allocation SDL (and its image, font and mixer
// libraries) makes through SDL_malloc. The benchmarks and the zero-allocation
// checks read the count before and after a frame.
//
// The count is per thread, so the SDK stand-in's and the login's threads do
// not show up in a frame of the main thread. Sanitizer builds keep their own
// allocator: there Available() is false and the count stays 0.

#include <cstdint>

namespace tw::alloc {

/// Whether allocations are counted in this build.
bool Available();
/// Routes SDL's allocations through the counter (idempotent; call before SDL starts).
void CountSdlAllocations();
/// Allocations made by the calling thread so far.
uint64_t Count();

}  // namespace tw::alloc
