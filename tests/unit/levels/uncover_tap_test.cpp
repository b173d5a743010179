// The uncover-and-tap levels 61, 66, 75, 83 and 94, played on their shipped
// layouts: where the cover must go before the answer counts, what a tap or a
// release does before and after, and fingers that pile up on the scene.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Trace.h"
#include "level_fixture.h"

namespace tw::test {
namespace {

// Plays five uncover-and-tap levels by dragging covers and tapping, then reads the traced correct
// and wrong markers, element positions and which element a ray hits at a point. The fixture makes
// each opening start with an empty trace, so counts belong to one opening; table-driven tests open
// the level anew for each case for that reason. Level-specific fixtures only name points and
// repeated gestures. The recurring pattern is to try the answer while it is covered, remove the
// cover, and then try it again, with extra fingers mixed in to show that only the right one
// counts.
class UncoverLevel : public LevelTest {
protected:
    UncoverLevel() { opening.freshTrace = true; }
};

// --- level 61 ---------------------------------------------------------------------

TEST_F(UncoverLevel, Level61TheLensFindsTheWoundWithin50OfTheCrackAndNothingElsewhere) {
    struct Case {
        Vec2 offset;  // from the crack, where the lens is let go
        bool finds;
    };
    // The limit applies to each axis separately and includes its edge: (50, -50) is about 71 away
    // in a straight line and still finds the wound, while 50.5 along one axis does not.
    const Case cases[] = {
        {{0, 0}, true},       {{50, -50}, true},   {{-50, 50}, true}, {{50.5f, 0}, false},
        {{0, -50.5f}, false}, {{-28, 866}, false},  // over the plaster on his head
        {{-89, 0}, false},                          // over his sound right shin
    };
    for (const Case& c : cases) {
        OpenShipped(61);
        const Vec2 crack = At("trsTarget");
        // The finger is placed 100 lower than the wanted lens position. For an offset of (50, -50)
        // it lets go at the crack plus (50, -150), which puts the lens at the crack plus (50,
        // -50).
        const Vec2 finger = crack + c.offset - Vec2{0, 100};  // the lens rides 100 above it
        DragTo(At("imgPerspective"), finger);
        Frames(2);
        const std::string where = std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
        EXPECT_EQ(Corrects(), c.finds ? 1u : 0u) << where;
        EXPECT_EQ(Wrongs(), 0u) << "a lens that finds nothing reports nothing, " << where;
        // A lens that finds the wound snaps onto the crack; one that does not stays where it was
        // let go.
        EXPECT_TRUE(Near(At("imgPerspective"), c.finds ? crack : crack + c.offset)) << where;
        if (c.finds) {
            EXPECT_TRUE(Traced(Marker("correct", finger))) << "the marker at the finger";
            // Once the wound is found, neither the lens nor its glass takes touches any more, so a
            // later finger cannot drag them off it.
            EXPECT_FALSE(Must("imgPerspective")->GetComponent<Image>()->raycastTarget);
            EXPECT_FALSE(Must("imgPerspective/imgMagnifier")->GetComponent<Image>()->raycastTarget);
        }
    }
}

// --- level 66 ---------------------------------------------------------------------

TEST_F(UncoverLevel, Level66TheMoonOnlyGoesStraightDownAndNeverAboveItsStart) {
    OpenShipped(66);
    const Vec2 start = At("Content/ImgMoon");
    Down(start);
    // Only the finger's height is used: 200 to the right is dropped and the moon goes down by 100.
    Move(start + Vec2{200, -100});
    EXPECT_TRUE(Near(At("Content/ImgMoon"), start + Vec2{0, -100})) << "never sideways";
    // A height above the start is ignored and not cut back to the start, so the moon keeps its
    // last accepted position of 100 below.
    Move(start + Vec2{-300, 150});
    EXPECT_TRUE(Near(At("Content/ImgMoon"), start + Vec2{0, -100}))
        << "the finger above its start moves it not at all";
    // The start height itself is ignored too, so the moon moves only for a finger strictly below
    // it.
    Move(start + Vec2{40, 0});
    EXPECT_TRUE(Near(At("Content/ImgMoon"), start + Vec2{0, -100})) << "nor at its height";
    Move(start + Vec2{-40, -300});
    EXPECT_TRUE(Near(At("Content/ImgMoon"), start + Vec2{0, -300}));
    Up(start + Vec2{-40, -300});
    EXPECT_TRUE(Near(At("Content/ImgMoon"), start)) << "let go high, it went back";
    // The wrong marker stands at the finger, sideways offset included, although the moon never
    // left its column.
    EXPECT_EQ(TracedKind("wrong"),
              std::vector<std::string>{Marker("wrong", start + Vec2{-40, -300})});
}

TEST_F(UncoverLevel, Level66TheMoonLetGoAtOrBelowThePointItSetsBehindBringsTheDay) {
    struct Case {
        float dy;  // from the target point's height, where the moon is let go
        bool day;
    };
    // The target's own height counts as set: 1 above it fails, while 0, half a unit below and 400
    // below all bring the day.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{-0.5f, true}, Case{-400, true}}) {
        OpenShipped(66);
        EXPECT_FALSE(Active("Content/ImgSun")) << "no sun at night";
        const Vec2 start = At("Content/ImgMoon");
        // The finger lets go 30 to the side of the moon's column, so the markers below show
        // whether the finger's or the moon's position was reported.
        const Vec2 letGo{start.x + 30, At("Content/targetPoint").y + c.dy};
        DragTo(start, letGo);
        Frames(2);
        const std::string dy = std::to_string(c.dy);
        EXPECT_EQ(Corrects(), c.day ? 1u : 0u) << dy;
        EXPECT_EQ(Active("Content/ImgSun"), c.day) << dy;
        EXPECT_EQ(Active("Content/ImgMoon"), !c.day) << dy;
        EXPECT_EQ(Active("Content/BG"), !c.day) << dy;
        EXPECT_EQ(Active("Content/ImgBuild/ImgBuildMask"), !c.day) << dy;
        const SpriteRef vampire = Must("Content/ImgPeople")->GetComponent<Image>()->sprite;
        EXPECT_EQ(vampire, level->LevelSprite(c.day ? "vampire2" : "vampire1")) << dy;
        if (c.day) {
            // The win is marked in the moon's column at the height of release, whereas a failed
            // release is marked at the finger, 30 to the right.
            EXPECT_TRUE(Traced(Marker("correct", {start.x, letGo.y}))) << "at the moon, " << dy;
            EXPECT_EQ(Wrongs(), 0u);
        } else {
            EXPECT_TRUE(Traced(Marker("wrong", letGo))) << "at the finger";
            EXPECT_TRUE(Near(At("Content/ImgMoon"), start)) << "back in the sky";
        }
    }
}

TEST_F(UncoverLevel, Level66EveryDecoyLetGoGoesBackWithAWrongMoveAndSoDoesTheBackground) {
    OpenShipped(66);
    const Vec2 vampire = At("Content/ImgPeople");
    size_t wrongs = 0;
    for (const char* decoy : {"Content/ImgObj1", "Content/ImgObj2", "Content/ImgObj3"}) {
        const Vec2 home = At(decoy);
        Down(home);
        // The decoy is dropped close to the vampire, a place a player might try, and unlike the
        // moon it follows the finger in both directions.
        Move(vampire + Vec2{0, 50});
        EXPECT_TRUE(Near(At(decoy), vampire + Vec2{0, 50})) << decoy << " follows the finger";
        Up(vampire + Vec2{0, 50});
        EXPECT_TRUE(Near(At(decoy), home)) << decoy;
        // The count is raised inside the comparison, which evaluates it once, so each release has
        // to add exactly one wrong move.
        EXPECT_EQ(Wrongs(), ++wrongs) << decoy;
        EXPECT_TRUE(Traced(Marker("wrong", vampire + Vec2{0, 50})));
    }
    for (const Vec2 at : {Vec2{-300, 300}, vampire}) {  // the sky, the vampire himself
        Tap(at);
        EXPECT_EQ(Wrongs(), ++wrongs);
        EXPECT_TRUE(Traced(Marker("wrong", at)));
    }
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_TRUE(Active("Content/BG"));
}

TEST_F(UncoverLevel, Level66OnlyTheFingerHoldingTheMoonMovesOrLetsGoOfIt) {
    OpenShipped(66);
    const Vec2 start = At("Content/ImgMoon");
    // 50 below the target, a height at which letting go of the moon wins. The second finger
    // reaches it first and must achieve nothing there.
    const Vec2 setting = At("Content/targetPoint") - Vec2{0, 50};
    Hold(start, start + Vec2{0, -200}, 0);
    Down(start + Vec2{0, -200}, 1);  // a second finger on the held moon
    Move(setting, 1);
    Up(setting, 1);
    EXPECT_TRUE(Near(At("Content/ImgMoon"), start + Vec2{0, -200}));
    EXPECT_EQ(Corrects() + Wrongs(), 0u) << "the second finger let go of nothing";
    // This finger grabs its decoy before the moon is released, so the win happens while another
    // drag is still open.
    Hold(At("Content/ImgObj2"), At("Content/ImgObj2") + Vec2{0, 100},
         2);  // a third finger takes the cross
    Move({start.x, setting.y}, 0);
    Up({start.x, setting.y}, 0);
    EXPECT_EQ(Corrects(), 1u);
    // Releasing a decoy normally costs a wrong move; after the win it must add neither a wrong nor
    // a second correct marker.
    Up(At("Content/ImgObj2"), 2);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 0u) << "the cross was still held at the win";
}

// --- level 75 ---------------------------------------------------------------------

class Level75 : public UncoverLevel {
protected:
    /// A point of the bull that the fake never covers in these tests: its head.
    Vec2 BullHead() const { return At("empty/Bull") + Vec2{-180, 140}; }
};

TEST_F(Level75, TheTapWinsExactlyWhenTheFakeLiesOutsideTheBullsFrame) {
    struct Case {
        Vec3 fake;  // local, about the bull's middle
        bool wins;
    };
    // The fake still covers the bull while x lies from -250 to 250 and y from -150 to 121, edges
    // included. Leaving the range on one axis is enough: (250.5, -150) wins although its y is on
    // the edge.
    const Case cases[] = {
        {{0, 122, 0}, true},      {{250, 0, 0}, false},      {{251, 0, 0}, true},
        {{-250, 0, 0}, false},    {{-251, 0, 0}, true},      {{0, 121, 0}, false},
        {{0, -150, 0}, false},    {{0, -151, 0}, true},      {{250, 121, 0}, false},
        {{-250, -150, 0}, false}, {{50, -86, 0}, false},  // where it starts
        {{0, 121.5f, 0}, true},   {{250.5f, -150, 0}, true},
    };
    for (const Case& c : cases) {
        OpenShipped(75);
        // The fake is placed directly instead of being dragged, which gives exact values on the
        // limits. The position is local to the bull, so it does not depend on where the bull
        // stands.
        Must("empty/Bull/fake")->SetLocalPosition(c.fake);
        Tap(BullHead());
        const std::string where = std::to_string(c.fake.x) + "," + std::to_string(c.fake.y);
        EXPECT_EQ(TracedKind("correct"),
                  c.wins ? std::vector<std::string>{"correct 0 0 2"} : std::vector<std::string>{})
            << where;
        // The tap was on the head, but the wrong marker belongs at the bull's own position.
        EXPECT_EQ(TracedKind("wrong"),
                  c.wins ? std::vector<std::string>{}
                         : std::vector<std::string>{Marker("wrong", At("empty/Bull"))})
            << "the wrong marker at the bull, " << where;
    }
}

TEST_F(Level75, TheFakeFollowsTheFingerStaysWhereLetGoAndIsNoTapOnTheBull) {
    OpenShipped(75);
    const Vec2 fake = At("empty/Bull/fake");
    // Moving by (20, 30) from the start leaves the fake within the bull's frame, so the taps that
    // follow are still made on a disguised bull.
    DragTo(fake, fake + Vec2{20, 30});  // nudged, let go over the bull
    EXPECT_TRUE(Near(At("empty/Bull/fake"), fake + Vec2{20, 30}));
    Tap(At("empty/Bull/fake"));  // a tap on the fake is none on the bull
    EXPECT_EQ(Corrects() + Wrongs(), 0u);
    DragTo(At("empty/Bull/fake"), {0, 620});
    // The pause would reveal a fake that drifts back on its own after the release.
    Frames(30);
    EXPECT_TRUE(Near(At("empty/Bull/fake"), {0, 620})) << "it stays where it was let go";
    Tap(BullHead());
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
}

TEST_F(Level75, EveryTapOnTheDisguisedBullIsAWrongMoveAndTheCowsAreOnlyCows) {
    OpenShipped(75);
    Tap(BullHead());
    // The second tap comes after a short pause and on another part of the bull, and it has to
    // count as a wrong move of its own.
    Frames(12);
    Tap(At("empty/Bull"));
    EXPECT_EQ(Wrongs(), 2u);
    for (const char* cow : {"empty/imgCow1", "empty/imgCow2", "empty/imgCow3"}) {
        Click(cow);
    }
    // The count is unchanged after three taps on the cows: they are neither answers nor mistakes.
    EXPECT_EQ(Wrongs(), 2u);
    EXPECT_EQ(Corrects(), 0u);
}

// --- level 83 ---------------------------------------------------------------------

class Level83 : public UncoverLevel {
protected:
    static std::string Chick(int i) {
        // The first chick has no number in its name and the others carry theirs in brackets, so
        // index 0 needs its own case.
        return i == 0 ? "GameObject/Image" : "GameObject/Image (" + std::to_string(i) + ")";
    }
    /// Drags the chick at the lower left off the youngest one.
    void Uncover() { DragTo(At(Chick(3)), {-150, -100}); }
};

TEST_F(Level83, TheYoungestLiesHiddenUnderTheLowerLeftChickUntilItIsMovedAside) {
    OpenShipped(83);
    const Vec2 pass = At("GameObject/pass");
    // The ray returns the element that would receive a touch there, so this checks what can be
    // tapped and not merely what is drawn.
    EXPECT_EQ(engine.events().Raycast(pass), Must(Chick(3)));
    const Vec2 half = Must("GameObject/pass")->Size() * 0.5f;
    // Together with the middle tested above, the lower-left, upper-right and lower-right corners
    // have to be under the chick.
    for (const Vec2 corner : {pass - half, pass + half, pass + Vec2{half.x, -half.y}}) {
        EXPECT_EQ(engine.events().Raycast(corner), Must(Chick(3))) << "wholly covered";
    }
    Uncover();
    EXPECT_EQ(engine.events().Raycast(pass), Must("GameObject/pass"));
}

TEST_F(Level83, TheYoungestWinsWhereItIsAndEveryOtherTapIsAWrongMoveThere) {
    std::vector<std::string> others = {"GameObject/unpass", "GameObject/unpass1"};
    for (int i = 0; i < 6; ++i) others.push_back(Chick(i));
    for (const std::string& other : others) {
        // Reopened for each of the eight other chicks, so that exactly one wrong marker can be
        // expected every time.
        OpenShipped(83);
        Click(other);
        EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{Marker("wrong", At(other))})
            << other;
        EXPECT_EQ(Corrects(), 0u) << other;
    }
    OpenShipped(83);
    Uncover();
    Click("GameObject/pass");
    EXPECT_EQ(TracedKind("correct"),
              std::vector<std::string>{Marker("correct", At("GameObject/pass"))});
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level83, ADragNeverCountsAsATapAPressThatHardlyMovesDoes) {
    struct Case {
        std::string path;
        float by;  // how far the finger goes, and comes back, before it lifts
        bool tap;
    };
    // 9 units of travel still make a tap and 12 make a drag, so the limit lies between the two.
    // The 60s are clear drags.
    const std::vector<Case> cases = {
        {"GameObject/pass", 60, false},
        {"GameObject/pass", 9, true},
        {Chick(4), 60, false},
        {Chick(4), 12, false},
        {Chick(4), 9, true},
        {"GameObject/unpass", 60, false},
        {"GameObject/unpass1", 9, true},
    };
    for (const Case& c : cases) {
        OpenShipped(83);
        Uncover();
        // Anything traced while the cover was moved is dropped, so the sum below counts only the
        // press under test.
        trace.clear();
        const Vec2 at = At(c.path);
        Hold(at, at + Vec2{c.by, 0});
        // The finger comes back before it lifts, so start and release coincide. A check of those
        // two points alone would call this a tap; the farthest travel has to decide.
        Move(at);
        Up(at);
        const std::string what = c.path + " by " + std::to_string(c.by);
        EXPECT_EQ(Corrects() + Wrongs(), c.tap ? 1u : 0u) << what;
        EXPECT_TRUE(Near(At(c.path), at)) << what;
        if (!c.tap) {
            // The drag must not leave a mark on the chick that swallows the next proper tap.
            Click(c.path);  // a tap after the drag counts again
            EXPECT_EQ(Corrects() + Wrongs(), 1u) << what;
        }
    }
}

TEST_F(Level83, NoTapCountsWhileAnyChickIsDraggedWhateverTheOtherFingersDo) {
    OpenShipped(83);
    const Vec2 pass = At("GameObject/pass");
    // The cover is held away and not released, which leaves the youngest open to a tap while a
    // drag is in progress.
    Hold(At(Chick(3)), At(Chick(3)) + Vec2{180, 220}, 0);  // the lower-left chick held aside
    Tap(pass, 1);  // the youngest, uncovered, tapped by another finger
    Tap(At("GameObject/unpass"), 2);
    Hold(At(Chick(0)), At(Chick(0)) + Vec2{0, -60}, 2);  // a third finger drags another chick
    Up(At(Chick(0)), 2);
    EXPECT_EQ(Corrects() + Wrongs(), 0u);
    Up(pass + Vec2{180, 220}, 0);
    // With the last drag over, the same tap on the same spot that was ignored before now wins.
    Tap(pass, 1);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{Marker("correct", pass)});
}

TEST_F(Level83, ADraggedChickComesToTheFrontAndOneLetGoUnderTheHudComesBack) {
    OpenShipped(83);
    DragTo(At(Chick(3)), At(Chick(4)) + Vec2{40, 0});
    EXPECT_EQ(engine.events().Raycast(At(Chick(4))), Must(Chick(3))) << "drawn over the other";
    DragTo(At(Chick(3)), {-330, -900});
    // Let go at y -900, the chick is brought back to 110 above the lower limit of reach. Its x of
    // -330 was within reach and is kept.
    EXPECT_TRUE(Near(At(Chick(3)), {-330, Level::kReachBottom + 110}));
    Uncover();
    DragTo(At("GameObject/pass"), {500, 900});
    // Here both axes are out of reach, and each is brought back to 60 inside its own limit.
    EXPECT_TRUE(Near(At("GameObject/pass"), {Level::kReachX - 60, Level::kReachTop - 60}));
    Click("GameObject/pass");
    EXPECT_EQ(Corrects(), 1u) << "the youngest can still be tapped";
}

// --- level 94 ---------------------------------------------------------------------

class Level94 : public UncoverLevel {
protected:
    Button* Man() const { return Must("Image/btnAdulterer")->GetComponent<Button>(); }
    /// The toes of his shoes, the one part of him the curtain leaves showing.
    Vec2 Shoes() const { return At("Image/btnAdulterer") + Vec2{0, -280}; }
    float CurtainAlpha() const {
        return Must("Image/btnCurtain")->GetComponent<Image>()->GetAlpha();
    }
};

TEST_F(Level94, TheManCannotBeTappedBeforeTheCurtainHasFadedAndTheFadeIgnoresTaps) {
    OpenShipped(94);
    // The ray already hits the man at his shoes, so the curtain is not what stops a tap there. His
    // button being switched off is.
    EXPECT_EQ(engine.events().Raycast(Shoes()), Must("Image/btnAdulterer"));
    EXPECT_FALSE(Man()->IsInteractable());
    Tap(Shoes());
    EXPECT_EQ(Corrects(), 0u) << "the shoes under the curtain";

    Click("Image/btnCurtain");  // the fade starts with this tap's release
    Seconds(0.5f);
    EXPECT_TRUE(Active("Image/btnCurtain"));
    EXPECT_GT(CurtainAlpha(), 0.0f);
    EXPECT_LT(CurtainAlpha(), 1.0f);
    Click("Image/btnAdulterer");
    // If this tap started the fade again, the curtain would still be there at the check made a
    // second after the first tap.
    Click("Image/btnCurtain");  // ignored: the fade is not started again
    EXPECT_EQ(Corrects(), 0u);
    // This wait and the two frames after it bracket the end of the fade: the curtain is present
    // just before it and gone just after.
    Frames(24);  // just under a second after the first tap
    EXPECT_TRUE(Active("Image/btnCurtain"));
    Frames(2);
    EXPECT_FALSE(Active("Image/btnCurtain")) << "gone a second after the first tap";
    EXPECT_TRUE(Man()->IsInteractable());
    EXPECT_EQ(Corrects() + Wrongs(), 0u);

    Click("Image/btnAdulterer");
    // The marker stands 100 below the man's own position.
    EXPECT_EQ(TracedKind("correct"),
              std::vector<std::string>{Marker("correct", At("Image/btnAdulterer") - Vec2{0, 100})});
}

TEST_F(Level94, FingersOnTheCurtainAndTheManAtOnceOpenItOnceAndSolveNothing) {
    OpenShipped(94);
    const Vec2 curtain = At("Image/btnCurtain");
    Down(curtain, 0);
    Down(Shoes(), 1);
    Down(curtain + Vec2{100, 200}, 2);
    // This release starts the fade while the other two fingers are still pressed. Their releases
    // then fall into the fade and must neither restart it nor count as finding the man.
    Up(curtain, 0);  // the curtain starts to fade
    Up(Shoes(), 1);
    Up(curtain + Vec2{100, 200}, 2);
    Seconds(1.1f);
    EXPECT_FALSE(Active("Image/btnCurtain"));
    EXPECT_EQ(Corrects() + Wrongs(), 0u);
    Down(At("Image/btnAdulterer"), 0);
    // Two fingers press the man once he can be tapped, and both lift on him, yet the level may be
    // solved only once.
    Down(At("Image/btnAdulterer") + Vec2{0, 100}, 1);
    Up(At("Image/btnAdulterer"), 0);
    Up(At("Image/btnAdulterer") + Vec2{0, 100}, 1);
    EXPECT_EQ(Corrects(), 1u);
}

// --- every level: three fingers at once --------------------------------------------

TEST_F(UncoverLevel, ThreeFingersAtOnceSolveNothingAndLeaveTheLevelPlayable) {
    struct Case {
        double level;
        std::vector<std::string> under;  // where the three fingers land
        std::function<void()> solve;
    };
    const std::vector<Case> cases = {
        {61,
         {"imgPerspective", "trsTarget", "imgSkeleton"},
         [this] {
             DragTo(At("imgPerspective"), At("trsTarget") - Vec2{0, 100});
         }},
        {66,
         {"Content/ImgMoon", "Content/ImgObj1", "Content/targetPoint"},
         [this] { DragTo(At("Content/ImgMoon"), At("Content/targetPoint")); }},
        {75,
         {"empty/Bull/fake", "empty/Bull", "empty/imgCow2"},
         [this] {
             DragTo(At("empty/Bull/fake"), {0, 0});
             Tap(At("empty/Bull"));
         }},
        {83,
         {"GameObject/Image (3)", "GameObject/Image (4)", "GameObject/unpass"},
         [this] {
             DragTo(At("GameObject/Image (3)"), {-150, 100});
             Tap(At("GameObject/pass"));
         }},
        {94,
         {"Image/btnCurtain", "Image/btnAdulterer", "Image/imgBed"},
         [this] {
             Tap(At("Image/btnCurtain"));
             Seconds(1.1f);
             Tap(At("Image/btnAdulterer"));
         }},
    };
    for (const Case& c : cases) {
        OpenShipped(c.level);
        const std::string name = std::to_string(static_cast<int>(c.level));
        // Down together, dragged crosswise over each other, let go in another order.
        std::vector<Vec2> at;
        // All three positions are taken before any finger goes down. The paths stay the same even
        // if the first finger starts to move something.
        for (const std::string& path : c.under) at.push_back(At(path));
        for (int f = 0; f < 3; ++f) Down(at[f], f);
        for (int step = 1; step <= 6; ++step) {
            for (int f = 0; f < 3; ++f) {
                // Each finger heads for the next one's starting point and covers half the way,
                // since the last step gives 6/12. It also rises 15 per step, 90 in the end.
                Move(at[f] + (at[(f + 1) % 3] - at[f]) * (step / 12.0f) + Vec2{0, 15.0f * step}, f);
            }
        }
        // The fingers lift exactly where step 6 left them, half way across and 90 up, in an order
        // different from the one they landed in.
        for (int f : {1, 2, 0}) Up(at[f] + (at[(f + 1) % 3] - at[f]) * 0.5f + Vec2{0, 90}, f);
        // Long enough for the curtain of level 94 to finish fading if one of the fingers opened
        // it, so its solution does not begin in the middle of a fade.
        Seconds(1.1f);
        EXPECT_EQ(Corrects(), 0u) << "level " << name;
        EXPECT_FALSE(level->Won()) << "level " << name;
        // Whatever it was left like, the level's own solution still works from there on
        // (only 83's lower-left chick and 75's fake may have moved: the solutions take
        // them from where they are).
        c.solve();
        Frames(2);
        EXPECT_EQ(Corrects(), 1u) << "level " << name << " is still playable";
    }
}

}  // namespace
}  // namespace tw::test
