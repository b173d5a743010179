/*
 * Checks how pointer input turns into hits, presses, clicks and drags. The raycast tests ask the
 * event system directly for the element at a world point while varying draw order, transforms,
 * masks and groups. The dispatch tests send Down, Move and Up through the fixture, one frame each,
 * and mostly compare the log written by handler components on the elements. The last two tests
 * cover what lies beneath: the touch table from frame to frame, and the mapping between screen and
 * layout coordinates that the fixture's pointer events go through.
 */
#include "engine/EventSystem.h"
#include "engine/RectMask.h"
#include "engine_fixture.h"

namespace tw::test {
namespace {

using Log = std::vector<std::string>;
class Dispatch : public EngineTest {};

TEST_F(Dispatch, RaycastFindsTheTopMostTargetInDrawOrder) {
    Element* back = AddBox(root(), "back", {0, 0, 0}, {400, 400});
    Element* front = AddBox(root(), "front", {100, 0, 0}, {200, 200});
    Element* child = AddBox(back, "child", {-150, 0, 0}, {50, 50});
    EventSystem& ev = engine.events();
    // Both back (x from -200 to 200) and front (0 to 200) cover this point, and the later sibling
    // wins. In the next check a child wins over its parent.
    EXPECT_EQ(ev.Raycast({100, 0}), front);
    EXPECT_EQ(ev.Raycast({-150, 0}), child);
    EXPECT_EQ(ev.Raycast({-100, 150}), back);
    EXPECT_EQ(ev.Raycast({500, 0}), nullptr);
    back->SetAsLastSibling();
    EXPECT_EQ(ev.Raycast({100, 0}), back);
    front->SetActive(false);
    // With front inactive and back no longer a target, the point falls through both.
    back->GetComponent<Box>()->raycastTarget = false;
    EXPECT_EQ(ev.Raycast({100, 0}), nullptr);
}

TEST_F(Dispatch, RaycastFollowsRotationAndScale) {
    Element* bar = AddBox(root(), "bar", {0, 0, 0}, {200, 20});
    EventSystem& ev = engine.events();
    EXPECT_EQ(ev.Raycast({90, 0}), bar);
    bar->SetLocalRotation(90);
    EXPECT_EQ(ev.Raycast({90, 0}), nullptr);
    EXPECT_EQ(ev.Raycast({0, 90}), bar);
    // Scale works in the bar's own axes before the rotation, so 0.5 on y halves its thickness,
    // which now lies along world x: 10 either side becomes 5. The length is unchanged, so (0, 90)
    // still hits.
    bar->SetLocalScale({1, 0.5f, 1});
    EXPECT_EQ(ev.Raycast({0, 90}), bar);
    EXPECT_EQ(ev.Raycast({8, 0}), nullptr) << "width 20 halved to 10";
    bar->SetLocalScale({0, 0, 1});
    EXPECT_EQ(ev.Raycast({0, 0}), nullptr) << "zero scale is never hit";
}

TEST_F(Dispatch, AMaskShapedByAnotherElementLetsHitsThroughOnlyWhereItsShapeAllows) {
    Element* lens = AddBox(root(), "lens", {100, 0, 0}, {100, 100});
    // The lens must not take hits itself; it only lends its shape, x from 50 to 150 and y from -50
    // to 50.
    lens->GetComponent<Box>()->raycastTarget = false;
    Element* inside = AddBox(root(), "inside", {0, 0, 0}, {400, 50});
    inside->AddComponent<Mask>()->shape = lens;
    Element* outside = AddBox(root(), "outside", {0, 100, 0}, {400, 50});
    auto* cut = outside->AddComponent<Mask>();
    cut->shape = lens;
    cut->inverted = true;
    EventSystem& ev = engine.events();
    EXPECT_EQ(ev.Raycast({100, 0}), inside);
    EXPECT_EQ(ev.Raycast({-100, 0}), nullptr);
    EXPECT_EQ(ev.Raycast({-100, 100}), outside);
    // The lens now covers y from 50 to 150. It cuts its hole into outside and no longer meets the
    // bar of inside at y = 0, so both points miss.
    lens->SetLocalPosition({100, 100, 0});
    EXPECT_EQ(ev.Raycast({100, 100}), nullptr) << "the inverted mask's hole";
    EXPECT_EQ(ev.Raycast({100, 0}), nullptr);
    // An inactive shape covers nothing, so the inverted mask lets everything through and the plain
    // one lets nothing through.
    lens->SetActive(false);
    EXPECT_EQ(ev.Raycast({100, 100}), outside);
    EXPECT_EQ(ev.Raycast({100, 0}), nullptr);
}

TEST_F(Dispatch, CanvasGroupThatBlocksNothingLetsThePointerThrough) {
    Element* level = AddBox(root(), "level", {0, 0, 0}, {1080, 1920});
    Element* hud = root()->CreateChild("hud");
    Element* button = AddBox(hud, "button", {0, 0, 0}, {300, 100});
    auto* group = hud->AddComponent<CanvasGroup>();
    EXPECT_EQ(engine.events().Raycast({0, 0}), button);
    group->blocksRaycasts = false;
    EXPECT_EQ(engine.events().Raycast({0, 0}), level);

    // Both elements record, so the log shows the level receiving the press and also that the
    // button received none.
    button->AddComponent<Recorder>(&log, "button")->logUpdates = false;
    level->AddComponent<Recorder>(&log, "level")->logUpdates = false;
    // Gets create, enable and start out of the way before the log is cleared.
    Frames(1);
    log.clear();
    Pointer(PointerAction::Down, {0, 0});
    Pointer(PointerAction::Up, {0, 0});
    EXPECT_EQ(log, (Log{"level:down", "level:up", "level:click"}));
}

TEST_F(Dispatch, PressAndReleaseOnTheSameElementIsAClick) {
    Element* b = AddBox(root(), "b", {0, 0, 0}, {200, 200});
    b->AddComponent<Recorder>(&log)->logUpdates = false;
    Frames(1);
    log.clear();
    Pointer(PointerAction::Down, {0, 0});
    // (4, 3) is a distance of 5 from the press.
    Pointer(PointerAction::Move, {4, 3});  // below the drag threshold
    Pointer(PointerAction::Up, {4, 3});
    EXPECT_EQ(log, (Log{"down", "up", "click"}));
    EXPECT_EQ(engine.events().currentSelectedGameObject(), b);

    log.clear();
    Pointer(PointerAction::Down, {0, 0});
    // The release still goes to the element that was pressed, but a click needs the pointer to be
    // over that element as well.
    Pointer(PointerAction::Up, {500, 500});  // released elsewhere
    EXPECT_EQ(log, (Log{"down", "up"}));
}

TEST_F(Dispatch, DragOfAnotherElementCancelsTheClick) {
    Element* list = AddBox(root(), "list", {0, 0, 0}, {600, 600});
    Element* button = AddBox(list, "button", {0, 0, 0}, {200, 100});
    // The list only drags; the button only takes presses and clicks.
    struct Dragger : Component, IDragHandler, IBeginDragHandler, IEndDragHandler {
        TW_COMPONENT(Dragger)
        Log* log;
        explicit Dragger(Log* l) : log(l) {}
        void OnBeginDrag(PointerEventData&) override { log->push_back("list:begindrag"); }
        void OnDrag(PointerEventData&) override { log->push_back("list:drag"); }
        void OnEndDrag(PointerEventData&) override { log->push_back("list:enddrag"); }
    };
    struct Clicker : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        TW_COMPONENT(Clicker)
        Log* log;
        explicit Clicker(Log* l) : log(l) {}
        void OnPointerDown(PointerEventData&) override { log->push_back("button:down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("button:up"); }
        void OnPointerClick(PointerEventData&) override { log->push_back("button:click"); }
    };
    list->AddComponent<Dragger>(&log);
    button->AddComponent<Clicker>(&log);
    Pointer(PointerAction::Down, {0, 0});
    // This move passes the threshold. The button has no drag handler, so the drag goes to its
    // parent list; the button gets its up early and loses the click. The final release therefore
    // brings only the end of the drag, with no second up.
    Pointer(PointerAction::Move, {0, 40});
    Pointer(PointerAction::Move, {0, 80});
    Pointer(PointerAction::Up, {0, 80});
    EXPECT_EQ(log, (Log{"button:down", "list:begindrag", "button:up", "list:drag", "list:drag",
                        "list:enddrag"}));
}

TEST_F(Dispatch, DragCarriesTheWorldPointerPosition) {
    struct Follow : Component, IDragHandler {
        TW_COMPONENT(Follow)
        void OnDrag(PointerEventData& e) override { element()->SetPosition(e.worldPosition); }
    };
    Element* parent = root()->CreateChild("parent");
    // The offset and scale make local and world coordinates differ: world (300, -200) is (100,
    // -150) in this parent, so mixing the two up would miss the target.
    parent->SetLocalPosition({100, 100, 0});
    parent->SetLocalScale({2, 2, 1});
    Element* item = AddBox(parent, "item", {0, 0, 0}, {50, 50});
    item->AddComponent<Follow>();
    Pointer(PointerAction::Down, {100, 100});
    Pointer(PointerAction::Move, {300, -200});
    Pointer(PointerAction::Up, {300, -200});
    EXPECT_NEAR(item->Position().x, 300, 1e-3);
    EXPECT_NEAR(item->Position().y, -200, 1e-3);
}

TEST_F(Dispatch, HandlerThatDestroysItsElementOnReleaseIsSafe) {
    struct Vanish : Component, IPointerUpHandler, IPointerClickHandler {
        TW_COMPONENT(Vanish)
        int clicks = 0;
        // Runs before the click would be decided, so the dispatcher has to carry on with a pressed
        // element that is already destroyed.
        void OnPointerUp(PointerEventData&) override { Element::Destroy(element()); }
        void OnPointerClick(PointerEventData&) override { ++clicks; }
    };
    Element* e = AddBox(root(), "e", {0, 0, 0}, {100, 100});
    e->AddComponent<Vanish>();
    Pointer(PointerAction::Down, {0, 0});
    Pointer(PointerAction::Up, {0, 0});
    EXPECT_EQ(root()->Find("e"), nullptr);
    // The press selected the element, so the selection must be dropped along with it.
    EXPECT_EQ(engine.events().currentSelectedGameObject(), nullptr);
    Pointer(PointerAction::Down, {0, 0});  // nothing left to hit
    Pointer(PointerAction::Up, {0, 0});
}

TEST_F(Dispatch, TouchTableTracksPhasesPerFinger) {
    Input& in = engine.input();
    // Queued directly in screen coordinates, so both fingers land in the same frame, which the
    // Pointer helper cannot do.
    in.QueuePointer({PointerAction::Down, 0, {100, 100}});
    in.QueuePointer({PointerAction::Down, 1, {300, 300}});
    Frames(1);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // Only finger 1 sends an event, so finger 0 turns from Began to Stationary by itself. The
    // delta is (320 - 300, 310 - 300).
    in.QueuePointer({PointerAction::Move, 1, {320, 310}});
    Frames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(1).deltaPosition, (Vec2{20, 10}));
    in.QueuePointer({PointerAction::Up, 0, {100, 100}});
    // A lifted finger stays in the table as Ended for this one frame and is dropped in the next.
    // Finger 1 then moves up to index 0, so an index is not a finger id.
    Frames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);

    in.SetMultiTouchEnabled(false);
    // Finger 1 is still down, so this press would be an extra finger; the count of 1 is that older
    // touch.
    in.QueuePointer({PointerAction::Down, 2, {0, 0}});
    Frames(1);
    EXPECT_EQ(in.touchCount(), 1) << "extra fingers are ignored with multi-touch off";
}

TEST(ScreenMapping, FitsTheReferenceLayoutByAspectRatio) {
    struct Case {
        float w, h, scale;
    } cases[] = {
        {1080, 1920, 1.0f},            // 0.5625: match width
        {540, 960, 0.5f},              // same ratio, half size
        {1536, 2048, 2048 / 1920.0f},  // 0.75: match height
        {1080, 2340, 1.0f},            // tall phone: match width
    };
    for (auto c : cases) {
        // The scale is the smaller of width / 1080 and height / 1920, so the whole layout fits.
        // For 1536 by 2048 these are about 1.42 and 1.07, so height decides; for 1080 by 2340 they
        // are 1 and about 1.22, so width does.
        ScreenMapping m = ScreenMapping::Fit(c.w, c.h);
        EXPECT_NEAR(m.scale, c.scale, 1e-5) << c.w << "x" << c.h;
        Vec2 centre = m.ScreenToWorld({c.w / 2, c.h / 2});
        EXPECT_NEAR(centre.x, 0, 1e-3);
        EXPECT_NEAR(centre.y, 0, 1e-3);
        // Going to world units and back must return the same screen point, here one well away from
        // the centre.
        Vec2 back = m.WorldToScreen(m.ScreenToWorld({10, 20}));
        EXPECT_NEAR(back.x, 10, 1e-3);
        EXPECT_NEAR(back.y, 20, 1e-3);
    }
}

}  // namespace
}  // namespace tw::test
