#pragma once
// A short animation as data: steps that run one after another, each one tween,
// several tweens together, a wait or a call. It plays as a routine of its
// owner, so it ends with the owner, restarts by name, and stops where a tween
// of it is cut short (killed, or its target destroyed).
//
//   TweenSequence()
//       .Then([=] { return Tweens::Scale(badge, 1.2f, 0.2f); })
//       .Together({[=] { return Tweens::Fade(glow, 0, 0.3f); },
//                  [=] { return Tweens::Scale(badge, 1.0f, 0.3f); }})
//       .Wait(1)
//       .Call([=] { badge->SetActive(false); })
//       .Play(this, "badge");
//
// Tweens are made when their step begins, so each starts from where the
// previous steps left its target.

#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Tween.h"

namespace tw {

class Component;

class TweenSequence {
public:
    using Make = std::function<Tween()>;

    TweenSequence& Then(Make tween);
    TweenSequence& Together(std::vector<Make> tweens);
    TweenSequence& Wait(float seconds);
    TweenSequence& Call(std::function<void()> fn);

    /// Starts the steps as the routine `name` of owner (restarting one of that name).
    void Play(Component* owner, const std::string& name) const;
    /// The steps as a routine body, for StartRoutine.
    Routine Run() const;

private:
    struct Step {
        std::vector<Make> tweens;
        float seconds = 0;
        std::function<void()> call;
    };
    static Routine RunSteps(std::vector<Step> steps);
    std::vector<Step> steps_;
};

}  // namespace tw
