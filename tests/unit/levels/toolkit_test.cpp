// The level toolkit's pieces where their edges matter: a Dragger owned by a
// level's own component (finger rules, lifting, switching off), everything
// stopping at the winning move, parts on components (a missing one fails the
// layout, "./" paths, copies, list counts), the bounded and the signed count, the motion
// reader's thresholds, the pinch reader's pairs and the language caption.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/Text.h"
#include "level_fixture.h"
#include "levels/toolkit/AnimatorPart.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/Drag.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/LevelComponent.h"
#include "levels/toolkit/MotionReader.h"
#include "levels/toolkit/Pinch.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

/// A piece with rules of its own: it rides 100 above the finger, lifted above the
/// scene while held; on the target it wins, anywhere else it goes home with a miss.
class TestPiece final : public LevelComponent {
public:
    // The macro gives only the C++ side of the component. The layouts name it by the string
    // "TestPiece", which the fixture registers before a level is opened.
    TW_COMPONENT(TestPiece)
    Part<Element> target{this, "Content/trsTarget"};
    // The holder a held piece is moved under. It is the last child of Content in the layout, and
    // the piece is back under Content once it is dropped, switched off or stopped by the end of
    // play.
    Part<Element> lift{this, "Content/Lift"};
    // The leading "./" makes the path start at the piece's own element, while the two paths above
    // start at the layout root. A clone therefore gets its own label but shares the target.
    Part<Text> label{this, "./label"};
    Dragger drag;
    // Counts the presses the drag accepted, so a test can tell a refused press from one that was
    // taken and then had no effect.
    int presses = 0;

    void OnCreate() override {
        // The drag is built here and not in a field initializer because it needs the elements
        // behind the parts, and lift.element() must already be bound when it is passed on. The
        // callbacks capture this, and the Dragger is a member of the same piece.
        drag = Dragger(this, element(), DragStyle::Raised)
                   .Lift(lift.element())
                   .OnPress([this](const DragEvent&) { ++presses; })
                   .OnDrop([this](const DragEvent& drop) {
                       // Judged by where the piece is, not the finger. Released at (10, 190), the
                       // raised piece is at (10, 290), about 14 from the target at (0, 300), so it
                       // wins. Released at (200, -300) it is at (200, -200), far outside the 50.
                       if (!Level::Within(element(), target.element(), 50)) {
                           return drop.Miss();
                       }
                       // The win is reported at the pointer, not at the piece, which is why the
                       // trace reads "correct 10 190" although the piece is 100 higher.
                       drop.drag->level()->Solve(drop.pointer);
                   });
    }
};

/// The screen: the piece, a chip of its own that ends play with StopDrags (a win that
/// plays before it reports), and a drag item.
class UILevel902 final : public Level {
public:
    TW_COMPONENT(UILevel902)
    Part<TestPiece> piece{this, "Content/piece"};
    Part<Element> chip{this, "Content/chip"};
    Part<ItemDrags> item{this, "Content/item"};
    // The 2 is the fewest children the list accepts. With one child the layout does not open as
    // this level.
    PartList<Element> slots{this, "Content/slots", 2};

    void Wire() override {
        // Ends play without calling Solve, so the level counts as won while nothing has been
        // reported yet. With no argument, StopDrags also sends a piece held by another finger
        // home.
        Drag(chip.element(), DragStyle::Exact).OnDrop([this](const DragEvent&) { StopDrags(); });
        // The counterpart of the chip: its drop ends play too, but StayPut leaves a piece held by
        // another finger at its last position.
        Drag(Find("Content/stay"), DragStyle::Exact).OnDrop([this](const DragEvent&) {
            StopDrags(Held::StayPut);
        });
        // The callback only counts judged drops. The tests expect the count to stay 0 when play
        // ends while the item is held, even though the item is let go afterwards.
        item->SetData(1, nullptr, [this](int32_t, Vec3) { ++itemDrops; });
    }
    int itemDrops = 0;

private:
    Element* Find(const char* path) const { return element()->Find(path); }
};

// The tests press at literal positions, so moving an element here means changing them too. The
// piece starts at (0, -400), the chip at (-300, -200), "stay" at (-300, 200), the item at (300,
// -200) and the target at (0, 300). Two tests also cut or replace exact text in this string, so
// its spacing matters.
constexpr const char* kToolkitLevel = R"({ "name": "UILevel902", "size": [1080, 1920],
    "components": [ { "type": "UILevel902" } ],
    "children": [ { "name": "Content", "size": [1080, 1920], "children": [
        { "name": "piece", "pos": [0, -400], "size": [120, 120],
          "components": [ { "type": "Image" }, { "type": "TestPiece" } ],
          "children": [ { "name": "label", "components": [ { "type": "Text" } ] } ] },
        { "name": "chip", "pos": [-300, -200], "size": [100, 100],
          "components": [ { "type": "Image" } ] },
        { "name": "stay", "pos": [-300, 200], "size": [100, 100],
          "components": [ { "type": "Image" } ] },
        { "name": "item", "pos": [300, -200], "size": [100, 100],
          "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
        { "name": "trsTarget", "pos": [0, 300], "size": [10, 10] },
        { "name": "slots", "children": [ { "name": "a" }, { "name": "b" } ] },
        { "name": "caption", "active": false,
          "components": [ { "type": "Text" }, { "type": "LanguageText", "id": 322 } ] },
        { "name": "Lift", "size": [1080, 1920] } ] } ] })";

class Toolkit : public LevelTest {
protected:
    Toolkit() {
        // The strings must match the "type" values in the layout, and registration has to come
        // before OpenLevel builds it.
        RegisterLevelType<TestPiece>("TestPiece");
        RegisterLevelType<UILevel902>("UILevel902");
    }
    // The cast relies on the JSON naming UILevel902 as the root's component. A layout meant to
    // fail goes through OpenLevel directly, because the ASSERT here would stop the test.
    void Open(const std::string& json = kToolkitLevel) {
        OpenLevel(902, json);
        ASSERT_NE(level, nullptr);
        screen = static_cast<UILevel902*>(level);
        piece = screen->piece.get();
    }
    UILevel902* screen = nullptr;
    TestPiece* piece = nullptr;
};

// Covers one miss and one win on the same piece. The second drag can start at (0, -400) again only
// because the miss sent the piece home.
TEST_F(Toolkit, APieceOwnsItsDragLiftedWhileHeldAndJudgedByItsOwnRules) {
    Open();
    Element* e = piece->element();
    Down({0, -400});
    Move({200, -300});
    EXPECT_EQ(e->Position(), Vec3(200, -200, 0)) << "raised 100 above the finger";
    EXPECT_EQ(e->Parent()->Name(), "Lift") << "drawn above the scene while held";
    Up({200, -300});
    EXPECT_EQ(e->Parent()->Name(), "Content");
    EXPECT_EQ(e->Position(), Vec3(0, -400, 0)) << "a miss sends it home";
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 200 -300"});

    // The finger stops 110 below the target at (0, 300), yet this wins: raised by 100, the piece
    // ends at (10, 290), within the 50 that OnDrop allows.
    DragTo({0, -400}, {10, 190});
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 10 190 2"});
    EXPECT_EQ(piece->presses, 2);
}

// A drag belongs to the finger that started it. Moves and releases of other fingers are ignored
// until that finger lets go or the piece is switched off.
TEST_F(Toolkit, OneFingerHoldsAPieceAndAPieceSwitchedOffTakesNone) {
    Open();
    Element* e = piece->element();
    Down({0, -400}, 0);
    Move({0, -300}, 0);
    // Finger 0 is at (0, -300), so the raised piece is at (0, -200). This press lands right on it
    // and is refused because the piece is held, not because it missed.
    Down({0, -200}, 1);  // on the held piece
    Move({400, 400}, 1);
    Up({400, 400}, 1);
    EXPECT_EQ(e->Position(), Vec3(0, -200, 0)) << "the other finger moved it";
    EXPECT_TRUE(TracedKind("wrong").empty()) << "the other finger's release was a drop";
    EXPECT_EQ(piece->presses, 1);

    // Switched off while held: its finger is let go, nothing more is judged.
    piece->SetEnabled(false);
    // Finger 0 is still down in the input here. The piece must ignore the rest of that touch, and
    // the later release must not count as a miss.
    Move({300, 0}, 0);
    Up({300, 0}, 0);
    EXPECT_EQ(e->Position(), Vec3(0, -200, 0));
    EXPECT_EQ(e->Parent()->Name(), "Content") << "a lifted piece is always put down";
    EXPECT_TRUE(TracedKind("wrong").empty());
    piece->SetEnabled(true);
    // Switching off left the piece at (0, -200) instead of sending it home, so the new drag starts
    // there. It ends with the piece at (300, 100), about 360 from the target, which is a miss.
    DragTo({0, -200}, {300, 0});
    EXPECT_EQ(TracedKind("wrong").size(), 1u) << "switched on again, it takes a finger";
}

// The piece's Dragger belongs to a component and not to the level's own Wire, yet the level's
// StopDrags has to reach it. The test checks the drag in progress, its late moves and release, and
// a fresh press.
TEST_F(Toolkit, StopDragsIsTheWinningMoveForEveryDragOfTheLevelItsPiecesIncluded) {
    Open();
    Element* e = piece->element();
    Down({0, -400}, 1);  // another finger holds the piece
    Move({200, -300}, 1);
    ASSERT_FALSE(level->Won());
    DragTo({-300, -200}, {-300, 0});  // the chip's drop ends play
    EXPECT_TRUE(level->Won());
    // Won and Solved are separate states: StopDrags sets the first, and the report made through
    // Solve brings the second. Code that waits for a closing animation sits between the two.
    EXPECT_FALSE(level->Solved()) << "the win plays before it is reported";
    EXPECT_EQ(e->Position(), Vec3(0, -400, 0)) << "the held piece went home at once";
    Move({400, 400}, 1);
    Up({400, 400}, 1);
    EXPECT_EQ(e->Position(), Vec3(0, -400, 0));
    // This drag would win if it were taken, since it would put the piece at (0, 290), 10 from the
    // target. With neither a correct nor a wrong report, the press itself must have been refused.
    DragTo({0, -400}, {0, 190});
    EXPECT_TRUE(TracedKind("wrong").empty());
    EXPECT_TRUE(TracedKind("correct").empty());
    EXPECT_EQ(piece->presses, 1) << "a press after the winning move was taken";
}

// Three fingers are in play: one holds the piece, one the drag item, and the DragTo on "stay" ends
// the level. StayPut concerns where things are at that moment; the drags are over all the same.
TEST_F(Toolkit, StopDragsCanLeaveWhatAFingerHoldsWhereItIs) {
    Open();
    Element* e = piece->element();
    Element* item = Find("Content/item");
    Down({0, -400}, 1);  // another finger holds the piece
    Move({200, -300}, 1);
    Down({300, -200}, 2);  // and a third the drag item
    Move({300, -100}, 2);
    Move({350, 0}, 2);
    // The position is read instead of written as a number, because the test is about the item not
    // moving after the win, not about where its own drag style puts it under the finger.
    const Vec3 held = item->Position();
    DragTo({-300, 200}, {-300, 300});  // this drop ends play, leaving held things put
    EXPECT_TRUE(level->Won());
    EXPECT_EQ(e->Position(), Vec3(200, -200, 0)) << "the held piece stayed where it was";
    Move({400, 400}, 1);
    Up({400, 400}, 1);
    EXPECT_EQ(e->Position(), Vec3(200, -200, 0)) << "and follows no finger any more";
    EXPECT_EQ(e->Parent()->Name(), "Content") << "a lifted piece is put down all the same";
    EXPECT_EQ(item->Position(), held);
    Up({0, 400}, 2);
    EXPECT_EQ(item->Position(), Vec3(300, -200, 0)) << "a drag item still goes home when let go";
    EXPECT_TRUE(TracedKind("wrong").empty());
    EXPECT_EQ(screen->itemDrops, 0);
}

// Here the level ends through the piece's Solve instead of StopDrags, and the item still stops. It
// stays under the finger until the release and only then goes home, without calling its drop
// callback.
TEST_F(Toolkit, ADragItemHeldAtTheWinStopsAndGoesHomeWhenLetGo) {
    Open();
    Element* item = Find("Content/item");
    Down({300, -200}, 1);
    Move({300, -100}, 1);
    Move({350, 0}, 1);
    const Vec3 held = item->Position();
    DragTo({0, -400}, {0, 190});  // the piece wins
    ASSERT_TRUE(level->Solved());
    Move({0, 400}, 1);
    EXPECT_EQ(item->Position(), held) << "it stopped following at the win";
    Up({0, 400}, 1);
    EXPECT_EQ(item->Position(), Vec3(300, -200, 0)) << "let go, it went home";
    EXPECT_EQ(screen->itemDrops, 0) << "no drop is judged after the win";
}

/// Two stones of one board in one drag group, each counting what its drag heard.
class UILevel904 final : public Level {
public:
    TW_COMPONENT(UILevel904)
    Part<Element> a{this, "Content/a"};
    Part<Element> b{this, "Content/b"};
    // One group shared by both stones. It records that a finger holds one of them, and a press on
    // the other is refused as long as held() is true.
    DragGroup board;
    // Index 0 is stone a and index 1 is stone b, in the order Wire goes through them.
    int presses[2] = {0, 0};
    int drops[2] = {0, 0};

    void Wire() override {
        int i = 0;
        for (Element* stone : {a.element(), b.element()}) {
            // The callbacks take i by value, so each stone keeps its own index. A reference would
            // point at a local of Wire that is gone by the time a finger presses.
            Drag(stone, DragStyle::Exact)
                .InGroup(board)
                .OnPress([this, i](const DragEvent&) { ++presses[i]; })
                .OnDrop([this, i](const DragEvent&) { ++drops[i]; });
            ++i;
        }
    }
};

// Besides the plain case, this checks two ways a holder can vanish without hearing its release,
// hidden and destroyed. In either case a group that stayed held would refuse both stones from then
// on.
TEST_F(Toolkit, DragsOfOneGroupTakeOneFingerBetweenThem) {
    RegisterLevelType<UILevel904>("UILevel904");
    OpenLevel(904, R"({ "name": "UILevel904", "size": [1080, 1920],
        "components": [ { "type": "UILevel904" } ],
        "children": [ { "name": "Content", "size": [1080, 1920], "children": [
            { "name": "a", "pos": [-300, 0], "size": [100, 100], "components": [ { "type": "Image" } ] },
            { "name": "b", "pos": [300, 0], "size": [100, 100], "components": [ { "type": "Image" } ] }
        ] } ] })");
    auto* board = dynamic_cast<UILevel904*>(level);
    ASSERT_NE(board, nullptr);
    Element* b = Find("Content/b");

    Down({-300, 0}, 0);
    EXPECT_TRUE(board->board.held());
    Down({300, 0}, 1);  // the other stone, while the first is held
    Move({300, 300}, 1);
    Up({300, 300}, 1);
    EXPECT_EQ(board->presses[1], 0);
    EXPECT_EQ(board->drops[1], 0);
    EXPECT_EQ(b->Position(), Vec3(300, 0, 0)) << "the second finger moved nothing";
    // A release at the place of the press is still a drop, so drops[0] becomes 1 without any
    // movement.
    Up({-300, 0}, 0);
    EXPECT_FALSE(board->board.held());
    EXPECT_EQ(board->drops[0], 1);

    // The drop has no rule that sends the stone home, so b stays at (300, 200), and the next drag
    // has to pick it up there.
    DragTo({300, 0}, {300, 200});  // free again: the second stone takes a finger
    EXPECT_EQ(board->presses[1], 1);
    EXPECT_EQ(board->drops[1], 1);

    // A holder hidden under its finger never hears the release: it holds the group no
    // longer once that finger is up, and its own next press is taken.
    Down({-300, 0}, 0);
    // Hidden while finger 0 is down, the stone gets no release. The group therefore has to be
    // freed by the finger going up and not by the stone's drop callback.
    Find("Content/a")->SetActive(false);
    Up({-300, 0}, 0);
    Find("Content/a")->SetActive(true);
    EXPECT_FALSE(board->board.held());
    DragTo({300, 200}, {300, 0});
    EXPECT_EQ(board->presses[1], 2);
    Down({-300, 0}, 0);
    Up({-300, 0}, 0);
    // The three presses on a are the plain one at the start, the one whose release was lost, and
    // the one just made. A stone that still counted as held would have stopped at 2.
    EXPECT_EQ(board->presses[0], 3) << "the lost release holds the stone no longer";

    // A holder whose element is destroyed while held holds the group no longer.
    Down({-300, 0}, 1);
    // Finger 1 is not lifted after this, so the group must be freed by the loss of the element
    // alone. A frame is run before the group is asked.
    Element::Destroy(Find("Content/a"));
    Frames(1);
    EXPECT_FALSE(board->board.held());
    DragTo({300, 0}, {300, 200});
    EXPECT_EQ(board->presses[1], 3);
}

// The clone is put under the same Content, so a path from the layout root finds the same target
// for both pieces, while "./label" has to find the label inside the clone. A copied pointer would
// leave the twin writing to the original's label.
TEST_F(Toolkit, ComponentPartsBindFromTheLayoutRootOrTheirOwnElementAndCopiesRebind) {
    Open();
    EXPECT_EQ(piece->target.element(), Find("Content/trsTarget"));
    EXPECT_EQ(piece->label.element(), Find("Content/piece/label"));
    Element* copy = piece->element()->Clone(Find("Content"));
    ASSERT_NE(copy, nullptr);
    auto* twin = copy->GetComponent<TestPiece>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->target.element(), Find("Content/trsTarget")) << "outside the copy: the same";
    EXPECT_EQ(twin->label.element(), copy->Find("label")) << "\"./\": the copy's own";
    EXPECT_NE(twin->label.element(), piece->label.element());
}

TEST_F(Toolkit, AComponentMissingAPartFailsItsLayoutNamingFileElementAndPath) {
    std::string broken = kToolkitLevel;
    // The 11 is the length of the quoted name, nine letters and two quotes. Only the element is
    // renamed; the piece still asks for "Content/trsTarget", so exactly that part is missing.
    broken.replace(broken.find("\"trsTarget\""), 11, "\"elsewhere\"");
    Json::Value doc;
    std::string error;
    // Parse takes a whole layout document, so the bare element is wrapped with a format and a
    // root. This must succeed for the failure below to come from Build.
    ASSERT_TRUE(Layouts::Parse(R"({ "format": 1, "root": )" + broken + " }", &doc, &error));
    EXPECT_EQ(Layouts::Build(doc, "Prefabs/Level/UILevel902.json", &error), nullptr);
    // The message has to hold all four fragments: the file, the element that has the component,
    // the component's type and the path that was not found. Together they let a layout author find
    // the mistake.
    for (const char* piece : {"Prefabs/Level/UILevel902.json", "UILevel902/Content/piece",
                              "component TestPiece", "Content/trsTarget: no element"}) {
        EXPECT_NE(error.find(piece), std::string::npos) << piece << " in: " << error;
    }
}

TEST_F(Toolkit, APartListWithFewerChildrenThanItNeedsIsAMissingPart) {
    std::string short1 = kToolkitLevel;
    // Removes the 17 characters of the second slot with its leading comma, which keeps the JSON
    // valid. One child is left where the PartList asks for 2.
    short1.replace(short1.find(R"(, { "name": "b" })"), 17, "");
    LogLines log;
    OpenLevel(902, short1);
    EXPECT_EQ(level, nullptr) << "the placeholder opens instead";
    EXPECT_EQ(
        log.With({"Prefabs/Level/UILevel902", "Content/slots: 1 children, and it needs 2"}).size(),
        1u);
}

// The caption is inactive in the layout, so its text must be filled in and later changed without
// it ever being shown.
TEST_F(Toolkit, ACaptionShowsItsLanguageTextHiddenOrNotAndFollowsTheLanguage) {
    Open();
    Text* caption = Find("Content/caption")->GetComponent<Text>();
    EXPECT_EQ(caption->GetText(), "Confirm");
    // The language is stored before the event goes out, so that a listener reading the record
    // finds the new one.
    record().curLanguage = Language::CN;
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(caption->GetText(), "\xe7\xa1\xae\xe5\xae\x9a");
}

// --- an animation the level waits for ---------------------------------------------------

/// A level that waits for its cat's animation to end with "EndOfGuessing".
class UILevel906 final : public Level {
public:
    TW_COMPONENT(UILevel906)
    AnimatorPart aniFire{this, "Content/cat", "EndOfGuessing"};
};

/// The level with the cat's components written in.
std::string CatLevel(const std::string& catComponents) {
    // The given components follow the Image and its comma, so the string must be a non-empty,
    // comma-separated list of JSON objects.
    return R"({ "name": "UILevel906", "size": [1080, 1920],
        "components": [ { "type": "UILevel906" } ],
        "children": [ { "name": "Content", "size": [1080, 1920], "children": [
            { "name": "cat", "size": [100, 100], "components": [ { "type": "Image" }, )" +
           catComponents + " ] } ] } ] }";
}

class EndingAnimation : public LevelTest {
protected:
    EndingAnimation() { RegisterLevelType<UILevel906>("UILevel906"); }
};

// Each failing case differs from the first in one respect and must log its own reason. The checks
// happen at loading, before any animation has played.
TEST_F(EndingAnimation, OnlyAnAnimationThatEndsByCallingTheHookLetsTheLevelLoad) {
    const std::string hook = R"({ "type": "AnimatorEvent" })";
    const auto animator = [](const std::string& fields) {
        // The Animator starts switched off, as it would when the level starts it at the win. What
        // plays then is the default state, so that is the state which has to end with the hook.
        return R"({ "type": "Animator", "enabled": false, )" + fields + " }";
    };
    // The hook is the last step, at 1 second. This text has no default state, so that a case can
    // leave it out or name a wrong one.
    const std::string endsWithIt = R"("states": [ { "name": "Fire", "steps": [
        { "t": 0, "sprite": "Atlas/Demo:cow" }, { "t": 1, "event": "EndOfGuessing" } ] } ])";
    struct Case {
        const char* what;
        std::string components;
        // Doubles as the expected outcome: null means that the level opens, and any other text
        // must be found in exactly one log line together with the level and the element path.
        const char* reason;  // null: the level loads
    };
    const Case cases[] = {
        {"the state ends with the hook",
         animator(R"("defaultState": "Fire", )" + endsWithIt) + ", " + hook, nullptr},
        {"nothing plays when it is switched on", animator(endsWithIt) + ", " + hook,
         "its Animator has no default state to play when switched on"},
        {"the default state is not there",
         animator(R"("defaultState": "Burn", )" + endsWithIt) + ", " + hook,
         "its Animator has no state 'Burn'"},
        {"the hook comes before the end",
         animator(R"("defaultState": "Fire", "states": [ { "name": "Fire", "steps": [
             { "t": 0.5, "event": "EndOfGuessing" }, { "t": 1, "sprite": "Atlas/Demo:cow" } ] } ])") +
             ", " + hook,
         "its Animator's state 'Fire' does not call 'EndOfGuessing' at its end"},
        {"another event ends it",
         animator(R"("defaultState": "Fire", "states": [ { "name": "Fire", "steps": [
             { "t": 1, "event": "Purr" } ] } ])") +
             ", " + hook,
         "its Animator's state 'Fire' does not call 'EndOfGuessing' at its end"},
        {"nothing takes the hook", animator(R"("defaultState": "Fire", )" + endsWithIt),
         "nothing on it takes the Animator's 'EndOfGuessing'"},
    };
    for (const Case& c : cases) {
        LogLines log;
        OpenLevel(906, CatLevel(c.components));
        if (!c.reason) {
            EXPECT_NE(level, nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(level, nullptr) << c.what << ": the placeholder opens instead";
        EXPECT_EQ(log.With({"Prefabs/Level/UILevel906", "Content/cat", c.reason}).size(), 1u)
            << c.what;
        Quit();
    }
}

// --- the bounded count -----------------------------------------------------------------

/// 0 to 3 with plus and minus, no Clear, the mark at OK, and the answer only once armed.
class UILevel903 final : public CountLevel {
public:
    TW_COMPONENT(UILevel903)
    UILevel903()
        : CountLevel("3",
                     {.box = "Num/txt", .ok = "ok", .clear = "", .add = "add", .reduce = "sub"}, 3,
                     ScreenOptions{}) {}
    // Feeds Ready(), so a test can show the right number being refused while the level is not
    // ready.
    bool armed = true;

private:
    // With this false, OK on the right number 3 is reported as wrong, not ignored.
    bool Ready() const override { return armed; }
    // Reports are placed at the OK button, at (0, -500) in the layout, which is the position both
    // expected reports carry.
    Vec3 MarkAt() const override { return OkPosition(); }
};

constexpr const char* kCountLevel = R"({ "name": "UILevel903", "size": [1080, 1920],
    "components": [ { "type": "UILevel903" } ],
    "children": [
        { "name": "Num", "pos": [0, 0], "size": [400, 150], "children": [
            { "name": "txt", "size": [400, 150],
              "components": [ { "type": "Text", "fontSize": 100, "text": "0" } ] } ] },
        { "name": "sub", "pos": [-300, -300], "size": [150, 150],
          "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "add", "pos": [300, -300], "size": [150, 150],
          "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "ok", "pos": [0, -500], "size": [300, 120],
          "components": [ { "type": "Image" }, { "type": "Button" } ] } ] })";

class BoundedCount : public LevelTest {
protected:
    BoundedCount() { RegisterLevelType<UILevel903>("UILevel903"); }
    // Reads the text on the screen instead of the level's count, so the tests also notice a count
    // that changed without being shown.
    std::string Shown() const { return Find("Num/txt")->GetComponent<Text>()->GetText(); }
};

// The answer is also the largest value, 3, so five presses on plus reach it and stop there. Minus
// and plus then go to 2 and back to 3, which shows that the two extra presses were dropped and not
// stored.
TEST_F(BoundedCount, PlusStopsAtTheLargestMinusAtZeroAndTheAnswerWinsAtOkOnlyWhenReady) {
    OpenLevel(903, kCountLevel);
    ASSERT_NE(level, nullptr);
    auto* count = static_cast<UILevel903*>(level);
    Click("sub");
    EXPECT_EQ(Shown(), "0");
    Click("add", 5);
    EXPECT_EQ(Shown(), "3") << "the largest value holds";
    Click("sub");
    Click("add");
    EXPECT_EQ(Shown(), "3");
    count->armed = false;
    Click("ok");
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 0 -500"});
    count->armed = true;
    Click("ok");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -500 2"});
    Click("sub");
    EXPECT_EQ(Shown(), "3") << "a key does nothing once the level is won";
}

// Compared as text, "10" would come before "9" and a limit would take hold at the wrong number.
// Equal values are not less, which the third check pins down.
TEST(NumberBoxValues, TheLargestValueComparesAsANumberNotAsText) {
    EXPECT_TRUE(decimal::Less("9", "10"));
    EXPECT_FALSE(decimal::Less("10", "9"));
    EXPECT_FALSE(decimal::Less("100", "100"));
    EXPECT_TRUE(decimal::Less("99", "100"));
}

// --- the signed count --------------------------------------------------------------------

/// A box that minus takes below 0; the layout's text is its start.
class UILevel905 final : public Level {
public:
    TW_COMPONENT(UILevel905)
    NumberBox box{this, "txt", NumberBox::Kind::Signed};
};

class SignedCount : public LevelTest {
protected:
    SignedCount() { RegisterLevelType<UILevel905>("UILevel905"); }
    // Returns a reference into the open level, so it must not be used after Quit. EXPECT is used
    // because gtest's ASSERT needs a function that returns void.
    NumberBox& Open(const std::string& start) {
        OpenLevel(905, R"({ "name": "UILevel905", "size": [1080, 1920],
            "components": [ { "type": "UILevel905" } ],
            "children": [ { "name": "txt", "size": [420, 140],
                            "components": [ { "type": "Text", "fontSize": 110, "text": ")" +
                           start + R"(" } ] } ] })");
        EXPECT_NE(level, nullptr);
        return static_cast<UILevel905*>(level)->box;
    }
    std::string Shown() const { return Find("txt")->GetComponent<Text>()->GetText(); }
};

TEST_F(SignedCount, StartsAtTheLayoutsWholeNumberOfEitherSignAndAtZeroOtherwise) {
    struct Case {
        const char* layout;
        const char* start;
        bool logged;
    };
    // Spaces around the number, a plus sign and leading zeros are accepted and tidied, so "-007"
    // becomes -7 and "-0" becomes 0. A lone or doubled sign, a space after the sign or a fraction
    // starts the box at 0 and logs one line.
    const Case cases[] = {
        {"7", "7", false},        {"-7", "-7", false}, {"-007", "-7", false}, {"-0", "0", false},
        {" -12\t", "-12", false}, {"+3", "3", false},  {"--1", "0", true},    {"-", "0", true},
        {"1-", "0", true},        {"- 1", "0", true},  {"-+1", "0", true},    {"-1.5", "0", true},
    };
    for (const Case& c : cases) {
        LogLines log;
        NumberBox& box = Open(c.layout);
        EXPECT_EQ(box.value(), c.start) << '"' << c.layout << '"';
        EXPECT_EQ(Shown(), c.start) << '"' << c.layout << '"';
        EXPECT_EQ(log.With({"not a whole number"}).size(), c.logged ? 1u : 0u) << c.layout;
        Quit();
    }
}

// Walks 1, 0, -1, -2 and back, so zero is crossed in both directions and must read "0", not "-0".
TEST_F(SignedCount, MinusAndPlusCrossZeroWithoutASignedZeroAndCarryAtAnyLength) {
    NumberBox& box = Open("1");
    const char* down[] = {"0", "-1", "-2"};
    for (const char* want : down) {
        box.Reduce();
        EXPECT_EQ(box.value(), want);
    }
    const char* up[] = {"-1", "0", "1"};
    for (const char* want : up) {
        box.Add();
        EXPECT_EQ(box.value(), want);
    }
    Quit();
    // Twenty nines do not fit in 64 bits, so this only works on the digits themselves. Minus
    // carries into a 21st digit, and the two steps of plus go back over that edge to the number
    // ending in 98. The first box died with Quit, hence the new reference.
    NumberBox& deep = Open("-99999999999999999999");
    deep.Reduce();
    EXPECT_EQ(deep.value(), "-100000000000000000000");
    deep.Add();
    deep.Add();
    EXPECT_EQ(deep.value(), "-99999999999999999998");
    deep.Clear();
    EXPECT_EQ(deep.value(), "0");
    EXPECT_EQ(Shown(), "0");
}

// --- the motion reader -----------------------------------------------------------------

TEST(MotionReader, TiltAndShakeHoldAtTheirThresholdsAndSkipReadingsThatAreNoNumber) {
    Engine engine;
    MotionReader motion(nullptr);
    const auto at = [&](float x, float y) { engine.input().SetAcceleration({x, y, 0}); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    at(nan, -1);
    // The reading is no number at this point, so nothing can be stored. The reference becomes (0,
    // -1), set on the next line, and the first Shaken() compares that reading with itself.
    motion.TakeReference();  // no number yet: the first reading that is one is taken
    at(0, -1);
    EXPECT_FALSE(motion.Shaken()) << "the reference frame itself";
    struct Case {
        float x, y;
        bool tilted, shaken;
    };
    // Tilt holds from x = 0.5 on, the edge included. Shake needs a rise of more than 0.5 over the
    // reference (0, -1): y = -0.49 is a rise of 0.51, while y = -0.5 is exactly 0.5 and does not
    // count. Falls do not count either, as with x = -0.9 or y = -1.6.
    const Case cases[] = {
        {0.49f, -1, false, false},    {0.5f, -1, true, false},  {0.51f, -1, true, true},
        {-0.9f, -0.5f, false, false}, {0, -0.49f, false, true}, {0, -1.6f, false, false},
        {nan, 0, false, false},
    };
    for (const Case& c : cases) {
        at(c.x, c.y);
        EXPECT_EQ(motion.TiltedRight(), c.tilted) << c.x << "," << c.y;
        EXPECT_EQ(motion.Shaken(), c.shaken) << c.x << "," << c.y;
    }
    // The reading (0, 0) is a rise of 1 over the old reference. Had the second call replaced it,
    // the difference would be 0 and no shake would be seen.
    at(0, 0);
    motion.TakeReference();  // taken once for good
    EXPECT_TRUE(motion.Shaken()) << "the reference did not move";
}

TEST(MotionReader, AReadingBeyondItsRangeIsNoMotionAndIsLoggedOnce) {
    LogLines log;
    Engine engine;
    MotionReader motion(nullptr, MotionReader::kPhoneRange);
    engine.input().SetAcceleration({0, -1, 0});
    motion.TakeReference();
    struct Case {
        Vec3 g;
        bool read;
    };
    // The range holds for each axis and includes its edge: (-32, 32, -32) is read although the
    // vector as a whole is longer than 32. The last case shows that ordinary readings are taken
    // again after the refused ones.
    const Case cases[] = {
        {{32, -1, 0}, true},      {{-32, 32, -32}, true}, {{32.5f, -1, 0}, false},
        {{0, 300, 0}, false},     {{0, -1, -900}, false}, {{1e30f, 0, 0}, false},
        {{0.6f, -0.8f, 0}, true},
    };
    for (const Case& c : cases) {
        engine.input().SetAcceleration(c.g);
        EXPECT_EQ(motion.Read().has_value(), c.read) << c.g.x << "," << c.g.y << "," << c.g.z;
        if (!c.read) {
            // Without the range check, 32.5 on x would pass as a tilt and 300 on y as a shake.
            EXPECT_FALSE(motion.TiltedRight());
            EXPECT_FALSE(motion.Shaken());
        }
    }
    // Four of the cases are out of range, and still only one line is written, so a sensor that
    // keeps failing does not fill the log.
    EXPECT_EQ(log.With({"beyond the 32 g"}).size(), 1u);
}

// --- the pinch reader ------------------------------------------------------------------

/// A screen that reads the pinch on its pad every frame and keeps what it read.
class UILevel907 final : public Level {
public:
    TW_COMPONENT(UILevel907)
    Part<Element> pad{this, "Content/pad"};
    // The size of a change within one frame that is thrown away as a jump. At 0 no change is too
    // large: the tests read steps of 100 and 200 with it.
    float glitch = 0;
    std::vector<PinchStep> steps;

    void Tick(float) override {
        // Read gives nothing in a frame without a usable pair, so steps holds only what counted as
        // a pinch.
        if (const auto step = pinch.Read(pad.element(), glitch)) {
            steps.push_back(*step);
        }
    }

private:
    PinchReader pinch{this};
};

class Pinches : public LevelTest {
protected:
    Pinches() { RegisterLevelType<UILevel907>("UILevel907"); }
    // Also called by hand from the table test, where each case needs a new level with a new
    // reader, and screen pointing at it.
    void SetUp() override {
        OpenLevel(907, R"({ "name": "UILevel907", "size": [1080, 1920],
            "components": [ { "type": "UILevel907" } ],
            "children": [ { "name": "Content", "size": [1080, 1920], "children": [
                { "name": "pad", "pos": [0, 200], "size": [800, 400], "components": [ { "type": "Image" } ],
                  "children": [ { "name": "spot", "pos": [300, 0], "size": [100, 100],
                                  "components": [ { "type": "Image" } ] } ] },
                { "name": "other", "pos": [0, -400], "size": [800, 300],
                  "components": [ { "type": "Image" } ] } ] } ] })");
        ASSERT_NE(level, nullptr);
        screen = static_cast<UILevel907*>(level);
    }
    /// The total change read since the last call, and how many pairs began.
    std::pair<float, int> Read() {
        float change = 0;
        int began = 0;
        for (const PinchStep& s : screen->steps) {
            change += s.change;
            began += s.began ? 1 : 0;
        }
        screen->steps.clear();
        return {change, began};
    }
    UILevel907* screen = nullptr;
};

TEST_F(Pinches, TheSameTwoFingersOnTheAreaGiveTheirChangeOfDistance) {
    Down({-200, 200}, 0);
    EXPECT_EQ(Read(), std::make_pair(0.0f, 0)) << "one finger is no pinch";
    // The distances are 400, then 500 and 550, which adds up to 150 with one pair begun. Going on
    // to (100, 200) leaves 350, so the next read is -200 and no new pair.
    Down({200, 200}, 1);  // 400 apart; the spot, a child of the pad, counts as the pad
    Move({300, 200}, 1);
    Move({-250, 200}, 0);
    EXPECT_EQ(Read(), std::make_pair(150.0f, 1));
    Move({100, 200}, 1);
    EXPECT_EQ(Read(), std::make_pair(-200.0f, 0));
    Up({100, 200}, 1);
    Move({0, 200}, 0);
    EXPECT_EQ(Read(), std::make_pair(0.0f, 0)) << "a lifted finger ends the pair";
}

TEST_F(Pinches, PairsThatChangeOrStartOffTheAreaOrJumpReadNothing) {
    LogLines log(spdlog::level::info);
    using enum PointerAction;
    struct Step {
        PointerAction action;
        Vec2 at;
        int finger;
    };
    struct Case {
        const char* what;
        float glitch;
        std::vector<Step> steps;
        float change;  // the total read
        const char* logged;
    };
    // In the first case the pair is judged by where the fingers went down, so moving onto the pad
    // later does not help. With the replaced finger, only the last move from 50 to 70 counts, not
    // the switch from the old pair's 400. With the glitch, 400 to 100 is dropped and 100 becomes
    // the new base, so the move to 120 gives 20.
    const Case cases[] = {
        {"a second finger down off the area, then moved onto it",
         0,
         {{Down, {-200, 200}, 0},
          {Down, {200, -400}, 1},
          {Move, {200, 200}, 1},
          {Move, {300, 200}, 1}},
         0,
         nullptr},
        {"a third finger takes the place of a lifted second",
         0,
         {{Down, {-200, 200}, 0},
          {Down, {200, 200}, 1},
          {Down, {-190, 200}, 2},
          {Up, {200, 200}, 1},
          {Move, {-150, 200}, 2},
          {Move, {-130, 200}, 2}},
         20,
         "follows fingers 0 and 2"},
        {"the second finger lifted and put down again far off",
         0,
         {{Down, {-200, 200}, 0},
          {Down, {-190, 200}, 1},
          {Up, {-190, 200}, 1},
          {Down, {300, 200}, 1}},
         0,
         nullptr},
        {"a jump of the glitch's size in one frame, then an honest move",
         100,
         {{Down, {-200, 200}, 0},
          {Down, {200, 200}, 1},
          {Move, {-100, 200}, 1},
          {Move, {-80, 200}, 1}},
         20,
         "jumped from 400 to 100 px"},
        {"three fingers: the first two are the pair",
         0,
         {{Down, {-200, 200}, 0},
          {Down, {200, 200}, 1},
          {Down, {0, 300}, 2},
          {Move, {250, 200}, 1},
          {Move, {100, 300}, 2}},
         50,
         "3 fingers on the screen"},
    };
    for (const Case& c : cases) {
        SetUp();
        screen->glitch = c.glitch;
        for (const Step& s : c.steps) {
            // Inside this test Down, Move and Up are the PointerAction values, which hide the
            // fixture's methods of the same names, so the steps go through Pointer.
            Pointer(s.action, s.at, s.finger);
        }
        EXPECT_EQ(Read().first, c.change) << c.what;
        if (c.logged) {
            // The log is shared by all cases and not emptied between them, so each expected text
            // has to be one that no earlier case writes.
            EXPECT_FALSE(log.With({"UILevel907", c.logged}).empty()) << c.what;
        }
        // Lifts all three fingers whatever the case left down. One still pressed would be carried
        // into the next case and could become part of its pair.
        for (int finger = 0; finger < 3; ++finger) {
            Pointer(Up, {0, 0}, finger);
        }
    }
}

}  // namespace
}  // namespace tw::test
