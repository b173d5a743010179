/*
 * Runs a screen's life from creation to destruction, calling the screen's own hooks at fixed
 * points and playing its open and close animations. Creation settles the group element, Content
 * and the screen size, then binds the registered parts; the result of that binding decides whether
 * later hooks run at all. The animations work on Content or the group with tweens, and a close
 * animation ends by deactivating the element, which in turn leads to OnDisable and the screen's
 * close hook.
 */
#include "spine/UIBase.h"

#include <spdlog/spdlog.h>

#include "spine/ScreenPart.h"

#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "engine/Tween.h"

namespace tw {

const std::string& UIBase::Name() const {
    return element()->Name();
}

void UIBase::Describe(FieldIO& io) {
    io.Field("Content", Content);
    // Reads only which element should carry the group; OnCreate turns it into the CanvasGroup
    // component.
    io.Field("canvasGroup", canvasGroupElement_);
    io.Enum("uiOpenUIAniType", uiOpenUIAniType);
    io.Enum("uiCloseUIAniType", uiCloseUIAniType);
    io.Field("AniTime", AniTime);
    Fields(io);
}

void UIBase::OnCreate() {
    // A screen without a group element leaves out the whole base creation step:
    // Content stays what the layout names and the screen size stays 0.
    if (options_.groupElement) {
        if (!Content) {
            Content = element();
        }
        Element* groupHolder = canvasGroupElement_ ? canvasGroupElement_.get() : element();
        // A layout needn't carry the component itself: it is added to the chosen element when
        // absent.
        canvasGroup = groupHolder->GetOrAddComponent<CanvasGroup>();
        Vec2 screen = Platform::ScreenSize();
        width = static_cast<int32_t>(screen.x);
        height = static_cast<int32_t>(screen.y);
    }
    // Outside the condition above, so screens without a group element have their parts checked
    // too, and before OnCreateUI, which may then rely on them.
    BindParts();
    if (Complete()) {
        OnCreateUI();
    }
}

void UIBase::BindParts() {
    missingParts_.clear();
    for (ScreenPartBase* part : parts_) {
        std::string missing;
        // Bind comes first in the condition, so optional parts are bound as well and only their
        // failure is forgiven. The loop goes on after a missing part, so the error names all of
        // them at once.
        if (part->Bind(element(), &missing) || part->optional()) {
            continue;
        }
        missingParts_.push_back(part->path() + ": " + missing);
    }
    if (!missingParts_.empty()) {
        spdlog::error("{}: the layout lacks what its rules need: {}", element()->Name(),
                      MissingPartsText());
    }
}

std::string UIBase::MissingPartsText() const {
    std::string all;
    for (const auto& m : missingParts_) {
        // The separator goes before every entry but the first: "A: x" and "B: y" become "A: x; B:
        // y".
        all += (all.empty() ? "" : "; ") + m;
    }
    return all;
}

void UIBase::OnEnable() {
    // Traced before the check, so an incomplete screen still shows up as opened.
    Trace::Emit("open", Name());
    if (!Complete()) {
        return;
    }
    // Runs before the animation sets its starting scale, alpha or position, so what the hook
    // resets can't overwrite that start.
    OnOpenUI();
    if (options_.openAnimation) {
        PlayOpenAnimation();
    }
}

void UIBase::Start() {
    if (Complete()) {
        Wire();
    }
}

void UIBase::Update(float dt) {
    if (Complete()) {
        Tick(dt);
    }
}

void UIBase::OnDisable() {
    // An element being destroyed gets no "hide" trace, only the "destroy" one from OnDestroy; the
    // close hook below runs either way.
    if (!element()->IsDestroyed()) {
        Trace::Emit("hide", Name());
    }
    if (Complete()) {
        OnCloseUI();
    }
}

void UIBase::OnDestroy() {
    Trace::Emit("destroy", Name());
}

void UIBase::PlayOpenAnimation() {
    Element* content = Content.get();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    switch (uiOpenUIAniType) {
        case UIOpenUIAniType::None:
            break;
        case UIOpenUIAniType::PopIn:
            if (content) {
                // Stops a tween still running on Content, such as an unfinished close, so that two
                // don't drive the same scale.
                Tweens::Kill(content);
                content->SetLocalScale({0, 0, 0});
                Tweens::Scale(content, 1.0f, AniTime);
            }
            break;
        case UIOpenUIAniType::FadeIn:
            if (canvasGroup) {
                Tweens::Kill(canvasGroup->element());
                canvasGroup->alpha = 0;
                // Fades take a fixed second; AniTime doesn't apply to them.
                Tweens::Fade(canvasGroup, 1.0f, 1.0f);
            }
            break;
        case UIOpenUIAniType::MoveUpIn:
        case UIOpenUIAniType::MoveDownIn:
        case UIOpenUIAniType::MoveLeftIn:
        case UIOpenUIAniType::MoveRightIn: {
            if (!content) {
                break;
            }
            Tweens::Kill(content);
            bool vertical = uiOpenUIAniType == UIOpenUIAniType::MoveUpIn ||
                            uiOpenUIAniType == UIOpenUIAniType::MoveDownIn;
            // The name gives the direction of travel for up and down, but the side it comes from
            // for left and right. On a 1080 by 1920 screen MoveUpIn starts at y -1920 and
            // MoveLeftIn at x -1080.
            Vec3 start{0, 0, 0};
            switch (uiOpenUIAniType) {
                case UIOpenUIAniType::MoveUpIn:
                    start = {0, -h, 0};
                    break;
                case UIOpenUIAniType::MoveDownIn:
                    start = {0, h, 0};
                    break;
                case UIOpenUIAniType::MoveLeftIn:
                    start = {-w, 0, 0};
                    break;
                // Only MoveRightIn gets here, since the outer case admits just the four moves.
                default:
                    start = {w, 0, 0};
                    break;
            }
            // Sets all three axes, and the tween then brings the moved one to 0, so Content
            // settles at local position 0 whatever place the layout gave it.
            content->SetLocalPosition(start);
            if (vertical) {
                Tweens::LocalMoveY(content, 0, AniTime);
            } else {
                Tweens::LocalMoveX(content, 0, AniTime);
            }
            break;
        }
    }
}

void UIBase::DoCloseUI() {
    Element* self = element();
    Element* content = Content.get();
    // Holds an ElementRef instead of the raw pointer because a tween may complete after the screen
    // has been destroyed; the reference then yields null and nothing happens.
    auto deactivate = [ref = ElementRef(self)] {
        if (Element* e = ref.get()) {
            e->SetActive(false);
        }
    };
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    switch (uiCloseUIAniType) {
        case UICloseUIAniType::None:
            // Without an animation the screen is already inactive when DoCloseUI returns; the
            // other kinds deactivate it when their tween completes.
            deactivate();
            break;
        case UICloseUIAniType::PopOut:
            if (content) {
                Tweens::Kill(content);
                Tweens::Scale(content, 0.0f, AniTime).OnComplete(deactivate);
            }
            break;
        case UICloseUIAniType::FadeOut:
            if (canvasGroup) {
                Tweens::Kill(canvasGroup->element());
                Tweens::Fade(canvasGroup, 0.0f, 1.0f).OnComplete(deactivate);
            }
            break;
        case UICloseUIAniType::MoveUpOut:
        case UICloseUIAniType::MoveDownOut:
            if (content) {
                Tweens::Kill(content);
                // Up is positive y: with a height of 1920, MoveUpOut ends at 1920 and MoveDownOut
                // at -1920.
                float y = uiCloseUIAniType == UICloseUIAniType::MoveUpOut ? h : -h;
                Tweens::LocalMoveY(content, y, AniTime).OnComplete(deactivate);
            }
            break;
        case UICloseUIAniType::MoveLeftOut:
        case UICloseUIAniType::MoveRightOut:
            if (content) {
                Tweens::Kill(content);
                // With a width of 1080, MoveLeftOut ends at x -1080 and MoveRightOut at 1080.
                float x = uiCloseUIAniType == UICloseUIAniType::MoveLeftOut ? -w : w;
                Tweens::LocalMoveX(content, x, AniTime).OnComplete(deactivate);
            }
            break;
    }
}

void UIBase::Pause() {
    if (canvasGroup) {
        // Switched before the hook, so OnPause runs with input already off. This is a plain
        // switch, not a count: one Resume undoes any number of Pause calls.
        canvasGroup->blocksRaycasts = false;
    }
    if (Complete()) {
        OnPause();
    }
}

void UIBase::Resume() {
    if (canvasGroup) {
        // Input comes back even on an incomplete screen; only the hook below depends on the parts.
        canvasGroup->blocksRaycasts = true;
    }
    if (Complete()) {
        OnResume();
    }
}

}  // namespace tw
