// The drag-to-target levels as they ship: each test opens the level's own
// layout and plays it with the finger, one event per frame.

#include <string>

#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "level_fixture.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

// Plays the drag levels with a simulated finger and judges each drop by what the level reports in
// the trace and by where things end up, which sprite they show and how visible they are. Most
// fixtures open their level in SetUp, so each test starts from an untouched layout; the exception
// builds a small layout inside its test. Drop points are read from marks in the open layout plus
// an offset, so the limits are measured from the marks and not from fixed coordinates. Tables of
// cases share one open level, which is why the case that wins stands last. Results that take time
// are checked after Seconds or Frames has moved the clock on.
class DragLevel : public LevelTest {
protected:
    // Set in the constructor so that the value is already there when a derived fixture's SetUp
    // opens its level.
    DragLevel() { opening.frames = 2; }
};

// --- Level 3: the bottle, the cow and the baby -------------------------------------

class Level3 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(3); }
    static constexpr const char* kBottle = "Content/imgBabyBottle";
    /// Drops the bottle on the udder and waits until it is full.
    void FillAtTheCow() {
        DragTo(At(kBottle), At("Content/trsTarget"));
        // The full sprite is seen about 1.7 s after the drop in the filling test below, and a
        // bottle that is still filling cannot be picked up. With a shorter wait the next drag
        // would do nothing.
        Seconds(2);
    }
};

TEST_F(Level3, TheBabyBeforeTheCowIsAWrongMove) {
    const Vec2 start = At(kBottle);
    DragTo(start, At("Content/babyTarget"));
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_EQ(At(kBottle), start) << "the bottle went back to the grass";
    // A mistaken filling would take about 1.5 s to show on the bottle, so the sprites are looked
    // at only after this wait; checked at once they would pass either way.
    Seconds(2);
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle0") << "nothing was filled";
    EXPECT_TRUE(Must("Content/imgBaby")->GetComponent<Animator>()->enabled()) << "still crying";
    EXPECT_NE(SpriteOf("Content/imgBaby"), "Atlas/Level3:baby_3");
}

// The two axes are judged separately and the limits themselves count. {-100, -200} fills although
// it lies about 224 from the mark in a straight line, while {101, 0} misses by one unit. {50,
// -201} is well inside across, so it fails on height alone.
TEST_F(Level3, TheUdderTakesTheBottleWithin100AcrossAnd200Up) {
    struct Case {
        Vec2 off;
        bool fills;
    };
    // The misses first: the first drop inside fills the bottle and ends phase one.
    const Case cases[] = {{{101, 0}, false},
                          {{-101, 150}, false},
                          {{0, 201}, false},
                          {{50, -201}, false},
                          {{-100, -200}, true}};
    const Vec2 start = At(kBottle);
    for (const Case& c : cases) {
        // The counts come from the trace, so clearing it lets each case expect its own 0 or 1
        // instead of a running total.
        trace.clear();
        DragTo(start, At("Content/trsTarget") + c.off);
        EXPECT_EQ(Wrongs(), c.fills ? 0u : 1u) << c.off.x << "," << c.off.y;
        // The filling drop is made 100 left of the mark and 200 below it, so finding the bottle
        // exactly on the mark shows that it was moved there and not just left where the finger let
        // go.
        EXPECT_EQ(At(kBottle), c.fills ? At("Content/trsTarget") : start)
            << c.off.x << "," << c.off.y << ": snapped under the udder, or back on the grass";
    }
}

// The checks follow the clock after the drop: at 1.2 s the milk runs and the bottle is still
// empty, at about 1.7 s it is full, and after 3 s more the cow, the milk and the teat are back as
// they were. Moving one wait shifts all the checks behind it.
TEST_F(Level3, TheBottleFillsAtTheUdderAndCannotBeTakenAwayMeanwhile) {
    auto* cow = Must("Content/imgCrow")->GetComponent<Animator>();
    EXPECT_FALSE(cow->enabled()) << "the cow stands still until it is milked";
    DragTo(At(kBottle), At("Content/trsTarget"));
    Seconds(1.2f);
    EXPECT_TRUE(cow->enabled()) << "the cow chews while the milk runs";
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle0") << "full only after 1.5 s";
    EXPECT_GT(AlphaOf("Content/imgCrowMilk"), 0);
    EXPECT_EQ(AlphaOf("Content/imgBabyBottle/imgNipple"), 0) << "the teat is off";
    // Picked up while filling: the bottle stays put and nothing is judged.
    DragTo(At(kBottle), At("Content/babyTarget"));
    EXPECT_EQ(At(kBottle), At("Content/trsTarget"));
    EXPECT_EQ(Wrongs(), 0u);
    Seconds(0.5f);
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle3");
    Seconds(3);
    EXPECT_FALSE(cow->enabled());
    EXPECT_EQ(AlphaOf("Content/imgCrowMilk"), 0);
    EXPECT_EQ(AlphaOf("Content/imgCrowMilk/imgCrowMilk_1"), 0);
    EXPECT_EQ(AlphaOf("Content/imgBabyBottle/imgNipple"), 1) << "the teat is back on";
}

TEST_F(Level3, AfterTheFillingAMissReturnsTheBottleToTheCow) {
    FillAtTheCow();
    // 201 is one unit past the reach of the baby's mark; the next test drops at 200 on both axes
    // and succeeds. The filling has also changed the place a miss returns to, which is why the
    // bottle's start is not the value to compare with.
    DragTo(At(kBottle), At("Content/babyTarget") + Vec2{201, 0});
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(At(kBottle), At("Content/trsTarget")) << "back under the udder, not on the grass";
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle3") << "still full";
}

TEST_F(Level3, TheFullBottleCalmsTheBabyOnce) {
    FillAtTheCow();
    const Vec2 drop = At("Content/babyTarget") + Vec2{200, -200};
    DragTo(At(kBottle), drop);
    Frames(2);
    // Comparing the whole list catches a second report as well as a missing one. The marker
    // belongs at the point of the drop, 200 off the mark on both axes, and not at the mark.
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{Marker("correct", drop)});
    EXPECT_EQ(SpriteOf("Content/imgBaby"), "Atlas/Level3:baby_3");
    EXPECT_FALSE(Must("Content/imgBaby")->GetComponent<Animator>()->enabled());
    EXPECT_EQ(AlphaOf(kBottle), 0);
    EXPECT_EQ(AlphaOf("Content/imgBabyBottle/imgNipple"), 0);
    Seconds(2.5f);
    EXPECT_TRUE(Traced("open UILevelPass"));
    EXPECT_EQ(Wrongs(), 0u);
}

// --- Level 8: the street that scrolls, and the flower for the woman -----------------

class Level8 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(8); }
    static constexpr const char* kMain = "Scrollview/Viewport/Content/Main/";
    /// Drags the street sideways by dx (the finger presses on the pavement).
    void Scroll(float dx) { DragTo({0, 300}, {dx, 300}); }
    float ContentX() const { return Must("Scrollview/Viewport/Content")->LocalPosition().x; }
    // These marks lie inside the scrolled content, so their position changes with the street. Read
    // them after the last Scroll; a value kept from before would point at the wrong place.
    Vec2 Target(const char* name) const { return At(std::string(kMain) + name); }
};

// Both drops of the flower use the same offset from the same mark, so the scroll position is the
// one thing that differs between them. At -66 the drop is wrong, at -65 it wins.
TEST_F(Level8, TheFlowerOnTheWomanIsWrongUntilTheStreetIsScrolledFarEnough) {
    ASSERT_EQ(ContentX(), -300) << "the street starts scrolled to its right end";
    Scroll(234);
    ASSERT_EQ(ContentX(), -66);
    const Vec2 home = At("Content/itemList/Flower");
    // 150 across is inside the reach of 200, so the distance cannot be the cause of the wrong
    // move.
    DragTo(home, Target("trsTarget2") + Vec2{150, 0});
    EXPECT_EQ(Wrongs(), 1u) << "the woman is not in sight yet";
    EXPECT_EQ(At("Content/itemList/Flower"), home);
    // The missing unit is made of two longer drags, -66 - 30 + 31 = -65, because a finger that
    // moves less than 10 units does not yet drag.
    Scroll(-30);
    Scroll(31);
    ASSERT_EQ(ContentX(), -65);
    DragTo(home, Target("trsTarget2") + Vec2{150, 0});
    Seconds(1.1f);
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(Corrects(), 1u) << "at -65 she is in sight";
}

TEST_F(Level8, ThePizzaAndTheClubAreWrongEvenWithTheWomanInSight) {
    // 235 units already bring her into sight, so 500 leaves the scroll position out of the
    // question: what is judged here is the item.
    Scroll(500);
    for (const char* item : {"Content/itemList/Pizza", "Content/itemList/Cudgel"}) {
        const Vec2 home = At(item);
        DragTo(home, Target("trsTarget"));
        EXPECT_EQ(At(item), home) << item << " went back to the board";
    }
    // A win on this level is reported about a second after the drop, so the zero for Corrects
    // means something only after a wait longer than that.
    Seconds(2);
    EXPECT_EQ(Wrongs(), 2u);
    EXPECT_EQ(Corrects(), 0u);
}

// Either mark accepts the flower up to and including 200 on each axis. A miss has to lie outside
// both areas at once, so {201, 0} from the first mark is a miss only as long as the second mark's
// area does not cover that point.
TEST_F(Level8, HerFaceAndHerDressBothTakeTheFlowerWithin200) {
    struct Case {
        const char* target;
        Vec2 off;
        bool wins;
    };
    // The misses first: the first hit ends the level.
    const Case cases[] = {{"trsTarget", {201, 0}, false},
                          {"trsTarget2", {0, -201}, false},
                          {"trsTarget2", {200, -200}, true}};
    Scroll(300);
    for (const Case& c : cases) {
        trace.clear();
        DragTo(At("Content/itemList/Flower"), Target(c.target) + c.off);
        // The wait is needed for the hit, which is reported about a second late. Without it the
        // winning case would still count 0 corrects.
        Seconds(1.1f);
        EXPECT_EQ(Corrects(), c.wins ? 1u : 0u) << c.target << " " << c.off.x << "," << c.off.y;
        EXPECT_EQ(Wrongs(), c.wins ? 0u : 1u) << c.target << " " << c.off.x << "," << c.off.y;
    }
}

// Follows one winning drop through three stages: the sprites change at once, the success is
// reported when the bully has arrived, and the flower reappears after that. In between and
// afterwards other moves are tried, and none of them may change the counts, the bully's place or
// the scroll position.
TEST_F(Level8, TheChaseRunsOnceAndNothingCountsAfterTheWinningDrop) {
    Scroll(300);
    const Vec2 pizzaHome = At("Content/itemList/Pizza");
    DragTo(At("Content/itemList/Flower"), Target("trsTarget"));
    Frames(2);
    EXPECT_EQ(SpriteOf(std::string(kMain) + "Badguy"), "Atlas/Level8:bad_guy2");
    EXPECT_EQ(SpriteOf(std::string(kMain) + "Child"), "Atlas/Level8:child2");
    EXPECT_EQ(AlphaOf("Content/itemList/Flower"), 0);
    // While the bully walks over, the other things on the board are no move at all.
    DragTo(pizzaHome, {300, 300});
    EXPECT_EQ(At("Content/itemList/Pizza"), pizzaHome);
    EXPECT_EQ(Corrects(), 0u) << "reported when the bully arrives, not at the drop";
    Seconds(1);
    ASSERT_EQ(Corrects(), 1u);
    EXPECT_EQ(Must(std::string(kMain) + "Badguy")->LocalPosition(), Vec3(177, -57, 0));
    EXPECT_EQ(Must("Content/itemList/Flower")->LocalPosition(), Vec3(-123, 835, 0));
    Seconds(1);
    EXPECT_EQ(AlphaOf("Content/itemList/Flower"), 1) << "the flower is back, near her";
    // The flower on her again, a club elsewhere, a scroll: nothing is reported and
    // the street stays put.
    DragTo(At("Content/itemList/Flower"), Target("trsTarget"));
    DragTo(At("Content/itemList/Cudgel"), {0, 0});
    // Read just before the attempt to scroll, so the comparison at the end covers that drag and
    // the three seconds after it.
    const float x = ContentX();
    Scroll(-200);
    // Longer than the whole chase, so that a second run started by the repeated flower drop would
    // have reported by now.
    Seconds(3);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 0u);
    // The UI keeps its own count of faults beside the trace; both have to stay at zero.
    EXPECT_EQ(ui->curLevelFaultsTimes, 0);
    EXPECT_EQ(ContentX(), x);
    EXPECT_EQ(Must(std::string(kMain) + "Badguy")->LocalPosition(), Vec3(177, -57, 0));
}

// --- Level 11: the man behind the woman at the bow ----------------------------------

class Level11 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(11); }
};

// The area is a square of 100 to each side with its edge included: {-100, 100} wins at a corner,
// {101, 0} and {0, -101} each fail on one axis.
TEST_F(Level11, TheManDroppedWithin100BehindHerMakesThePictureOfThePair) {
    struct Case {
        Vec2 off;
        bool wins;
    };
    // The misses first: the first hit ends the level.
    const Case cases[] = {
        {{101, 0}, false}, {{0, -101}, false}, {{-150, 0}, false}, {{-100, 100}, true}};
    const Vec2 home = At("Content/Man");
    for (const Case& c : cases) {
        trace.clear();
        const Vec2 drop = At("Content/trsTarget") + c.off;
        DragTo(At("Content/Man"), drop);
        Frames(2);
        EXPECT_EQ(Wrongs(), c.wins ? 0u : 1u) << c.off.x << "," << c.off.y;
        EXPECT_EQ(Corrects(), c.wins ? 1u : 0u) << c.off.x << "," << c.off.y;
        // Unlike the bottle of level 3, the man is not moved onto the mark when he is accepted.
        // For the winning case he is expected 100 left of it and 100 above.
        EXPECT_EQ(At("Content/Man"), c.wins ? drop : home) << c.off.x << "," << c.off.y;
    }
    EXPECT_EQ(AlphaOf("Content/Man"), 0) << "he stays where he was dropped, unseen";
    EXPECT_EQ(AlphaOf("Content/Man/manHead"), 0);
    // The picture of the pair is made of separate elements that become visible while the dragged
    // man and his head turn invisible, so each part is checked by itself.
    for (const char* part : {"Content/manEnd", "Content/manEndArm", "Content/manEndHead"}) {
        EXPECT_EQ(AlphaOf(part), 1) << part;
    }
}

// --- Level 12: the watermelon for the dream figure ----------------------------------

class Level12 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(12); }
};

TEST_F(Level12, TheAppleAndTheOrangeOnHerChestAreWrongAndGoBack) {
    for (const char* item : {"Content/itemList/Apple", "Content/itemList/Orange"}) {
        const Vec2 home = At(item);
        DragTo(home, At("Content/Body/trsTarget"));
        EXPECT_EQ(At(item), home) << item;
    }
    // The change after a right drop takes up to 3.8 s in the next test. Waiting 4 s makes sure
    // that a wrongly accepted fruit would have been reported.
    Seconds(4);
    EXPECT_EQ(Wrongs(), 2u);
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_EQ(SpriteOf("Content/Body/Face"), "Atlas/Level12:face1");
}

TEST_F(Level12, TheWatermelonWithin200OfHerChestGivesHerTheFigure) {
    const Vec2 home = At("Content/itemList/Watermelon");
    DragTo(home, At("Content/Body/trsTarget") + Vec2{201, 0});
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(At("Content/itemList/Watermelon"), home);
    // The old home can be pressed again because the miss has just put the melon back there. Both
    // offsets are exactly 200, the last value that counts.
    DragTo(home, At("Content/Body/trsTarget") + Vec2{-200, 200});
    // While she changes, the screen takes no input: the apple is no move.
    Seconds(0.5f);
    const Vec2 apple = At("Content/itemList/Apple");
    DragTo(apple, At("Content/Body/trsTarget"));
    EXPECT_EQ(At("Content/itemList/Apple"), apple);
    // About 2.7 s after the drop the new figure and face already show but nothing is reported yet;
    // the next wait passes 3.8 s, when the body stands at (0, 60) and the report carries the same
    // two numbers.
    Seconds(2.2f);
    EXPECT_EQ(Corrects(), 0u) << "reported when she has stepped forward";
    EXPECT_EQ(AlphaOf("Content/Dream"), 0);
    EXPECT_EQ(AlphaOf("Content/Body/Body2"), 1);
    EXPECT_EQ(SpriteOf("Content/Body/Face"), "Atlas/Level12:face2");
    Seconds(1.1f);
    EXPECT_EQ(Must("Content/Body")->LocalPosition(), Vec3(0, 60, 0));
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 60 2"});
    EXPECT_EQ(Wrongs(), 1u);
}

// --- Level 14: the paper towel and the three faces ----------------------------------

class Level14 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(14); }
    static constexpr const char* kPaper = "Content/imgPaper";
    /// The finger position that holds the towel (100 above the finger) at `at`.
    static Vec2 Under(Vec2 at) { return at - Vec2{0, 100}; }
};

TEST_F(Level14, WipingTheFirstOrSecondFaceCostsOneWrongMoveAndTheTowelComesBack) {
    const Vec2 table = At(kPaper);
    for (const char* face : {"Content/ImgGirl1/trsFace1", "Content/ImgGirl2/trsFace2"}) {
        trace.clear();
        DragTo(table, Under(At(face)));
        EXPECT_EQ(Wrongs(), 0u) << face << ": judged after the wipe";
        Seconds(1.1f);
        // The wrong marker is expected 100 below the face, which is where the finger is while the
        // towel lies on the face.
        const Vec2 marker = At(face) - Vec2{0, 100};
        EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{Marker("wrong", marker)}) << face;
        EXPECT_EQ(At(kPaper), table) << face;
    }
    // Clearing the trace in the loop does not touch this counter, so it holds the faults of both
    // faces, 1 + 1 = 2.
    EXPECT_EQ(ui->curLevelFaultsTimes, 2);
    EXPECT_EQ(AlphaOf("Content/imgUgly/imgFake"), 1);
    EXPECT_EQ(Corrects(), 0u);
}

TEST_F(Level14, WipingTheThirdFaceTakesHerMakeUpOffAndWins) {
    DragTo(At(kPaper), Under(At("Content/imgUgly/trsFace3")));
    Seconds(1.1f);
    // Here the marker is measured from the picture of the third girl, not from the face mark that
    // the towel was brought to.
    const Vec2 marker = At("Content/imgUgly") - Vec2{0, 100};
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{Marker("correct", marker)});
    EXPECT_EQ(AlphaOf("Content/imgUgly/imgFake"), 0);
    EXPECT_TRUE(Must("Content/imgUgly/imgDie")->ActiveSelf());
    EXPECT_EQ(Wrongs(), 0u);
}

// One press is kept down through the near misses, the wipe and the movement after it. A wipe
// starts while the finger is still down, as soon as the towel is within 50 of the face on both
// axes, so {51, 0} and {0, -51} start nothing and {50, 50} does.
TEST_F(Level14, TheTowelWipesAFaceWithin50AndOneWipeIsOneWrongMove) {
    const Vec2 table = At(kPaper);
    const Vec2 face = At("Content/ImgGirl1/trsFace1");
    Down(table);
    Move(Under(face + Vec2{51, 0}));
    Move(Under(face + Vec2{0, -51}));
    // A wipe is over and judged after 1.1 s in the tests above, so one started by mistake would
    // have taken the towel out of the hand by now.
    Seconds(1.2f);
    EXPECT_EQ(At(kPaper), (face + Vec2{0, -51})) << "no wipe: the towel is still in the hand";
    Move(Under(face + Vec2{50, 50}));
    Seconds(0.5f);
    EXPECT_EQ(At(kPaper).x, face.x + 50) << "the wipe goes up and down, not sideways";
    // The finger goes on moving over the face during and after the wipe.
    for (int i = 0; i < 60; ++i) {
        // The offset cycles through 0 to 4, well inside the reach of 50, for sixty moves. Each of
        // them would be enough to start a wipe, so a level that did not ignore them would count
        // more than one wrong move.
        Move(Under(face + Vec2{float(i % 5), 0}));
    }
    Up(Under(face));
    Seconds(1);
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(At(kPaper), table) << "the towel waits on the table for the next press";
    // The next press takes it again.
    DragTo(table, Under(At("Content/imgUgly/trsFace3")));
    Seconds(1.1f);
    EXPECT_EQ(Corrects(), 1u);
}

// --- Level 48: the road that goes behind the sloth ----------------------------------

class Level48 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(48); }
};

// The limit is strict: a road that ends exactly 10 above the sloth goes back, one at 10.1 is
// across. The cases at 0 and -300 show that being level with him or below him is no crossing
// either.
TEST_F(Level48, TheRoadMustEndMoreThan10AboveTheSloth) {
    struct Case {
        float above;
        bool across;
    };
    // The misses first: the first crossing ends the level.
    const Case cases[] = {{-300, false}, {0, false}, {10, false}, {10.1f, true}};
    // The road is pressed at its own height, so the height at which the finger lets go is also the
    // height the road is brought to. One start value serves all cases because each miss returns
    // the road to it.
    const Vec2 start = At("bg/road");
    const float sloth = Must("bg/shulan")->LocalPosition().y;
    for (const Case& c : cases) {
        trace.clear();
        // Pressed on the road's right part and moved sideways too: only y follows.
        DragTo(start + Vec2{300, 0}, {-200, sloth + c.above});
        EXPECT_EQ(Corrects(), c.across ? 1u : 0u) << c.above;
        EXPECT_EQ(Wrongs(), c.across ? 0u : 1u) << c.above;
        if (c.across) {
            EXPECT_EQ(At("bg/road").x, start.x) << "the road moved sideways";
        } else {
            EXPECT_EQ(At("bg/road"), start) << c.above << ": the road went back";
            EXPECT_TRUE(Traced(Marker("wrong", start)))
                << "the marker shows where the road lies again";
        }
    }
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    EXPECT_EQ(SpriteOf("bg/shulan"), "Atlas/Level48:sloth2");
    EXPECT_FALSE(Must("bg/shulan")->Child(0)->ActiveSelf()) << "he no longer sweats";
}

/// Level 48 opened from a layout of the test's own.
class Level48Layout : public DragLevel {};

// The component in this layout names no end picture. The drag lifts the road from -150 to 400,
// which is 150 above the sloth at 250, so the crossing itself is beyond doubt and only the missing
// picture is tested.
TEST_F(Level48Layout, WithoutAnEndPictureTheSlothKeepsHisAndTheLogSaysSo) {
    // Created before the level opens, so that the line is caught whether it is written at loading
    // or at the win.
    LogLines log;
    OpenLevel(48, R"({ "name": "UILevel48", "size": [1080, 1920],
        "components": [ { "type": "UILevel48" } ],
        "children": [ { "name": "bg", "size": [1080, 1920], "children": [
            { "name": "road", "pos": [0, -150], "size": [1080, 240],
              "components": [ { "type": "Image" } ] },
            { "name": "shulan", "pos": [0, 250], "size": [260, 300],
              "components": [ { "type": "Image", "sprite": "Atlas/Level48:sloth1" } ] } ] } ] })");
    ASSERT_NE(level, nullptr);
    Frames(1);
    DragTo({0, -150}, {0, 400});
    EXPECT_EQ(Corrects(), 1u) << "the level is still solved";
    EXPECT_EQ(SpriteOf("bg/shulan"), "Atlas/Level48:sloth1");
    EXPECT_EQ(log.With({"UILevel48", "endSprite"}).size(), 1u);
}

// --- Level 52: the scissors, the stem and Newton ------------------------------------

class Level52 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(52); }
    /// Takes the scissors (they ride 100 right of the finger), brings them to
    /// `off` from the stem's mark from 200 below it, so that they pass through
    /// no other place near the stem, and keeps holding them there.
    void HoldAt(Vec2 off) {
        const Vec2 mark = At("trsTarget");
        // The finger goes down 100 left of the scissors' middle because they ride 100 to its
        // right; they then do not jump on the first move.
        Down(At("imgScissors") - Vec2{100, 0});
        // Two moves keep the way clear of the stem. For the offset {-60, 51} the finger goes to x
        // -160 at 200 below the mark, then straight to 51 above it, which puts the scissors at x
        // -60 both times.
        Move(mark + Vec2{off.x - 100, -200});
        Move(mark + Vec2{off.x - 100, off.y});
    }
    void LetGo() { Up(At("imgScissors") - Vec2{100, 0}); }
};

// The scissors cut while held, without being let go, when they are 40 to 80 left of the mark and
// at most 50 above or below it. {-39, 0} and {-81, 0} lie one unit outside. {-80, 50} here and
// {-40, -50} in the next test are opposite corners of the band and both cut.
TEST_F(Level52, ScissorsCutOnlyInTheBand40To80LeftOfTheStem) {
    struct Case {
        Vec2 off;  // of the scissors' middle from the mark
        bool cuts;
    };
    // The ones that do not cut first: the first cut ends the level.
    const Case cases[] = {{{0, 0}, false},    {{-39, 0}, false},   {{-81, 0}, false},
                          {{-60, 51}, false}, {{-60, -51}, false}, {{-80, 50}, true}};
    for (const Case& c : cases) {
        HoldAt(c.off);
        EXPECT_EQ(SpriteOf("imgScissors"),
                  c.cuts ? "Atlas/Level52:scissors2" : "Atlas/Level52:scissors")
            << c.off.x << "," << c.off.y;
        if (!c.cuts) {
            EXPECT_EQ(At("imgScissors"), At("trsTarget") + c.off) << "they follow the finger";
        }
        LetGo();
    }
    EXPECT_EQ(At("imgScissors"), At("trsTarget")) << "snapped onto the stem";
    Seconds(1.1f);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
    // The trace is not cleared in this test, so this covers the five holds that cut nothing as
    // well as the cut.
    EXPECT_EQ(Wrongs(), 0u) << "a hold that cuts nothing is no wrong move";
}

TEST_F(Level52, TheCutAppleFallsOnNewtonAndTheScissorsStayPut) {
    HoldAt({-40, -50});
    EXPECT_EQ(SpriteOf("imgScissors"), "Atlas/Level52:scissors2");
    Move(At("trsTarget") + Vec2{300, -400});
    EXPECT_EQ(At("imgScissors"), At("trsTarget")) << "cut scissors no longer follow";
    // Half a second after the cut the apple has fallen and Newton's picture has changed, but the
    // idea is still growing. It has its full size, and the success is reported, at about 1.1 s.
    Seconds(0.5f);
    EXPECT_EQ(Must("imgApple")->LocalPosition().y, 130);
    EXPECT_FALSE(Must("imgApple")->ActiveSelf());
    EXPECT_EQ(SpriteOf("imgNewton"), "Atlas/Level52:newton2");
    EXPECT_TRUE(Must("imgInspiration")->ActiveSelf());
    EXPECT_LT(Must("imgInspiration")->LocalScale().x, 1) << "the idea grows";
    Seconds(0.6f);
    EXPECT_EQ(Must("imgInspiration")->LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(Corrects(), 1u);
    LetGo();
    EXPECT_LT(AlphaOf("imgScissors"), 1) << "the scissors fade away";
    EXPECT_EQ(Wrongs(), 0u);
}

// --- Level 54: the sun, the night and the owl ---------------------------------------

class Level54 : public DragLevel {
protected:
    void SetUp() override { OpenShipped(54); }
};

// The sun follows the height of the finger downwards and ignores both upward and sideways
// movement. After a move of -100 and one back to +80 it still stands at -100. It is judged when
// the finger lifts: 1 above the target point sends it back, the same height as the point sets it.
TEST_F(Level54, TheSunOnlyGoesDownAndSetsAtExactlyTheTargetPointsHeight) {
    EXPECT_FALSE(Active("Content/ImgMoon"));
    EXPECT_FALSE(Active("Content/ImgTreeShadow"));
    EXPECT_FALSE(Active("Content/BG")) << "it is day";
    const Vec2 start = At("Content/ImgSun");
    const float target = At("Content/targetPoint").y;
    Down(start);
    Move(start + Vec2{120, 50});
    EXPECT_EQ(At("Content/ImgSun"), start) << "the sun does not rise";
    Move(start + Vec2{120, -100});
    EXPECT_EQ(At("Content/ImgSun"), (start + Vec2{0, -100})) << "down, and only down";
    Move(start + Vec2{0, 80});
    EXPECT_EQ(At("Content/ImgSun"), (start + Vec2{0, -100})) << "a finger above stops it";
    Move({start.x, target + 1});
    Up({start.x, target + 1});
    EXPECT_EQ(Wrongs(), 1u) << "1 above the target point is not set";
    EXPECT_EQ(At("Content/ImgSun"), start);
    DragTo(start, {start.x - 200, target});
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    EXPECT_FALSE(Active("Content/ImgSun"));
    EXPECT_TRUE(Active("Content/ImgMoon"));
    EXPECT_TRUE(Active("Content/ImgTreeShadow"));
    EXPECT_TRUE(Active("Content/BG"));
    EXPECT_FALSE(Active("Content/ImgOwl/ImgSpeed")) << "the owl no longer snores";
    EXPECT_EQ(SpriteOf("Content/ImgOwl"), "Atlas/Level54:owl2");
}

// The same poke is made before and after the win. The trace is not cleared in between, so the
// final count of 1 is the first poke and nothing more.
TEST_F(Level54, PokingTheOwlIsAWrongMoveUntilTheOwlIsAwake) {
    const Vec2 owl = At("Content/ImgOwl");
    Down(owl);
    Up(owl);
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{Marker("wrong", owl)});
    EXPECT_EQ(SpriteOf("Content/ImgOwl"), "Atlas/Level54:owl1");
    // Letting go 300 below the target point wins too: the point's height is a limit from above,
    // not the middle of a band.
    DragTo(At("Content/ImgSun"), At("Content/targetPoint") + Vec2{0, -300});
    ASSERT_EQ(Corrects(), 1u);
    Down(owl);
    Up(owl);
    Seconds(2.5f);
    EXPECT_EQ(Wrongs(), 1u) << "a poke after the win counted";
}

}  // namespace
}  // namespace tw::test
