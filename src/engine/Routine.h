#pragma once
// Timed step routines: C++20 coroutines owned by a component, started and
// stopped by name, advancing only in the frame loop.
//
//   tw::Routine UILevel79::Race() {
//       while (true) { Advance(); co_await tw::WaitSeconds(1); }
//   }
//   StartRoutine("race", Race());
//
// A routine ends when it returns, when it is stopped, when its component's
// element becomes inactive, or when the element is destroyed.
//
// Timing: a started routine runs its first segment (up to its first co_await)
// in the first Routines::Step that begins after the start, which for a start
// from Update, an input handler or a tween callback is the same frame (the
// engine steps routines after those). `co_await WaitSeconds{s}` resumes in the
// step whose frame time makes the waited time reach s; whatever that step
// overshoots is not carried into the next wait, and a step never resumes a
// routine twice. `co_await NextFrame{}` resumes in the next step. A wait of 0
// or less is one frame.
//
// Tweens: `co_await tween` resumes in the step of the frame in which the tween
// completes (routines step after tweens); if the tween ends short of its end
// (killed, or its target destroyed) the routine ends there, without resuming.
// `co_await All(a, b)` waits the same way for several tweens at once.
//
//   tw::Routine Marker::ShowAndHide() {
//       co_await tw::Tweens::Fade(graphic, 1, 0.5f);
//       co_await tw::WaitSeconds{1};
//       element()->SetActive(false);
//   }
//
// Stopping: a routine stopped from inside itself (directly, by stopping all
// of its component's routines, by restarting its own name, or by destroying
// or deactivating its element) goes on to its next co_await and is then
// dropped without being resumed again. A routine can only be started on a
// component whose element is active and not destroyed.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"

namespace tw {

class Component;

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};
/// Several tweens awaited together: resumes when every one has completed.
struct All {
    // Variadic rather than an initializer list: a braced list inside a coroutine
    // trips a code-generation bug of GCC 12.
    template <class... T>
    explicit All(Tween first, T... rest) {
        tweens.reserve(1 + sizeof...(rest));
        tweens.push_back(first);
        (tweens.push_back(rest), ...);
    }
    explicit All(std::vector<Tween> list) : tweens(std::move(list)) {}
    std::vector<Tween> tweens;
};

class Routine {
public:
    struct promise_type {
        float waitSeconds = 0;
        int waitFrames = 0;
        std::vector<std::shared_ptr<const TweenWatch>> waitTweens;
        bool threw = false;  ///< ended by an exception (logged)
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::suspend_always await_transform(WaitSeconds w) {
            waitSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            waitFrames = 1;
            return {};
        }
        std::suspend_always await_transform(const Tween& tween) {
            waitTweens.push_back(tween.Watch());
            return {};
        }
        std::suspend_always await_transform(const All& all) {
            for (const Tween& t : all.tweens) waitTweens.push_back(t.Watch());
            return {};
        }
        /// `co_await list` waits like All(list), for a list the caller keeps (and reuses).
        std::suspend_always await_transform(const std::vector<Tween>& list) {
            for (const Tween& t : list) waitTweens.push_back(t.Watch());
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> handle_;
};

/// The engine's list of running routines.
class Routines {
public:
    Routines();
    ~Routines();
    void Start(Component* owner, const std::string& name, Routine routine);
    void Stop(Component* owner, const std::string& name);
    void StopAll(Component* owner);
    bool IsRunning(const Component* owner, const std::string& name) const;
    /// Routines that have not ended.
    int Count() const;
    /// Resumes every routine whose wait is over (called once per frame).
    void Step(float dt);

private:
    struct Entry;
    void End(Entry& entry);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    bool stepping_ = false;
};

}  // namespace tw
