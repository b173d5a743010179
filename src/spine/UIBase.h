#pragma once
// The base of every screen and level screen: a layout whose root element
// carries the screen's logic. The engine's lifecycle maps onto the screen's:
//   OnCreate  → OnCreateUI   (a screen looks up its children first, then calls the base)
//   OnEnable  → OnOpenUI     (each time the screen becomes active; plays the open animation)
//   OnDisable → OnCloseUI    (each time it becomes inactive, and once more when destroyed)
// Start is where a screen wires its handlers, once before its first frame.
// The base also emits the trace lines "open NAME", "hide NAME" and "destroy NAME".

#include <cstdint>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace tw {

class CanvasGroup;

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

class UIBase : public Component {
public:
    TW_COMPONENT(UIBase)

    /// The animated part of the screen; the root element unless the layout names another.
    ElementRef Content;
    /// Overall alpha and input switch of the screen (on the root unless the layout names one).
    CanvasGroup* canvasGroup = nullptr;
    UIOpenUIAniType uiOpenUIAniType = UIOpenUIAniType::None;
    UICloseUIAniType uiCloseUIAniType = UICloseUIAniType::None;
    /// Seconds of the scale and move animations.
    float AniTime = 0.3f;
    /// Device screen size in pixels, captured in OnCreateUI.
    int32_t width = 0;
    int32_t height = 0;

    virtual void OnCreateUI();
    virtual void OnOpenUI();
    /// Plays the close animation, then deactivates the screen.
    virtual void DoCloseUI();
    /// The screen stops taking input.
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCloseUI() {}

    /// The screen's name (its element's name, as registered by the controller).
    const std::string& Name() const;

    void OnCreate() override { OnCreateUI(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(FieldIO& io) override;

protected:
    /// Plays the open animation of uiOpenUIAniType (the base part of OnOpenUI).
    void PlayOpenAnimation();

private:
    ElementRef canvasGroupElement_;
};

}  // namespace tw
