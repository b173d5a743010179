#pragma once
// Shared pieces of the engine tests: a fresh engine per test, a plain hit
// target and a component that records what happens to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Events.h"
#include "engine/Graphic.h"

namespace tw::test {

/// A rectangle the pointer can hit.
class Box : public Graphic {
public:
    TW_COMPONENT(Box)
};

/// Records lifecycle calls and pointer events into a shared log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    TW_COMPONENT(Recorder)
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = "")
        : log_(log), tag_(std::move(tag)) {}
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void Start() override { Log("start"); }
    void Update(float) override {
        if (logUpdates)
            Log("update");
    }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnBeginDrag(PointerEventData&) override { Log("begindrag"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("enddrag"); }
    bool logUpdates = true;

private:
    void Log(const std::string& what) {
        if (log_)
            log_->push_back(tag_.empty() ? what : tag_ + ":" + what);
    }
    std::vector<std::string>* log_;
    std::string tag_;
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    std::vector<std::string> log;  // declared before the engine: it outlives the scene
    Engine engine;
    Element* root() { return engine.Root(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    /// One pointer event in world units, delivered in its own frame.
    void Pointer(PointerAction a, Vec2 world, int finger = 0) {
        engine.input().QueuePointer({a, finger, engine.input().mapping().WorldToScreen(world)});
        engine.Step(kFrame);
    }
    Element* AddBox(Element* parent, const std::string& name, Vec3 pos, Vec2 size) {
        Element* e = parent->CreateChild(name);
        e->SetLocalPosition(pos);
        e->SetSize(size);
        e->AddComponent<Box>();
        return e;
    }
};

}  // namespace tw::test
