// The drop-on-target levels 62, 65, 68, 81, 86, 91 and 92, played on their
// shipped layouts: the edges of their rules, several fingers at once, drops
// while a win plays, and a layout of level 81 whose animation lacks its hook.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "level_fixture.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

// Plays seven levels on their own layouts and checks the exact edges of their drop areas, what a
// second finger may do, and that a win is reported once however the input goes on. Tests that need
// an untouched level for each case call ReopenLevel; the others keep one level open, put the
// winning case last and clear the trace between cases. Events normally go in one after another,
// while SameFrame puts those of several fingers into a single frame. The checks read reports from
// the trace and positions, sprites and visibility from the elements. One test alters a layout's
// text before launch to see that the level is refused.
class DropLevel : public LevelTest {
protected:
    DropLevel() { opening = {.frames = 2, .freshTrace = true}; }

    Vec2 Local(const std::string& path) const {
        Element* e = Must(path);
        return e ? e->LocalPosition().xy() : Vec2{};
    }
    /// Several fingers' events in one frame.
    struct Touch {
        PointerAction action;
        Vec2 at;
        int finger;
    };
    // Queues the events in the order given and runs one frame after the last of them, so the level
    // meets them all in the same step. The order of the list still matters: it decides which
    // finger is handled first.
    void SameFrame(const std::vector<Touch>& touches) {
        for (const Touch& t : touches) {
            // The tests give places in world units, but a queued pointer event carries a screen
            // position.
            engine.input().QueuePointer(
                {t.action, t.finger, engine.input().mapping().WorldToScreen(t.at)});
        }
        Frames(1);
    }
};

// --- level 62: everything into the box ------------------------------------------------

class Level62 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(62); }
    static constexpr const char* kBox = "Content/ImgBox";
    static constexpr const char* kButton = "Content/BtnOK";
    static std::string Toy(int i) { return "Content/ImgObj" + std::to_string(i); }
    void PutIn(const std::string& path) { DragTo(At(path), At(kBox)); }
};

// Exactly 160 on both axes is still in, 161 on either axis is out. A toy that goes in is hidden
// and costs nothing; one that misses is a wrong move and returns to where it was.
TEST_F(Level62, TheBoxTakesWhatIsLetGoWithin160AcrossAndUp) {
    struct Case {
        Vec2 off;
        bool in;
    };
    const Case cases[] = {{{160, 160}, true}, {{-160, -160}, true}, {{161, 0}, false},
                          {{0, -161}, false}, {{-161, 160}, false}, {{0, 0}, true}};
    for (const Case& c : cases) {
        // The first case already hides the toy in the box, so each case needs a level with all
        // toys out and the counts at zero.
        ReopenLevel();
        const Vec2 home = At(Toy(1));
        DragTo(home, At(kBox) + c.off);
        const std::string where = std::to_string(c.off.x) + "," + std::to_string(c.off.y);
        EXPECT_EQ(Active(Toy(1)), !c.in) << where << ": a toy in the box is hidden";
        EXPECT_EQ(Wrongs(), c.in ? 0 : 1) << where;
        if (!c.in) {
            EXPECT_EQ(At(Toy(1)), home) << where << ": back on the rug";
        }
    }
}

// The button has two roles, and the finger's movement picks one. Up to 9 units the release is a
// tap and empties the box; from 10 on it is a drag, and letting go outside the box sends the
// button back. Both cost one wrong move, so the toys are what tells them apart.
TEST_F(Level62, TheButtonTappedEmptiesTheBoxAndDraggedItIsAThingLikeTheToys) {
    struct Case {
        const char* what;
        Vec2 moveBy;  // how far the finger moves before it lifts; 0: a tap
        bool empties;
    };
    // Under 10 units a finger's move is no drag yet: the button stays put, a tap.
    const Case cases[] = {{"a tap", {0, 0}, true},
                          {"a finger that shifts by 9", {9, 0}, true},
                          {"a drag of 10 beside the box", {0, 10}, false},
                          {"a drag onto the rug", {300, 200}, false}};
    for (const Case& c : cases) {
        ReopenLevel();
        PutIn(Toy(1));
        PutIn(Toy(2));
        ASSERT_FALSE(Active(Toy(1)));
        const Vec2 button = At(kButton);
        Down(button);
        // A case without movement sends no Move event at all, which makes it a plain press and
        // release.
        if (c.moveBy.x != 0 || c.moveBy.y != 0) {
            Move(button + c.moveBy);
        }
        Up(button + c.moveBy);
        EXPECT_EQ(Wrongs(), 1) << c.what;
        EXPECT_EQ(At(kButton), button) << c.what << ": the button is back in its place";
        EXPECT_EQ(Active(Toy(1)) && Active(Toy(2)), c.empties) << c.what;
        if (c.empties) {
            EXPECT_EQ(At(Toy(1)), Vec2(-350, -160)) << c.what << ": the toys are back on the rug";
        }
    }
}

// Being full is not enough while the button is outside: after four toys a tap on it is a fault and
// empties the box. The same four toys followed by the button itself as the fifth thing close it.
TEST_F(Level62, FourToysAndThenTheTappedButtonEmptyTheBoxButTheButtonDroppedInClosesIt) {
    for (int i = 1; i <= 4; ++i) PutIn(Toy(i));
    Down(At(kButton));
    Up(At(kButton));
    EXPECT_EQ(Wrongs(), 1);
    EXPECT_EQ(Corrects(), 0) << "the four toys alone are not everything";
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Active(Toy(i))) << "the box was emptied: toy " << i;

    for (int i = 1; i <= 4; ++i) PutIn(Toy(i));
    EXPECT_EQ(Corrects(), 0);
    PutIn(kButton);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 250 2"});
    EXPECT_FALSE(Active(kButton));
    EXPECT_FALSE(Active("Content/ImgBox/ImgBox1"));
    EXPECT_FALSE(Active("Content/ImgBox/ImgBox2"));
    EXPECT_TRUE(Must(kBox)->GetComponent<Image>()->enabled()) << "the closed box shows";
}

TEST_F(Level62, ATapOnTheRoomIsAFaultEvenWithNothingDragged) {
    Down({400, 500});
    Up({400, 500});
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 400 500"});
}

TEST_F(Level62, TheLastToyAndTheButtonLetGoInOneFrameCloseTheBoxOnce) {
    for (int i = 1; i <= 3; ++i) PutIn(Toy(i));
    Hold(At(Toy(4)), At(kBox) + Vec2{-60, 0}, 0);
    Hold(At(kButton), At(kBox) + Vec2{60, 0}, 1);
    // Three toys are in already. The toy's release is handled first and leaves the button missing,
    // the button's release then completes the set, all within one frame. Both things are 60 from
    // the middle, inside the reach of 160.
    SameFrame({{PointerAction::Up, At(kBox) + Vec2{-60, 0}, 0},
               {PointerAction::Up, At(kBox) + Vec2{60, 0}, 1}});
    // Gives a second report time to appear before the count is compared with 1.
    Seconds(0.5f);
    EXPECT_EQ(Corrects(), 1);
    EXPECT_EQ(Wrongs(), 0);
    // Nothing counts any more: a tap on the room, or on the spot the button was.
    Down({400, 500});
    Up({400, 500});
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(Corrects(), 1);
}

// --- level 65: the green bubble --------------------------------------------------------

class Level65 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(65); }
};

// The straight-line distance counts here, not each axis by itself, and 100 is already too far.
// {60, 80} is exactly 100 away and misses, although both parts are small; {-70, 70} is about 99
// away and merges. Either bubble may be the one that is dropped.
TEST_F(Level65, BlueAndYellowMergeOnlyWhenLessThan100Apart) {
    struct Case {
        const char* dropped;
        const char* onto;
        Vec2 off;
        bool merges;
    };
    // The misses first: each sends every bubble home; the first merge ends the level.
    const Case cases[] = {{"blue", "yellow", {100, 0}, false},
                          {"yellow", "blue", {60, 80}, false},
                          {"blue", "yellow", {0, -100}, false},
                          {"yellow", "blue", {-70, 70}, true}};
    for (const Case& c : cases) {
        const std::string dropped = std::string("Content/") + c.dropped;
        const std::string onto = std::string("Content/") + c.onto;
        DragTo(At(dropped), At(onto) + c.off);
        // The success is reported after the merge has played, so the wait must come before the
        // counts are read.
        Seconds(0.8f);
        EXPECT_EQ(Corrects(), c.merges ? 1 : 0) << c.dropped << " + " << c.off.x << "," << c.off.y;
        EXPECT_EQ(Wrongs(), c.merges ? 0 : 1) << c.dropped << " + " << c.off.x << "," << c.off.y;
        trace.clear();
    }
    EXPECT_EQ(Find("Content/yellow"), nullptr) << "the yellow bubble flowed into the blue one";
    EXPECT_EQ(SpriteNameOf("Content/blue"), "green");
    // The dropped bubble disappears and the one it was dropped on turns green in its place. Here
    // the yellow one was dropped, so the green one is at the blue bubble's position.
    EXPECT_EQ(At("Content/blue"), Vec2(-290, 440)) << "green where the blue one floats";
}

TEST_F(Level65, BlueDroppedOnYellowTurnsYellowGreenWhereItIs) {
    DragTo(At("Content/blue"), At("Content/yellow") + Vec2{-40, 30});
    Seconds(0.3f);
    EXPECT_EQ(Corrects(), 0) << "the merge plays first";
    Seconds(0.5f);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    EXPECT_EQ(Find("Content/blue"), nullptr);
    EXPECT_EQ(SpriteNameOf("Content/yellow"), "green");
    EXPECT_EQ(At("Content/yellow"), Vec2(290, -30));
}

// Three releases make three wrong moves: the first bubble, the red one, and the purple one whose
// finger lifts last. The red bubble's miss has already sent the purple one home out of its
// finger's hold, and its later release is judged all the same.
TEST_F(Level65, AnyOtherBubbleLetGoWhileTheTwoAreApartSendsEveryBubbleHome) {
    const Vec2 purple = At("Content/purple");
    DragTo(At("Content/fen"), At("Content/red") + Vec2{0, -150});
    EXPECT_EQ(TracedKind("wrong").size(), 1u);
    EXPECT_EQ(At("Content/fen"), Vec2(-300, -90));
    // Held by another finger meanwhile, a bubble goes home too.
    Hold(purple, {100, 0}, 1);
    DragTo(At("Content/red"), {0, -300});
    EXPECT_EQ(At("Content/purple"), purple);
    EXPECT_EQ(At("Content/red"), Vec2(270, 500));
    Up({100, 0}, 1);
    EXPECT_EQ(Wrongs(), 3) << "the purple bubble's own release was a miss as well";
}

TEST_F(Level65, BlueAndYellowLetGoInOneFrameMergeOnceIntoTheYellowWhereItIsHeld) {
    const Vec2 meet{0, -250};
    Hold(At("Content/yellow"), meet, 1);
    // The two are 50 apart, near enough to merge, yet nothing happens while both are held: it is
    // the release that is judged.
    Hold(At("Content/blue"), meet + Vec2{50, 0}, 0);
    // The blue bubble's release is handled first, so the blue one flows into the yellow one, which
    // another finger still holds. The yellow bubble's own release comes with the merge already
    // begun and must not start a second one or count as a miss.
    SameFrame({{PointerAction::Up, meet + Vec2{50, 0}, 0}, {PointerAction::Up, meet, 1}});
    Seconds(0.8f);
    EXPECT_EQ(Corrects(), 1);
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(Find("Content/blue"), nullptr) << "only one of the two flows into the other";
    EXPECT_EQ(SpriteNameOf("Content/yellow"), "green");
    // It stays at (0, -250) and does not return to (290, -30), where it floats at the start.
    EXPECT_EQ(At("Content/yellow"), meet) << "green where the finger left it";
}

// Two kinds of late input are tried during the merge. The red bubble was picked up before it and
// stays where its finger lets go; the other bubble is pressed after it has begun and never leaves
// its place. Neither is a wrong move.
TEST_F(Level65, ABubbleLetGoWhileTheMergePlaysCountsForNothing) {
    Hold(At("Content/red"), {0, -300}, 1);
    DragTo(At("Content/blue"), At("Content/yellow"));
    Up({0, -300}, 1);
    EXPECT_EQ(At("Content/red"), Vec2(0, -300)) << "it stays where it was let go";
    DragTo(At("Content/fen"), {0, 600});
    EXPECT_EQ(At("Content/fen"), Vec2(-300, -90)) << "a new drag is not taken";
    Seconds(0.8f);
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(Corrects(), 1);
}

// --- level 68: the rocket's own flame --------------------------------------------------

class Level68 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(68); }
    static constexpr const char* kNozzle = "Content/trsRocket/trsTarget";
    static constexpr const char* kFire = "Content/trsRocket/imgFire";
    static constexpr const char* kButton = "Content/btnConfirm";
    static constexpr const char* kCandle = "Content/trsItemPropGrid/itemCandle";
    void MoveButtonAside() { DropItem(kButton, {-340, -410}, 6); }
};

// A prop is judged only when it lands on the nozzle, up to and including 100 across and 150 up or
// down. One unit further it simply stays where it fell, and no move is counted.
TEST_F(Level68, APropOnTheNozzleWithin100AcrossAnd150UpGoesBackWithAWrongMove) {
    struct Case {
        Vec2 off;
        bool onNozzle;
    };
    const Case cases[] = {{{100, 150}, true},
                          {{-100, -150}, true},
                          {{101, 0}, false},
                          {{0, 151}, false},
                          {{-101, -150}, false}};
    for (const Case& c : cases) {
        ReopenLevel();
        const Vec2 home = At(kCandle);
        const Vec2 drop = At(kNozzle) + c.off;
        DropItem(kCandle, drop, 6);
        const std::string where = std::to_string(c.off.x) + "," + std::to_string(c.off.y);
        EXPECT_EQ(Wrongs(), c.onNozzle ? 1 : 0) << where;
        EXPECT_EQ(At(kCandle), c.onNozzle ? home : drop)
            << where << ": back to the tray, or left where it fell";
    }
}

TEST_F(Level68, TheFlameOffTheNozzleStaysWhereItFellAndTheButtonOnItIsAFaultThatStays) {
    MoveButtonAside();
    EXPECT_EQ(At(kButton), Vec2(-340, -410));
    const Vec2 beside = At(kNozzle) + Vec2{101, 0};
    DropItem(kFire, beside, 6);
    EXPECT_EQ(At(kFire), beside);
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(Corrects(), 0);
    // The expected marker shows where this is: 0 -145 is the drop point, 40 below a nozzle at y
    // -105. The fault is marked there, and the button is not sent back as the candle would be.
    const Vec2 onIt = At(kNozzle) + Vec2{0, -40};
    DropItem(kButton, onIt, 6);
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 0 -145"});
    EXPECT_EQ(At(kButton), onIt) << "the button stays on the nozzle";
}

TEST_F(Level68, ConfirmPressedIsAWrongMoveUnlessAnotherFingerIsDraggingIt) {
    Down(At(kButton));
    Up(At(kButton));
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 0 -485"});
    Hold(At(kButton), {300, -600}, 0);  // the button rides to (300, -450)
    // The first finger is at y -600 and the button rides 150 above it, so the second finger taps
    // the button itself at y -450. During a drag such a tap is ignored.
    Down({300, -450}, 1);
    Up({300, -450}, 1);
    EXPECT_EQ(Wrongs(), 1) << "a tap on the button while it is dragged";
    Up({300, -600}, 0);
    EXPECT_EQ(Wrongs(), 1) << "let go on the sand: nothing";
    Down(At(kButton));
    Up(At(kButton));
    EXPECT_EQ(Wrongs(), 2) << "let go, it takes a tap again";
}

// The launch starts at the drop and is reported when the rocket has gone, about two seconds later.
// A candle held on the nozzle by another finger, its release and a tap on the button all fall into
// that time and must leave the counts alone.
TEST_F(Level68, TheFlameOnTheNozzleLaunchesTheRocketAndNothingElseCountsWhileItFlies) {
    MoveButtonAside();
    // The finger stops 150 below the nozzle because a held item rides 150 above it; the candle is
    // therefore right on the nozzle when the flame arrives.
    Hold(At(kCandle), At(kNozzle) - Vec2{0, 150}, 1);  // another finger brings the candle
    const Vec2 drop = At(kNozzle) + Vec2{30, 20};
    DropItem(kFire, drop, 6);
    EXPECT_EQ(At(kFire), At(kNozzle)) << "the flame on the nozzle";
    EXPECT_EQ(At(kCandle), Vec2(-300, -280)) << "the held candle went back to the tray";
    Up(At(kNozzle) - Vec2{0, 150}, 1);
    Down(At(kButton));
    Up(At(kButton));
    Seconds(1);
    EXPECT_GT(At("Content/trsRocket").y, 250) << "the rocket lifts off";
    EXPECT_EQ(Corrects(), 0) << "it reports when it is gone";
    Seconds(1.1f);
    EXPECT_EQ(At("Content/trsRocket").y, 1800);
    // The report names the point of the drop, 30 right of the nozzle and 20 above it, -105 + 20 =
    // -85, although the flame itself was moved onto the nozzle.
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 30 -85 2"});
    EXPECT_EQ(Wrongs(), 0) << "the candle and the button counted for nothing meanwhile";
}

TEST_F(Level68, AnItemLetGoBeyondTheScreenIsKeptInReach) {
    Hold(At("Content/trsItemPropGrid/itemBattery"), {0, 900}, 0);
    Up({0, 900}, 0);
    const Vec2 at = At("Content/trsItemPropGrid/itemBattery");
    // The finger went up to y 900, but the item's middle is held 80 below the upper limit. Its
    // sideways position is left as it was.
    EXPECT_EQ(at, Vec2(0, Level::kReachTop - 80)) << "its top at the HUD's lower edge";
    EXPECT_EQ(Wrongs(), 0);
}

// --- level 81: the cat's fire ----------------------------------------------------------

class Level81 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(81); }
    static constexpr const char* kCat = "Content/Cat";
    static constexpr const char* kPepper = "Content/itemList/Pepper";
    static constexpr const char* kFlint = "Content/itemList/Flint";
    Animator* Fire() const { return Must(kCat)->GetComponent<Animator>(); }
};

// The kind of item counts as well as the distance: the match is wrong even right on the mark,
// while the chili is taken up to 200 away on each axis. At the moment of the drop the fire is off
// in all cases, including the one that wins.
TEST_F(Level81, OnlyTheChiliWithin200OfTheCatLightsTheFire) {
    struct Case {
        const char* item;
        Vec2 off;
        bool eaten;
    };
    const Case cases[] = {{"Match", {0, 0}, false},
                          {"Flint", {50, 50}, false},
                          {"Pepper", {201, 0}, false},
                          {"Pepper", {0, -201}, false},
                          {"Pepper", {200, -200}, true}};
    for (const Case& c : cases) {
        ReopenLevel();
        const std::string item = std::string("Content/itemList/") + c.item;
        const Vec2 home = At(item);
        DragTo(home, At("Content/trsTarget") + c.off);
        EXPECT_EQ(Wrongs(), c.eaten ? 0 : 1) << c.item << " + " << c.off.x << "," << c.off.y;
        EXPECT_EQ(At(item) == home, !c.eaten) << c.item;
        EXPECT_FALSE(Fire()->enabled()) << "the fire starts once the chili is eaten";
    }
}

// The waits add up to checks at about 0.5, 1.1, 1.9, 2.5 and 3.3 s after the drop. The chili is
// eaten first, then the animation is switched on and leads through its pictures, and the success
// is reported at its end. A change to one wait moves all later checks.
TEST_F(Level81, TheCatBreathesFireFrameByFrameAndItsEndHookSolvesTheLevelOnce) {
    EXPECT_EQ(SpriteNameOf(kCat), "cat_cold");
    DragTo(At(kPepper), At("Content/trsTarget"));
    Seconds(0.5f);
    EXPECT_GT(Must(kPepper)->GetComponent<Graphic>()->GetAlpha(), 0) << "the chili is being eaten";
    EXPECT_EQ(SpriteNameOf(kCat), "cat_cold");
    Seconds(0.6f);
    EXPECT_TRUE(Fire()->enabled());
    EXPECT_EQ(SpriteNameOf(kCat), "cat_hot");
    Seconds(0.8f);
    EXPECT_EQ(SpriteNameOf(kCat), "cat_breath");
    EXPECT_TRUE(Active("Content/Cat/Flame"));
    Seconds(0.6f);
    EXPECT_TRUE(Active("Content/Cat/Campfire")) << "the wood caught";
    EXPECT_EQ(Corrects(), 0) << "the success waits for the end of the fire";
    Seconds(0.8f);
    EXPECT_EQ(SpriteNameOf(kCat), "cat_warm");
    EXPECT_FALSE(Active("Content/Cat/Flame"));
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    EXPECT_EQ(Wrongs(), 0);
}

TEST_F(Level81, AnItemDroppedWhileTheCatBreathesFireCountsForNothing) {
    // The flint is held right on the cat's mark before the chili gets there. Taking the chili
    // sends it back to the tray, so the later release of that finger has nothing left to drop.
    Hold(At(kFlint), At("Content/trsTarget"), 1);
    DragTo(At(kPepper), At("Content/trsTarget"));
    EXPECT_EQ(At(kFlint), Vec2(-300, -440)) << "the held flint went back to the tray";
    Up(At("Content/trsTarget"), 1);
    Seconds(1.5f);
    DragTo(At("Content/itemList/Match"), At("Content/trsTarget"));
    EXPECT_EQ(At("Content/itemList/Match"), Vec2(0, -440));
    // Brings the time since the chili's drop to more than 3.5 s, past the end of the fire, so the
    // one success has been reported.
    Seconds(2);
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(Corrects(), 1);
}

/// The shipped layout of level 81 with its cat's end hook named otherwise.
std::string Level81WithoutItsHook() {
    std::ifstream in(std::filesystem::path(TW_SOURCE_DIR) / "assets/Prefabs/Level/UILevel81.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::string hook = R"("event": "EndOfGuessing")";
    // If the hook is not found the text is returned unchanged; the test that uses it checks for
    // that before going on.
    const size_t at = json.find(hook);
    if (at != std::string::npos) {
        json.replace(at, hook.size(), R"("event": "Purr")");
    }
    return json;
}

TEST_F(DropLevel, Level81WhoseAnimationLacksTheEndHookIsALoadErrorNamingIt) {
    const std::string json = Level81WithoutItsHook();
    // Both checks are needed. A layout that could not be read gives an empty text, which passes
    // this one and fails the next; a hook written differently in the layout fails the next one
    // too.
    ASSERT_EQ(json.find(R"("event": "EndOfGuessing")"), std::string::npos);
    ASSERT_NE(json.find(R"("event": "Purr")"), std::string::npos);
    // The altered layout has to be in place before Launch and OpenLevel, since it is the opening
    // of the level that must find the hook missing.
    Layout("Prefabs/Level/UILevel81", json);
    Stored(1, {81});
    Launch();
    LogLines log;
    ui->OpenLevel(1);
    Frames(1);
    EXPECT_EQ(dynamic_cast<Level*>(ui->GetUI("UILevel81")), nullptr)
        << "a level that could never be solved is skipped";
    // A single log line must hold all four parts, so that whoever reads it learns the level, the
    // element, the animation and the missing hook together.
    EXPECT_EQ(
        log.With({"UILevel81 cannot be built", "Content/Cat", "'Fire'", "'EndOfGuessing'"}).size(),
        1u);
}

// --- level 86: Pinocchio's nose --------------------------------------------------------

class Level86 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(86); }
    static constexpr const char* kNose = "man/bizi";
    float NoseLength() const { return Must(kNose)->Size().x; }
    /// Presses the nose and gives it `events` drag events, each move 20 further along
    /// `direction` from the press (the first already beyond the drag threshold).
    Vec2 Stretch(int events, Vec2 direction = {1, 0}) {
        const Vec2 from = At(kNose);
        Down(from);
        Vec2 to = from;
        // The factor i % 5 + 1 runs 2, 3, 4, 5, 1, so the finger goes to 40, 60, 80, 100, 20 and
        // round again. Two moves in a row never end at the same spot, and ninety events still keep
        // it close to the press.
        for (int i = 1; i <= events; ++i) {
            to = from + direction * (20.0f * static_cast<float>(i % 5 + 1));
            Move(to);
        }
        // Callers lift the finger at this point; lifting it elsewhere would add a movement that
        // the number of events does not include.
        return to;
    }
};

// The nose starts at 70 and gains 1 with each drag event until it stops at 140: 49 events give
// 119, 50 give 120, and 90 give no more than 70 do. Letting go at 120 or more solves the level,
// while the other picture needs the full 140.
TEST_F(Level86, TheNoseLetGoAt120OrLongerTellsTheLieAndTheLongNoseShowsAt140) {
    struct Case {
        int events;
        float length;
        bool solves;
        bool caught;  // the picture with the long nose
    };
    const Case cases[] = {{49, 119, false, false}, {50, 120, true, false}, {60, 130, true, false},
                          {69, 139, true, false},  {70, 140, true, true},  {90, 140, true, true}};
    for (const Case& c : cases) {
        ReopenLevel();
        ASSERT_EQ(NoseLength(), 70);
        const Vec2 last = Stretch(c.events);
        EXPECT_EQ(NoseLength(), c.length) << c.events << " drag events";
        // Checked before the finger lifts, because the picture changes during the drag and does
        // not wait for the release.
        EXPECT_EQ(SpriteNameOf("man"), c.caught ? "man2" : "man") << c.events << " drag events";
        Up(last);
        EXPECT_EQ(Corrects(), c.solves ? 1 : 0) << c.events << " drag events";
        EXPECT_EQ(Wrongs(), 0);
    }
}

// The number of drag events counts, not their direction or distance. Three separate drags add up:
// 70 + 20 = 90, + 20 = 110, + 10 = 120, and the last release solves the level. The short ones are
// neither right nor wrong.
TEST_F(Level86, TheNoseGrowsWhicheverWayTheFingerGoesAndKeepsItsLengthWhenTooShort) {
    Up(Stretch(20, {0, -1}));
    EXPECT_EQ(NoseLength(), 90);
    EXPECT_EQ(Corrects() + Wrongs(), 0) << "too short to tell: nothing happens";
    Up(Stretch(20, {-1, 1}));
    EXPECT_EQ(NoseLength(), 110) << "it goes on from where it was";
    EXPECT_EQ(At(kNose), Vec2(-20, 310)) << "it stays on his face";
    Up(Stretch(10, {1, 0}));
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 40 310 2"})
        << "marked at the middle of the nose, 120 long from his face at -20";
}

// One prop is dropped while a second is held and a third is untouched. The miss is marked once, at
// the drop, and all three are then at their starting places, the held one included.
TEST_F(Level86, APropLetGoSendsAllThreeBackWithAWrongMoveWhereItWasLetGo) {
    Hold(At("Image (2)"), {400, 100}, 1);
    DragTo(At("Image (1)"), {100, 200});
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 100 200"});
    EXPECT_EQ(At("Image (1)"), Vec2(-300, -440));
    EXPECT_EQ(At("Image (2)"), Vec2(0, -440)) << "the one another finger holds goes back too";
    EXPECT_EQ(At("Image (3)"), Vec2(300, -440));
}

// --- level 91: the cannon's cord -------------------------------------------------------

class Level91 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(91); }
    static constexpr const char* kCord = "Content/imgLead";
};

TEST_F(Level91, TheCordMovesOnlyStraightUpBetweenWhereItHangsAndTheBarrel) {
    struct Case {
        Vec2 finger;
        Vec2 cord;
    };
    // The cord follows 100 above the finger, held to x -130 and y between -50 and 50.
    const Case cases[] = {{{-130, -130}, {-130, -30}},
                          {{300, -400}, {-130, -50}},
                          {{-500, -100}, {-130, 0}},
                          {{-130, 600}, {-130, 50}},
                          {{-131, -149}, {-130, -49}}};
    const Vec2 from = At(kCord);
    Down(from);
    // The finger's height plus 100 is held between the two stops: -400 gives -300 and ends at -50,
    // 600 gives 700 and ends at 50, and -149 gives -49, one unit above the lower stop. The
    // finger's x has no effect.
    for (const Case& c : cases) {
        Move(c.finger);
        EXPECT_EQ(At(kCord), c.cord) << c.finger.x << "," << c.finger.y;
    }
    EXPECT_EQ(Corrects(), 0) << "while held nothing is reported";
}

// Any real drag of the cord is enough. The finger presses 90 below its middle and rises by 11,
// just over the 10 that make a drag, to y -129; the cord then rides at -29. Letting go moves it
// the rest of the way to 50.
TEST_F(Level91, ACordPulledOnlyALittleStillFiresTheCannonWhenLetGo) {
    const Vec2 tassel = At(kCord) + Vec2{0, -90};
    Down(tassel);
    Move(tassel + Vec2{0, 11});  // just a drag: the cord rides 100 above the finger
    EXPECT_EQ(At(kCord), Vec2(-130, -29)) << "pulled up by 21 of its 100";
    Up(tassel + Vec2{0, 11});
    EXPECT_EQ(At(kCord), Vec2(-130, 50)) << "snapped up into the barrel";
    EXPECT_TRUE(Active("Content/imgChick"));
    // The reported place is the one where the cord hung at first, not the height of 50 it has now.
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct -130 -50 2"});
}

// Without a move the cord is not dragged, so its release fires nothing and counts as nothing. The
// match, on the other hand, is wrong wherever the cord is and returns to its tray.
TEST_F(Level91, ATapOnTheCordIsNothingAndAPropIsAWrongMoveThatGoesBack) {
    Down(At(kCord));
    Up(At(kCord));
    EXPECT_EQ(At(kCord), Vec2(-130, -50));
    EXPECT_FALSE(Active("Content/imgChick"));
    EXPECT_EQ(Corrects() + Wrongs(), 0);
    const char* match = "Content/trsItemPropGrid/itemMatch";
    Hold(At(match), {-130, 0}, 0);
    Up({-130, 0}, 0);
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong -130 150"})
        << "marked where the match was let go, 150 above the finger";
    EXPECT_EQ(At(match), Vec2(-300, -440));
}

TEST_F(Level91, APropHeldWhenTheCordFiresGoesHomeUnjudged) {
    const char* torch = "Content/trsItemPropGrid/itemTorch";
    Hold(At(torch), {0, 0}, 1);
    // The cord would ride to -50 + 40 + 100 = 90 and is stopped at 50. Its release wins while the
    // other finger still holds the torch, which goes home by that and not by its own release.
    DragTo(At(kCord), At(kCord) + Vec2{0, 40});
    EXPECT_EQ(Corrects(), 1);
    Up({0, 0}, 1);
    EXPECT_EQ(At(torch), Vec2(300, -440));
    EXPECT_EQ(Wrongs(), 0);
}

// --- level 92: grandma's glasses -------------------------------------------------------

class Level92 : public DropLevel {
protected:
    void SetUp() override { OpenShipped(92); }
    static constexpr const char* kPaper = "Content/Bg/Newspaper";
    static constexpr const char* kHands = "Content/Bg/Target";
};

// The two axes have different limits, 150 across and 100 up or down, both included. {0, 120} shows
// it: that distance would be accepted sideways but not upwards. The winning case is a corner of
// the area.
TEST_F(Level92, GrandmaTakesThePaperWithin150AcrossAnd100UpOrDown) {
    struct Case {
        Vec2 off;
        bool takes;
    };
    // The misses first: the first hand-over ends the level.
    const Case cases[] = {{{0, 120}, false}, {{151, 0}, false},    {{-120, -101}, false},
                          {{0, 101}, false}, {{-151, 100}, false}, {{150, -100}, true}};
    const Vec2 home = At(kPaper);
    for (const Case& c : cases) {
        DragTo(At(kPaper), At(kHands) + c.off);
        const std::string where = std::to_string(c.off.x) + "," + std::to_string(c.off.y);
        EXPECT_EQ(Wrongs(), c.takes ? 0 : 1) << where;
        if (!c.takes) {
            EXPECT_EQ(At(kPaper), home) << where << ": back on the table";
        }
        // Cleared after the checks and not before the drag, so that each miss is counted alone and
        // the trace is empty when the hand-over starts.
        trace.clear();
    }
    Seconds(1.2f);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    EXPECT_EQ(SpriteNameOf("Content/Bg/Granny"), "granny2");
}

// 120 across is inside the limit for that axis, though it would be too far upwards. The picture
// changes between 0.5 and 1.2 s after the drop; a further drag from the paper's place is then
// tried and must add neither a wrong move nor a second success.
TEST_F(Level92, ThePaperReadIsTheWinEvenAsTheScreenKeepsTakingInput) {
    DragTo(At(kPaper), At(kHands) + Vec2{120, 0});
    Seconds(0.5f);
    EXPECT_EQ(SpriteNameOf("Content/Bg/Granny"), "granny") << "she reads once the paper is hers";
    Seconds(0.7f);
    EXPECT_EQ(SpriteNameOf("Content/Bg/Granny"), "granny2");
    DragTo(At(kPaper), {300, -300});
    Seconds(1);
    EXPECT_EQ(Wrongs(), 0) << "the faded paper takes no more drags";
    EXPECT_EQ(Corrects(), 1);
}

}  // namespace
}  // namespace tw::test
