// The lens levels 2, 15, 29 and 36, played on their shipped layouts: where a
// release finds something, what it finds, and what a release elsewhere does.

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/EventSystem.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "level_fixture.h"
#include "levels/catalogue/lenses/UILevel36.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

// Plays lens levels by finger: a test opens a shipped layout, drags or taps at world positions,
// then reads back where the elements ended up and which markers were reported. The fixtures for
// levels 29 and 36 build on this one and add their own readings of the slots and the arm.
// Positions are looked up by path in the open level, so a layout has to be opened before a drag,
// and tests that play several cases open it afresh for each. The angle rule behind level 36's hand
// button is also checked by itself, without a level.
class LensLevel : public LevelTest {
protected:
    /// Drags the element at `path` so that a lens riding `lift` above the finger
    /// is released at `lensAt`.
    void LensTo(const std::string& path, Vec2 lensAt, float lift) {
        // The finger goes down on the element's present centre, so calls can follow one another
        // wherever the last one left the lens. The lift is taken off y because the lens rides
        // above the finger: for a lens at y = 200 with a lift of 100, the finger lets go at y =
        // 100.
        DragTo(At(path), {lensAt.x, lensAt.y - lift});
    }
};

// --- level 2 -------------------------------------------------------------------

constexpr float kRaised = 100;

TEST_F(LensLevel, Level2BubbleShowsTheTipAndGoesAtTheFirstDragForGood) {
    OpenShipped(2);
    Element* bubble = Find("Content/imgTipBg");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(Find("Content/imgTipBg/txtTips")->GetComponent<Text>()->text,
              Tool::GetLanguageStr(330));
    // Two empty strings would compare equal, so the check above proves a tip is shown only
    // together with this one.
    EXPECT_FALSE(Tool::GetLanguageStr(330).empty());

    const Vec2 lens = At("Content/imgPerspective");
    Down(lens);
    EXPECT_TRUE(bubble->ActiveSelf()) << "a press alone is not a drag";
    Move(lens + Vec2{0, 20});
    EXPECT_FALSE(bubble->ActiveSelf());
    // The first drag ends here, far too short to matter to the lens. The second one below is a
    // full drag followed by 120 frames, which gives a bubble that returns late the time to show
    // up.
    Up(lens + Vec2{0, 20});
    LensTo("Content/imgPerspective", At("Content/imgButler"), kRaised);
    Frames(120);
    EXPECT_FALSE(bubble->ActiveSelf()) << "the bubble never comes back";
}

// The reach is a box measured on each axis, not a circle. The offset (45, -45) is about 64 away in
// a straight line and still wins, while (60, 0) is nearer and misses.
TEST_F(LensLevel, Level2LensFindsTheKnifeOnlyOverTheBag) {
    struct Case {
        Vec2 offset;  // from the bag, where the lens is let go
        bool wins;
    };
    const Case cases[] = {
        {{0, 0}, true},   {{45, -45}, true}, {{-45, 45}, true},
        {{60, 0}, false}, {{0, -60}, false}, {{-300, 200}, false},
    };
    for (const Case& c : cases) {
        OpenShipped(2);
        // The same trace serves every case of the loop, so a win from an earlier case would
        // otherwise be counted for this one.
        trace.clear();
        const Vec2 bag = At("Content/trsTarget");
        LensTo("Content/imgPerspective", bag + c.offset, kRaised);
        Frames(2);
        const Vec2 lens = At("Content/imgPerspective");
        EXPECT_EQ(Corrects(), c.wins ? 1 : 0) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(Wrongs(), 0) << "a lens that finds nothing reports nothing";
        if (c.wins) {
            EXPECT_TRUE(Near(lens, At("Content/trsTarget"))) << "snapped onto the bag";
            // The finger is worked out from where the lens was let go, not from where it snapped
            // to. For the offset (45, -45) the marker belongs at the bag plus (45, -145).
            const Vec2 finger = bag + c.offset - Vec2{0, kRaised};
            EXPECT_TRUE(Traced(Marker("correct", finger))) << "the marker shows at the finger";
        } else {
            EXPECT_TRUE(Near(lens, bag + c.offset)) << "the lens stays where it was let go";
        }
    }
}

TEST_F(LensLevel, Level2LensTakesNoInputOnceTheKnifeIsFound) {
    OpenShipped(2);
    LensTo("Content/imgPerspective", At("Content/trsTarget"), kRaised);
    const Vec2 found = At("Content/imgPerspective");
    // The lens and the magnifier inside it are separate images that can each take a finger, so
    // both have to stop doing so.
    EXPECT_FALSE(Find("Content/imgPerspective")->GetComponent<Image>()->raycastTarget);
    EXPECT_FALSE(Find("Content/imgPerspective/imgMagnifier")->GetComponent<Image>()->raycastTarget);
    // A second drag starts right on the found lens; it must neither move it nor report another
    // success.
    DragTo(found, {-300, -300});
    Seconds(0.5f);
    EXPECT_TRUE(Near(At("Content/imgPerspective"), found));
    EXPECT_EQ(Corrects(), 1);
}

// --- level 15 ------------------------------------------------------------------

constexpr float kItemLift = 150;

// Level 15 differs from level 2 in three ways: the lens rides 150 above the finger, a find does
// not snap it, and the marker has a fixed place relative to the gun. The winning release is at
// (-50, 40), so the finger is at (-50, -110) from the gun, yet the marker is expected at (0,
// -100). It also shows that exactly 50 on one axis still counts.
TEST_F(LensLevel, Level15LensDropped60AwayStaysAndOneWithin50Wins) {
    OpenShipped(15);
    const Vec2 gun = At("Content/trsTarget");
    LensTo("Content/imgPerspective", gun + Vec2{60, 0}, kItemLift);
    Frames(2);
    EXPECT_TRUE(Near(At("Content/imgPerspective"), gun + Vec2{60, 0}));
    EXPECT_EQ(Corrects() + Wrongs(), 0);

    LensTo("Content/imgPerspective", gun + Vec2{-50, 40}, kItemLift);
    Frames(2);
    EXPECT_TRUE(Near(At("Content/imgPerspective"), gun + Vec2{-50, 40})) << "it is not snapped";
    EXPECT_TRUE(Traced(Marker("correct", gun - Vec2{0, 100}))) << "the marker shows below the gun";
    EXPECT_EQ(Corrects(), 1);
    EXPECT_EQ(Wrongs(), 0);
}

// --- level 29 ------------------------------------------------------------------

class Level29 : public LensLevel {
protected:
    /// Lets the lens go at `at` (world).
    void Release(Vec2 at) { LensTo("Content/Perspective", at, kRaised); }
    // Takes the lower-case name, as in "knifeTarget"; the weapon elements themselves are named
    // with a capital, as in "Knife".
    Vec2 Place(const std::string& weapon) { return At("Content/" + weapon + "Target"); }
    /// The names of the copies in the slots, in slot order ("" for an empty slot).
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        for (const char* slot : {"slot1", "slot2", "slot3"}) {
            // A slot that is not in the layout reads the same as an empty one, so the result has
            // three entries in either case.
            Element* s = Find(std::string("Content/trsSlots/") + slot);
            out.push_back(s && s->ChildCount() > 0 ? s->Child(0)->Name() : "");
        }
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(Level29, TheKnifeFoundTwiceIsAddedOnce) {
    OpenShipped(29);
    Release(Place("knife"));
    // This release is off by 10 on both axes, well within reach of the knife, so it is a real
    // second find and not a miss.
    Release(Place("knife") + Vec2{10, -10});
    Frames(30);
    EXPECT_EQ(Slots(), (Names{"Knife", "", ""}));
    EXPECT_EQ(Find("Content/womenUnderwear/Knife"), nullptr) << "it left her for the slot";
    EXPECT_NE(Find("Content/womenUnderwear/Darts"), nullptr);
    EXPECT_EQ(Corrects() + Wrongs(), 0);
}

TEST_F(Level29, ALensWithinReachOfBothKnifeAndDartsFindsTheKnifeOnly) {
    OpenShipped(29);
    const Vec2 knife = Place("knife"), darts = Place("darts");
    const Vec2 between = (knife + darts) * 0.5f;
    // The test means something only if the halfway point is within reach of both places. These two
    // checks stop it if the layout ever moves them further apart.
    ASSERT_TRUE(Level::Within({between.x, between.y, 0}, {knife.x, knife.y, 0}, 50));
    ASSERT_TRUE(Level::Within({between.x, between.y, 0}, {darts.x, darts.y, 0}, 50));
    Release(between);
    Frames(30);
    EXPECT_EQ(Slots(), (Names{"Knife", "", ""}));
    EXPECT_NE(Find("Content/womenUnderwear/Darts"), nullptr);
    // A knife already found still claims the release, so the darts are not picked up from here.
    // They have to be found from a point outside the knife's reach.
    Release(between);
    Frames(30);
    EXPECT_EQ(Slots(), (Names{"Knife", "", ""})) << "the knife is already found";
}

TEST_F(Level29, TheThirdDifferentWeaponWinsWhateverTheOrder) {
    // These are all six orders of three weapons.
    const Names orders[] = {{"knife", "darts", "gun"}, {"knife", "gun", "darts"},
                            {"darts", "knife", "gun"}, {"darts", "gun", "knife"},
                            {"gun", "knife", "darts"}, {"gun", "darts", "knife"}};
    for (const Names& order : orders) {
        OpenShipped(29);
        // The previous order left its own winning marker and pass screen in the trace, which would
        // satisfy the checks below before this order had won.
        trace.clear();
        Names expected;
        for (size_t i = 0; i < order.size(); ++i) {
            Release(Place(order[i]));
            std::string name = order[i];
            // Turns the target's name into the element's: 'k' is 10 after 'a', and 10 after 'A' is
            // 'K', so "knife" becomes "Knife".
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            expected.push_back(name);
            // The count is checked after each find, so a win on the first or second weapon fails
            // here and not just at the end.
            EXPECT_EQ(Corrects(), i + 1 == order.size() ? 1 : 0)
                << order[0] << " first, find " << i;
        }
        Frames(30);
        EXPECT_EQ(Slots(), expected) << "each weapon takes the next free slot";
        EXPECT_TRUE(Traced("correct 0 -300 2"));
        // The pass screen is looked for only after this wait, so it need not open at the moment of
        // the win.
        Seconds(2.2f);
        EXPECT_TRUE(Traced("open UILevelPass"));
        EXPECT_EQ(Wrongs(), 0);
    }
}

TEST_F(Level29, AWeaponInItsSlotIsSeenPlainlyWhileTheOthersStayBehindTheLens) {
    OpenShipped(29);
    Release(Place("gun"));
    Frames(30);
    Element* copy = Find("Content/trsSlots/slot1/Gun");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(copy->LocalScale(), Vec3(1, 1, 1)) << "its pop-in has ended";
    ASSERT_NE(copy->GetComponent<Mask>(), nullptr);
    // The copy brings its mask along from behind the lens. Were it still enabled, the weapon in
    // the slot would be cut to the lens's shape.
    EXPECT_FALSE(copy->GetComponent<Mask>()->enabled());
    for (const char* hidden : {"Knife", "Darts", "Cloth"}) {
        Mask* mask = Find(std::string("Content/womenUnderwear/") + hidden)->GetComponent<Mask>();
        ASSERT_NE(mask, nullptr) << hidden;
        EXPECT_TRUE(mask->enabled()) << hidden;
        // The masks left on her take their shape from the lens element itself, so what shows
        // through follows the lens as it is dragged.
        EXPECT_EQ(mask->shape.get(), Find("Content/Perspective")) << hidden;
    }
}

TEST_F(Level29, ReleasesAwayFromEveryHidingPlaceLeaveTheLensAndReportNothing) {
    OpenShipped(29);
    // The first point is far from the weapons; the other two are off by 60 on a single axis, a
    // little more than the reach of 50.
    for (const Vec2 at :
         {Vec2{300, -500}, Place("gun") + Vec2{0, 60}, Place("knife") + Vec2{-60, 0}}) {
        Release(at);
        EXPECT_TRUE(Near(At("Content/Perspective"), at));
    }
    Frames(30);
    EXPECT_EQ(Slots(), (Names{"", "", ""}));
    EXPECT_EQ(Corrects() + Wrongs(), 0);
}

/// The shipped layout with its inventory lists cut down.
std::string WithSlots(const std::string& slots, const std::string& flags) {
    std::string json, error;
    EXPECT_TRUE(Files::ReadAsset("Prefabs/Level/UILevel29.json", &json, &error)) << error;
    const size_t at = json.find("\"slots\"");
    // The cut runs from the "slots" key to the next closing brace, so it takes out everything in
    // between, the old flags included. This relies on the two lists closing their object with no
    // nested object after "slots".
    const size_t end = json.find('}', at);
    json.replace(at, end - at, "\"slots\": " + slots + ", \"isFull\": " + flags + " ");
    // Whatever stands ahead of the first brace is dropped, so the text handed back starts with the
    // JSON object.
    const size_t body = json.find('{');
    return json.substr(body);
}

TEST_F(Level29, ALayoutShortOfSlotsSaysSoAndTheLevelCanStillBeWon) {
    const std::string shipped = WithSlots(R"(["Content/trsSlots/slot1"])", "[false, false]");
    // Makes sure the edit took effect before the rest of the test relies on it.
    ASSERT_NE(shipped.find("\"isFull\": [false, false]"), std::string::npos);
    // The log is captured before the level opens because the complaints about the lists are
    // expected from the opening itself.
    LogLines log;
    Layout("Prefabs/Level/UILevel29", shipped);
    OpenShipped(29);
    EXPECT_EQ(log.With({"UILevel29", "1 slots but 2 isFull flags"}).size(), 1u);
    EXPECT_EQ(log.With({"UILevel29", "1 inventory slots for 3 weapons"}).size(), 1u);
    // The darts take the only listed slot. The gun and the knife then find none, but they still
    // leave her and still count, so the third find wins.
    Release(Place("darts"));
    Release(Place("gun"));
    Release(Place("knife"));
    Frames(30);
    EXPECT_EQ(Slots(), (Names{"Darts", "", ""}));
    EXPECT_EQ(log.With({"UILevel29", "no free slot for Gun"}).size(), 1u);
    EXPECT_EQ(Find("Content/womenUnderwear/Gun"), nullptr);
    EXPECT_TRUE(Traced("correct 0 -300 2")) << "the weapons are still counted";
}

TEST_F(Level29, FlagsThatAreNotTrueOrFalseAreReportedAndStartFree) {
    LogLines log;
    Layout("Prefabs/Level/UILevel29",
           WithSlots(
               R"(["Content/trsSlots/slot1", "Content/trsSlots/slot2", "Content/trsSlots/slot3"])",
               R"([false, "yes", true])"));
    OpenShipped(29);
    // Flags are numbered from 0, so flag 1 is the "yes" that belongs to slot2. It is treated as
    // free, which is why the gun lands there below.
    EXPECT_EQ(log.With({"UILevel29", "isFull flag 1 is not true or false"}).size(), 1u);
    Release(Place("knife"));
    Release(Place("gun"));
    Frames(30);
    EXPECT_EQ(Slots(), (Names{"Knife", "Gun", ""})) << "slot 3 was marked taken";
}

// --- level 36 ------------------------------------------------------------------

TEST(Level36Arm, TheReadBackTurnDecidesTheHandButtonWithinATolerance) {
    struct Case {
        float z;
        HandButton button;
    };
    const Case cases[] = {
        {-15.0f, HandButton::Show},
        {345.0f, HandButton::Show},
        {344.99997f, HandButton::Show},
        {345.00003f, HandButton::Show},
        {-12.0f, HandButton::Show},
        {348.0f, HandButton::Show},
        {705.0f, HandButton::Show},
        {-375.0f, HandButton::Show},
        {-10.0f, HandButton::Hide},
        {349.99997f, HandButton::Hide},
        {350.0f, HandButton::Hide},
        {350.00003f, HandButton::Hide},
        {-5.0f, HandButton::Hide},
        {359.9f, HandButton::Hide},
        {0.0f, HandButton::Keep},
        {-0.0f, HandButton::Keep},
        {360.0f, HandButton::Keep},
        {359.99997f, HandButton::Keep},
        {0.00003f, HandButton::Keep},
        {-720.0f, HandButton::Keep},
        {344.9f, HandButton::Keep},
        {20.0f, HandButton::Keep},
        {std::numeric_limits<float>::quiet_NaN(), HandButton::Keep},
        {std::numeric_limits<float>::infinity(), HandButton::Keep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HandButtonFor(c.z), c.button) << "z = " << c.z;
    }
}

// Turns the arm as a player would, with one finger held down and moved round the elbow. Call
// HoldArm first, then TurnTo as often as needed, then lift the finger in the direction of the last
// turn.
class Level36 : public LensLevel {
protected:
    // The pivot is the elbow: its rotation is the arm's turn, and the arm's image hangs from it as
    // a child.
    Element* Pivot() const { return Find("Content/womenUnderwear/trsHand"); }
    Element* Button() const { return Find("Content/womenUnderwear/btnHand"); }
    /// The finger at `a` degrees from straight up (positive to the right) about the elbow.
    Vec2 Towards(float a) const {
        // The angle is measured from straight up, so sine gives x and cosine gives y: 0 degrees is
        // 150 above the elbow and 90 degrees is 150 to its right.
        const float r = static_cast<float>(a * std::numbers::pi / 180.0);
        return Pivot()->Position().xy() + Vec2{std::sin(r), std::cos(r)} * 150;
    }
    /// Turns the arm to `clockwise` degrees (0 to 15) with one move of a held finger.
    void TurnTo(float clockwise) { Move(Towards(-40.0f + clockwise)); }
    void HoldArm() { Down(Find("Content/womenUnderwear/trsHand/imgHand")->Position().xy()); }
};

TEST_F(Level36, TurningTheArmShowsAndHidesTheHandAndBackAtRestLeavesItAsItWas) {
    struct Step {
        float clockwise;
        bool shown;
    };
    // The same final angle can leave the hand shown or hidden: back at 0 it stays shown after 12
    // but hidden after 5. The third play tests the edge, where 10 hides and 10.5 shows.
    const std::vector<std::vector<Step>> plays = {
        {{12, true}, {5, false}, {12, true}, {0, true}},
        {{5, false}, {0, false}},
        {{15, true}, {10, false}, {10.5f, true}},
        {{30, true}, {0, true}, {8, false}},  // past the stop the arm stays at 15
    };
    for (const auto& play : plays) {
        OpenShipped(36);
        EXPECT_FALSE(Button()->ActiveSelf()) << "hidden before the first turn";
        HoldArm();
        for (const Step& step : play) {
            TurnTo(step.clockwise);
            EXPECT_EQ(Button()->ActiveSelf(), step.shown) << "turned to " << step.clockwise;
            // Clockwise turns read as negative rotation. A step of 30 puts the finger at -10
            // degrees, but the arm stops at 15, so -15 is expected.
            const float expected = -std::min(step.clockwise, 15.0f);
            EXPECT_NEAR(Pivot()->Rotation(), expected, 0.01f);
        }
        Up(Towards(-40));
        EXPECT_EQ(Corrects() + Wrongs(), 0);
    }
}

TEST_F(Level36, TheArmTurnsAboutItsElbowWithoutMoving) {
    OpenShipped(36);
    const Vec3 pivot = Pivot()->Position();
    HoldArm();
    // The arm goes back and forth so that any drift added by a turn would show in the two
    // positions checked afterwards.
    for (float clockwise : {15.0f, 3.0f, 11.0f}) {
        TurnTo(clockwise);
    }
    // -29 is the direction of the last turn, -40 + 11, so lifting the finger asks for no further
    // turn.
    Up(Towards(-29));
    EXPECT_TRUE(Near(Pivot()->Position(), pivot));
    Element* arm = Find("Content/womenUnderwear/trsHand/imgHand");
    EXPECT_NEAR(arm->LocalPosition().x, -77.13f, 0.05f) << "the arm stays on its pivot";
}

TEST_F(Level36, TheFullyTurnedArmUncoversAHandThatWinsWhenTapped) {
    OpenShipped(36);
    HoldArm();
    TurnTo(15);
    Up(Towards(-25));
    ASSERT_TRUE(Button()->ActiveSelf());
    const Vec3 hand = Button()->Position();
    // The raycast gives the element a finger would reach at that point. If the arm still lay on
    // top, the tap below would go to it instead.
    EXPECT_EQ(engine.events().Raycast(hand.xy()), Button()) << "the arm no longer covers it";
    Down(hand.xy());
    Up(hand.xy());
    EXPECT_TRUE(Traced(Marker("correct", hand.xy() - Vec2{0, 100})));
    EXPECT_EQ(Corrects(), 1);
    Down(hand.xy());
    Up(hand.xy());
    EXPECT_EQ(Corrects(), 1) << "nothing more after success";
}

TEST_F(Level36, TheLensOnTheHandWinsOnlyWhileTheHandShows) {
    OpenShipped(36);
    // The position can be read while the button is still hidden, and it serves for both halves of
    // the test because the button does not turn with the arm.
    const Vec2 hand = Button()->Position().xy();
    LensTo("Content/Perspective", hand, kRaised);
    EXPECT_TRUE(Near(At("Content/Perspective"), hand));
    EXPECT_EQ(Corrects(), 0) << "the lens sees the hand, but it is not uncovered yet";

    LensTo("Content/Perspective", {300, -400}, kRaised);  // off the arm, which it covered
    HoldArm();
    TurnTo(13);
    Up(Towards(-27));
    ASSERT_TRUE(Button()->ActiveSelf());
    // The finger lets go at (40, -130) from the hand, yet the marker is expected at (0, -100): it
    // is placed from the hand, not from the finger.
    LensTo("Content/Perspective", hand + Vec2{40, -30}, kRaised);
    EXPECT_TRUE(Near(At("Content/Perspective"), hand)) << "the lens moves onto the hand";
    EXPECT_TRUE(Traced(Marker("correct", hand - Vec2{0, 100})));
    EXPECT_EQ(Wrongs(), 0);
}

TEST_F(Level36, TheLensOnTheDecoySnapsThereWithAWrongMarkerAndCanBeDraggedAgain) {
    OpenShipped(36);
    const Vec2 decoy = At("Content/trsTarget");
    LensTo("Content/Perspective", decoy + Vec2{30, -40}, kRaised);
    EXPECT_TRUE(Near(At("Content/Perspective"), decoy));
    EXPECT_TRUE(Traced(Marker("wrong", decoy - Vec2{0, 100})));
    EXPECT_EQ(ui->curLevelFaultsTimes, 1);
    // Unlike a success, a wrong find leaves the lens free to be dragged. This release on an empty
    // place reports nothing, which is why the count below is 2 and not 3.
    LensTo("Content/Perspective", {-300, -300}, kRaised);
    EXPECT_TRUE(Near(At("Content/Perspective"), Vec2(-300, -300)));
    LensTo("Content/Perspective", decoy, kRaised);
    EXPECT_EQ(Wrongs(), 2) << "every release on the decoy is a wrong move";
    EXPECT_EQ(Corrects(), 0);
}

}  // namespace
}  // namespace tw::test
