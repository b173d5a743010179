// The two-finger levels 90, 93 and 101, played on their shipped layouts with
// fingers fed through the window's input queue: the kangaroo and the tree that
// shrinks, the thief and the policeman held at once, the newspaper that opens
// onto the rating request and its once-per-player review, and what extra
// fingers, repeated pinches and repeated confirmations do.

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/sdl/StandIns.h"
#include "level_fixture.h"
#include "levels/toolkit/Tomove.h"

namespace tw::test {
namespace {

// Sends numbered fingers, or a mouse standing in for them, into the engine, runs frames, and then
// compares element positions, scales and alphas with the traced correct and wrong markers. The
// base fixture opens a level and supplies the symmetric pinch; the fixture of each level adds its
// own gestures and short readings of the state. Order matters throughout: a finger goes down
// before it moves, frames have to run before a delayed effect can be read, and loops over cases
// reopen the level so that one case's markers and moved elements do not leak into the next.
class TwoFingerLevel : public LevelTest {
protected:
    // The options belong to the base fixture, so they are assigned in the body rather than in an
    // initialiser list, and they are in place before SetUp opens the level. With a fresh trace per
    // opening, marker counts start again at zero after a reopen.
    TwoFingerLevel() { opening = {.frames = 2, .freshTrace = true}; }
    /// Opens the level from its shipped layout, or from a copy with `from` replaced by
    /// `to` (position 2 is a plain screen).
    void Open(double number, const std::string& from = "", const std::string& to = "") {
        if (from.empty()) {
            OpenShipped(number, {1});
        } else {
            OpenChanged(number, from, to, "", {1});
        }
    }
    /// Two fingers: each step moves both, by the same amount towards or away from `mid`.
    void Pinch(Vec2 mid, float fromHalf, float toHalf, int steps = 5, Vec2 axis = {0, 1}) {
        // With the default vertical axis finger 0 is the lower one and finger 1 the upper one.
        // Both land before either moves, so the level sees the pair at its full starting distance.
        Pointer(PointerAction::Down, mid - axis * fromHalf, 0);
        Pointer(PointerAction::Down, mid + axis * fromHalf, 1);
        for (int i = 1; i <= steps; ++i) {
            // Linear steps that end exactly on the last half distance: from 100 to 130 in 5 steps
            // the halves are 106, 112, 118, 124 and 130. The distance between the fingers changes
            // by twice the change of the half, here from 200 to 260.
            const float half = fromHalf + (toHalf - fromHalf) * static_cast<float>(i) / steps;
            Pointer(PointerAction::Move, mid - axis * half, 0);
            Pointer(PointerAction::Move, mid + axis * half, 1);
        }
        // Both fingers lift where their last move left them, so the release adds no further change
        // to the distance.
        Pointer(PointerAction::Up, mid - axis * toHalf, 0);
        Pointer(PointerAction::Up, mid + axis * toHalf, 1);
    }
    Vec2 Screen(Vec2 world) { return engine.input().mapping().WorldToScreen(world); }
    // Counts exact matches of the whole event text, so "rate 1" does not count an event that
    // merely begins the same way.
    size_t Events(const std::string& event) const {
        size_t n = 0;
        for (const std::string& e : sdk->events) n += e == event ? 1 : 0;
        return n;
    }
};

// --- level 93: the thief and the policeman ---------------------------------------------

class Level93 : public TwoFingerLevel {
protected:
    // A fatal failure inside Open only returns from Open. The wrapper makes SetUp stop as well,
    // and the test framework then skips the test body instead of running it on a level that did
    // not open.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(93)); }
    /// Holds figure `path` with `finger` and brings it to `to` (a small first move makes
    /// it a drag).
    void Hold(const std::string& path, int finger, Vec2 to) {
        // The start is read before the finger goes down, so the small first move and the final one
        // are independent of how the figure reacts to the press.
        const Vec2 from = At(path);
        Pointer(PointerAction::Down, from, finger);
        Pointer(PointerAction::Move, from + Vec2{0, 15}, finger);
        Pointer(PointerAction::Move, to, finger);
    }
};

TEST_F(Level93, OneFigureDraggedOntoTheOtherIsNoArrestAndGoesHomeWithAWrongMove) {
    for (const char* figure : {"Thief", "Police"}) {
        SCOPED_TRACE(figure);
        // The figure of the previous round left a wrong marker behind; reopening makes the single
        // expected marker below belong to this round only.
        ReopenLevel();
        const std::string other = std::string(figure) == "Thief" ? "Police" : "Thief";
        const Vec2 home = At(figure);
        // The figures end 30 apart, far inside the arrest distance of 250, so what prevents the
        // arrest is that only one of them is held.
        Hold(figure, 0, At(other) + Vec2{-30, 0});
        Frames(30);
        EXPECT_FALSE(Level93Flags::isCanPassLevel);
        Up(At(other) + Vec2{-30, 0});
        EXPECT_EQ(At(figure), home);
        // The marker carries the figure's home position, not the point where the finger let go.
        EXPECT_EQ(TracedKind("wrong"),
                  std::vector<std::string>{"wrong " + Tool::PlainNumber(home.x) + " " +
                                           Tool::PlainNumber(home.y)});
        EXPECT_EQ(Corrects(), 0u);
    }
}

TEST_F(Level93, BothHeldLessThan250ApartMakeTheArrestAndAtExactly250DoNot) {
    struct Case {
        float apart;
        bool arrest;
    };
    // The limit is strict: with the thief at x -100, the policeman at 150 is exactly 250 away and
    // stays free of an arrest, while at 140 he is 240 away and makes it.
    for (const Case c : {Case{250, false}, Case{240, true}}) {
        SCOPED_TRACE(c.apart);
        ReopenLevel();
        Hold("Thief", 0, {-100, -190});
        Hold("Police", 1, {-100 + c.apart, -190});
        Frames(2);
        EXPECT_EQ(Level93Flags::isCanPassLevel, c.arrest);
        // The arrest is already flagged after two frames; the further frames give the correct
        // marker and the fades checked below time to finish.
        Frames(40);
        EXPECT_EQ(Corrects(), c.arrest ? 1u : 0u);
        Pointer(PointerAction::Up, {-100, -190}, 0);
        Pointer(PointerAction::Up, {-100 + c.apart, -190}, 1);
        if (c.arrest) {
            EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
            EXPECT_EQ(At("Thief"), Vec2(-100, -190)) << "released after the arrest, it moved";
            EXPECT_EQ(AlphaOf("Thief"), 0);
            EXPECT_EQ(AlphaOf("end"), 1);
            EXPECT_EQ(Wrongs(), 0u);
        } else {
            // Without an arrest each of the two releases is a wrong move of its own, hence two.
            // After an arrest the same releases count for nothing.
            EXPECT_EQ(Wrongs(), 2u);
        }
    }
}

TEST_F(Level93, TheArrestWaitsForTheFrameAfterTheSecondFingerLands) {
    // The thief waits 200 from the policeman, already closer than 250, so distance cannot be what
    // delays the arrest in the next steps.
    Hold("Thief", 0, At("Police") + Vec2{-200, 0});
    // The second finger lands on the policeman and drags him in the same frame.
    const Vec2 police = At("Police");
    // Both events are queued before any frame runs, so the single frame below handles the press
    // and the drag together. Sending them through separate frames would hide the one-frame delay
    // under test.
    engine.input().QueuePointer({PointerAction::Down, 1, Screen(police)});
    engine.input().QueuePointer({PointerAction::Move, 1, Screen(police + Vec2{-30, 0})});
    Frames(1);
    ASSERT_TRUE(Level93Flags::thiefBool && Level93Flags::policeBool);
    EXPECT_FALSE(Level93Flags::isCanPassLevel) << "arrested in the frame the finger landed";
    Frames(1);
    EXPECT_TRUE(Level93Flags::isCanPassLevel);
}

TEST_F(Level93, ASecondOpeningInTheSameRunStartsFromNothing) {
    Hold("Thief", 0, {-100, -190});
    Hold("Police", 1, {40, -190});
    Frames(30);
    ASSERT_EQ(Corrects(), 1u);
    Pointer(PointerAction::Up, {-100, -190}, 0);
    Pointer(PointerAction::Up, {40, -190}, 1);
    ReopenLevel();
    // The flags are reached through their scope and not through a level object, so they outlive
    // one opening. Left set from the arrest above, they could pass the new level without both
    // figures being held.
    EXPECT_FALSE(Level93Flags::isCanPassLevel || Level93Flags::thiefBool ||
                 Level93Flags::policeBool);
    // One figure onto the other while a second finger rests on the street passes nothing.
    Pointer(PointerAction::Down, {0, -480}, 1);
    const Vec2 home = At("Thief");
    Hold("Thief", 0, At("Police") + Vec2{-20, 0});
    Frames(30);
    Up(At("Police") + Vec2{-20, 0});
    Pointer(PointerAction::Up, {0, -480}, 1);
    EXPECT_EQ(At("Thief"), home) << "let go, the thief did not go home";
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(Corrects(), 0u);
}

TEST_F(Level93, ThreeFingersOnTheThiefAndTheStreetAreNoArrest) {
    const Vec2 thief = At("Thief");
    Pointer(PointerAction::Down, thief, 0);
    Pointer(PointerAction::Down, thief + Vec2{20, 20}, 1);  // on him too: he has a finger
    Pointer(PointerAction::Down, {0, -480}, 2);
    // Both fingers on the thief travel together in steps of 60 and keep their offset of 20, so he
    // is dragged across the street by a pair while the third finger stays put.
    for (float x = thief.x; x <= 300; x += 60) {
        Pointer(PointerAction::Move, {x, thief.y}, 0);
        Pointer(PointerAction::Move, {x + 20, thief.y + 20}, 1);
    }
    Frames(30);
    EXPECT_FALSE(Level93Flags::isCanPassLevel);
    // The fingers lift away from where they dragged him, and he still has to return to the
    // position saved at the start.
    for (int finger = 0; finger < 3; ++finger) {
        Pointer(PointerAction::Up, {0, -480}, finger);
    }
    EXPECT_EQ(At("Thief"), thief);
    EXPECT_EQ(Corrects(), 0u);
}

TEST_F(Level93, OnTheDesktopAPinnedFingerHoldsOneFigureWhileTheMouseBringsTheOther) {
    sdl::StandIns mouse;
    mouse.MouseDown(Screen(At("Thief")), false, engine.input());
    Frames(1);
    mouse.MouseMove(Screen({-200, -190}), engine.input());
    Frames(1);
    // The pin comes before the mouse button is released; the other way round the thief would be
    // let go and the second drag would find no held partner.
    mouse.Pin(engine.input());  // P: the finger stays on the thief
    mouse.MouseUp(Screen({-200, -190}), engine.input());
    Frames(1);
    mouse.MouseDown(Screen(At("Police")), false, engine.input());
    Frames(1);
    // The mouse moves in steps of 50 with a frame after each. It ends at x -50, which is 150 from
    // the thief held at -200 and so within the arrest distance.
    for (float x = 300; x >= -50; x -= 50) {
        mouse.MouseMove(Screen({x, -190}), engine.input());
        Frames(1);
    }
    Frames(30);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    mouse.MouseUp(Screen({-50, -190}), engine.input());
    mouse.Pin(engine.input());
    Frames(2);
    EXPECT_EQ(Wrongs(), 0u);
}

// --- level 101: the newspaper ----------------------------------------------------------

class Level101 : public TwoFingerLevel {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(101)); }
    float Width() const { return Find("imgNewsPaper")->LocalScale().x; }
    /// Two fingers on the paper, spread, and the page opened a second later.
    void OpenThePaper() {
        // The halves grow from 100 to 130, a spread of 60 in all. The frames that follow cover the
        // delay of about a second before the big page shows.
        Pinch({0, 300}, 100, 130);
        Frames(62);
        ASSERT_TRUE(Shown("imgNewsPaperBig"));
    }
    void Stars(int k) { Click("imgNewsPaperBig/trsBtnStarsGrid/btnStar" + std::to_string(k)); }
    // Counts the lit stars without saying which they are; the tests rely on the number alone.
    int Lit() const {
        int lit = 0;
        for (int k = 1; k <= 5; ++k) {
            lit += Shown("imgNewsPaperBig/trsBtnStarsGrid/btnStar" + std::to_string(k) + "/imgStar")
                       ? 1
                       : 0;
        }
        return lit;
    }
};

TEST_F(Level101, AtItsLayoutScaleTheFirstFrameWithTwoFingersOpensThePaper) {
    Pointer(PointerAction::Down, {-100, 300}, 0);
    EXPECT_FALSE(Shown("imgNewsPaperBig"));
    Pointer(PointerAction::Down, {-90, 300}, 1);  // no spread at all
    // The fingers are only 10 apart and never move, so the width is still 1. Being at full width
    // with two fingers down is enough to start the opening.
    EXPECT_EQ(Width(), 1);
    Frames(61);
    EXPECT_TRUE(Shown("imgNewsPaperBig"));
    EXPECT_EQ(Find("imgNewsPaper")->Position(), Find("imgNewsPaperBig")->Position());
    EXPECT_EQ(Find("imgNewsPaper/imgPeople")->GetComponent<Image>()->GetAlpha(), 0);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(Corrects(), 0u) << "opening the paper is not the answer";
}

TEST_F(Level101, NarrowedTo08APinchInStopsThereAndTriggersNothingASpreadOpensIt) {
    // This replaces the level that SetUp opened. At the shipped width of 1 the paper opens at
    // once, so a narrower start is needed to see the pinch change the scale. The searched text has
    // to match the layout's wording exactly.
    Open(101, R"("name": "imgNewsPaper", "pos": [0, 80], "size": [560, 900],)",
         R"("name": "imgNewsPaper", "pos": [0, 80], "size": [560, 900], "scale": [0.8, 1, 1],)");
    ASSERT_FLOAT_EQ(Width(), 0.8f);
    // The distance falls from 400 to 40, yet the width stays at 0.8, which is therefore its lower
    // limit.
    Pinch({0, 300}, 200, 20, 6, {1, 0});  // 360 pixels closer
    Frames(70);
    EXPECT_FLOAT_EQ(Width(), 0.8f);
    EXPECT_FALSE(Shown("imgNewsPaperBig"));
    Pointer(PointerAction::Down, {-100, 300}, 0);
    Pointer(PointerAction::Down, {100, 300}, 1);
    // The distance goes from 200 to 208, and each pixel adds 1/800 to the width: 0.8 + 8/800 =
    // 0.81. That is above the lower limit and sets off the opening.
    Pointer(PointerAction::Move, {108, 300}, 1);  // 8 pixels apart: 0.81
    EXPECT_FLOAT_EQ(Width(), 0.81f);
    Pointer(PointerAction::Move, {400, 300}, 1);  // the pinch has stopped acting
    EXPECT_FLOAT_EQ(Width(), 0.81f);
    Pointer(PointerAction::Up, {-100, 300}, 0);
    Pointer(PointerAction::Up, {400, 300}, 1);
    Frames(61);
    EXPECT_TRUE(Shown("imgNewsPaperBig"));
}

TEST_F(Level101, OneFingerOrTwoOnAScreenShownOverTheLevelOpenNothing) {
    DragTo({-200, 300}, {200, 300});
    // The dialog is a later child of the root and as large as the screen, so its image takes the
    // touches before the paper can.
    Element* dialog = engine.Root()->CreateChild("dialog");
    dialog->SetSize({1080, 1920});
    dialog->AddComponent<Image>();
    Pinch({0, 300}, 100, 300, 4, {1, 0});
    Frames(70);
    EXPECT_FALSE(Shown("imgNewsPaperBig"));
    Element::Destroy(dialog);
    Frames(1);
    // The same pinch as before, now without the dialog. That it opens the paper shows the dialog
    // alone was holding it back.
    Pinch({0, 300}, 100, 300, 4, {1, 0});
    Frames(62);
    EXPECT_TRUE(Shown("imgNewsPaperBig"));
}

TEST_F(Level101, EachStarLightsItselfAndTheOnesBeforeIt) {
    OpenThePaper();
    // The order goes down as well as up, so stars lit by an earlier choice also have to go out:
    // after 5 a tap on 2 must leave two.
    for (int k : {3, 1, 5, 2}) {
        Stars(k);
        EXPECT_EQ(Lit(), k);
    }
}

TEST_F(Level101, ThreeStarsOrMoreAskForTheReviewOncePerPlayerAndAnyNumberSolves) {
    struct Case {
        int stars;
        bool reviewedBefore;
        bool prompt;
    };
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, false},
                          {3, false, true},  {5, false, true},  {5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars");
        Open(101);
        // Set after the opening and before the confirmation, so the case decides what the level
        // finds when it considers asking. The event list and review counter are cleared next
        // because they span all cases.
        record().isAppReviewed = c.reviewedBefore;
        sdk->events.clear();
        sdk->appReviews = 0;
        OpenThePaper();
        if (c.stars > 0) {
            Stars(c.stars);
        }
        // The button's position is read before the click, since the click solves the level and the
        // marker is expected where the button stood.
        const Vec2 ok = At("imgNewsPaperBig/btnOk");
        Click("imgNewsPaperBig/btnOk");
        EXPECT_EQ(TracedKind("correct"),
                  std::vector<std::string>{"correct " + Tool::PlainNumber(ok.x) + " " +
                                           Tool::PlainNumber(ok.y) + " 2"});
        EXPECT_EQ(sdk->appReviews, c.prompt ? 1 : 0);
        EXPECT_EQ(Events("rate 1"), c.prompt ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(record().isAppReviewed), c.prompt || c.reviewedBefore);
        Quit();
        // Reading the record back after quitting tells a flag that was saved from one that was
        // only changed in memory.
        ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
        EXPECT_EQ(static_cast<bool>(DataManager::Instance().playerData.isAppReviewed),
                  c.prompt || c.reviewedBefore)
            << "not written to the record file";
    }
}

TEST_F(Level101, RepeatedPinchesConfirmationsAndReplaysAskForTheReviewOnce) {
    OpenThePaper();
    Pinch({0, 300}, 100, 300);
    Pinch({0, 300}, 300, 50);
    Stars(5);
    Click("imgNewsPaperBig/btnOk");
    Click("imgNewsPaperBig/btnOk");
    Frames(30);
    Click("imgNewsPaperBig/btnOk");
    EXPECT_EQ(Corrects(), 1u);
    ReopenLevel();  // played again in the same run, five stars again
    OpenThePaper();
    Stars(5);
    Click("imgNewsPaperBig/btnOk");
    // The trace began again with the replay, so this is that round's own solution. The review
    // counters were not cleared and cover both rounds, which is why they must still be 1.
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(sdk->appReviews, 1);
    EXPECT_EQ(Events("rate 1"), 1u);
}

TEST_F(Level101, TheGuessesAreWrongBeforeAndStillWrongOnceTheyHaveFaded) {
    for (const char* guess : {"btnWomen", "btnMoney", "btnGameConsole"}) {
        Click(guess);
    }
    OpenThePaper();
    EXPECT_EQ(Find("btnMoney")->GetComponent<Image>()->GetAlpha(), 0);
    Click("btnMoney");
    // The fourth marker repeats the money's position: at alpha 0 the guess is invisible but still
    // takes the tap and still counts as wrong.
    EXPECT_EQ(TracedKind("wrong"), (std::vector<std::string>{"wrong -330 -420", "wrong 0 -420",
                                                             "wrong 330 -420", "wrong 0 -420"}));
    EXPECT_EQ(Corrects(), 0u);
}

TEST_F(Level101, OnTheDesktopAShiftDragOnThePaperOpensIt) {
    sdl::StandIns mouse;
    mouse.MouseDown(Screen({0, 300}), true, engine.input());
    Frames(1);
    mouse.MouseMove(Screen({40, 300}), engine.input());
    Frames(1);
    mouse.MouseUp(Screen({40, 300}), engine.input());
    Frames(62);
    EXPECT_TRUE(Shown("imgNewsPaperBig"));
}

// --- level 90: the kangaroo and the tree -----------------------------------------------

class Level90 : public TwoFingerLevel {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(90)); }
    float Height() const { return Find("imgTree")->LocalScale().y; }
    /// Two fingers on the (full) tree, one above the other, `squeeze` closer in the end.
    void Squeeze(float squeeze) { Pinch({35, -100}, 270, 270 - squeeze / 2, 10); }
    /// The same low on the tree, where a tree of any height still has them.
    void SqueezeLow(float squeeze) { Pinch({35, -250}, 100, 100 - squeeze / 2, 8); }
    void Jump() {
        Click("btnJump");
        Frames(90);
    }
};

TEST_F(Level90, ASqueezeOnTheTreeShrinksItDownTo045AndASpreadGrowsItBackTo1) {
    // 100 of 500 takes a fifth off, leaving 0.8 on both axes.
    Squeeze(100);  // 500 of squeeze are the whole tree
    EXPECT_FLOAT_EQ(Height(), 0.8f);
    EXPECT_FLOAT_EQ(Find("imgTree")->LocalScale().x, 0.8f);
    EXPECT_EQ(At("imgTree"), Vec2(35, -380)) << "it does not shrink to its foot";
    // The spread of 600 would add 1.2 to the 0.8, but the growth stops at 1.
    Pinch({35, -100}, 100, 400, 10);
    EXPECT_FLOAT_EQ(Height(), 1);
    SqueezeLow(160);
    EXPECT_NEAR(Height(), 0.68f, 1e-5f);
    // Each low squeeze takes 160/500 = 0.32. The first leaves 0.68; the second would leave 0.36
    // and is held at the lower limit of 0.45.
    SqueezeLow(160);
    EXPECT_FLOAT_EQ(Height(), 0.45f);
    Squeeze(500);  // the fingers' upper one now lands on the sky: no pair on the tree
    EXPECT_FLOAT_EQ(Height(), 0.45f);
    EXPECT_EQ(Corrects() + Wrongs(), 0u) << "the squeeze alone decides nothing";
}

TEST_F(Level90, APairNotBothOnTheTreeShrinksNothing) {
    Pointer(PointerAction::Down, {35, 0}, 0);
    Pointer(PointerAction::Down, {-400, 500}, 1);  // on the sky
    for (int i = 1; i <= 5; ++i) {
        // The second finger ends at (-100, 50), which brings the pair about 519 closer. On the
        // tree that would shrink it to its limit, so only the place where the finger landed keeps
        // the height at 1.
        Pointer(PointerAction::Move, {-400 + 60.0f * i, 500 - 90.0f * i}, 1);
    }
    EXPECT_EQ(Height(), 1);
}

TEST_F(Level90, TheJumpClearsATreeNoTallerThan06AndHitsATallerOne) {
    struct Case {
        float squeeze;
        bool clears;
    };
    // The squeezes leave heights of 1, 0.8, 0.62, 0.58 and, held at the limit, 0.45. The middle
    // pair brackets the 0.6 that the jump can clear.
    const Case cases[] = {{0, false}, {100, false}, {190, false}, {210, true}, {400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squeeze);
        ReopenLevel();
        if (c.squeeze > 0) {
            Squeeze(c.squeeze);
        }
        Jump();
        if (c.clears) {
            EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 400 -260 2"});
            EXPECT_EQ(At("aniKangaroo"), Vec2(400, -380));
        } else {
            EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong -230 -60"});
            EXPECT_EQ(At("aniKangaroo"), Vec2(-330, -380)) << "it did not fall back";
            EXPECT_EQ(Corrects(), 0u);
        }
    }
}

TEST_F(Level90, TheButtonDoesNothingWhileTheKangarooIsInTheAir) {
    Click("btnJump");
    Click("btnJump");
    Frames(10);
    Click("btnJump");
    // The same squeeze on the ground, a few lines below, brings the tree down to its limit; here
    // the jump in progress is what blocks it.
    Squeeze(500);  // the tree stays as it is while the kangaroo falls back
    EXPECT_EQ(Height(), 1);
    Frames(90);
    EXPECT_EQ(Wrongs(), 1u);
    Squeeze(500);
    Jump();
    // A press after the successful jump must not start another one, so the counts stay at one
    // correct and one wrong.
    Click("btnJump");
    Frames(60);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 1u);
}

TEST_F(Level90, AThirdFingerOnTheTreeSqueezesNothing) {
    Pointer(PointerAction::Down, {35, -300}, 0);
    Pointer(PointerAction::Down, {35, 100}, 1);
    Pointer(PointerAction::Down, {35, 200}, 2);
    for (int i = 1; i <= 8; ++i) {
        // The third finger ends at y -200, passing over the second on its way. With three fingers
        // down none of the changing distances may be taken for a squeeze.
        Pointer(PointerAction::Move, {35, 200 - 50.0f * i}, 2);
    }
    EXPECT_EQ(Height(), 1);
    for (int finger = 0; finger < 3; ++finger) {
        Pointer(PointerAction::Up, {35, 0}, finger);
    }
}

TEST_F(Level90, OnTheDesktopAShiftDragOutAndBackOnTheTreeShrinksIt) {
    sdl::StandIns mouse;
    mouse.MouseDown(Screen({35, -100}), true, engine.input());
    Frames(1);
    // The mouse travels 200 but the fingers part by 400, as both move. The tree is already full,
    // so this way out cannot raise it above 1 and earns no reserve against the way back.
    for (float y = -100; y <= 100; y += 20) {  // out: the fingers spread
        mouse.MouseMove(Screen({35, y}), engine.input());
        Frames(1);
    }
    for (float y = 100; y >= -100; y -= 20) {  // back: they come together
        mouse.MouseMove(Screen({35, y}), engine.input());
        Frames(1);
    }
    mouse.MouseUp(Screen({35, -100}), engine.input());
    Frames(1);
    EXPECT_FLOAT_EQ(Height(), 0.45f) << "spread to 1 at most, then squeezed by 400";
    Jump();
    EXPECT_EQ(Corrects(), 1u);
}

}  // namespace
}  // namespace tw::test
