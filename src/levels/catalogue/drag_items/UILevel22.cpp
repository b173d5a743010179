// Level 22, "Help the beauty to lose weight.": the same chubby girl as in
// level 9, this time without a scale, and a tray of a dumbbell, an apple and a
// glass of water. None of the props helps: dropped on her each is a wrong
// move, and every prop goes back to the tray. The answer is to squeeze her
// waist with two fingers: as the fingers come closer she gets narrower, and
// once she is at 0.8 of her width she turns slim for good.
//
// The pinch is the toolkit's (levels/toolkit/Pinch.h): the first two fingers,
// taken afresh whenever the pair changes, counted only when both came down on
// this level (not on the HUD or on a screen shown over it). No single frame can
// do the whole squeeze: a frame in which their distance changes by the whole
// squeeze's 160 pixels or more is a glitch of the touch screen, not a pinch.
// Spreading the fingers never makes her wider than she is.

#include <algorithm>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/Pinch.h"

namespace tw {

class UILevel22 final : public Level {
public:
    TW_COMPONENT(UILevel22)

    Part<Image> imgGirl{this, "Content/imgGirl"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    PartList<ItemDrags> props{this, "Content/trsItemPropGrid"};

    static constexpr float _minValue = 0.8f;
    static constexpr float _maxValue = 1;
    static constexpr float _speed = 1;
    static constexpr float _defaultSpeed = 800;
    /// Pixels the fingers come closer for the whole squeeze (160); a frame that
    /// changes their distance by as much is a glitch.
    static constexpr float kSqueeze = (_maxValue - _minValue) * _defaultSpeed / _speed;

    /// What the pinch squeezes; emptied when she is slim, which stops the pinch.
    std::vector<ElementRef> _targets;

    void OnCreateUI() override { _targets.push_back(imgGirl.element()); }

    void OnOpenUI() override {
        for (size_t i = 0; i < props.size(); ++i) {
            props[i]->SetData(static_cast<int32_t>(i), nullptr,
                              [this](int32_t id, Vec3 at) { OnDrop(id, at); });
        }
    }

    void Tick(float) override {
        if (_targets.empty()) {
            return;
        }
        if (const auto step = pinch.Read(element(), kSqueeze)) {
            Squeeze(step->change);
        }
    }

private:
    PinchReader pinch{this};

    void Squeeze(float change) {
        Element* girl = _targets.front().get();
        if (!girl) {
            _targets.clear();
            return;
        }
        const float x = std::clamp(girl->LocalScale().x + change / _defaultSpeed * _speed,
                                   _minValue, _maxValue);
        girl->SetLocalScale({x, 1, 1});
        if (x <= _minValue) {
            SetLevelSprite(imgGirl.get(), "Thin");
            girl->SetLocalScale({1, 1, 1});
            _targets.clear();
            Solve(girl->Position());
        }
    }

    void OnDrop(int32_t id, Vec3 at) {
        ItemDrags* item = props[static_cast<size_t>(id)];
        if (!item) {
            return;
        }
        item->InitPos();
        if (Within(at, trsTarget->Position(), 100, 150)) {
            Miss(at);
        }
    }
};

TW_LEVEL(UILevel22)

}  // namespace tw
