#pragma once
// The base of every screen and level screen: a layout whose root element
// carries the screen's logic. The base owns the engine's lifecycle hooks and
// runs its own work around the screen's hooks in one fixed order, so a screen
// overrides only what it needs and never calls the base:
//
//   created        group element, Content, screen size,
//                  the screen's named parts (ScreenPart.h) → OnCreateUI()
//   becomes active trace "open NAME"                     → OnOpenUI()  → open animation
//   first frame                                          → Wire()      (buttons, subscriptions)
//   every frame                                          → Tick(dt)
//   inactive       trace "hide NAME"                     → OnCloseUI()
//   destroyed      OnCloseUI() if it was active, then trace "destroy NAME"
//   Pause()/Resume()  input off/on (with a group element) → OnPause()/OnResume()
//   layout fields     Content, canvasGroup, animation kinds → Fields(io)
//
// Screens that leave out a base step say so in their ScreenOptions (no open
// animation, no group element) rather than by skipping a call. Subscriptions
// go through Component::Listen and end with the screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace tw {

class CanvasGroup;
class ScreenPartBase;

enum class UIOpenUIAniType : int32_t {
    None = 0,
    PopIn = 1,
    FadeIn = 2,
    MoveUpIn = 3,
    MoveDownIn = 4,
    MoveLeftIn = 5,
    MoveRightIn = 6,
};

enum class UICloseUIAniType : int32_t {
    None = 0,
    PopOut = 1,
    FadeOut = 2,
    MoveUpOut = 3,
    MoveDownOut = 4,
    MoveLeftOut = 5,
    MoveRightOut = 6,
};

/// Base steps a screen may leave out.
struct ScreenOptions {
    /// Each time the screen becomes active the layout's open animation plays.
    bool openAnimation = true;
    /// The screen has a group element: Pause() stops its input. Without one the
    /// base creation step is left out: Pause() and Resume() change nothing (the
    /// screen keeps taking input), Content stays what the layout names and the
    /// screen size stays 0.
    bool groupElement = true;
};

class UIBase : public Component {
public:
    TW_COMPONENT(UIBase)
    UIBase() = default;
    explicit UIBase(ScreenOptions options) : options_(options) {}

    /// The animated part of the screen; the root element unless the layout names another.
    ElementRef Content;
    /// Overall alpha and input switch of the screen (on the root unless the layout names
    /// one); null for a screen without a group element.
    CanvasGroup* canvasGroup = nullptr;
    UIOpenUIAniType uiOpenUIAniType = UIOpenUIAniType::None;
    UICloseUIAniType uiCloseUIAniType = UICloseUIAniType::None;
    /// Seconds of the scale and move animations.
    float AniTime = 0.3f;
    /// Device screen size in pixels, captured when the screen is created.
    int32_t width = 0;
    int32_t height = 0;

    // --- what a screen does: override any, call none --------------------------------
    /// Creation: look up the screen's elements (the group element is there already).
    virtual void OnCreateUI() {}
    /// Each time the screen becomes active: set texts, reset state (before the open animation).
    virtual void OnOpenUI() {}
    /// Once, before the screen's first frame: attach handlers and subscribe (Listen).
    virtual void Wire() {}
    /// Every frame while the screen is active.
    virtual void Tick(float dt) {}
    /// Each time the screen becomes inactive, and once more when an active screen is destroyed.
    virtual void OnCloseUI() {}
    /// After the screen stopped taking input / took it up again.
    virtual void OnPause() {}
    virtual void OnResume() {}
    /// The screen's own fields that its layout sets (sprite lists and the like), after
    /// the base's: io.Field("spriteList", spriteList).
    virtual void Fields(FieldIO& io) {}

    // --- what a screen and the controller call --------------------------------------
    /// Plays the close animation, then deactivates the screen.
    void DoCloseUI();
    /// The screen stops taking input (when it has a group element), then OnPause.
    void Pause();
    /// The screen takes input again (when it has a group element), then OnResume.
    void Resume();

    /// The screen's name (its element's name, as registered by the controller).
    const std::string& Name() const;

    /// Parts (spine/ScreenPart.h) that could not be found when the screen was created,
    /// each as "PATH: what is missing"; empty when the layout has all of them. A screen
    /// that misses a part runs none of its own hooks (its rules would reach nothing):
    /// only the base's traces, and whoever opened it replaces it.
    const std::vector<std::string>& MissingParts() const { return missingParts_; }
    /// The missing parts in one line, "; " between them.
    std::string MissingPartsText() const;
    bool Complete() const { return missingParts_.empty(); }
    /// Used by ScreenPartBase: parts register themselves with their screen.
    void AddScreenPart(ScreenPartBase* part) { parts_.push_back(part); }

    // --- the engine's hooks, owned by the base --------------------------------------
    void OnCreate() final;
    void OnEnable() final;
    void Start() final;
    void Update(float dt) final;
    void OnDisable() final;
    void OnDestroy() final;
    void Describe(FieldIO& io) final;

private:
    void PlayOpenAnimation();
    void BindParts();

    std::vector<ScreenPartBase*> parts_;
    std::vector<std::string> missingParts_;
    ScreenOptions options_;
    ElementRef canvasGroupElement_;
};

}  // namespace tw
