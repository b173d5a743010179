/*
 * Counts heap allocations per thread, from two sources: the program's operator new family,
 * replaced here with versions over malloc, and SDL's allocator once CountSdlAllocations has hooked
 * it. Both raise one thread-local counter that Count reads, so a caller measures a stretch of code
 * by the difference between two readings on the same thread. Frees are not counted. Under the
 * address or thread sanitizer neither source is compiled in or hooked, and Available returns
 * false.
 */
#include "app/AllocationCounter.h"

#include <SDL.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TW_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TW_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef TW_COUNT_ALLOCATIONS
#define TW_COUNT_ALLOCATIONS 1
#endif

namespace tw::alloc {

namespace {
thread_local uint64_t tCount = 0;

SDL_malloc_func gMalloc = nullptr;
SDL_calloc_func gCalloc = nullptr;
SDL_realloc_func gRealloc = nullptr;
SDL_free_func gFree = nullptr;

void* SDLCALL CountedMalloc(size_t size) {
    ++tCount;
    return gMalloc(size);
}
void* SDLCALL CountedCalloc(size_t n, size_t size) {
    ++tCount;
    return gCalloc(n, size);
}
void* SDLCALL CountedRealloc(void* p, size_t size) {
    // Every resize counts as one allocation, even if the block shrinks or stays in place.
    ++tCount;
    return gRealloc(p, size);
}
void SDLCALL CountedFree(void* p) {
    gFree(p);
}
}  // namespace

bool Available() {
    return TW_COUNT_ALLOCATIONS != 0;
}

void CountSdlAllocations() {
    // A non-null gMalloc means the hooks are in. Fetching again would store CountedMalloc as its
    // own target, and the next SDL allocation would recurse without end.
    if (!Available() || gMalloc)
        return;
    SDL_GetMemoryFunctions(&gMalloc, &gCalloc, &gRealloc, &gFree);
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree);
}

uint64_t Count() {
    return tCount;
}

void Add() {
    ++tCount;
}

}  // namespace tw::alloc

#if TW_COUNT_ALLOCATIONS
// The program's own allocation functions: malloc underneath, one count each.
namespace {
void* Allocate(std::size_t size) {
    tw::alloc::Add();
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // takes one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    tw::alloc::Add();
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment: 40 bytes at 32 become (40 +
    // 31) / 32 * 32 = 64. Zero stays zero and takes one alignment unit below.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    tw::alloc::Add();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    tw::alloc::Add();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// free fits every form of delete, since both malloc and aligned_alloc blocks are released with it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
