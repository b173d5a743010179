// Routines: coroutines resumed by the frame loop.
//
// A coroutine frame must not be destroyed while it runs, and a running
// routine may stop itself or any other routine (or destroy the element that
// owns them). So ending a routine only marks its entry; entries are swept
// after the step, or at once when no routine is running. The sweep takes the
// ended entries out of the list before destroying their frames, because a
// frame's locals may reach back into this list from their destructors.
//
// An entry keeps a weak handle to its component's element as well: the
// element code stops a component's routines when it is destroyed or
// deactivated, and the weak handle makes sure that a component freed some
// other way (a detached element dropped by its last owner) never has its
// routine resumed.

#include "engine/Routine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Component.h"
#include "engine/Element.h"

namespace tw {

namespace {
// Frame times are summed in floats; a wait counts as over when it is this
// close, so 60 steps of 1/60 s wait exactly one second.
constexpr float kTimeEpsilon = 1e-4f;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    threw = true;
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("Routine: ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("Routine: ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

struct Routines::Entry {
    Component* owner = nullptr;  // compared only; the element handle says if it is there
    std::weak_ptr<Element> element;
    std::string name;
    std::coroutine_handle<Routine::promise_type> handle;
    bool begun = false;
    bool dead = false;

    bool Is(const Component* c, const std::string& n) const {
        return !dead && owner == c && name == n && !element.expired();
    }
};

Routines::Routines() = default;

Routines::~Routines() {
    // Frames destroyed here may run destructors that call back in; they find
    // an empty list.
    auto doomed = std::move(entries_);
    entries_.clear();
    for (auto& e : doomed) {
        if (e->handle)
            e->handle.destroy();
    }
}

void Routines::Start(Component* owner, const std::string& name, Routine routine) {
    if (!owner) {
        spdlog::error("Routine: '{}' needs an owning component", name);
        return;
    }
    Element* element = owner->element();
    if (!element || element->IsDestroyed() || !element->ActiveInHierarchy()) {
        spdlog::warn("Routine: '{}' of {} not started: its element is {}", name, owner->TypeName(),
                     !element                 ? "missing"
                     : element->IsDestroyed() ? "destroyed"
                                              : "inactive");
        return;  // `routine` frees the coroutine
    }
    auto handle = routine.Release();
    if (!handle) {
        spdlog::error("Routine: '{}' of {} has no coroutine", name, owner->TypeName());
        return;
    }
    Stop(owner, name);
    auto entry = std::make_unique<Entry>();
    entry->owner = owner;
    entry->element = element->weak_from_this();
    entry->name = name;
    entry->handle = handle;
    entries_.push_back(std::move(entry));
}

void Routines::End(Entry& entry) {
    entry.dead = true;
}

void Routines::Stop(Component* owner, const std::string& name) {
    bool any = false;
    for (auto& e : entries_) {
        if (e->Is(owner, name)) {
            End(*e);
            any = true;
        }
    }
    if (any)
        Sweep();
}

void Routines::StopAll(Component* owner) {
    bool any = false;
    for (auto& e : entries_) {
        if (!e->dead && e->owner == owner) {
            End(*e);
            any = true;
        }
    }
    if (any)
        Sweep();
}

bool Routines::IsRunning(const Component* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const std::unique_ptr<Entry>& e) { return e->Is(owner, name); });
}

int Routines::Count() const {
    int n = 0;
    for (auto& e : entries_) n += e->dead ? 0 : 1;
    return n;
}

void Routines::Step(float dt) {
    if (stepping_) {
        spdlog::error("Routine: Step called from inside a routine; ignored");
        return;
    }
    if (!(dt >= 0) || !std::isfinite(dt))
        dt = 0;
    stepping_ = true;
    // By index up to today's length: a routine may start others (they begin
    // next frame); entries are unique_ptrs, so `e` survives the list growing.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead)
            continue;
        std::shared_ptr<Element> element = e->element.lock();
        if (!element) {
            // Freed without being destroyed, so nobody stopped it. The frame
            // is dropped without resuming; its locals must not reach the
            // component from their destructors.
            spdlog::warn("Routine: '{}' outlived its element and is dropped", e->name);
            End(*e);
            continue;
        }
        if (element->IsDestroyed()) {
            End(*e);
            continue;
        }
        auto& p = e->handle.promise();
        bool resume = false;
        if (!e->begun) {
            e->begun = true;
            resume = true;
        } else if (!p.waitTweens.empty()) {
            bool allDone = true;
            bool cutShort = false;
            for (const auto& watch : p.waitTweens) {
                allDone = allDone && watch->state == TweenWatch::State::Completed;
                cutShort = cutShort || watch->state == TweenWatch::State::Ended;
            }
            if (cutShort) {
                End(*e);  // what it waited for will never come
                continue;
            }
            resume = allDone;
        } else if (p.waitFrames > 0) {
            resume = true;
        } else {
            p.waitSeconds -= dt;
            resume = !(p.waitSeconds > kTimeEpsilon);  // NaN waits end too
        }
        if (!resume)
            continue;
        p.waitSeconds = 0;
        p.waitFrames = 0;
        p.waitTweens.clear();
        e->handle.resume();
        if (e->handle.done()) {
            if (p.threw) {
                spdlog::error("Routine: '{}' of {} stopped after an exception", e->name,
                              e->owner->TypeName());
            }
            End(*e);
        }
    }
    stepping_ = false;
    Sweep();
}

void Routines::Sweep() {
    if (stepping_)
        return;  // a routine is running; the step sweeps when it ends
    std::vector<std::unique_ptr<Entry>> doomed;
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (entries_[r]->dead) {
            doomed.push_back(std::move(entries_[r]));
        } else {
            if (w != r)
                entries_[w] = std::move(entries_[r]);
            ++w;
        }
    }
    entries_.resize(w);
    for (auto& e : doomed) {
        if (e->handle)
            e->handle.destroy();
    }
}

}  // namespace tw
