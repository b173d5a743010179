/*
 * Turns a broken end-of-animation hook into a binding failure: once the base part has found its
 * Animator, the default state's clip and the element's components are checked in turn, and the
 * first failed check supplies the text handed back through `missing`.
 */
#include "levels/toolkit/AnimatorPart.h"

#include <algorithm>

#include "engine/Element.h"
#include "engine/Events.h"

namespace tw {

namespace {
// A key a hair short of the state's end still is its end (as the player fires it).
constexpr float kEndSlack = 1e-4f;
}  // namespace

std::string AnimatorPart::WhyNotEndingWith(const Animator& animator, const std::string& hook) {
    if (animator.defaultState.empty()) {
        return "its Animator has no default state to play when switched on";
    }
    const AnimationClip* clip = animator.FindState(animator.defaultState);
    if (!clip) {
        return "its Animator has no state '" + animator.defaultState + "'";
    }
    // Every step is searched, so the hook need not be listed last, only timed at the end: in a
    // clip of length 2, an event at 1.99995 passes and one at 1.99 does not.
    const bool endsWithHook =
        std::any_of(clip->steps.begin(), clip->steps.end(), [&](const AnimationStep& step) {
            return step.kind == AnimationStep::Kind::Event && step.event == hook &&
                   step.time + kEndSlack >= clip->length;
        });
    if (!endsWithHook) {
        return "its Animator's state '" + clip->name + "' does not call '" + hook + "' at its end";
    }
    const Element* e = animator.element();
    // An Animator without an element counts as having no receiver.
    const bool taken =
        e && std::any_of(e->Components().begin(), e->Components().end(), [](const auto& c) {
            return dynamic_cast<IAnimationEventReceiver*>(c.get()) != nullptr;
        });
    if (!taken) {
        return "nothing on it takes the Animator's '" + hook + "'";
    }
    return "";
}

bool AnimatorPart::Bind(Element* root, std::string* missing) {
    if (!Part<Animator>::Bind(root, missing)) {
        return false;
    }
    *missing = WhyNotEndingWith(*get(), hook_);
    return missing->empty();
}

}  // namespace tw
