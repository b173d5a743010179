#pragma once
// Small components that layouts put on screen elements: tablet fitting, the
// close callback, the clicking sound of buttons, on/off graphics of toggles,
// pointer-event forwarding for level screens, animation-event hooks and the
// canvas fitting of the first scene.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Events.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw {

class Text;

/// Tablet fitting: on a screen of 7 inches or more (diagonal in pixels / dpi) an element is
/// centred at the reference size 1080 x 1920; smaller screens keep the layout.
class IAdaptiveEvent : public Component {
public:
    virtual void Adaptive(Element* obj);
    /// The screen diagonal in inches is at least 7.
    static bool IsTablet(Vec2 screenPixels, float dpi);
};

/// The close callback of a screen: its button runs the callback the controller stored.
class UICallBack : public IAdaptiveEvent {
public:
    TW_COMPONENT(UICallBack)
    ElementRef btnCallback;
    std::function<void()> callback;

    void OnEnable() override { Adaptive(element()); }
    void Start() override;
    void Describe(FieldIO& io) override { io.Field("btnCallback", btnCallback); }
};

/// A button that plays the shared clicking sound.
class UniversalButton : public Component {
public:
    TW_COMPONENT(UniversalButton)
    void OnCreate() override;
};

/// Shows `On` exactly while the toggle on this element is on and `Off` while it is off.
class UniversalToggle : public Component {
public:
    TW_COMPONENT(UniversalToggle)
    ElementRef On;
    ElementRef Off;

    void Start() override;
    void Describe(FieldIO& io) override;

private:
    void Show(bool on);
};

/// Shows the text of language-table id `id` in the Text of its element, in the current
/// language: from its creation on (hidden or not), each time it becomes active and on
/// every OnLanguageChange. A layout sets it on a caption, so no code wires the id:
///   { "type": "Text", ... }, { "type": "LanguageText", "id": 322 }
class LanguageText : public Component {
public:
    TW_COMPONENT(LanguageText)
    double id = 0;

    void OnCreate() override;
    void OnEnable() override { Show(); }
    void Describe(FieldIO& io) override { io.Field("id", id); }
    /// Sets the text now.
    void Show();

private:
    Text* text_ = nullptr;
};

/// Forwards the pointer events of its element to handler slots (level screens).
class UGUIEventListener : public Component,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerClickHandler,
                          public IPointerEnterHandler,
                          public IPointerExitHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
public:
    TW_COMPONENT(UGUIEventListener)
    using VoidDelegate = std::function<void(PointerEventData&)>;

    /// The element's listener, added when it has none.
    static UGUIEventListener* Get(Element* element);
    /// Shared by every listener: when set and it answers false, a click is dropped.
    static inline std::function<bool(PointerEventData&)> ClickListenerHandle;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;
    VoidDelegate onStartDrag;
    VoidDelegate onDrag;
    VoidDelegate onEndDrag;

    /// Clears onClick only.
    void SetEventNil() { onClick = nullptr; }

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override { Call(onDown, e); }
    void OnPointerEnter(PointerEventData& e) override { Call(onEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Call(onExit, e); }
    void OnPointerUp(PointerEventData& e) override { Call(onUp, e); }
    void OnBeginDrag(PointerEventData& e) override { Call(onStartDrag, e); }
    void OnDrag(PointerEventData& e) override { Call(onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Call(onEndDrag, e); }

private:
    static void Call(const VoidDelegate& slot, PointerEventData& e) {
        if (slot) {
            slot(e);
        }
    }
};

/// Hook an animation calls at its end ("EndOfGuessing").
class AnimatorEvent : public Component, public IAnimationEventReceiver {
public:
    TW_COMPONENT(AnimatorEvent)
    std::function<void(bool)> callBack;
    std::function<void()> callback;
    bool isRight = false;

    void SetData(std::function<void(bool)> cb, bool right) {
        callBack = std::move(cb);
        isRight = right;
    }
    void SetData(std::function<void()> cb) { callback = std::move(cb); }
    void EndOfGuessing();
    bool OnAnimationEvent(const std::string& hook, const std::string& arg) override;
};

/// A particle effect an AniEvent can play and stop. The particle component implements it.
struct IParticleEffect {
    virtual ~IParticleEffect() = default;
    virtual void PlayEffect(bool withChildren) = 0;
    virtual void StopEffect(bool withChildren, bool clear) = 0;
};

/// Hook an animation calls to play ("play") or stop (anything else) a particle effect.
class AniEvent : public Component, public IAnimationEventReceiver {
public:
    TW_COMPONENT(AniEvent)
    void Play(const std::string& isplay);
    bool OnAnimationEvent(const std::string& hook, const std::string& arg) override;

private:
    IParticleEffect* Effect();
    /// The element of the effect, once found.
    ElementRef effectElement_;
};

/// Canvas fitting of the first scene: both canvases match the height of the reference
/// layout when the screen's width / height is at least 0.59, otherwise its width.
class SetCameraAndCanvas : public Component {
public:
    TW_COMPONENT(SetCameraAndCanvas)
    ElementRef canvas;
    ElementRef popCanvas;
    /// 0 = match width, 1 = match height; set before the first frame.
    float canvasMatch = 0;
    float popCanvasMatch = 0;

    static float MatchFor(Vec2 screenPixels);
    void Start() override;
    void Describe(FieldIO& io) override;
};

}  // namespace tw
