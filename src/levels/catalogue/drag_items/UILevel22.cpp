// Level 22, "Help the beauty to lose weight.": the same chubby girl as in
// level 9, this time without a scale, and a tray of a dumbbell, an apple and a
// glass of water. None of the props helps: dropped on her each is a wrong
// move, and every prop goes back to the tray. The answer is to squeeze her
// waist with two fingers: as the fingers come closer she gets narrower, and
// once she is at 0.8 of her width she turns slim for good.
//
// The pinch follows the first two fingers on the screen. Their distance in
// pixels is taken afresh whenever the pair is new: the second finger has just
// come down, a finger of the pair was lifted and another took its place, or one
// was put down again. So only a movement of the same two fingers counts, and a
// third finger, a lifted one or a swap never looks like a pinch. Two more
// guards keep a pinch honest:
//   - the pair counts only when both fingers are on this level when it forms
//     (not on the HUD or on a screen shown over the level);
//   - no single frame can do the whole squeeze: a frame in which their
//     distance changes by the whole squeeze's 160 pixels or more is a glitch of
//     the touch screen, not a pinch, and the distance is taken afresh from there.
// Spreading the fingers never makes her wider than she is.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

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
    float _lastDistance = 0;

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
        const Input& input = Engine::Current()->input();
        const int count = input.touchCount();
        if (count > 2 && lastCount_ <= 2) {
            spdlog::info("{}: {} fingers on the screen; the pinch follows the first two", Name(),
                         count);
        }
        lastCount_ = count;
        if (count < 2) {
            pair_ = {};
            return;
        }
        const Touch& first = input.GetTouch(0);
        const Touch& second = input.GetTouch(1);
        const float d = (first.position - second.position).Length();
        const bool samePair =
            pair_.held && pair_.first == first.fingerId && pair_.second == second.fingerId;
        if (!samePair || first.phase == TouchPhase::Began || second.phase == TouchPhase::Began) {
            if (pair_.held && !samePair) {
                spdlog::info("{}: the pinch now follows fingers {} and {}; it starts again", Name(),
                             first.fingerId, second.fingerId);
            }
            pair_ = {true, first.fingerId, second.fingerId, OnLevel(first) && OnLevel(second)};
            _lastDistance = d;
        }
        if (!pair_.onLevel) {
            return;
        }
        if (std::fabs(d - _lastDistance) >= kSqueeze) {
            spdlog::info(
                "{}: the fingers' distance jumped from {:.0f} to {:.0f} px in one frame; "
                "the pinch starts again from here",
                Name(), _lastDistance, d);
            _lastDistance = d;
            return;
        }
        Squeeze(d);
        _lastDistance = d;
    }

private:
    struct Pair {
        bool held = false;
        int first = -1, second = -1;
        bool onLevel = false;
    };
    Pair pair_;
    int lastCount_ = 0;

    void Squeeze(float d) {
        Element* girl = _targets.front().get();
        if (!girl) {
            _targets.clear();
            return;
        }
        const float x =
            std::clamp(girl->LocalScale().x + (d - _lastDistance) / _defaultSpeed * _speed,
                       _minValue, _maxValue);
        girl->SetLocalScale({x, 1, 1});
        if (x <= _minValue) {
            SetLevelSprite(imgGirl.get(), "Thin");
            girl->SetLocalScale({1, 1, 1});
            _targets.clear();
            Solve(girl->Position());
        }
    }

    /// Is the finger on this level (and not on the HUD or a screen above it)?
    bool OnLevel(const Touch& touch) const {
        Engine* engine = Engine::Current();
        const Vec2 world = engine->input().mapping().ScreenToWorld(touch.position);
        const Element* hit = engine->events().Raycast(world);
        return hit && (hit == element() || element()->IsAncestorOf(hit));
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
