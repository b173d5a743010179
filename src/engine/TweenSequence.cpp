/*
 * Builder calls append steps to a list, and Play gives the owner a coroutine that walks a copy of
 * it. A step has no type tag; the field that is filled decides how it runs.
 */
#include "engine/TweenSequence.h"

#include "engine/Component.h"

namespace tw {

TweenSequence& TweenSequence::Then(Make tween) {
    steps_.push_back({{std::move(tween)}, 0, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Together(std::vector<Make> tweens) {
    steps_.push_back({std::move(tweens), 0, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Wait(float seconds) {
    steps_.push_back({{}, seconds, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Call(std::function<void()> fn) {
    steps_.push_back({{}, 0, std::move(fn)});
    return *this;
}

void TweenSequence::Play(Component* owner, const std::string& name) const {
    if (owner) {
        owner->StartRoutine(name, Run());
    }
}

Routine TweenSequence::Run() const {
    return RunSteps(steps_);
}

// By value, so the coroutine frame owns the steps and a temporary builder may die while they play.
Routine TweenSequence::RunSteps(std::vector<Step> steps) {
    for (Step& step : steps) {
        if (step.call) {
            step.call();
        } else if (!step.tweens.empty()) {
            std::vector<Tween> running;
            for (const Make& make : step.tweens) {
                running.push_back(make());
            }
            co_await All(std::move(running));
        } else {
            // An empty Together or a null Call also lands here, as a wait of 0 seconds.
            co_await WaitSeconds{step.seconds};
        }
    }
}

}  // namespace tw
