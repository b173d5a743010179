#pragma once
// The network libraries' one-time set-up, done ahead on a thread of its own.
//
// The first request of a run (the login) would otherwise pay, in its frame
// on the main thread, for libcurl's global set-up (which starts OpenSSL) and
// for the first digest (which loads OpenSSL's providers): about a
// millisecond and thousands of allocations. Start() does both on a
// short-lived thread at launch. The thread shares nothing with the game:
// both set-ups are once per process and safe from any thread, and a request
// made while the warm-up still runs waits inside their own one-time guards.

namespace tw::NetWarmUp {

/// Starts the warm-up, once per process; later calls do nothing. Main thread.
void Start();
/// Waits until the warm-up has ended; at once when it has or was never started.
/// Main thread.
void Join();

}  // namespace tw::NetWarmUp
