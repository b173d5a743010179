/*
 * Pins down how elements live, move and die in the scene tree, from component callbacks and
 * activation to world placement, lookup, cloning and destruction. The lifecycle tests attach a
 * Recorder that writes to the fixture's log and compare the whole log after stepping frames, so a
 * missing, extra or misplaced call fails. Destruction has two stages: Destroy detaches the element
 * and runs its callbacks at once, while the memory goes when the frame ends, which is why several
 * tests step a frame before their last check. Two small components defined here destroy elements
 * from inside Update and hold the references that cloning has to remap.
 */
#include <cmath>

#include "engine_fixture.h"

namespace tw::test {
namespace {

using Log = std::vector<std::string>;

class ElementTree : public EngineTest {};

TEST_F(ElementTree, LifecycleRunsInOrderAndStartOnlyOnce) {
    Element* e = root()->CreateChild("screen");
    auto* r = e->AddComponent<Recorder>(&log);
    Frames(2);
    EXPECT_EQ(log, (Log{"create", "enable", "start", "update", "update"}));

    log.clear();
    // Without this the frame after re-activation would add an "update" and hide the point, which
    // is the missing second "start".
    r->logUpdates = false;
    e->SetActive(false);
    Frames(1);
    e->SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (Log{"disable", "enable"})) << "re-activating must not Start again";

    log.clear();
    Element::Destroy(e);
    // No frame has been stepped since Destroy, so both callbacks ran inside it, disable before
    // destroy.
    EXPECT_EQ(log, (Log{"disable", "destroy"}));
}

TEST_F(ElementTree, ScreenCreatedInactiveGetsCreateButNotEnable) {
    auto detached = Element::Create("popup");
    // Switched off before the component is added, so the component is created on an inactive
    // element; joining the tree does not enable it either.
    detached->SetActive(false);
    detached->AddComponent<Recorder>(&log);
    root()->AddChild(detached);
    Frames(3);
    EXPECT_EQ(log, (Log{"create"}));
    detached->SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (Log{"create", "enable", "start", "update"}));
}

TEST_F(ElementTree, DeactivatingAParentDisablesTheWholeSubtree) {
    Element* parent = root()->CreateChild("parent");
    Element* child = parent->CreateChild("child");
    Element* grandchild = child->CreateChild("grandchild");
    child->AddComponent<Recorder>(&log, "child")->logUpdates = false;
    grandchild->AddComponent<Recorder>(&log, "grand")->logUpdates = false;
    log.clear();
    parent->SetActive(false);
    // The parent's change travels down from the top. It leaves each element's own flag alone,
    // which is why grandchild still reads as active by itself.
    EXPECT_EQ(log, (Log{"child:disable", "grand:disable"}));
    EXPECT_TRUE(grandchild->ActiveSelf());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());

    log.clear();
    child->SetActive(false);  // stays off when the parent comes back
    parent->SetActive(true);
    // Nothing is logged because child was already off in the hierarchy when its own flag changed,
    // and that flag then keeps the parent's return from reaching the subtree.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
}

TEST_F(ElementTree, DisabledComponentGetsNoUpdate) {
    Element* e = root()->CreateChild("e");
    auto* r = e->AddComponent<Recorder>(&log);
    // AddComponent has already run create and enable, so those stay in the log. Disabled before
    // its first frame, the component gets neither Start nor Update.
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(log, (Log{"create", "enable", "disable"}));
}

TEST_F(ElementTree, WorldPositionGoesThroughRotatedAndScaledParents) {
    Element* parent = root()->CreateChild("parent");
    parent->SetLocalPosition({100, 50, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Element* child = parent->CreateChild("child");
    child->SetLocalPosition({10, 0, 0});

    Vec3 world = child->Position();
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 70, 1e-3);  // (10, 0) turned to (0, 10), doubled
    EXPECT_NEAR(child->Rotation(), 90, 1e-4);
    EXPECT_NEAR(child->LossyScale().x, 2, 1e-6);

    // The inverse path: the target lies (0, -20) from the parent, turning back by 90 degrees gives
    // (-20, 0), and halving for the scale gives (-10, 0).
    child->SetPosition({100, 30, 0});
    EXPECT_NEAR(child->LocalPosition().x, -10, 1e-3);
    EXPECT_NEAR(child->LocalPosition().y, 0, 1e-3);
    EXPECT_NEAR(child->Position().y, 30, 1e-3);
}

TEST_F(ElementTree, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    Element* a = root()->CreateChild("a");
    a->SetLocalPosition({200, 0, 0});
    a->SetLocalRotation(30);
    a->SetLocalScale({0.5f, 0.5f, 1});
    Element* b = root()->CreateChild("b");
    b->SetLocalPosition({-100, 300, 0});
    Element* item = a->CreateChild("item");
    item->SetLocalPosition({40, 20, 0});

    Vec3 before = item->Position();
    // b is neither turned nor scaled, so to stay in place the item must take over a's 30 degrees
    // and its scale of 0.5.
    item->SetParent(b, true);
    EXPECT_NEAR(item->Position().x, before.x, 1e-3);
    EXPECT_NEAR(item->Position().y, before.y, 1e-3);
    EXPECT_NEAR(item->Rotation(), 30, 1e-3);
    EXPECT_NEAR(item->LossyScale().x, 0.5f, 1e-5);

    Vec3 local = item->LocalPosition();
    // Without keeping the placement, the same local numbers are read in a's frame, which is
    // turned, scaled and offset differently, so the item jumps.
    item->SetParent(a, false);
    EXPECT_EQ(item->Parent(), a);
    EXPECT_EQ(item->LocalPosition(), local);
    EXPECT_GT(std::fabs(item->Position().x - before.x), 1.0f) << "world placement moved with a";
}

TEST_F(ElementTree, FindWalksSlashSeparatedPaths) {
    Element* ui = root()->CreateChild("UIMain");
    Element* bottom = ui->CreateChild("BG")->CreateChild("Bottom");
    Element* tips = bottom->CreateChild("btnTips");
    EXPECT_EQ(ui->Find("BG/Bottom/btnTips"), tips);
    // From btnTips, ".." is Bottom and "../.." is BG, from where the path goes down to Bottom
    // again.
    EXPECT_EQ(tips->Find("../../Bottom"), bottom);
    EXPECT_EQ(ui->Find(""), ui);
    EXPECT_EQ(ui->Find("BG/Nope"), nullptr);
    EXPECT_EQ(tips->Path(), "Scene/UIMain/BG/Bottom/btnTips");
}

TEST_F(ElementTree, SiblingOrderMovesElementsFrontAndBack) {
    Element* p = root()->CreateChild("p");
    Element* a = p->CreateChild("a");
    Element* b = p->CreateChild("b");
    Element* c = p->CreateChild("c");
    a->SetAsLastSibling();
    EXPECT_EQ(p->Child(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), c);
    // The order is c, b, a at this point. An index past the end is clamped to the last place,
    // which gives c, a, b.
    b->SetSiblingIndex(99);
    EXPECT_EQ(b->SiblingIndex(), 2);
}

TEST_F(ElementTree, DestroyDetachesAtOnceAndFreesAfterTheFrame) {
    Element* e = root()->CreateChild("doomed");
    e->CreateChild("kid");
    // Watches the element's lifetime without extending it, as a shared pointer would.
    std::weak_ptr<Element> weak = e->weak_from_this();
    Element::Destroy(e);
    EXPECT_EQ(root()->Find("doomed"), nullptr);
    EXPECT_FALSE(weak.expired()) << "still allocated during this frame";
    EXPECT_TRUE(e->IsDestroyed());
    Frames(1);
    EXPECT_TRUE(weak.expired());
}

/// Destroys a target element (possibly itself) from inside Update.
class Destroyer : public Component {
public:
    TW_COMPONENT(Destroyer)
    Element* target = nullptr;
    // Acts once and then clears the target, so later frames do not destroy it again.
    void Update(float) override {
        if (target)
            Element::Destroy(target);
        // This write also happens after the component has destroyed its own element, and relies on
        // the memory lasting until the frame ends.
        target = nullptr;
    }
};

TEST_F(ElementTree, DestroyDuringUpdateSkipsTheDestroyedElementsThisFrame) {
    Element* killer = root()->CreateChild("killer");
    Element* victim = root()->CreateChild("victim");
    victim->AddComponent<Recorder>(&log);
    // Lets the victim start and update once, so its later silence is due to the destruction.
    Frames(1);
    log.clear();
    killer->AddComponent<Destroyer>()->target = victim;
    Frames(1);  // the killer comes first in the tree: the victim never updates again
    EXPECT_EQ(log, (Log{"disable", "destroy"}));
    Frames(2);
    EXPECT_EQ(log.size(), 2u);

    Element* self = root()->CreateChild("self");
    self->AddComponent<Destroyer>()->target = self;
    Frames(2);
    EXPECT_EQ(root()->Find("self"), nullptr);
}

/// Points at two elements: one inside its own subtree, one outside.
class Pointing : public Component {
public:
    TW_COMPONENT(Pointing)
    ElementRef inside, outside;
    int created = 0;
    // The counter is left out of Describe, so a clone does not inherit it and counts only its own
    // creation.
    void OnCreate() override { ++created; }
    void Describe(FieldIO& io) override {
        io.Field("inside", inside);
        io.Field("outside", outside);
    }
};

TEST_F(ElementTree, CloneCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    // Both types are registered before the clone, which has to make new instances of them.
    ComponentRegistry::Instance().Add<Box>("Box");
    ComponentRegistry::Instance().Add<Pointing>("Pointing");
    Element* target = root()->CreateChild("target");
    Element* item = root()->CreateChild("item");
    item->SetLocalPosition({5, 6, 0});
    Element* shadow = item->CreateChild("shadow");
    shadow->SetSize({7, 8});
    item->AddComponent<Box>()->color = Color{1, 0, 0, 0.5f};
    auto* p = item->AddComponent<Pointing>();
    p->inside = shadow;
    p->outside = target;

    Element* copy = item->Clone(root());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{5, 6, 0}));
    ASSERT_NE(copy->Find("shadow"), nullptr);
    EXPECT_EQ(copy->Find("shadow")->Size(), (Vec2{7, 8}));
    ASSERT_NE(copy->GetComponent<Box>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Box>()->color, (Color{1, 0, 0, 0.5f}));
    auto* cp = copy->GetComponent<Pointing>();
    ASSERT_NE(cp, nullptr);
    // A reference into the cloned subtree must point at the copy's own child, or changing the copy
    // would reach into the original. One that points outside keeps its target.
    EXPECT_EQ(cp->inside.get(), copy->Find("shadow"));
    EXPECT_EQ(cp->outside.get(), target);
    EXPECT_EQ(cp->created, 1);
}

TEST_F(ElementTree, ReferenceReadsNullOnceItsElementIsDestroyed) {
    Element* e = root()->CreateChild("e");
    ElementRef ref(e);
    EXPECT_EQ(ref.get(), e);
    Element::Destroy(e);
    EXPECT_EQ(ref.get(), nullptr);
    // The memory is gone after this frame, so the reference must still read as empty and not as a
    // dangling pointer.
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ElementTree, MovingUnderItsOwnDescendantIsRefused) {
    Element* a = root()->CreateChild("a");
    Element* b = a->CreateChild("b");
    // Accepting this would close a loop between a and b and cut both off from the root, so the
    // call leaves both parents as they were.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), root());
    EXPECT_EQ(b->Parent(), a);
}

}  // namespace
}  // namespace tw::test
