/*
 * Supplies the small behaviours that screens attach to their elements: translated text, click
 * sounds, toggle pictures, pointer and animation forwarding, and fitting to the screen's shape.
 * Components hook themselves to a button, a toggle or the event bus in OnCreate or Start, and
 * later events drive them from there. The button and toggle handlers capture no raw component
 * pointer, so they look up what they need when the event fires. Animation hooks arrive by name,
 * and the return value tells whether the component handled that name.
 */
#include "spine/ScreenComponents.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "audio/AudioManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Platform.h"
#include "engine/Text.h"

namespace tw {

// --- language texts -------------------------------------------------------------------

void LanguageText::OnCreate() {
    text_ = element()->GetComponent<Text>();
    if (!text_) {
        spdlog::error("{}: LanguageText {} has no Text to show it in", element()->Path(), id);
    }
    // The bus only reports later changes of language, so the first text has to be shown directly
    // below.
    Listen(OnBus(EventName::OnLanguageChange), [this] { Show(); });
    Show();
}

void LanguageText::Show() {
    if (text_) {
        text_->SetText(Tool::GetLanguageStr(id));
    }
}

// --- tablet fitting -----------------------------------------------------------------

bool IAdaptiveEvent::IsTablet(Vec2 screenPixels, float dpi) {
    // Written as a negation so that a NaN density is refused along with zero and negative ones.
    if (!(dpi > 0)) {
        return false;
    }
    float diagonal = std::sqrt(screenPixels.x * screenPixels.x + screenPixels.y * screenPixels.y);
    // The diagonal in inches decides: 1600 by 2560 pixels at 320 dpi is about 3019 / 320 = 9.4, a
    // tablet, while 1080 by 1920 at 420 dpi is about 5.2 and is not.
    return diagonal / dpi >= 7.0f;
}

void IAdaptiveEvent::Adaptive(Element* obj) {
    if (!obj || !IsTablet(Platform::ScreenSize(), Platform::Dpi())) {
        return;
    }
    obj->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    obj->SetPivot({0.5f, 0.5f});
    obj->SetLocalPosition({0, 0, 0});
    obj->SetSize({1080, 1920});
}

// --- close callback -----------------------------------------------------------------

void UICallBack::Start() {
    Element* e = btnCallback.get();
    auto* button = e ? e->GetComponent<Button>() : nullptr;
    if (!button) {
        spdlog::warn("UICallBack on {}: no button to run the callback", element()->Path());
        return;
    }
    // The callback is read at the click, not here, so it may be assigned or replaced after Start.
    // A click while it is empty, or after the element is gone, does nothing.
    button->onClick.AddListener([ref = ElementRef(element())] {
        Element* self = ref.get();
        auto* cb = self ? self->GetComponent<UICallBack>() : nullptr;
        if (cb && cb->callback) {
            cb->callback();
        }
    });
}

// --- buttons and toggles ------------------------------------------------------------

void UniversalButton::OnCreate() {
    auto* button = element()->GetComponent<Button>();
    if (!button) {
        spdlog::warn("UniversalButton on {}: no button", element()->Path());
        return;
    }
    button->onClick.AddListener([] {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayAudio(SoundsEffect::UniversalBtnClick);
        }
    });
}

void UniversalToggle::Describe(FieldIO& io) {
    io.Field("On", On);
    io.Field("Off", Off);
}

void UniversalToggle::Show(bool on) {
    if (Element* e = On.get()) {
        e->SetActive(on);
    }
    if (Element* e = Off.get()) {
        e->SetActive(!on);
    }
}

void UniversalToggle::Start() {
    auto* toggle = element()->GetComponent<Toggle>();
    if (!toggle) {
        spdlog::warn("UniversalToggle on {}: no toggle", element()->Path());
        return;
    }
    // Brings the pictures in line with the toggle's starting state, since the listener below runs
    // only on a change.
    Show(toggle->isOn);
    toggle->onValueChanged.AddListener([ref = ElementRef(element())](bool on) {
        if (Element* e = ref.get()) {
            if (auto* self = e->GetComponent<UniversalToggle>()) {
                self->Show(on);
            }
        }
    });
}

// --- pointer forwarding -------------------------------------------------------------

UGUIEventListener* UGUIEventListener::Get(Element* element) {
    return element ? element->GetOrAddComponent<UGUIEventListener>() : nullptr;
}

void UGUIEventListener::OnPointerClick(PointerEventData& e) {
    // The class-wide handle acts as a filter ahead of every element's own onClick: returning false
    // swallows the click, and an empty handle lets all clicks through.
    if (ClickListenerHandle && !ClickListenerHandle(e)) {
        return;
    }
    Call(onClick, e);
}

// --- animation hooks ----------------------------------------------------------------

void AnimatorEvent::EndOfGuessing() {
    // Both callbacks run when both are set, the one that takes the result first.
    if (callBack) {
        callBack(isRight);
    }
    if (callback) {
        callback();
    }
}

bool AnimatorEvent::OnAnimationEvent(const std::string& hook, const std::string&) {
    if (hook != "EndOfGuessing") {
        return false;
    }
    EndOfGuessing();
    return true;
}

IParticleEffect* AniEvent::Effect() {
    // The element that carries the effect is remembered rather than the effect itself, so a search
    // is needed only while that reference is empty.
    if (!effectElement_) {
        std::vector<Element*> stack;
        // Children are pushed in reverse so that the first child is popped first. The search is
        // depth first in layout order, covers descendants but not this element itself, and stops
        // at the first effect found.
        for (auto it = element()->Children().rbegin(); it != element()->Children().rend(); ++it) {
            stack.push_back(it->get());
        }
        while (!stack.empty() && !effectElement_) {
            Element* e = stack.back();
            stack.pop_back();
            for (const auto& c : e->Components()) {
                if (dynamic_cast<IParticleEffect*>(c.get())) {
                    effectElement_ = e;
                    break;
                }
            }
            for (auto it = e->Children().rbegin(); it != e->Children().rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    }
    Element* e = effectElement_.get();
    if (!e) {
        return nullptr;
    }
    // The component is looked up afresh on each call, so no pointer to it is kept between calls.
    for (const auto& c : e->Components()) {
        if (auto* effect = dynamic_cast<IParticleEffect*>(c.get())) {
            return effect;
        }
    }
    return nullptr;
}

void AniEvent::Play(const std::string& isplay) {
    IParticleEffect* effect = Effect();
    if (!effect) {
        return;
    }
    if (isplay == "play") {
        effect->PlayEffect(true);
    } else {
        // Any argument other than the exact word "play", an empty one included, stops the effect.
        effect->StopEffect(true, true);
    }
}

bool AniEvent::OnAnimationEvent(const std::string& hook, const std::string& arg) {
    if (hook != "Play") {
        return false;
    }
    Play(arg);
    return true;
}

// --- canvas fitting -----------------------------------------------------------------

float SetCameraAndCanvas::MatchFor(Vec2 screenPixels) {
    if (!(screenPixels.y > 0)) {
        return 0;
    }
    // Wider shapes get 1 and narrow ones 0: 1080 by 1920 is 0.5625 and gives 0, 1536 by 2048 is
    // 0.75 and gives 1.
    return screenPixels.x / screenPixels.y >= 0.59f ? 1.0f : 0.0f;
}

void SetCameraAndCanvas::Describe(FieldIO& io) {
    io.Field("canvas", canvas);
    io.Field("popCanvas", popCanvas);
}

void SetCameraAndCanvas::Start() {
    float match = MatchFor(Platform::ScreenSize());
    canvasMatch = match;
    popCanvasMatch = match;
}

}  // namespace tw
