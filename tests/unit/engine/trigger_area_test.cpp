/*
 * Checks when overlapping areas report enter, stay and exit, to whom and in what order, and which
 * shapes count as overlapping. Elements built by the fixture carry an area and a logging
 * component, and all the loggers write to one shared list. A test moves, disables or destroys
 * elements, runs a frame and compares the list, so the order of the calls is checked along with
 * their content. The parameterised part skips frames and asks two areas directly, in both
 * directions.
 */
#include "engine/TriggerArea.h"

#include "controls_fixture.h"

namespace tw::test {
namespace {

using Log = std::vector<std::string>;

/// Writes "self:kind:other" for each contact call it gets.
class ContactLog : public Component, public ITriggerHandler {
public:
    TW_COMPONENT(ContactLog)
    explicit ContactLog(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void OnTriggerEnter2D(TriggerArea& o) override { Write("enter", o); }
    void OnTriggerStay2D(TriggerArea& o) override { Write("stay", o); }
    void OnTriggerExit2D(TriggerArea& o) override { Write("exit", o); }
    // Optional hook that lets a test change the scene in the middle of contact delivery.
    std::function<void(TriggerArea&)> onEnter;

private:
    void Write(const char* kind, TriggerArea& o) {
        log_->push_back(element()->Name() + ":" + kind + ":" + o.element()->Name());
        // The hook runs after the entry is logged, so whatever it triggers appears later in the
        // log.
        if (onEnter && std::string(kind) == "enter")
            onEnter(o);
    }
    std::shared_ptr<Log> log_;  // contacts end while the engine tears the scene down
};

class Triggers : public UiTest {
protected:
    // The components hold their own share of the list. Members of this class are destroyed before
    // those of UiTest, so the list has to be able to outlive this pointer.
    std::shared_ptr<Log> shared = std::make_shared<Log>();
    // Must stay declared after shared, because members are initialised in declaration order.
    Log& log = *shared;
    Element* Area(const std::string& name, Vec3 pos, Vec2 size = {100, 100}) {
        Element* e = root()->CreateChild(name);
        e->SetLocalPosition(pos);
        e->SetSize(size);
        e->AddComponent<TriggerArea>();
        e->AddComponent<ContactLog>(shared);
        return e;
    }
    // Returns a copy holding the calls of this one frame; calls made between frames are dropped by
    // the clear, so tests read log directly for those.
    Log Step() {
        log.clear();
        Frames(1);
        return log;
    }
};

// Areas are 100 wide, so centres 300 apart are clear of each other and 60 apart overlap. The last
// move shows that a is still called first.
TEST_F(Triggers, BeginStayEndOncePerFrameToBothElements) {
    Element* a = Area("a", {0, 0, 0});
    Element* b = Area("b", {300, 0, 0});
    EXPECT_EQ(Step(), Log{});
    b->SetLocalPosition({60, 0, 0});
    EXPECT_EQ(Step(), (Log{"a:enter:b", "b:enter:a"}));
    EXPECT_EQ(Step(), (Log{"a:stay:b", "b:stay:a"}));
    EXPECT_EQ(Step(), (Log{"a:stay:b", "b:stay:a"}));
    b->SetLocalPosition({300, 0, 0});  // moving apart
    EXPECT_EQ(Step(), (Log{"a:exit:b", "b:exit:a"}));
    EXPECT_EQ(Step(), Log{});
    EXPECT_EQ(engine.triggers().ContactCount(), 0);
    a->SetLocalPosition({290, 10, 0});
    EXPECT_EQ(Step(), (Log{"a:enter:b", "b:enter:a"}));
}

// b and c sit 100 apart and merely touch, so the contacts are a with b and a with c. Destroying,
// disabling and hiding are each checked before another frame runs.
TEST_F(Triggers, AnAreaThatGoesAwayEndsItsContactsAtOnce) {
    Element* a = Area("a", {0, 0, 0});
    Element* b = Area("b", {50, 0, 0});
    Element* c = Area("c", {-50, 0, 0});
    Step();
    log.clear();
    Element::Destroy(b);
    EXPECT_EQ(log, (Log{"a:exit:b"})) << "the destroyed side is not called";
    EXPECT_EQ(Step(), (Log{"a:stay:c", "c:stay:a"}));

    log.clear();
    a->GetComponent<TriggerArea>()->SetEnabled(false);
    EXPECT_EQ(log, (Log{"a:exit:c", "c:exit:a"})) << "a disabled area still has a live element";
    EXPECT_EQ(Step(), Log{});
    a->GetComponent<TriggerArea>()->SetEnabled(true);
    EXPECT_EQ(Step(), (Log{"c:enter:a", "a:enter:c"})) << "a re-enabled area counts as added last";
    c->SetActive(false);
    EXPECT_EQ(engine.triggers().ContactCount(), 0);
}

// a hears the enter and destroys b inside that call, which ends the contact at once: a gets its
// exit before the enter due to b is delivered.
TEST_F(Triggers, AHandlerMayDestroyTheOtherElement) {
    Element* a = Area("a", {0, 0, 0});
    Element* b = Area("b", {50, 0, 0});
    a->GetComponent<ContactLog>()->onEnter = [](TriggerArea& other) {
        Element::Destroy(other.element());
    };
    EXPECT_EQ(Step(), (Log{"a:enter:b", "a:exit:b"}))
        << "b left before hearing the begin, so it hears nothing";
    EXPECT_EQ(Step(), Log{});
    EXPECT_EQ(root()->Find("b"), nullptr);
    (void)b;
}

// The box and the circle share a centre, so only their common element keeps them from being a
// contact.
TEST_F(Triggers, AreasOnOneElementDoNotTouchEachOther) {
    Element* a = Area("a", {0, 0, 0});
    a->AddComponent<TriggerArea>()->shape = TriggerArea::Shape::Circle;
    EXPECT_EQ(Step(), Log{});
}

// The scale goes on a's parent and the rotation, in degrees, on a itself; b hangs directly from
// the root.
struct OverlapCase {
    const char* name;
    TriggerArea::Shape shapeA;
    float rotA;
    float scaleA;
    TriggerArea::Shape shapeB;
    Vec3 posB;
    Vec2 offsetB;
    bool overlap;
};

class Overlap : public Triggers, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, Shapes) {
    const OverlapCase& c = GetParam();
    Element* parent = root()->CreateChild("parent");
    parent->SetLocalScale({c.scaleA, c.scaleA, 1});
    Element* a = parent->CreateChild("a");
    a->SetLocalRotation(c.rotA);
    auto* areaA = a->AddComponent<TriggerArea>();
    areaA->shape = c.shapeA;
    Element* b = root()->CreateChild("b");
    b->SetLocalPosition(c.posB);
    auto* areaB = b->AddComponent<TriggerArea>();
    areaB->shape = c.shapeB;
    areaB->offset = c.offsetB;
    EXPECT_EQ(areaA->Overlaps(*areaB), c.overlap);
    EXPECT_EQ(areaB->Overlaps(*areaA), c.overlap) << "symmetric";
}

using S = TriggerArea::Shape;
// In RotatedCornerReaches the half diagonal 70.7 plus 50 exceeds 115. In CircleMissesCorner the
// nearest corner is (45, 45), 63.6 away and beyond the radius of 50. In ScaledCircleGrows the
// radius becomes 100 and the box starts at 90. Exact touching does not count as overlap.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overlap,
    ::testing::Values(
        // Elements are 100 x 100; circles have radius 50.
        OverlapCase{"BoxesApart", S::Box, 0, 1, S::Box, {150, 0, 0}, {0, 0}, false},
        OverlapCase{"BoxesTouching", S::Box, 0, 1, S::Box, {100, 0, 0}, {0, 0}, false},
        OverlapCase{"BoxesOverlapping", S::Box, 0, 1, S::Box, {99, 0, 0}, {0, 0}, true},
        OverlapCase{"RotatedCornerReaches", S::Box, 45, 1, S::Box, {115, 0, 0}, {0, 0}, true},
        OverlapCase{"UnrotatedFallsShort", S::Box, 0, 1, S::Box, {115, 40, 0}, {0, 0}, false},
        OverlapCase{"CircleMissesCorner", S::Circle, 0, 1, S::Box, {95, 95, 0}, {0, 0}, false},
        OverlapCase{"CircleHitsEdge", S::Circle, 0, 1, S::Box, {95, 0, 0}, {0, 0}, true},
        OverlapCase{"CirclesClose", S::Circle, 0, 1, S::Circle, {99, 0, 0}, {0, 0}, true},
        OverlapCase{"CirclesTouching", S::Circle, 0, 1, S::Circle, {100, 0, 0}, {0, 0}, false},
        OverlapCase{"ScaledCircleGrows", S::Circle, 0, 2, S::Box, {140, 0, 0}, {0, 0}, true},
        OverlapCase{"OffsetMovesTheBox", S::Box, 0, 1, S::Box, {300, 0, 0}, {-250, 0}, true},
        OverlapCase{"ZeroScaleNeverTouches", S::Box, 0, 0, S::Box, {0, 0, 0}, {0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
