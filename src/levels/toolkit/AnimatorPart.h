#pragma once
// AnimatorPart: a part that is an Animator whose state, played when the
// animator is switched on (its default state), ends by calling an event hook
// of its element: the win of a level that waits for the end of an animation
// (level 81's cat calls AnimatorEvent's "EndOfGuessing" when its fire is out).
//
//   AnimatorPart aniFire{this, "Content/Cat", "EndOfGuessing"};
//   Part<AnimatorEvent> endAni{this, "Content/Cat"};
//
// Guarantee: it binds only an Animator that has a default state whose last
// step, at the state's end, is the event `hook`, on an element where some
// component takes animation events. A layout whose animation lacks that would
// give a level that can never be solved; it lacks the part instead, so the
// level does not load, and the error names the element, the state and the
// hook (the test that builds every level layout finds it).

#include <string>

#include "engine/Animator.h"
#include "spine/ScreenPart.h"

namespace tw {

class AnimatorPart : public Part<Animator> {
public:
    AnimatorPart(UIBase* owner, std::string path, std::string hook)
        : Part<Animator>(owner, std::move(path)), hook_(std::move(hook)) {}
    AnimatorPart(Component* owner, std::string path, std::string hook)
        : Part<Animator>(owner, std::move(path)), hook_(std::move(hook)) {}

    bool Bind(Element* root, std::string* missing) override;
    /// The hook its animation ends with.
    const std::string& hook() const { return hook_; }

    /// What keeps `animator` from ending its default state with `hook`, or empty when
    /// nothing does.
    static std::string WhyNotEndingWith(const Animator& animator, const std::string& hook);

private:
    std::string hook_;
};

}  // namespace tw
