// The component-driven levels 4, 5, 6, 23 and 33 as shipped (their layouts
// under assets/), played through the same input queue the window feeds; level
// 33's growth is measured on a pond of the test's own.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LanguageTable.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "level_fixture.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/PuzzleContent.h"

namespace tw::test {
namespace {

using ComponentLevel = LevelTest;

// --- level 4: the needle ---------------------------------------------------------

class Level4Test : public ComponentLevel {
protected:
    /// The needle's point rides this far above the finger.
    static constexpr float kPointAbove = 232;
    /// The finger that puts the needle's point on a woman's chest.
    Vec2 Prick(const char* woman) const {
        // The chest is taken as 105 below the woman's own position. Taking kPointAbove off that
        // gives the finger position whose raised needle point lands there, so the tests pass
        // finger positions and not needle positions.
        const Vec2 chest = At(std::string("Content/Scene/") + woman) + Vec2{0, -105};
        return chest - Vec2{0, kPointAbove};
    }
    /// The needle's world position, wherever it is in the tree (lifted while held).
    Vec2 NeedleAt() const {
        // Read afresh on each call, since the needle jumps home after some releases and stays put
        // after others; a drag that starts from an old position could miss it.
        const Vec3 p = needle->Position();
        return {p.x, p.y};
    }
    void SetUp() override {
        OpenShipped(4);
        needle = Must("Content/Scene/Needle1");
    }
    Element* needle = nullptr;
};

TEST_F(Level4Test, TheBubblesSayTheirLinesWhenTheNeedleIsShown) {
    EXPECT_EQ(Must("Content/Scene/Ture/Textbox1/txtTIps")->GetComponent<Text>()->text,
              "I am pure natural 36D");
    EXPECT_EQ(Must("Content/Scene/Fake/Textbox2/txtTIps")->GetComponent<Text>()->text,
              "It's easy to see hers are fake.");
}

TEST_F(Level4Test, TheBubblesFollowALanguageChange) {
    // The event carries no language of its own, so the record has to be changed before the
    // dispatch or the bubbles would be refilled in the old language.
    record().curLanguage = Language::CN;
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(Must("Content/Scene/Ture/Textbox1/txtTIps")->GetComponent<Text>()->text,
              "我可是纯天然36D");
    EXPECT_EQ(Must("Content/Scene/Fake/Textbox2/txtTIps")->GetComponent<Text>()->text,
              "一眼就能看出她的是假的。");
}

TEST_F(Level4Test, PrickingTheFakeOneWinsAtOnceWhileTheFingerIsStillDown) {
    auto* boom = Must("Content/Scene/Fake/ballBoom")->GetComponent<Animator>();
    ASSERT_NE(boom, nullptr);
    EXPECT_FALSE(boom->enabled()) << "the burst waits for the pop";
    EXPECT_EQ(AlphaOf("Content/Scene/Fake/ballBoom"), 0);

    // Hold presses and slides but does not release, so the checks up to the Up below prove that
    // the win comes from the touch itself and not from letting go.
    Hold(NeedleAt(), Prick("Fake"), 0, 8);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    EXPECT_EQ(SpriteOf("Content/Scene/Fake"), "Atlas/Level4:fakeFeeling");
    EXPECT_EQ(AlphaOf("Content/Scene/Fake/ballBoom"), 1);
    EXPECT_TRUE(boom->enabled());

    // The position is saved after the pop. The same finger then moves 300 left and 200 down, which
    // would drag the needle along if it were still held.
    const Vec2 popped = NeedleAt();
    Move(Prick("Fake") + Vec2{-300, -200});
    EXPECT_EQ(NeedleAt(), popped) << "the needle stays in the popped balloon";
    Up(Prick("Fake") + Vec2{-300, -200});
    Seconds(2.1f);
    EXPECT_EQ(Wrongs(), 0u);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_TRUE(Traced("open UILevelPass"));
}

TEST_F(Level4Test, LettingGoAfterPrickingTheRealOneAngersHerAndMissesASecondLater) {
    const Vec2 home = NeedleAt();
    DragTo(home, Prick("Ture"));
    EXPECT_EQ(NeedleAt(), home) << "the needle jumped back";
    EXPECT_EQ(SpriteOf("Content/Scene/Ture"), "Atlas/Level4:tureFeeling");
    // After 58 frames no miss is reported and two frames later it is, which pins the delay to a
    // two-frame window. The anger picture must be almost opaque before then.
    Frames(58);
    EXPECT_EQ(Wrongs(), 0u) << "the wrong marker waits for her anger";
    EXPECT_GT(AlphaOf("Content/Scene/Ture/Angry"), 0.9f);
    Frames(2);
    // The marker belongs at the finger's release point, not at the needle's point 232 higher, so
    // the expected text is built from Prick and not from the chest.
    const Vec2 at = Prick("Ture");
    EXPECT_EQ(TracedKind("wrong"),
              std::vector<std::string>{"wrong " + Trace::Num(at.x) + " " + Trace::Num(at.y)});
    Seconds(1.1f);
    EXPECT_EQ(AlphaOf("Content/Scene/Ture/Angry"), 0);
    EXPECT_EQ(SpriteOf("Content/Scene/Ture"), "Atlas/Level4:Normal");
}

TEST_F(Level4Test, TheNeedleRemembersTheRealOneSoLettingGoAnywhereLaterAngersHerAgain) {
    DragTo(NeedleAt(), Prick("Ture"));
    // Long enough for the first miss to be reported and her anger to fade, so that the second drag
    // starts from a settled level with exactly one miss on the books.
    Seconds(2.2f);
    ASSERT_EQ(Wrongs(), 1u);
    DragTo(NeedleAt(), {-40, -560});  // the empty counter, touching nobody
    // This is the needle's home. The same release point leaves an unused needle at (-40, -460) in
    // the next test, so the jump back here comes from the remembered touch and not from where the
    // finger let go.
    EXPECT_EQ(NeedleAt(), Vec2(0, -300));
    Seconds(1.1f);
    EXPECT_EQ(Wrongs(), 2u);
    EXPECT_TRUE(Traced("wrong -40 -560"));
}

TEST_F(Level4Test, LettingGoWithoutTouchingAnyoneLeavesTheNeedleWhereItIs) {
    DragTo(NeedleAt(), {-40, -560});
    Seconds(1.5f);
    // The needle's position rides 100 above the finger, -560 + 100 = -460. Its point rides 232
    // above, so the point lies 132 above the position that NeedleAt returns.
    EXPECT_EQ(NeedleAt(), Vec2(-40, -460)) << "raised 100 above the finger";
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level4Test, EachReleaseDuringHerAngerIsOneWrongMoveAndNoneIsLost) {
    DragTo(NeedleAt(), Prick("Ture"));
    // Twenty frames is well inside the delay before a miss is reported, so the second release
    // comes while the first miss is still pending. Both must survive: neither may replace or
    // cancel the other.
    Frames(20);
    DragTo(NeedleAt(), Prick("Ture") + Vec2{20, 0});
    Seconds(2.5f);
    EXPECT_EQ(Wrongs(), 2u);
    EXPECT_EQ(ui->curLevelFaultsTimes, 2);
    EXPECT_EQ(SpriteOf("Content/Scene/Ture"), "Atlas/Level4:Normal");
    EXPECT_EQ(Corrects(), 0u);
}

TEST_F(Level4Test, SlidingFromTheRealOneToTheFakeOneWinsAndTheReleaseCostsNothing) {
    Hold(NeedleAt(), Prick("Ture"), 0, 8);
    // Finger 0 is still down from the Hold, so this is one unbroken drag. The needle has already
    // touched the real woman, and a release now would normally count as a miss; the win has to
    // override that.
    Slide(Prick("Ture"), Prick("Fake"), 0, 12);
    EXPECT_EQ(Corrects(), 1u);
    Up(Prick("Fake"));
    Seconds(1.5f);
    EXPECT_EQ(Wrongs(), 0u) << "success came first; nothing more is reported";
}

TEST_F(Level4Test, ASecondFingerCannotTakeTheHeldNeedle) {
    Hold(NeedleAt(), {-40, -500}, 0, 4);
    const Vec2 held = NeedleAt();
    // Finger 1 presses right on the held needle and slides to where it would win. If the needle
    // changed hands, both checks below would fail.
    Hold(held, Prick("Fake"), 1, 6);
    EXPECT_EQ(NeedleAt(), held);
    EXPECT_EQ(Corrects(), 0u);
    Up(Prick("Fake"), 1);
    Up({-40, -500}, 0);
    EXPECT_EQ(Wrongs(), 0u);
}

// --- level 5: the sheep and the fire -----------------------------------------------

class Level5Test : public ComponentLevel {
protected:
    void SetUp() override {
        OpenShipped(5);
        sheep1 = Must("Content/Field/Sheep1");
        sheep2 = Must("Content/Field/Sheep2");
        // The middle of the drop target, 20 below the fire's own position. It comes to (0, 180) on
        // screen, which is why a drop exactly here is traced as "correct 0 180".
        fire = At("Content/Fire") + Vec2{0, -20};
    }
    static Vec2 Where(const Element* e) { return {e->Position().x, e->Position().y}; }
    Element* sheep1 = nullptr;
    Element* sheep2 = nullptr;
    Vec2 fire;
};

TEST_F(Level5Test, TheBubbleWaitsHiddenWithItsLine) {
    // The lookup finds the bubble although it is inactive, and its text must already be filled in,
    // so showing it later needs no further step.
    EXPECT_FALSE(Must("Content/Textbox")->ActiveSelf());
    EXPECT_EQ(Must("Content/Textbox/txtTIps")->GetComponent<Text>()->text,
              "The master really loves me.");
}

TEST_F(Level5Test, TheBubbleFollowsALanguageChange) {
    record().curLanguage = Language::CN;
    // Nothing has been solved, so the bubble is still hidden here: the new line has to reach a
    // text whose parent is inactive.
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(Must("Content/Textbox/txtTIps")->GetComponent<Text>()->text, "主人真的好爱我。");
}

TEST_F(Level5Test, Sheep2IntoTheFireMakesSheep1WalkToItsPlaceAndSmile) {
    // Saved before the drag, because sheep 2 leaves this spot for the fire and sheep 1 must end up
    // exactly here.
    const Vec2 place2 = Where(sheep2);
    DragTo(Where(sheep2), fire);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 180 2"});
    Seconds(1.05f);
    EXPECT_EQ(Where(sheep1), place2);
    EXPECT_EQ(SpriteOf("Content/Field/Sheep1"), "Atlas/Level5:happysheep");
    EXPECT_EQ(AlphaOf("Content/Field/Sheep2"), 0) << "cooked";
    EXPECT_EQ(AlphaOf("Content/Field/Shadow1"), 0);
    EXPECT_EQ(AlphaOf("Content/Grill"), 1);
    // The bubble is checked a little after the walk, since it may appear a frame or two after
    // sheep 1 arrives.
    Frames(2);
    EXPECT_TRUE(Must("Content/Textbox")->ActiveSelf());
    // Neither sheep takes a finger any more.
    DragTo(place2, {-300, 0});
    EXPECT_EQ(Where(sheep1), place2);
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level5Test, Sheep1IntoTheFireLeavesSheep2SmilingWhereItStands) {
    const Vec2 place2 = Where(sheep2);
    DragTo(Where(sheep1), fire + Vec2{-60, 30});
    // The drop is off centre on purpose: (0, 180) + (-60, 30) = (-60, 210). It shows that the fire
    // accepts an area and that the trace holds the finger's position, not the fire's.
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct -60 210 2"});
    Seconds(1.1f);
    EXPECT_EQ(Where(sheep2), place2);
    EXPECT_EQ(SpriteOf("Content/Field/Sheep2"), "Atlas/Level5:happysheep");
    // The cooked sheep keeps its ordinary sprite and is hidden through its alpha alone; the happy
    // sprite goes to the survivor.
    EXPECT_EQ(SpriteOf("Content/Field/Sheep1"), "Atlas/Level5:sheep");
    EXPECT_EQ(AlphaOf("Content/Field/Sheep1"), 0);
}

TEST_F(Level5Test, ASheepLetGoOutsideTheFireGoesBackAndItsShadowReturns) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // after the press at sheep 1
    };
    const Vec2 home = {-260, -330};
    // The cases run one after another on the same open level, so the misses add up and each case
    // relies on the one before having put the sheep and its shadow back. The last path crosses the
    // fire while held: only the place of release decides.
    const Case cases[] = {
        {"on the grass", {{-300, 150}}},
        {"on the other sheep", {{200, -330}}},
        {"through the fire and out again", {fire, {300, 150}}},
    };
    size_t misses = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down(home);
        Vec2 from = home;
        for (Vec2 to : c.path) {
            Slide(from, to, 0, 8);
            from = to;
        }
        EXPECT_LT(AlphaOf("Content/Field/Shadow1"), 1) << "the shadow fades while it is carried";
        Up(from);
        ++misses;
        EXPECT_EQ(Wrongs(), misses);
        EXPECT_TRUE(Traced("wrong " + Trace::Num(from.x) + " " + Trace::Num(from.y)));
        EXPECT_EQ(Where(sheep1), home);
        // The sheep is back at once, but its shadow takes about a second to fade in. Waiting also
        // gives the next case a full shadow, so its "less than 1" check means something.
        Seconds(1.05f);
        EXPECT_EQ(AlphaOf("Content/Field/Shadow1"), 1);
    }
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_EQ(SpriteOf("Content/Field/Sheep2"), "Atlas/Level5:sheep");
}

TEST_F(Level5Test, WhileOneSheepIsHeldTheOtherStaysPutForAnotherFinger) {
    const Vec2 place2 = Where(sheep2);
    Hold(Where(sheep1), {-300, 150}, 0, 4);
    // Finger 1 goes through the very drag that wins when sheep 2 is free, so the lack of a success
    // below can only come from sheep 1 being held.
    Hold(place2, fire, 1, 6);
    EXPECT_EQ(Where(sheep2), place2);
    Up(fire, 1);
    EXPECT_EQ(Corrects(), 0u) << "the other sheep was not carried into the fire";
    Up({-300, 150}, 0);
    EXPECT_EQ(Wrongs(), 1u);
    // Once the first sheep is down, the other can be picked up again.
    DragTo(place2, fire);
    EXPECT_EQ(Corrects(), 1u);
}

// --- level 6: the bear's tools -----------------------------------------------------

class Level6Test : public ComponentLevel {
protected:
    void SetUp() override { OpenShipped(6); }
};

TEST_F(Level6Test, EveryToolButTheLockIsWrongWhereverItIsLetGoAndJumpsBack) {
    struct Case {
        const char* tool;
        Vec2 to;
    };
    // The hammer is tried both on the lock and far from it, to show that the target makes no
    // difference for a wrong tool.
    const Case cases[] = {
        {"Content/Tools/Hammer", {0, 110}},  // right onto the lock
        {"Content/Tools/Hammer", {400, 600}},
        {"Content/Tools/Saw", {-100, 170}},
        {"Content/Tools/Torch", {0, -600}},
    };
    size_t misses = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " to " + Trace::Num(c.to.x) + "," + Trace::Num(c.to.y));
        const Vec2 home = At(c.tool);
        DragTo(home, c.to);
        // Google Test evaluates each argument once, so the increment inside the macro is sound.
        // The total grows because all the cases share one level.
        EXPECT_EQ(Wrongs(), ++misses);
        EXPECT_TRUE(Traced("wrong " + Trace::Num(c.to.x) + " " + Trace::Num(c.to.y)));
        // Checked with no wait after the release: the tool is put back at once, not moved over
        // time. The hammer's second case depends on this, as it reads its home again.
        EXPECT_EQ(At(c.tool), home);
    }
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_EQ(SpriteOf("Content/Bear"), "Atlas/Level6:bear");
}

TEST_F(Level6Test, TheLockLetGoAnywhereFreesTheBearAndFallsToHisLap) {
    for (const Vec2 to : {Vec2{180, -120}, Vec2{-420, 650}, Vec2{0, 140}}) {
        SCOPED_TRACE(Trace::Num(to.x) + "," + Trace::Num(to.y));
        Quit();  // each place on a fresh level
        // TracedKind gathers matching lines from the whole trace. Without clearing it, the second
        // place would find two "correct" lines and fail the exact comparison.
        trace.clear();
        OpenShipped(6);
        DragTo(At("Content/Bear/Cuffs"), to);
        EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct " + Trace::Num(to.x) +
                                                                  " " + Trace::Num(to.y) + " 2"});
        EXPECT_EQ(SpriteOf("Content/Bear"), "Atlas/Level6:happybear");
        EXPECT_EQ(SpriteOf("Content/Bear/Cuffs"), "Atlas/Level6:cuff2");
        Seconds(1.05f);
        // The position is local to the bear, the lock's parent, so the resting place is the same
        // for all three release points.
        EXPECT_EQ(Must("Content/Bear/Cuffs")->LocalPosition(), Vec3(0, -180, 0));
        EXPECT_EQ(Wrongs(), 0u);
    }
}

TEST_F(Level6Test, WhileOneToolIsHeldTheOthersStayPutForAnotherFinger) {
    const Vec2 saw = At("Content/Tools/Saw");
    const Vec2 lock = At("Content/Bear/Cuffs");
    Hold(At("Content/Tools/Hammer"), {-200, 0}, 0, 4);
    // Fingers 1 and 2 press on the saw and the lock while finger 0 has the hammer. They are also
    // lifted first, so that a tool wrongly taken would be reported before the hammer's own miss.
    Hold(saw, {300, 300}, 1, 4);
    Hold(lock, {300, -200}, 2, 4);
    EXPECT_EQ(At("Content/Tools/Saw"), saw);
    EXPECT_EQ(At("Content/Bear/Cuffs"), lock);
    Up({300, 300}, 1);
    Up({300, -200}, 2);
    EXPECT_EQ(Corrects(), 0u) << "the lock was not taken by the third finger";
    EXPECT_EQ(Wrongs(), 0u);
    Up({-200, 0}, 0);
    EXPECT_EQ(Wrongs(), 1u);
    DragTo(lock, {300, -200});
    EXPECT_EQ(Corrects(), 1u) << "once the hammer is down, the lock can be taken";
}

// --- level 33: the fish ------------------------------------------------------------

struct PondFish {
    const char* name;
    // Local to the pond. The tests use the same numbers as finger positions, so the containers
    // around the fish must stay centred and unscaled.
    Vec2 at;
    // Serves as both the picture and the contact rectangle, centred on the fish. Width times
    // height is the area that decides which fish eats the other.
    Vec2 size;
};

/// A pond of the test's own: each fish a picture with its contact area and rules.
std::string Pond(const std::vector<PondFish>& fish) {
    std::string children;
    for (const PondFish& f : fish) {
        // The comma goes before every fish but the first, since children is empty only then. The
        // std::string wrapper is needed because C++ cannot add two string literals. Names go in
        // unescaped, so they must not contain quotes or backslashes.
        children += std::string(children.empty() ? "" : ",") + R"({ "name": ")" + f.name +
                    R"(", "pos": [)" + Trace::Num(f.at.x) + "," + Trace::Num(f.at.y) +
                    R"(], "size": [)" + Trace::Num(f.size.x) + "," + Trace::Num(f.size.y) +
                    R"(], "components": [ { "type": "Image" }, { "type": "TriggerArea" },
                        { "type": "Level33" } ] })";
    }
    // The names Content and Pond form the path that Fish and FishLeft look up; renaming either
    // here breaks them.
    return R"({ "name": "UILevel33", "size": [1080, 1920],
        "components": [ { "type": "UILevel33" } ],
        "children": [ { "name": "Content", "size": [1080, 1920], "children": [
            { "name": "Pond", "size": [1080, 1920], "children": [ )" +
           children + " ] } ] } ] }";
}

class Level33Test : public ComponentLevel {
protected:
    void OpenPond(const std::vector<PondFish>& fish) {
        OpenLevel(33, Pond(fish));
        // ASSERT macros return from the enclosing function without a value, so this helper has to
        // stay void.
        ASSERT_NE(level, nullptr);
    }
    // Returns null once the fish has been eaten, and the tests rely on that to see a meal. SizeOf
    // and Where use the result unchecked, so call them only for fish still in the pond.
    Element* Fish(const std::string& name) const { return Find("Content/Pond/" + name); }
    Vec2 SizeOf(const std::string& name) const { return Fish(name)->Size(); }
    Vec2 Where(const std::string& name) const {
        const Vec3 p = Fish(name)->Position();
        return {p.x, p.y};
    }
    size_t FishLeft() const { return Find("Content/Pond")->ChildCount(); }
};

TEST_F(Level33Test, AFishOf100By60ThatEatsGrowsOneUnitAFrameTo125By75) {
    OpenPond(
        {{"Big", {0, 0}, {100, 60}}, {"Small", {300, 0}, {40, 30}}, {"Far", {0, 600}, {40, 30}}});
    Down({300, 0});
    // At x = 280 the small fish spans 260 to 300, clear of the big one, which ends at 50. At x =
    // 60 it spans 40 to 80 and overlaps.
    Move({280, 0});
    Move({60, 0});  // the small fish's rectangle now overlaps the big one's
    ASSERT_EQ(Fish("Small"), nullptr) << "eaten at the contact";
    // The first sample is taken in the frame of the meal, before any further frame runs, and
    // already shows one unit of growth: 101 by 61.
    std::vector<Vec2> sizes = {SizeOf("Big")};
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        sizes.push_back(SizeOf("Big"));
    }
    for (size_t k = 0; k < sizes.size(); ++k) {
        // Width gains 25 units and height 15, a quarter of each, at one unit a frame. Height
        // therefore stops first: sample 14 is 115 by 75, sample 24 is 125 by 75, and the later
        // ones must not change.
        const float grown = static_cast<float>(std::min<size_t>(k + 1, 25));
        const float taller = static_cast<float>(std::min<size_t>(k + 1, 15));
        EXPECT_EQ(sizes[k], Vec2(100 + grown, 60 + taller)) << "frame " << k;
    }
    Up({60, 0});
    EXPECT_EQ(Wrongs(), 0u) << "the eaten fish's finger lets go of nothing";
    EXPECT_EQ(Corrects(), 0u) << "two fish are left";
}

TEST_F(Level33Test, AFishLetGoOnOpenWaterSwimsBackWithTheWrongMarker) {
    OpenPond({{"A", {0, 0}, {100, 60}}, {"B", {0, 400}, {120, 70}}});
    DragTo({0, 0}, {-300, -300});
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong -300 -300"});
    EXPECT_EQ(Where("A"), Vec2(0, 0));
}

TEST_F(Level33Test, FishOfEqualAreaNeverEatEachOtherAndOneLetGoTouchingTheOtherStays) {
    OpenPond({{"A", {0, 0}, {100, 60}}, {"B", {300, 0}, {60, 100}}});
    // Both areas are 6000. At x = 250 fish A reaches 300 and fish B starts at 270, so they do
    // overlap. That contact is what spares A the swim back and the wrong marker.
    DragTo({0, 0}, {250, 0});
    Seconds(0.5f);
    EXPECT_EQ(FishLeft(), 2u);
    EXPECT_EQ(SizeOf("A"), Vec2(100, 60));
    EXPECT_EQ(SizeOf("B"), Vec2(60, 100));
    EXPECT_EQ(Where("A"), Vec2(250, 0));
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level33Test, ABigFishThatEatsOnTheWayStaysWhereItIsLetGo) {
    OpenPond(
        {{"Big", {0, 0}, {200, 120}}, {"Small", {0, -200}, {60, 40}}, {"Far", {0, 600}, {40, 30}}});
    // The meal happens halfway through the drag. The same finger then carries on to open water,
    // where a fish that had eaten nothing would be sent home with a miss.
    Hold({0, 0}, {0, -200}, 0, 8);
    ASSERT_EQ(Fish("Small"), nullptr);
    Slide({0, -200}, {-300, -450}, 0, 8);
    Up({-300, -450});
    EXPECT_EQ(Where("Big"), Vec2(-300, -450));
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level33Test, ASmallFishDraggedOntoTwoBiggerOnesAtOnceIsEatenOnce) {
    OpenPond({{"Left", {-70, 0}, {120, 80}},
              {"Right", {70, 0}, {130, 80}},
              {"Small", {0, -300}, {40, 30}},
              {"Far", {0, 600}, {40, 30}}});
    Down({0, -300});
    // Still clear of both: the small fish ends at y = -135 and the big ones begin at -40. The next
    // step then spans x from -20 to 20, over Left, which ends at -10, and Right, which begins at
    // 5.
    Move({0, -150});
    Move({0, 0});  // overlaps both big fish in one frame step
    EXPECT_EQ(Fish("Small"), nullptr);
    EXPECT_EQ(FishLeft(), 3u);
    Seconds(1);
    // Which of the two eats is left open; the test asks only that exactly one has changed size.
    const bool leftGrew = SizeOf("Left") != Vec2(120, 80);
    const bool rightGrew = SizeOf("Right") != Vec2(130, 80);
    EXPECT_NE(leftGrew, rightGrew) << "exactly one of them ate it";
    Up({0, 0});
    EXPECT_EQ(Wrongs() + Corrects(), 0u);
}

TEST_F(Level33Test, ABigFishEatsTwoSmallOnesTouchedInOneStep) {
    OpenPond({{"Big", {0, -300}, {200, 120}},
              {"A", {-60, 0}, {40, 30}},
              {"B", {60, 0}, {40, 30}},
              {"Far", {0, 600}, {40, 30}}});
    // A single step takes the big fish from y = -300 to 0, so it meets both small ones together
    // and not one after the other.
    Hold({0, -300}, {0, 0}, 0, 1);
    EXPECT_EQ(Fish("A"), nullptr);
    EXPECT_EQ(Fish("B"), nullptr);
    Seconds(2);
    // A quarter more than the starting size, 200 to 250 and 120 to 150. Two meals that built on
    // each other would give about 312 by 187.
    EXPECT_EQ(SizeOf("Big"), Vec2(250, 150)) << "the second meal restarts the growth";
    Up({0, 0});
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level33Test, TheLastMealSolvesOnceAndTheFishStillSwimsButReportsNothing) {
    OpenPond({{"Big", {0, 0}, {200, 120}}, {"Small", {0, -300}, {60, 40}}});
    DragTo({0, -300}, {0, -20});
    // The marker sits at the eater's position (0, 0), not at the finger, which let the small fish
    // go at (0, -20).
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    // No group element: the fish still follows the finger, but nothing more is reported.
    DragTo({0, 0}, {350, -400});
    EXPECT_EQ(Where("Big"), Vec2(350, -400));
    DragTo({350, -400}, {-350, 400});
    Seconds(2.1f);
    EXPECT_EQ(Wrongs(), 0u);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_TRUE(Traced("open UILevelPass"));
}

TEST_F(Level33Test, TwoFingersEachCarryTheirOwnFishAndTheMeetingIsOneMeal) {
    OpenPond({{"Big", {-300, 0}, {200, 120}},
              {"Small", {300, 0}, {60, 40}},
              {"Far", {0, 600}, {40, 30}}});
    Down({-300, 0}, 0);
    Down({300, 0}, 1);
    Move({-200, -100}, 0);
    Move({200, -100}, 1);
    EXPECT_EQ(Where("Big"), Vec2(-200, -100));
    EXPECT_EQ(Where("Small"), Vec2(200, -100));
    // This step alone makes no contact: the big fish now ends at x = 80 and the small one still
    // begins at 170. The next move brings them together.
    Move({-20, -100}, 0);
    Move({20, -100}, 1);  // they meet
    EXPECT_EQ(Fish("Small"), nullptr);
    Up({20, -100}, 1);
    // Open water again, but the big fish stays because it ate during this hold, even though the
    // prey was brought by another finger.
    Up({-20, -100}, 0);
    EXPECT_EQ(Where("Big"), Vec2(-20, -100)) << "it ate on the way";
    EXPECT_EQ(Wrongs(), 0u);
}

/// Every order in which the shipped fish can eat each other, with the growth each meal
/// brings once it has run; true when some state has two fish of equal area.
bool SomeOrderTies(std::vector<Vec2> fish, std::set<std::vector<std::pair<float, float>>>& seen) {
    std::vector<std::pair<float, float>> key;
    for (Vec2 f : fish) key.push_back({f.x, f.y});
    // Sorting makes the key independent of order. Otherwise the same pond reached through
    // different meals would count as a new state, because the eater is moved to the end of the
    // list below.
    std::sort(key.begin(), key.end());
    // A pond seen before has already been searched without a tie, since a tie ends the whole
    // search at once. Each meal removes a fish, so a state can never lead back to itself.
    if (!seen.insert(key).second) {
        return false;
    }
    std::set<float> areas;
    for (Vec2 f : fish) {
        if (!areas.insert(f.x * f.y).second) {
            return true;
        }
    }
    for (size_t eater = 0; eater < fish.size(); ++eater) {
        for (size_t prey = 0; prey < fish.size(); ++prey) {
            // Only a strictly larger fish eats. This also skips a fish paired with itself, whose
            // areas are equal.
            if (fish[eater].x * fish[eater].y <= fish[prey].x * fish[prey].y) {
                continue;
            }
            std::vector<Vec2> next;
            for (size_t k = 0; k < fish.size(); ++k) {
                if (k != prey && k != eater) {
                    next.push_back(fish[k]);
                }
            }
            // Both sides grow by a quarter, rounded up to whole units: 100 by 60 becomes 125 by
            // 75, and 41 by 30 becomes 52 by 38. The growth is taken as finished before the next
            // meal.
            next.push_back({std::ceil(fish[eater].x * 1.25f), std::ceil(fish[eater].y * 1.25f)});
            if (SomeOrderTies(next, seen)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(Level33Test, TheShippedPondHasNoTwoFishOfEqualAreaWhateverTheyEat) {
    OpenShipped(33);
    std::vector<Vec2> fish;
    for (const auto& f : Find("Content/Pond")->Children()) {
        fish.push_back(f->Size());
    }
    ASSERT_EQ(fish.size(), 5u);
    std::set<std::vector<std::pair<float, float>>> seen;
    EXPECT_FALSE(SomeOrderTies(fish, seen));
    // Guards against an empty pass: a search that stopped after the first pond would also report
    // no tie. The set is filled by the call above, so this check must come after it.
    EXPECT_GT(seen.size(), 20u) << "the orders were walked";
}

TEST_F(Level33Test, TheShippedPondIsSolvedByFeedingTheSmallPufferEverything) {
    OpenShipped(33);
    for (const char* prey : {"Fish5", "Fish4", "Fish2", "Fish1"}) {
        SCOPED_TRACE(prey);
        DragTo(Where(prey), Where("Fish3"));
        EXPECT_EQ(Fish(prey), nullptr);
        // Lets the growth finish before the next prey arrives. Each prey has to be smaller than
        // Fish3 at the moment of contact, so the order of the list and this wait both matter.
        Seconds(1.5f);
    }
    EXPECT_EQ(FishLeft(), 1u);
    // Fish3 is never dragged; the prey are brought to it, so the success is reported at the place
    // where it has been all along.
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct -240 -80 2"});
    EXPECT_EQ(Wrongs(), 0u);
}

// --- level 23: the jigsaw ------------------------------------------------------------

class Level23Test : public JigsawTest {
protected:
    void SetUp() override {
        OpenJigsaw(23);
        // The scatter is random: lay the pieces out apart instead, 260 x 300 from each
        // other, where no two match and none is within 50 of its own tile.
        for (int n = 0; n < 12; ++n) {
            // Four columns by three rows, using integer division for the row: piece 6 is in column
            // 2, row 1, at (130, 0). The picture itself is three pieces wide, so neighbours here
            // do not line up as they do in it.
            Piece(n)->SetPosition({-390.0f + 260.0f * (n % 4), 300.0f - 300.0f * (n / 4), 0});
        }
    }
    Vec2 PieceAt(int n) const { return At(Piece(n)); }
    Vec2 TileAt(int n) const { return At(Tile(n)); }
    /// Drops piece n exactly beside piece t, where the picture has it.
    void DropBeside(int n, int t) { DropPiece(n, PieceAt(t) + TileAt(n) - TileAt(t)); }
    // Jumps from 0 to 2: a single piece lying on its own tile is not counted until a neighbour
    // joins it.
    size_t Anchor() const { return jigsaw->FinishedJigsaw.size(); }
};

TEST_F(Level23Test, AllTwelveJoinedRowByRowCompletesThePaintingAtTheLastPieceOnly) {
    DropPiece(0, TileAt(0));
    for (int n = 1; n < 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Corrects(), 0u);
        // Joins to the piece before it in the row, or to the one in the previous row when n starts
        // a row: 7 goes beside 6, and 6 beside 3. Both are already in the picture.
        DropBeside(n, n % 3 ? n - 1 : n - 3);
        EXPECT_EQ(Anchor(), static_cast<size_t>(n + 1));
    }
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
    EXPECT_TRUE(jigsaw->isPassed);
    EXPECT_TRUE(engine.input().multiTouchEnabled()) << "the fingers are given back";
    // The swap comes after the success: by now the full tiles are shown and the loose pieces
    // hidden.
    Seconds(1.6f);
    for (int n = 0; n < 12; ++n) {
        EXPECT_TRUE(jigsaw->imgJigsawsTarget[n]->element()->ActiveSelf()) << "tile " << n;
        EXPECT_FALSE(Piece(n)->ActiveSelf()) << "piece " << n;
    }
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level23Test, SideGroupsThatShareJoinTheAnchorAsDistinctPiecesAndTheTwelfthCompletes) {
    DropPiece(0, TileAt(0));
    DropBeside(1, 0);
    ASSERT_EQ(Anchor(), 2u);
    // Two side groups, {6, 9} and {10, 7}, brought together so they share pieces.
    DropBeside(9, 6);
    // Moved away from its start at (130, -300), in the same column as piece 6, so that 10 and 7
    // can pair up without touching the group of 6 and 9.
    DropPiece(10, {390, -560});
    DropBeside(7, 10);
    ASSERT_EQ(jigsaw->FinishedJigsaws.size(), 2u);
    DropBeside(7, 6);  // carries 10 along: 6-7 and 9-10 join
    for (const auto& group : jigsaw->FinishedJigsaws) {
        // Comparing as sets ignores order and repeats, so this holds whether the two lists were
        // merged or each now names all four pieces.
        EXPECT_EQ(std::set<int32_t>(group.begin(), group.end()), (std::set<int32_t>{6, 7, 9, 10}));
    }
    DropBeside(3, 0);
    ASSERT_EQ(Anchor(), 3u);
    DropBeside(6, 3);  // the whole shared group follows 6 into the picture
    const std::set<int32_t> anchor(jigsaw->FinishedJigsaw.begin(), jigsaw->FinishedJigsaw.end());
    // A set drops repeats, so equal sizes prove that no piece was entered twice. A repeat would
    // let the count reach twelve with a piece still loose.
    EXPECT_EQ(anchor.size(), jigsaw->FinishedJigsaw.size()) << "a piece was counted twice";
    EXPECT_EQ(anchor, (std::set<int32_t>{0, 1, 3, 6, 7, 9, 10}));
    EXPECT_TRUE(jigsaw->FinishedJigsaws.empty());
    // The order matters: 5 is placed beside 4, which has to be in the picture by then. These four
    // bring the seven pieces to eleven.
    for (int n : {2, 4, 5, 8}) {
        DropBeside(n, n - 1);
        EXPECT_EQ(Corrects(), 0u) << "complete with a piece still loose";
    }
    EXPECT_EQ(Anchor(), 11u);
    DropBeside(11, 10);
    EXPECT_EQ(Anchor(), 12u);
    EXPECT_EQ(Corrects(), 1u);
}

TEST_F(Level23Test, APieceDroppedOffItsPlaceStaysWithoutAMarkerAndASecondFingerMovesNothing) {
    DropPiece(0, TileAt(0));
    // Sixty units to the side, beyond the distance of 50 that SetUp keeps between the pieces and
    // their tiles.
    const Vec2 off = TileAt(1) + Vec2{60, 0};
    DropPiece(1, off);
    EXPECT_EQ(PieceAt(1), off);
    EXPECT_EQ(Anchor(), 0u);
    EXPECT_EQ(Wrongs() + Corrects(), 0u);
    // One finger moves the puzzle: another finger's drag of another piece is ignored.
    ASSERT_FALSE(engine.input().multiTouchEnabled());
    const Vec2 two = PieceAt(2);
    Hold(PieceAt(1), {0, 0}, 0, 4);
    Hold(two + Vec2{50, 50}, {300, -500}, 1, 4);  // a corner of piece 2 that piece 1 left free
    EXPECT_EQ(PieceAt(2), two);
    Up({300, -500}, 1);
    Up({0, 0}, 0);
    // A held piece rides kRide above the finger, so letting go at (0, 0) leaves it at that height;
    // the second finger has not disturbed it.
    EXPECT_EQ(PieceAt(1), Vec2(0, kRide));
}

}  // namespace
}  // namespace tw::test
