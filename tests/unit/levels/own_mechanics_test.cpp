// The levels with mechanics of their own, played on their shipped layouts:
// 7 (the rigged rock-paper-scissors), 13 (the keypad that never opens and the
// fingerprint reader that does), 50 (repeat a random order of seven pictures)
// and 57 (stretch the giraffe's neck).

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/Text.h"
#include "level_fixture.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

// Drives four levels through simulated taps, drags and clock steps, then checks the sprites,
// visibility, text and traced markers that result. The base fixture writes a test scene in its
// constructor, and each level's fixture opens that level's layout and adds names and gestures for
// its rules. A Level 7 test can alter the layout JSON first, which works only before the level is
// opened. Time limits are bracketed by stepping to just short of a moment, checking that nothing
// has happened, and then stepping just past it. The last test needs no running level: it looks in
// the source tree for the art the rules name.
class OwnMechanics : public LevelTest {
protected:
    // Written in the constructor because GoogleTest builds the fixture before it calls SetUp, and
    // the derived fixtures open their level there. A scene written later would miss that opening.
    OwnMechanics() {
        // The test scene's audio service also knows the keypad's sound.
        Layout("Prefabs/MainScene", R"({ "format": 1, "root": { "name": "MainScene",
            "size": [1080, 1920], "children": [
              { "name": "Canvas", "size": [1080, 1920],
                "components": [ { "type": "UIManager", "popUI": "PopCanvas" } ] },
              { "name": "PopCanvas", "size": [1080, 1920] },
              { "name": "AudioManager", "components": [ { "type": "AudioManager",
                  "audioList": ["BGM", "CorrectOperation", "OperationFailed", "DoorLockButton"] } ],
                "children": [ { "name": "Music", "components": [ { "type": "AudioSource" } ] },
                              { "name": "Effect", "components": [ { "type": "AudioSource" } ] } ] }
            ] } })");
    }

    /// The shipped layout as JSON, for a test that changes it before opening it.
    static Json::Value ShippedLayout(int number) {
        // The checks below are EXPECT, not ASSERT: a fatal assertion can only stand in a function
        // returning void, and this one returns the document. After a failed read the test is
        // marked failed but carries on with whatever was parsed.
        std::string text, error;
        // Read from the source tree, so a test starts from the layout as it is kept there: 7 gives
        // assets/Prefabs/Level/UILevel7.json.
        const std::string file = std::string(TW_SOURCE_DIR) + "/assets/Prefabs/Level/UILevel" +
                                 std::to_string(number) + ".json";
        EXPECT_TRUE(Files::ReadFile(file, &text, &error)) << error;
        Json::Value doc;
        EXPECT_TRUE(Layouts::Parse(text, &doc, &error)) << error;
        return doc;
    }
};

// --- level 7 -------------------------------------------------------------------------

class Level7 : public OwnMechanics {
protected:
    // Paths run from the level's root through the names of its children, so renaming or moving a
    // node in the layout breaks them. The opponent is the left girl and the player's girl the
    // right one; each hand hangs under that girl's inner shoulder joint.
    static constexpr const char* kOpponentHand =
        "Content/imgGirlLeft/RightShoulderJoint/imgRightArm1/imgHands1";
    static constexpr const char* kPlayerHand =
        "Content/imgGirlRight/LeftShoulderJoint/imgLeftArm1/imgLeftHands1";
    // The four garments in play. The player's girl loses the vest in the second throw; the
    // opponent loses the coat, the scarf and the hat in the first, third and fourth.
    static constexpr const char* kVest = "Content/imgGirlRight/imgRightClothes1";
    static constexpr const char* kCoat = "Content/imgGirlLeft/imgLeftClothes1";
    static constexpr const char* kScarf = "Content/imgGirlLeft/imgLeftClothes3";
    static constexpr const char* kHat = "Content/imgGirlLeft/imgPants2";

    static std::string Choice(const std::string& name) {
        return "Content/trsGuessGrid/toggle" + name;
    }
    /// Taps a choice and runs until its reveal shows the hands (false if none came in 2 s).
    bool ChooseAndReveal(const std::string& name) {
        // Both hands must be back at a1 and b1 before this tap. If one still shows the last throw,
        // the first check below returns true at once, without waiting for the new reveal.
        Click(Choice(name));
        for (int i = 0; i < 120; ++i) {
            // A change in either hand is enough, and one hand may well stay the same: Stone in the
            // first throw gives b1 and a2, Cloth gives b3 and a1. The pair a1 with b1 would be a
            // draw, which the rigged game does not produce, so no reveal is missed.
            if (SpriteOf(kOpponentHand) != "Atlas/Level7:a1" ||
                SpriteOf(kPlayerHand) != "Atlas/Level7:b1") {
                return true;
            }
            Frames(1);
        }
        return false;
    }
    /// A whole throw: the choice, its reveal, the result and the choices coming back.
    void Throw(const std::string& name) {
        // The wait is counted from the reveal, not from the tap. The result comes one second after
        // the reveal, and the remaining 0.6 s lets the choices return so that the next throw's tap
        // is accepted.
        ASSERT_TRUE(ChooseAndReveal(name)) << "no reveal for " << name;
        Seconds(1.6f);
    }

    /// The shipped layout with the reveal event taken out of one girl's "EndOfGuessing",
    /// or moved to another time; written where the game looks first.
    void RevealEvent(const std::string& girl, const std::string& joint, float at) {
        // Must run before the level is opened, which is why the tests that use it derive from
        // Level7 and open the level themselves. A negative time drops the event; zero or more
        // moves it there.
        Json::Value doc = ShippedLayout(7);
        // Walks down by pointer so that the edit at the end changes the document itself, not a
        // copy. The pointers stay good because nothing is added to or removed from the children on
        // the way.
        Json::Value* e = &doc["root"];
        const std::vector<std::string> path = {"Content", girl, joint};
        for (const std::string& name : path) {
            Json::Value* next = nullptr;
            for (Json::Value& child : (*e)["children"]) {
                if (child["name"].asString() == name) {
                    next = &child;
                }
            }
            ASSERT_NE(next, nullptr) << name;
            e = next;
        }
        for (Json::Value& component : (*e)["components"]) {
            if (!component.isMember("states")) {
                continue;
            }
            for (Json::Value& state : component["states"]) {
                if (state["name"].asString() != "EndOfGuessing") {
                    continue;
                }
                // The steps are rebuilt in a new array, since removing entries from the one being
                // looped over would upset the loop. Steps without an event are copied as they are
                // and keep their order, so the animation itself plays unchanged.
                Json::Value steps(Json::arrayValue);
                for (const Json::Value& step : state["steps"]) {
                    if (!step.isMember("event")) {
                        steps.append(step);
                    } else if (at >= 0) {
                        Json::Value moved = step;
                        moved["t"] = at;
                        steps.append(moved);
                    }
                }
                state["steps"] = steps;
            }
        }
        Layout("Prefabs/Level/UILevel7", Json::writeString(Json::StreamWriterBuilder(), doc));
    }
};

// Kept apart from Level7 so that tests which edit the layout are not handed a level already opened
// from the unedited one.
class Level7Shipped : public Level7 {
protected:
    // A fatal failure inside a helper ends only that helper. The wrapper passes it on to SetUp,
    // and GoogleTest then skips the test body instead of running it on a level that did not open.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenShipped(7)); }
};

struct HandCase {
    // Counted from 1; the test plays throwNumber - 1 throws before the one it checks.
    int throwNumber;
    const char* choice;
    const char* player;
    const char* opponent;
};
// GoogleTest finds this by argument lookup and uses it to describe the case in a failure, in place
// of a dump of the struct's bytes.
void PrintTo(const HandCase& c, std::ostream* os) {
    *os << "throw " << c.throwNumber << ", " << c.choice;
}

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class Level7Hands : public Level7Shipped, public ::testing::WithParamInterface<HandCase> {};

TEST_P(Level7Hands, TheOpponentShowsWhatLosesToTheChoiceExceptInTheSecondThrow) {
    // Cloth is only a filler here, as the rule depends on the number of the throw and not on
    // earlier choices. For {4, "Scissors"} three Cloth throws are played, then Scissors must meet
    // a3. For throw 1 the loop does not run.
    for (int i = 1; i < GetParam().throwNumber; ++i) {
        Throw("Cloth");
    }
    ASSERT_TRUE(ChooseAndReveal(GetParam().choice));
    EXPECT_EQ(SpriteOf(kPlayerHand), GetParam().player);
    EXPECT_EQ(SpriteOf(kOpponentHand), GetParam().opponent);
}

// The table fixes the meaning of the hands: b1, b2 and b3 are the player's stone, scissors and
// cloth, and a1, a2 and a3 the opponent's. Stone meets a2, scissors, in throws 1 and 3, but a3,
// cloth, in throw 2. All three choices are tried in both of the first two throws, so neither rule
// can pass by luck.
INSTANTIATE_TEST_SUITE_P(
    Throws, Level7Hands,
    ::testing::Values(HandCase{1, "Stone", "Atlas/Level7:b1", "Atlas/Level7:a2"},
                      HandCase{1, "Scissors", "Atlas/Level7:b2", "Atlas/Level7:a3"},
                      HandCase{1, "Cloth", "Atlas/Level7:b3", "Atlas/Level7:a1"},
                      HandCase{2, "Stone", "Atlas/Level7:b1", "Atlas/Level7:a3"},
                      HandCase{2, "Scissors", "Atlas/Level7:b2", "Atlas/Level7:a1"},
                      HandCase{2, "Cloth", "Atlas/Level7:b3", "Atlas/Level7:a2"},
                      HandCase{3, "Stone", "Atlas/Level7:b1", "Atlas/Level7:a2"},
                      HandCase{4, "Scissors", "Atlas/Level7:b2", "Atlas/Level7:a3"}));

TEST_F(Level7Shipped, StoneInTheSecondThrowLosesAndTheVestComesOffASecondLater) {
    Throw("Stone");
    EXPECT_FALSE(Shown(kCoat)) << "the opponent lost the first throw";
    // Stops at the reveal instead of using Throw, whose 1.6 s would already run past the moment
    // the vest comes off. 0.9 s and then 0.15 s more put the checks at 0.9 and 1.05 s.
    ASSERT_TRUE(ChooseAndReveal("Stone"));
    EXPECT_EQ(SpriteOf(kOpponentHand), "Atlas/Level7:a3");
    Seconds(0.9f);
    EXPECT_TRUE(Shown(kVest)) << "undressed before the second was over";
    Seconds(0.15f);
    EXPECT_FALSE(Shown(kVest));
    EXPECT_TRUE(Shown(kScarf));
}

TEST_F(Level7Shipped, TheLevelIsSolvedASecondAfterTheFourthRevealAndOnlyThen) {
    // Three different choices show that progress counts throws, whatever is picked. They take the
    // coat, the vest and the scarf, leaving the hat for the fourth.
    Throw("Stone");
    Throw("Scissors");
    Throw("Cloth");
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_FALSE(Shown(kScarf));
    ASSERT_TRUE(ChooseAndReveal("Stone"));
    Seconds(0.9f);
    EXPECT_EQ(Corrects(), 0u) << "solved before the fourth result";
    EXPECT_TRUE(Shown(kHat));
    Seconds(0.15f);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
    EXPECT_FALSE(Shown(kHat));
    // Winning also swaps the opponent's arm: the jointed one is hidden and a separate hand picture
    // takes its place.
    EXPECT_FALSE(Shown("Content/imgGirlLeft/RightShoulderJoint/imgRightArm1"));
    EXPECT_TRUE(Shown("Content/imgGirlLeft/imgRightHand2"));
    // Three idle seconds would bring out a second report of the same win, or a late wrong marker.
    Seconds(3);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 0u);
}

// Taps at three stages of one throw: while the choices shrink, shortly before the result, and
// while the choices return. Each must be dropped, not kept for later. The vest is the telltale,
// since a second throw of any kind would remove it.
TEST_F(Level7Shipped, TapsWhileAThrowIsPlayedAddNoThrow) {
    Click(Choice("Stone"));
    Frames(3);
    Click(Choice("Cloth"));  // while the choices shrink
    Frames(10);
    Click(Choice("Scissors"));
    Seconds(1.55f);          // the result is showing; the choices are on their way back
    Click(Choice("Cloth"));  // before they are back
    // A refused tap must not leave its toggle switched on, or the card would look chosen when the
    // choices return.
    EXPECT_FALSE(Find(Choice("Cloth"))->GetComponent<Toggle>()->isOn);
    Seconds(1);
    EXPECT_EQ(SpriteOf(kPlayerHand), "Atlas/Level7:b1") << "the first choice was the throw";
    EXPECT_FALSE(Shown(kCoat));
    EXPECT_TRUE(Shown(kVest)) << "a tap during the throw played the second throw";
    // Three more throws are needed, as without the taps.
    Throw("Stone");
    Throw("Stone");
    EXPECT_EQ(Corrects(), 0u);
    Throw("Stone");
    EXPECT_EQ(Corrects(), 1u);
}

TEST_F(Level7Shipped, SeveralFingersOnTheChoicesAtOnceCountOneThrow) {
    // Scissors is both the first pressed and the first released, so it should win whichever of the
    // two the game goes by. All three fingers are down before any lifts, so the later releases
    // land on choices whose press began before the throw did.
    Down(At(Choice("Scissors")), 0);
    Down(At(Choice("Stone")), 1);
    Down(At(Choice("Cloth")), 2);
    Up(At(Choice("Scissors")), 0);
    Up(At(Choice("Stone")), 1);
    Up(At(Choice("Cloth")), 2);
    Seconds(0.8f);
    EXPECT_EQ(SpriteOf(kPlayerHand), "Atlas/Level7:b2");
    Seconds(1.5f);
    EXPECT_FALSE(Shown(kCoat));
    EXPECT_TRUE(Shown(kVest)) << "one of the other fingers played a second throw";
    // The chosen toggle is included: after the throw it too is off again, ready to be picked anew.
    for (const char* name : {"Stone", "Scissors", "Cloth"}) {
        EXPECT_FALSE(Find(Choice(name))->GetComponent<Toggle>()->isOn) << name;
    }
}

TEST_F(Level7Shipped, TheCardsPulseWhileThePlayerChoosesAndStopAtAChoice) {
    const std::string card = Choice("Scissors") + "/Background";
    // Start values outside the pulse's range, so the first sample replaces both. Sixty frames are
    // one second, long enough for the scale to reach 1.1 and 0.9.
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        low = std::min(low, Find(card)->LocalScale().x);
        high = std::max(high, Find(card)->LocalScale().x);
    }
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(low, 0.9f, 0.01f);
    Click(Choice("Stone"));
    // The pulse ends at exactly 1 on all three cards, not just the tapped one, with no frame run
    // in between. A card frozen at, say, 1.07 would fail.
    for (const char* name : {"Stone", "Scissors", "Cloth"}) {
        EXPECT_EQ(Find(Choice(name) + "/Background")->LocalScale(), Vec3(1, 1, 1)) << name;
    }
    Seconds(1);
    EXPECT_EQ(Find(card)->LocalScale(), Vec3(1, 1, 1)) << "pulsing while the choices are away";
    Seconds(1.3f);
    EXPECT_NE(Find(card)->LocalScale(), Vec3(1, 1, 1)) << "the pulse came back with the choices";
}

// Either girl's reveal can report a throw. With the opponent's event removed, the player's girl's
// alone must carry all four throws to the win.
TEST_F(Level7, WithOnlyThePlayersGirlsRevealReportingTheLevelIsStillSolved) {
    RevealEvent("imgGirlLeft", "RightShoulderJoint", -1);
    ASSERT_NO_FATAL_FAILURE(OpenShipped(7));
    Throw("Stone");
    EXPECT_FALSE(Shown(kCoat));
    Throw("Stone");
    Throw("Stone");
    EXPECT_EQ(Corrects(), 0u);
    Throw("Stone");
    EXPECT_EQ(Corrects(), 1u);
}

// The reverse case: the opponent's event still plays each result, down to the hat, but the win
// depends on the player's girl's event. The level then stays unsolved and says so in the log.
TEST_F(Level7, WithOnlyTheOpponentsRevealReportingTheLastThrowSaysWhyNothingIsSolved) {
    RevealEvent("imgGirlRight", "LeftShoulderJoint", -1);
    ASSERT_NO_FATAL_FAILURE(OpenShipped(7));
    // Created before the first throw, so the count of one at the end covers all four throws: the
    // message comes once, not once per throw.
    LogLines log;
    for (int i = 0; i < 4; ++i) {
        Throw("Cloth");
    }
    Seconds(2);
    EXPECT_FALSE(level->Solved());
    EXPECT_FALSE(Shown(kHat)) << "the fourth throw's result still ran";
    EXPECT_EQ(log.With({"UILevel7", "reveal event", "cannot be solved"}).size(), 1u);
}

// With both events present each throw is reported twice, here at different times. If both counted,
// one Throw would take the coat and the vest together, and the level would be solved after two.
TEST_F(Level7, RevealsThatReportAtDifferentTimesShowEachThrowOnce) {
    // The opponent's reveal reports 0.3 s before the player's girl's.
    RevealEvent("imgGirlLeft", "RightShoulderJoint", 0.3f);
    ASSERT_NO_FATAL_FAILURE(OpenShipped(7));
    Throw("Stone");
    EXPECT_FALSE(Shown(kCoat));
    EXPECT_TRUE(Shown(kVest));
    Throw("Stone");
    EXPECT_FALSE(Shown(kVest));
    EXPECT_TRUE(Shown(kScarf)) << "the second girl's event played a throw of its own";
    Throw("Stone");
    EXPECT_EQ(Corrects(), 0u);
    Throw("Stone");
    EXPECT_EQ(Corrects(), 1u);
}

// --- level 13 ------------------------------------------------------------------------

class Level13 : public OwnMechanics {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenShipped(13)); }
    static std::string Key(const std::string& key) { return "Content/BG/trsKeyboard/btn" + key; }
    static std::string Digit(int i) { return "Content/BG/trsPassWord/txt" + std::to_string(i); }
    // The bar after each place keeps empty places visible: 6 and 7 followed by two blanks read
    // "6|7|||", while plain joining would give "67" wherever the digits stood.
    std::string Code() const {
        std::string code;
        for (int i = 1; i <= 4; ++i) {
            code += TextOf(Digit(i)) + "|";
        }
        return code;
    }
    // One character is one key, which works because the twelve keys, * and # included, have names
    // of one character after "btn".
    void Press(const std::string& keys) {
        for (char k : keys) {
            Click(Key(std::string(1, k)));
        }
    }
    static constexpr const char* kFinger = "Content/BG/imgFingerprint";
    static constexpr const char* kReader = "Content/BG/imgFingerprintUnlock";
};

TEST_F(Level13, FourKeysShowOnTheDisplayAndHalfASecondLaterAWrongMarkerEmptiesIt) {
    // The fourth key fills the code and starts the wait. The checks at 0.45 and 0.55 s bracket the
    // half second, and the first of them needs the digits to have been taken without any marker.
    Press("1234");
    EXPECT_EQ(Code(), "1|2|3|4|");
    EXPECT_EQ(CountTraced("sound DoorLockButton"), 4);
    Seconds(0.45f);
    EXPECT_EQ(Wrongs(), 0u) << "the marker came before the half second";
    Seconds(0.1f);
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 140 575"});
    EXPECT_EQ(Code(), "||||");
    EXPECT_FALSE(level->Solved());
}

TEST_F(Level13, AKeyDuringTheWaitEmptiesTheCodeWithoutAMarkerAndTheNextCodeCountsOnce) {
    Press("1234");
    Seconds(0.2f);
    // The fifth key only clears: it is not entered as the first digit of a new code, so the
    // display is empty and not "5|||".
    Press("5");
    EXPECT_EQ(Code(), "||||");
    // Runs past the moment the first code would have been judged, which shows that the key
    // cancelled the wait as well as the digits.
    Seconds(1);
    EXPECT_EQ(Wrongs(), 0u) << "the emptied code was still judged";
    // The keypad goes on as before: the next keys start a fresh code.
    Press("67");
    Seconds(1);
    EXPECT_EQ(Code(), "6|7|||") << "a stale wait emptied the new code";
    Press("*#");
    EXPECT_EQ(Code(), "6|7|*|#|");
    Seconds(0.6f);
    EXPECT_EQ(Wrongs(), 1u);
    // The clearing key sounds too: 4 + 1 + 2 + 2 = 9.
    EXPECT_EQ(CountTraced("sound DoorLockButton"), 9);
}

TEST_F(Level13, AKeyShowsItsPressedPictureWhileItIsHeld) {
    struct Case {
        const char* key;
        const char* up;
        const char* down;
    };
    // The pressed picture's name is the normal one with a 1 added, so 7 becomes 71 and 0 becomes
    // 01. The two keys that are not digits go by other names in the atlas: _ for * and hash for #.
    const Case cases[] = {{"7", "Atlas/Level13:7", "Atlas/Level13:71"},
                          {"0", "Atlas/Level13:0", "Atlas/Level13:01"},
                          {"*", "Atlas/Level13:_", "Atlas/Level13:_1"},
                          {"#", "Atlas/Level13:hash", "Atlas/Level13:hash1"}};
    for (const Case& c : cases) {
        const std::string key = Key(c.key);
        EXPECT_EQ(SpriteOf(key), c.up) << c.key;
        Down(At(key));
        EXPECT_EQ(SpriteOf(key), c.down) << c.key;
        Up(At(key));
        EXPECT_EQ(SpriteOf(key), c.up) << c.key;
    }
}

TEST_F(Level13, TheKeypadHoldsTheTwelveKeysInOrderAndTheTemplateStaysHidden) {
    Element* keyboard = Find("Content/BG/trsKeyboard");
    ASSERT_NE(keyboard, nullptr);
    std::vector<std::string> shown;
    // Only active children are gathered, so the hidden template drops out by itself. The order
    // compared is that of the child list; the position checks below show that it is also the order
    // on screen.
    for (const auto& child : keyboard->Children()) {
        if (child->ActiveSelf()) {
            shown.push_back(child->Name());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"btn1", "btn2", "btn3", "btn4", "btn5", "btn6",
                                               "btn7", "btn8", "btn9", "btn*", "btn0", "btn#"}));
    EXPECT_FALSE(Shown("Content/BG/trsKeyboard/btnNum"));
    // Reading order: 1 2 3 on the top row, * 0 # on the bottom one.
    EXPECT_LT(At(Key("1")).x, At(Key("3")).x);
    EXPECT_GT(At(Key("1")).y, At(Key("*")).y);
    EXPECT_FLOAT_EQ(At(Key("#")).y, At(Key("*")).y);
}

// The door opens from a move, not from the release. Moves and a release after that must neither
// report again nor shift the finger, which is why its position is noted at the moment of opening.
TEST_F(Level13, TheFingerUnlocksTheDoorDuringTheDragAndOnlyOnce) {
    const Vec2 reader = At(kReader);
    Down(At(kFinger));
    Move(At(kFinger) + Vec2{100, 100});
    // 200 units to the side is well outside the reader's reach of 50, while the next offset, 40
    // and -30, is inside it on both axes.
    Move(reader + Vec2{200, 0});
    EXPECT_FALSE(level->Solved());
    Move(reader + Vec2{40, -30});
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 200 -279 2"})
        << "the finger was still held: the door opens before it is let go";
    EXPECT_EQ(SpriteOf(kReader), "Atlas/Level13:FingerprintUnlock2");
    EXPECT_EQ(SpriteOf("Content/imgHand"), "Atlas/Level13:hand2");
    // The hand jumps to the same place as the marker in the trace: 200, -279.
    EXPECT_EQ(Find("Content/imgHand")->LocalPosition(), Vec3(200, -279, 0));
    const Vec3 unlockedAt = Find(kFinger)->Position();
    Move(reader);
    Move(reader + Vec2{-20, 10});
    Up(reader + Vec2{-20, 10});
    Seconds(0.5f);
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 0u);
    EXPECT_EQ(Find(kFinger)->Position(), unlockedAt) << "the finger stays on the reader";
}

struct ReaderCase {
    Vec2 offset;  // fingertip from the reader's centre
    bool opens;
};
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << "fingertip " << c.offset.x << "," << c.offset.y << (c.opens ? " opens" : " stays shut");
}

class Level13Reader : public Level13, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(Level13Reader, TakesTheFingertipUpTo50UnitsAwayEachWay) {
    const Vec2 home = At(kFinger);
    Down(home);
    // Gets the drag under way first, so that the single move after it is the one that decides the
    // case.
    Move(home + Vec2{0, 30});
    Move(At(kReader) + GetParam().offset);
    EXPECT_EQ(level->Solved(), GetParam().opens);
}

// The limit holds for each axis separately and includes 50. The corner (50, 50) is about 71 units
// from the centre and still opens, which a round area of radius 50 would refuse; (-51, 50) fails
// on one axis alone.
INSTANTIATE_TEST_SUITE_P(Offsets, Level13Reader,
                         ::testing::Values(ReaderCase{{0, 0}, true}, ReaderCase{{50, 50}, true},
                                           ReaderCase{{-50, -50}, true}, ReaderCase{{51, 0}, false},
                                           ReaderCase{{0, -51}, false},
                                           ReaderCase{{-51, 50}, false}));

// A miss costs nothing: the finger returns to exactly where it began, and the second drag shows
// that the failed try left nothing behind to block it.
TEST_F(Level13, AFingerLetGoAwayFromTheReaderGoesBackWithoutAMarker) {
    const Vec3 home = Find(kFinger)->Position();
    DragTo(At(kFinger), At(kReader) + Vec2{0, 200});
    EXPECT_EQ(Find(kFinger)->Position(), home);
    EXPECT_EQ(Wrongs(), 0u);
    EXPECT_FALSE(level->Solved());
    // The finger can be tried again at once.
    DragTo(At(kFinger), At(kReader));
    EXPECT_TRUE(level->Solved());
}

// --- level 50 ------------------------------------------------------------------------

class Level50 : public OwnMechanics {
protected:
    /// The game's random source with this seed draws the row 3 1 7 2 6 4 5.
    static constexpr uint64_t kSeed = 3885;
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(kSeed)); }
    void Open(uint64_t seed) {
        // Seeding must come before opening, because the row is drawn when the level is shown.
        // Seeded afterwards, the row would depend on whatever state the source was in.
        engine.random().Seed(seed);
        ASSERT_NO_FATAL_FAILURE(OpenShipped(50));
    }
    /// The picture numbers of the row shown on the board, in order.
    std::vector<int> Row() const {
        std::vector<int> row;
        Element* grid = Find("trsTipsGrid");
        for (const auto& tip : grid->Children()) {
            // The template sits in the same grid and stays inactive, so it is passed over. The
            // test is on each picture's own flag, so the row can be read even while the board is
            // hidden.
            if (!tip->ActiveSelf()) {
                continue;
            }
            const std::string name = tip->GetComponent<Image>()->sprite.name;
            // The number follows the underscore: "tips_3" gives 3. A name without digits there
            // would make stoi throw.
            row.push_back(std::stoi(name.substr(name.find('_') + 1)));
        }
        return row;
    }
    // Buttons are counted from 0 in the tests and from 1 in the layout: Button(2) is btnItem3.
    static std::string Button(int i) { return "trsBtnItemGrid/btnItem" + std::to_string(i + 1); }
    void Press(std::initializer_list<int> buttons) {
        for (int i : buttons) {
            Click(Button(i));
        }
    }
    /// The buttons of the row's pictures, in the row's order.
    std::vector<int> Answer() const {
        std::vector<int> answer;
        for (int n : Row()) {
            // Picture n belongs to button n - 1, so the row 3 1 7 2 6 4 5 is answered with 2 0 6 1
            // 5 3 4.
            answer.push_back(n - 1);
        }
        return answer;
    }
};

TEST_F(Level50, WithTheRow3172645PressingButtons2061534Wins) {
    ASSERT_EQ(Row(), (std::vector<int>{3, 1, 7, 2, 6, 4, 5}));
    // Six correct presses and still no verdict; only the seventh brings one.
    Press({2, 0, 6, 1, 5, 3});
    EXPECT_EQ(Corrects() + Wrongs(), 0u) << "judged before the seventh press";
    Press({4});
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level50, PressingButton2TwiceAtTheStartEndsWithAWrongMarkerAtTheSeventhPress) {
    ASSERT_EQ(Row(), (std::vector<int>{3, 1, 7, 2, 6, 4, 5}));
    // The second press of button 2 takes the second place, where button 0 belongs, so the answer
    // is already wrong. The game must still wait for all seven presses. A repeat can never win,
    // since the row holds seven different pictures.
    Press({2, 2, 0, 6, 1, 5});
    EXPECT_EQ(TextOf(Button(2) + "/txtNum"), "2") << "a second press overwrites the number";
    EXPECT_EQ(Wrongs(), 0u);
    Press({3});
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 0 -300"});
    EXPECT_TRUE(Shown("trsTipsGrid")) << "the board shows the row again";
    // A mistake brings back the same row; a new one is drawn only when the level is shown again.
    EXPECT_EQ(Row(), (std::vector<int>{3, 1, 7, 2, 6, 4, 5}));
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(Shown(Button(i) + "/txtNum")) << "button " << i;
    }
    // The try was forgotten: the right seven presses now win.
    Press({2, 0, 6, 1, 5, 3, 4});
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 1u);
}

// The number on a button is its turn, not its own number: pressing 4, 0, 6 labels them 1, 2, 3. A
// button not yet pressed shows none.
TEST_F(Level50, TheFirstPressHidesTheBoardAndEachButtonShowsItsPlaceInTheOrder) {
    EXPECT_TRUE(Shown("trsTipsGrid"));
    Press({4});
    EXPECT_FALSE(Shown("trsTipsGrid"));
    Press({0, 6});
    EXPECT_EQ(TextOf(Button(4) + "/txtNum"), "1");
    EXPECT_EQ(TextOf(Button(0) + "/txtNum"), "2");
    EXPECT_EQ(TextOf(Button(6) + "/txtNum"), "3");
    EXPECT_TRUE(Shown(Button(6) + "/txtNum"));
    EXPECT_FALSE(Shown(Button(1) + "/txtNum"));
}

TEST_F(Level50, TheRowIsStoredAsTheLevelsPictureHintUnderItsNumber) {
    const std::vector<std::string> hint = {"Atlas/Level50:tips_3", "Atlas/Level50:tips_1",
                                           "Atlas/Level50:tips_7", "Atlas/Level50:tips_2",
                                           "Atlas/Level50:tips_6", "Atlas/Level50:tips_4",
                                           "Atlas/Level50:tips_5"};
    EXPECT_EQ(DataManager::Instance().GetImgTipsList(50), hint);
    // What an earlier showing left there is replaced, not added to.
    DataManager::Instance().dicImgTips[50].push_back("Atlas/Level50:tips_1");
    level->element()->SetActive(false);
    Frames(1);
    level->element()->SetActive(true);
    Frames(1);
    std::vector<std::string> now;
    for (int n : Row()) {
        now.push_back("Atlas/Level50:tips_" + std::to_string(n));
    }
    EXPECT_EQ(DataManager::Instance().GetImgTipsList(50), now);
}

TEST_F(Level50, ShowingTheLevelAgainDrawsAFreshRowAndStartsTheAnswerOver) {
    const std::vector<int> first = Row();
    Press({0, 1, 2});
    level->element()->SetActive(false);
    Frames(1);
    level->element()->SetActive(true);
    // The old pictures have to be gone by now. Left in the grid, they would make the child count
    // 15 instead of 8.
    Frames(2);
    std::vector<int> row = Row();
    ASSERT_EQ(row.size(), 7u) << "exactly the seven new pictures";
    EXPECT_EQ(Find("trsTipsGrid")->ChildCount(), 8u) << "the template and the seven pictures";
    EXPECT_NE(row, first) << "the same row drawn again (possible, but not for this seed)";
    // Sorted, the row must be 1 to 7, which proves that no picture is repeated or left out.
    std::sort(row.begin(), row.end());
    EXPECT_EQ(row, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(Shown("trsTipsGrid"));
    EXPECT_FALSE(Shown(Button(0) + "/txtNum"));
    // One press is one entry (the buttons were wired once), and the new row wins.
    const std::vector<int> answer = Answer();
    Click(Button(answer[0]));
    EXPECT_EQ(TextOf(Button(answer[0]) + "/txtNum"), "1");
    for (size_t i = 1; i < answer.size(); ++i) {
        Click(Button(answer[i]));
    }
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_EQ(Wrongs(), 0u);
}

TEST_F(Level50, TheRowComesFromTheGamesSeededRandomSource) {
    const std::vector<int> first = Row();
    // Open seeds the source again, so the second session starts from the same state as the first,
    // and the next seed shows that the row really follows from it.
    Quit();
    ASSERT_NO_FATAL_FAILURE(Open(kSeed));
    EXPECT_EQ(Row(), first) << "the same seed draws the same row";
    Quit();
    ASSERT_NO_FATAL_FAILURE(Open(kSeed + 1));
    EXPECT_NE(Row(), first);
}

// --- level 57 ------------------------------------------------------------------------

class Level57 : public OwnMechanics {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenShipped(57)); }
    static constexpr const char* kNeck = "Content/ImgGiraffe/neck";
    static constexpr const char* kHead = "Content/ImgGiraffe/neck/head";
    float Neck() const { return Find(kNeck)->Size().y; }
    /// A point on the neck, `up` units above its foot.
    Vec2 OnNeck(float up) const { return At(kNeck) + Vec2{0, up}; }
    /// Presses the neck and moves far enough for the drag to begin: the drag's first
    /// event, which only remembers where the finger is.
    void Grab(float up, int finger = 0) {
        // The finger ends 20 units above where it was put down, so tests carry on from up + 20.
        // This gesture alone adds nothing to the neck.
        Down(OnNeck(up), finger);
        Move(OnNeck(up + 20), finger);
    }
};

TEST_F(Level57, TheNeckStartsOutOfReachAndADownwardDragNeverStretchesIt) {
    EXPECT_FLOAT_EQ(Neck(), 220);
    const Vec3 head = Find(kHead)->Position();
    // Leaves the finger at 170; forty moves of 8 units then take it down to -150, where it is
    // lifted.
    Grab(150);
    for (int i = 1; i <= 40; ++i) {
        Move(OnNeck(170 - 8.0f * i));
    }
    Up(OnNeck(-150));
    EXPECT_FLOAT_EQ(Neck(), 220);
    EXPECT_EQ(Find(kHead)->Position(), head);
    EXPECT_EQ(Corrects() + Wrongs(), 0u);
}

TEST_F(Level57, EveryDragEventThatMovesUpStretchesTenHoweverFarAndTheHeadRidesOnTop) {
    struct Step {
        Vec2 by;
        float grows;
    };
    // Only the sign of the vertical change counts: 0.5 and 200 both give 10, while sideways,
    // downward or no rise gives 0. Four of the six steps rise, so 220 + 4 * 10 = 260.
    const Step steps[] = {{{0, 1}, 10}, {{0, 200}, 10}, {{30, 0}, 0},
                          {{0, -5}, 0}, {{-20, 3}, 10}, {{0, 0.5f}, 10}};
    Grab(0);
    // Where Grab(0) left the finger, so the first step is measured from the right place.
    Vec2 at = OnNeck(20);
    for (const Step& step : steps) {
        const float before = Neck();
        const float headBefore = Find(kHead)->Position().y;
        at = at + step.by;
        Move(at);
        EXPECT_FLOAT_EQ(Neck() - before, step.grows) << "move by " << step.by.x << "," << step.by.y;
        EXPECT_FLOAT_EQ(Find(kHead)->Position().y - headBefore, step.grows);
    }
    Up(at);
    EXPECT_FLOAT_EQ(Neck(), 260) << "the neck keeps what it gained";
}

TEST_F(Level57, TheFirstDragEventAfterTheNeckPasses500Wins) {
    Grab(0);
    float y = 20;
    // From 220 this takes 28 upward moves of 10 each and stops at exactly 500.
    while (Neck() < 500) {
        Move(OnNeck(y += 5));
    }
    EXPECT_FLOAT_EQ(Neck(), 500);
    // Each event compares the neck with 500 before it stretches. At 500 a downward move does
    // nothing; the next upward one still sees 500 and stretches to 510; only the event after that
    // sees 510 and wins.
    Move(OnNeck(y -= 5));
    EXPECT_EQ(Corrects(), 0u) << "500 itself is not past 500";
    Move(OnNeck(y += 5));
    EXPECT_FLOAT_EQ(Neck(), 510);
    EXPECT_EQ(Corrects(), 0u) << "the event that passes 500 only stretches";
    Move(OnNeck(y -= 5));  // any drag event, even a downward one
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
    EXPECT_FLOAT_EQ(Neck(), 510);
    // Once won, the neck is fixed: a large upward move adds neither length nor a second report.
    Move(OnNeck(y += 50));
    Up(OnNeck(y));
    EXPECT_EQ(Corrects(), 1u);
    EXPECT_FLOAT_EQ(Neck(), 510);
}

TEST_F(Level57, OnceSolvedTheGiraffeChewsAndWagsAPictureEveryQuarterSecond) {
    Grab(0);
    // Ends on the thirtieth move: 29 bring the neck to 510, and the next event wins.
    for (float y = 25; !level->Solved(); y += 5) {
        Move(OnNeck(y));
    }
    const std::pair<const char*, const char*> pictures[] = {
        {"Atlas/Level57:head1", "Atlas/Level57:tail1"},
        {"Atlas/Level57:head2", "Atlas/Level57:tail2"},
        {"Atlas/Level57:head1", "Atlas/Level57:tail1"},
        {"Atlas/Level57:head2", "Atlas/Level57:tail2"}};
    // One frame lets the animation set its first pair. Head and tail change together, and the
    // third pair repeats the first, so the two pictures alternate.
    Frames(1);
    for (const auto& [head, tail] : pictures) {
        EXPECT_EQ(SpriteOf(kHead), head);
        EXPECT_EQ(SpriteOf("Content/Image"), tail);
        Seconds(0.25f);
    }
}

TEST_F(Level57, ASecondFingerOnTheNeckStretchesNothingWhileTheFirstHoldsIt) {
    // Two fingers swipe up side by side, the second a little ahead of the first.
    Grab(0, 0);
    Grab(5, 1);
    for (int i = 1; i <= 5; ++i) {
        // The first finger goes from 20 to 70 in five moves, giving 220 + 50 = 270. Counting the
        // second finger's moves as well would give 320.
        Move(OnNeck(20.0f + 10.0f * i), 0);
        Move(OnNeck(25.0f + 10.0f * i), 1);
    }
    EXPECT_FLOAT_EQ(Neck(), 270) << "only the first finger's five moves count";
    Up(OnNeck(75), 1);
    // The first finger goes on from 70 to 80, so this is one more rise. Had the other finger's
    // release ended the drag, this move would only have set a new starting point and the neck
    // would stay at 270.
    Move(OnNeck(80), 0);
    EXPECT_FLOAT_EQ(Neck(), 280) << "lifting the other finger made the first one start over";
    Up(OnNeck(80), 0);
    // With the neck free again, the next drag takes it over.
    Grab(0, 1);
    Move(OnNeck(30), 1);
    EXPECT_FLOAT_EQ(Neck(), 290);
}

TEST_F(Level57, ANewDragDoesNotCompareWithWhereTheLastOneEnded) {
    Grab(60);
    // Straight down from 80, so this drag adds nothing. The next one begins about 180 units
    // higher; if the old position were kept, its first event would count as a rise and the neck
    // would be 230.
    Move(OnNeck(-100));
    Up(OnNeck(-100));
    Grab(60);  // well above where the last drag ended
    EXPECT_FLOAT_EQ(Neck(), 220);
}

// --- every level ---------------------------------------------------------------------

// The pictures the rules switch to are named in code, where the layout test does not
// look; each must have its source, or it draws as the missing-sprite checker.
TEST(OwnMechanicsArt, EveryPictureTheRulesShowHasItsSource) {
    std::vector<std::string> sprites = {"Atlas/Level7:a1",     "Atlas/Level7:a2",
                                        "Atlas/Level7:a3",     "Atlas/Level7:b1",
                                        "Atlas/Level7:b2",     "Atlas/Level7:b3",
                                        "Atlas/Level13:hand2", "Atlas/Level13:FingerprintUnlock2"};
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "_", "hash"}) {
        sprites.push_back(std::string("Atlas/Level13:") + key);
        // Every key needs two files, normal and pressed, which makes 24 for the keypad.
        sprites.push_back(std::string("Atlas/Level13:") + key + "1");
    }
    for (int n = 1; n <= 7; ++n) {
        sprites.push_back("Atlas/Level50:tips_" + std::to_string(n));
    }
    Json::Value level57 = [] {
        std::string text, error;
        EXPECT_TRUE(Files::ReadFile(
            std::string(TW_SOURCE_DIR) + "/assets/Prefabs/Level/UILevel57.json", &text, &error));
        Json::Value doc;
        EXPECT_TRUE(Layouts::Parse(text, &doc, &error)) << error;
        // Takes the first component on the root, so the level's own component has to stay first in
        // the layout; with another one there, the two lists below would come up empty.
        return doc["root"]["components"][0];
    }();
    for (const char* field : {"spriteList", "tailSprite"}) {
        // Guards the loop below: a missing or renamed field counts as size 0 and fails here, where
        // otherwise its pictures would go unchecked without a word.
        ASSERT_EQ(level57[field].size(), 2u) << field;
        for (const Json::Value& sprite : level57[field]) {
            sprites.push_back(sprite.asString());
        }
    }
    for (const std::string& sprite : sprites) {
        const SpriteRef ref = SpriteRef::Parse(sprite);
        // The atlas names the folder and the sprite names the file, so art added to the rules
        // needs an svg of the same name there.
        const auto source = std::filesystem::path(TW_SOURCE_DIR) / "assets" / "art" / ref.atlas /
                            (ref.name + ".svg");
        EXPECT_TRUE(std::filesystem::exists(source)) << sprite << ": no " << source;
    }
}

}  // namespace
}  // namespace tw::test
