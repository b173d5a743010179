// Small components used by the runner's own test layouts (assets/Prefabs/Test):
// something to drag, something that tweens, something that destroys itself, a
// routine that ticks and something that traces its clicks, so a script can show
// each engine service at work.

#include "app/Runner.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Routine.h"
#include "engine/Trace.h"
#include "engine/Tween.h"

namespace tw {

namespace {

/// Follows the finger exactly while dragged.
class DemoDraggable : public Component, public IDragHandler {
public:
    TW_COMPONENT(DemoDraggable)
    void OnDrag(PointerEventData& e) override { element()->SetPosition(e.worldPosition); }
};

/// Traces "demo click NAME" when clicked.
class DemoClickable : public Component, public IPointerClickHandler {
public:
    TW_COMPONENT(DemoClickable)
    void OnPointerClick(PointerEventData&) override {
        Trace::Emit("demo", "click " + element()->Name());
    }
};

/// Moves to `target` (local) over `duration` seconds once it starts.
class DemoMover : public Component {
public:
    TW_COMPONENT(DemoMover)
    Vec3 target;
    float duration = 1;
    void Describe(FieldIO& io) override {
        io.Field("target", target);
        io.Field("duration", duration);
    }
    void Start() override {
        Tweens::LocalMove(element(), target, duration).OnComplete([this] {
            Trace::Emit("demo", "arrived " + element()->Name());
        });
    }
};

/// Destroys its element `after` seconds.
class DemoSelfDestruct : public Component {
public:
    TW_COMPONENT(DemoSelfDestruct)
    float after = 1;
    void Describe(FieldIO& io) override { io.Field("after", after); }
    void Start() override {
        DoDelay(element(), after, [this] { Element::Destroy(element()); });
    }
};

/// Counts seconds in a routine and traces each tick.
class DemoTicker : public Component {
public:
    TW_COMPONENT(DemoTicker)
    int ticks = 0;
    void Start() override { StartRoutine("tick", Tick()); }
    Routine Tick() {
        while (true) {
            co_await WaitSeconds{1};
            ++ticks;
            Trace::Emit("demo", "tick " + std::to_string(ticks));
        }
    }
};

}  // namespace

void RegisterDemoComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<DemoDraggable>("DemoDraggable");
    r.Add<DemoClickable>("DemoClickable");
    r.Add<DemoMover>("DemoMover");
    r.Add<DemoSelfDestruct>("DemoSelfDestruct");
    r.Add<DemoTicker>("DemoTicker");
}

}  // namespace tw
