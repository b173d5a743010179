// The frame step under a typical level load: a tree of 1,000 elements with
// pictures, 100 tweens running, and one finger dragging an element around.
// Each iteration is one Engine::Step of 1/60 s; the figure to read is the CPU
// time per iteration. Two lighter variants show what the tweens and the drag
// add on top of walking the tree.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Follows the finger, as the drag pieces of the levels do.
struct FollowFinger : tw::Component, tw::IBeginDragHandler, tw::IDragHandler, tw::IEndDragHandler {
    TW_COMPONENT(FollowFinger)
    int drags = 0;
    void OnBeginDrag(tw::PointerEventData&) override {}
    void OnDrag(tw::PointerEventData& e) override {
        element()->SetPosition(tw::Vec3{e.position.x, e.position.y, 0});
        ++drags;
    }
    void OnEndDrag(tw::PointerEventData&) override {}
};

struct Scene {
    tw::Engine engine;
    std::vector<tw::Element*> items;
    tw::Element* dragged = nullptr;
    FollowFinger* follower = nullptr;
    int frame = 0;

    /// 10 panels x 9 rows x 10 items = 1,000 elements, each with a picture.
    Scene() {
        for (int p = 0; p < 10; ++p) {
            tw::Element* panel = engine.Root()->CreateChild("panel" + std::to_string(p));
            panel->SetSize({1000, 180});
            panel->SetLocalPosition({0, -800.0f + 180.0f * static_cast<float>(p), 0});
            panel->AddComponent<tw::Image>();
            for (int r = 0; r < 9; ++r) {
                tw::Element* row = panel->CreateChild("row" + std::to_string(r));
                row->SetSize({1000, 20});
                row->SetLocalPosition({0, -80.0f + 20.0f * static_cast<float>(r), 0});
                for (int i = 0; i < 10; ++i) {
                    tw::Element* item = row->CreateChild("item" + std::to_string(i));
                    item->SetSize({90, 18});
                    item->SetLocalPosition({-450.0f + 100.0f * static_cast<float>(i), 0, 0});
                    item->AddComponent<tw::Image>();
                    items.push_back(item);
                }
            }
        }
    }

    /// 100 tweens of the kinds the screens use, on 100 items; endless
    /// back-and-forth loops, so all 100 run for the whole measurement.
    void StartTweens() {
        for (size_t k = 0; k < 100; ++k) {
            tw::Element* e = items[k * 9];
            tw::Tween t;
            switch (k % 4) {
                case 0:
                    t = tw::Tweens::LocalMoveX(e, e->LocalPosition().x + 40, 0.7f);
                    break;
                case 1:
                    t = tw::Tweens::Scale(e, 1.3f, 0.5f);
                    break;
                case 2:
                    t = tw::Tweens::Fade(e->GetComponent<tw::Image>(), 0.2f, 0.9f);
                    break;
                default:
                    t = tw::Tweens::LocalRotate(e, 90, 1.1f);
                    break;
            }
            t.SetLoops(-1, tw::LoopType::Yoyo);
        }
    }

    /// A picture on top of everything, pressed and then moved every frame.
    void StartDrag() {
        dragged = engine.Root()->CreateChild("dragged");
        dragged->SetSize({200, 200});
        dragged->AddComponent<tw::Image>();
        follower = dragged->AddComponent<FollowFinger>();
        Press(tw::PointerAction::Down, {0, 0});
        engine.Step(kFrame);
    }

    void Press(tw::PointerAction action, tw::Vec2 world) {
        const tw::ScreenMapping& m = engine.input().mapping();
        engine.input().QueuePointer({action, 0, m.WorldToScreen(world)});
    }

    void Step(bool drag) {
        if (drag) {
            // A slow circle, so every frame is a real move of the finger.
            float a = static_cast<float>(frame) * 0.05f;
            Press(tw::PointerAction::Move, {150.0f * std::cos(a) - 150.0f, 150.0f * std::sin(a)});
        }
        ++frame;
        engine.Step(kFrame);
    }
};

void BM_FrameTreeOnly(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Step(false);
    state.counters["elements"] = static_cast<double>(scene.items.size() + 100);  // + panels, rows
}
BENCHMARK(BM_FrameTreeOnly);

void BM_FrameTreeAndTweens(benchmark::State& state) {
    Scene scene;
    scene.StartTweens();
    for (auto _ : state) scene.Step(false);
    state.counters["tweens"] = scene.engine.tweens().ActiveCount();
}
BENCHMARK(BM_FrameTreeAndTweens);

void BM_FrameTreeTweensAndDrag(benchmark::State& state) {
    Scene scene;
    scene.StartTweens();
    scene.StartDrag();
    for (auto _ : state) scene.Step(true);
    state.counters["tweens"] = scene.engine.tweens().ActiveCount();
    state.counters["drags"] = scene.follower->drags;
}
BENCHMARK(BM_FrameTreeTweensAndDrag);

}  // namespace

BENCHMARK_MAIN();
