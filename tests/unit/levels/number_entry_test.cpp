// The number-entry levels 41, 44, 51, 53, 58 and 60, played on their shipped
// layouts through the same input queue as the window: the numbers their boxes
// hold, when a confirm wins or misses, the device motion of 58 and 60, and what
// bad input (huge numbers, long digit runs, readings that are not numbers) does.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/sdl/StandIns.h"
#include "level_fixture.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/MotionReader.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

// --- whole numbers as decimal text ---------------------------------------------------

TEST(DecimalText, WholeNumbersAreReadInTheirPlainForm) {
    // An accepted text comes back in one plain form: blanks around it, a leading plus and leading
    // zeros are dropped, so "007" gives "7" and "000" gives "0". The result stays text, which is
    // why a number longer than any integer type survives unchanged.
    struct Case {
        const char* text;
        const char* plain;  // null: not a whole number
    };
    const Case cases[] = {
        {"0", "0"},
        {"12", "12"},
        {"007", "7"},
        {"000", "0"},
        {" +5\t", "5"},
        {"98765432109876543210987654321", "98765432109876543210987654321"},
        {"", nullptr},
        {"   ", nullptr},
        {"+", nullptr},
        {"-1", nullptr},
        {"1.5", nullptr},
        {"1e3", nullptr},
        {"12abc", nullptr},
        {"1 2", nullptr},
        {"\xd9\xa1\xd9\xa2", nullptr},  // Arabic-Indic digits
    };
    for (const Case& c : cases) {
        const auto got = decimal::ParseWholeNumber(c.text);
        if (c.plain) {
            ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*got, c.plain) << '"' << c.text << '"';
        } else {
            // The value is streamed only when the check fails, that is when there is one, so an
            // empty result is not dereferenced here.
            EXPECT_FALSE(got.has_value()) << '"' << c.text << "\" read as " << *got;
        }
    }
}

// Both functions work on the digits as text. A carry can lengthen the number (99 to 100) and a
// borrow can shorten it without leaving a leading zero (100 to 99). Zero minus one stays zero, so
// no sign ever has to be shown.
TEST(DecimalText, PlusAndMinusCarryPastWhatAnIntegerHoldsAndMinusStopsAtZero) {
    struct Case {
        const char* from;
        const char* plus;
        const char* minus;
    };
    const Case cases[] = {
        {"0", "1", "0"},
        {"1", "2", "0"},
        {"9", "10", "8"},
        {"10", "11", "9"},
        {"99", "100", "98"},
        {"100", "101", "99"},
        {"1299", "1300", "1298"},
        {"2147483647", "2147483648", "2147483646"},
        {"2147483648", "2147483649", "2147483647"},
        {"18446744073709551615", "18446744073709551616", "18446744073709551614"},
        {"1000000000000000000000", "1000000000000000000001", "999999999999999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimal::Incremented(c.from), c.plus) << c.from;
        EXPECT_EQ(decimal::Decremented(c.from), c.minus) << c.from;
    }
}

// A 110 type digit takes 61.6, so six fit in 420 (369.6) and seven do not (431.2): from there the
// type must shrink. At the smallest type allowed, 44, at most 17 digits fit (418.88), so longer
// numbers have to be cut. The loop crosses both changes.
TEST(NumberBoxLook, EveryLengthOfNumberStaysInsideItsBoxAndEndsWithTheLastDigitsTyped) {
    const float width = 420;
    const int type = 110;
    std::string value;
    for (int length = 1; length <= 400; ++length) {
        // The digits run 1, 2, 3 and on round, so neighbours differ and a cut that kept the wrong
        // stretch of digits shows up in the comparison below.
        value += static_cast<char>('0' + length % 10);
        const BoxLook look = FitInBox(value, width, type);
        EXPECT_LE(look.fontSize, type) << length;
        EXPECT_GE(look.fontSize, type * 2 / 5) << length << " digits drawn too small to read";
        // Digits of the font are 0.56 of the type wide and its ellipsis 1.
        const bool cut = look.shown != value;
        const std::string ellipsis = "\u2026";
        // Sizes are in bytes and the ellipsis takes three of them in UTF-8, so it is subtracted by
        // its own size, not as one character.
        const size_t digits = cut ? look.shown.size() - ellipsis.size() : look.shown.size();
        const float drawn = (static_cast<float>(digits) * 0.56f + (cut ? 1.0f : 0.0f)) *
                            static_cast<float>(look.fontSize);
        EXPECT_LE(drawn, width) << length << " digits spill out of the box";
        if (cut) {
            // A search from the end limited to position 0 is a test for "starts with". It has to
            // hold before the next line strips the ellipsis from the front.
            ASSERT_EQ(look.shown.rfind(ellipsis, 0), 0u) << length;
            EXPECT_EQ(value.substr(value.size() - digits), look.shown.substr(ellipsis.size()))
                << length;
            EXPECT_GT(digits, 10u) << "a cut box still shows a good run of the last digits";
        }
    }
    EXPECT_EQ(FitInBox("12", width, type).fontSize, type) << "a short number keeps its type";
    EXPECT_EQ(FitInBox("", width, type).shown, "");
}

// --- the levels on their shipped layouts ---------------------------------------------

/// The number box and keys levels 41 and 44 include.
constexpr const char* kKeypad = "Prefabs/Level/Shared/NumberKeypad";

class NumberLevel : public LevelTest {
protected:
    // OpenShipped reads this value, so every level opened by these tests has played two frames
    // before its box is read or pressed.
    NumberLevel() { opening.frames = 2; }
};

// Levels 41, 44 and 53 share their keys; each has its own answer and box.
struct PlusMinusLevel {
    // A double because the fixture's OpenShipped and the stored level list take level numbers as
    // doubles.
    double number;
    const char* box;
    int answer;
    const char* marker;  // the box's world position
};
const PlusMinusLevel kPlusMinusLevels[] = {
    {41, "Content/Box/Text", 12, "0 -164"},
    {44, "Content/Box/Text", 0, "0 -164"},
    {53, "Content/boxText", 9, "0 -164"},
};

TEST_F(NumberLevel, MinusAtZeroKeepsZeroAndPlusToTheAnswerWinsAtTheBox) {
    for (const PlusMinusLevel& c : kPlusMinusLevels) {
        SCOPED_TRACE(c.number);
        OpenShipped(c.number);
        Click("Content/btnReduce");
        EXPECT_EQ(TextOf(c.box), "0");
        // For level 44 the answer is 0, so this presses nothing and the confirm below judges the
        // number the box started with.
        Click("Content/btnAdd", c.answer);
        EXPECT_EQ(TextOf(c.box), std::to_string(c.answer));
        Click("Content/OK");
        EXPECT_EQ(Reports(), std::vector<std::string>{std::string("correct ") + c.marker + " 2"});
        // Presses after success change nothing and report nothing.
        Click("Content/btnAdd");
        Click("Content/OK");
        EXPECT_EQ(TextOf(c.box), std::to_string(c.answer));
        EXPECT_EQ(Reports().size(), 1u);
        // The report carries a delay of 2 seconds before the pass screen, so the wait goes just
        // beyond it.
        Seconds(2.1f);
        EXPECT_TRUE(Traced("open UILevelPass"));
        Quit();
        // The trace outlives the game. Without clearing it, the next level's reports would be
        // compared together with this one's.
        trace.clear();
    }
}

TEST_F(NumberLevel, AWrongNumberIsAMissAtTheBoxThatKeepsTheNumberAndClearSetsZero) {
    for (const PlusMinusLevel& c : kPlusMinusLevels) {
        SCOPED_TRACE(c.number);
        OpenShipped(c.number);
        Click("Content/btnAdd", c.answer + 1);
        Click("Content/OK");
        // A second confirm of the same wrong number is reported again: a miss neither locks the
        // keys nor resets the box.
        Click("Content/OK");
        EXPECT_EQ(TracedKind("wrong"),
                  std::vector<std::string>(2, std::string("wrong ") + c.marker));
        EXPECT_EQ(TextOf(c.box), std::to_string(c.answer + 1));
        Click("Content/btnReduce", 3);
        // Three down from one above the answer is two below it, held at zero: 13 becomes 10 for
        // level 41, 10 becomes 7 for level 53, and 1 stops at 0 for level 44.
        EXPECT_EQ(TextOf(c.box), std::to_string(c.answer - 2 < 0 ? 0 : c.answer - 2));
        Click("Content/Clear");
        EXPECT_EQ(TextOf(c.box), "0");
        EXPECT_TRUE(TracedKind("correct").empty());
        EXPECT_FALSE(level->Solved());
        Quit();
        trace.clear();
    }
}

TEST_F(NumberLevel, Level44IsWonByConfirmingTheStarting0AtOnce) {
    OpenShipped(44);
    Click("Content/OK");
    EXPECT_EQ(Reports(), std::vector<std::string>{"correct 0 -164 2"});
}

TEST_F(NumberLevel, Level53ShowsTheOtherSidesHolesOnlyOnSuccess) {
    OpenShipped(53);
    EXPECT_FALSE(Active("Content/Pants/holeList"));
    Click("Content/btnAdd", 5);
    Click("Content/OK");
    EXPECT_FALSE(Active("Content/Pants/holeList")) << "a wrong count gave the answer away";
    // The wrong confirm left 5 in the box, so four more presses make the 9 that wins.
    Click("Content/btnAdd", 4);
    Click("Content/OK");
    EXPECT_TRUE(Active("Content/Pants/holeList"));
    // The rings pop up by growing, so their scale can be checked only after the animation has had
    // time to end.
    Seconds(1);
    Element* ring = Find("Content/Pants/holeList/hole4");
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->LocalScale().x, 1) << "the last ring did not finish popping up";
}

TEST_F(NumberLevel, TheCaptionsComeFromTheLanguageTableAndFollowALanguageChange) {
    OpenShipped(41);
    EXPECT_EQ(TextOf("Content/OK/txtTIps"), "Confirm");
    EXPECT_EQ(TextOf("Content/Clear/txtTIps"), "Clear");
    record().curLanguage = Language::CN;
    // Setting the language in the record does not announce it. The captions are refreshed through
    // this event, so it is sent by hand.
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    Frames(2);
    EXPECT_EQ(TextOf("Content/OK/txtTIps"), "\xe7\xa1\xae\xe5\xae\x9a");
    EXPECT_EQ(TextOf("Content/Clear/txtTIps"), "\xe6\xb8\x85\xe9\x99\xa4");
}

TEST_F(NumberLevel, PlusPressedThousandsOfTimesCountsOnWithoutALimit) {
    OpenShipped(41);
    // Every press is its own pair of frames, down and up, so this also shows that no press in a
    // long run is lost or counted twice.
    Click("Content/btnAdd", 2500);
    EXPECT_EQ(TextOf("Content/Box/Text"), "2500");
    Click("Content/btnReduce", 2499);
    EXPECT_EQ(TextOf("Content/Box/Text"), "1");
}

TEST_F(NumberLevel, ABoxStartedAtTheLargestIntegerCountsOnPastItInSmallerType) {
    // The starting text is in the shared keypad layout, not in level 41's own, so that is the
    // layout to change. The replacement takes the first match of the text.
    OpenChanged(41, R"("text": "0")", R"("text": "2147483647")", kKeypad);
    Click("Content/btnAdd");
    EXPECT_EQ(TextOf("Content/Box/Text"), "2147483648");
    EXPECT_LT(FontSizeOf("Content/Box/Text"), 110) << "ten digits drawn in the full type";
    Click("Content/btnReduce", 2);
    EXPECT_EQ(TextOf("Content/Box/Text"), "2147483646");
}

TEST_F(NumberLevel, ABoxStartedFarPastAnyIntegerCarriesExactlyAndShowsItsLastDigits) {
    OpenChanged(41, R"("text": "0")", R"("text": "99999999999999999999999999999999")", kKeypad);
    Click("Content/btnAdd");
    const std::string shown = TextOf("Content/Box/Text");
    ASSERT_EQ(shown.rfind("\u2026", 0), 0u) << shown;
    // Adding one to a row of nines gives a 1 followed by zeros, so the visible tail must be all
    // zeros. The 3 is the size of the ellipsis in bytes.
    EXPECT_EQ(shown.substr(std::string("\u2026").size()), std::string(shown.size() - 3, '0'))
        << "the carry did not run through every digit";
    Click("Content/btnReduce", 2);
    // Two less than that power of ten is all nines with an 8 at the end. The length shown is
    // unchanged, so of the bytes in shown, three are the ellipsis, one is the 8 and the rest are
    // nines.
    EXPECT_EQ(TextOf("Content/Box/Text"), "\u2026" + std::string(shown.size() - 4, '9') + "8");
    Click("Content/Clear");
    EXPECT_EQ(TextOf("Content/Box/Text"), "0");
    EXPECT_EQ(FontSizeOf("Content/Box/Text"), 110);
}

TEST_F(NumberLevel, ABoxWhoseTextIsNoWholeNumberIsLoggedAndStartsAtZero) {
    // Has to exist before the level opens, because the box reads its starting text and logs the
    // complaint during the opening.
    LogLines log;
    OpenChanged(53, R"("text": "0")", R"("text": "twelve")");
    EXPECT_EQ(log.With({"Content/boxText", "twelve", "not a whole number"}).size(), 1u);
    EXPECT_EQ(TextOf("Content/boxText"), "0");
    // The box must work as usual after the bad text, counting from zero up to the answer.
    Click("Content/btnAdd", 9);
    Click("Content/OK");
    EXPECT_EQ(Reports(), std::vector<std::string>{"correct 0 -164 2"});
}

// --- level 51: digits typed one after the other ----------------------------------------

TEST_F(NumberLevel, Level51EachKeyAppendsTheDigitItShows) {
    OpenShipped(51);
    Element* keys = Find("Content/Keys");
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->ChildCount(), 10u);
    std::string typed;
    // Keys are taken by their order in the layout and each is compared with its own caption, so a
    // key that shows one digit and types another fails here. The check after the loop then pins
    // the order itself.
    for (size_t digit = 0; digit < 10; ++digit) {
        const std::string key = "Content/Keys/" + keys->Child(digit)->Name();
        const std::string caption = TextOf(key + "/txtDigit");
        Click(key);
        typed += caption;
        EXPECT_EQ(TextOf("Content/Box/Text"), typed) << key << " shows " << caption;
    }
    EXPECT_EQ(typed, "0123456789") << "the keys are not in digit order";
}

// The typed text is compared as it stands, without the plain form used for a box's starting
// number. "012" would equal 12 as a number but loses, and confirming an empty box is an ordinary
// miss.
TEST_F(NumberLevel, Level51ComparesTheTypedTextSo012IsWrongAnd12Wins) {
    struct Case {
        std::vector<int> keys;
        const char* report;
    };
    const Case cases[] = {
        {{1, 2}, "correct 0 -300 2"}, {{0, 1, 2}, "wrong 0 -300"}, {{1, 2, 0}, "wrong 0 -300"},
        {{2, 1}, "wrong 0 -300"},     {{}, "wrong 0 -300"},
    };
    for (const Case& c : cases) {
        OpenShipped(51);
        std::string typed;
        for (int k : c.keys) {
            Click("Content/Keys/btn" + std::to_string(k));
            typed += std::to_string(k);
        }
        EXPECT_EQ(TextOf("Content/Box/Text"), typed);
        Click("Content/OK");
        EXPECT_EQ(Reports(), std::vector<std::string>{c.report}) << '"' << typed << '"';
        Quit();
        trace.clear();
    }
}

TEST_F(NumberLevel, Level51KeepsTheDigitsAfterAWrongConfirmAndAppendsTheNextOnes) {
    OpenShipped(51);
    Click("Content/Keys/btn1");
    Click("Content/OK");
    EXPECT_EQ(TextOf("Content/Box/Text"), "1");
    Click("Content/Keys/btn2");
    EXPECT_EQ(TextOf("Content/Box/Text"), "12");
    Click("Content/OK");
    // Reports lists the correct ones before the wrong ones whatever their order in time; here the
    // miss came first.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"correct 0 -300 2", "wrong 0 -300"}));
}

TEST_F(NumberLevel, Level51ShowsALongRunOfDigitsInsideItsBoxAndStillJudgesAllOfIt) {
    OpenShipped(51);
    // Sixty 1s and a 2 make a number whose visible end looks like the answer 12. Judging what is
    // shown, or just its last digits, would wrongly accept it.
    Click("Content/Keys/btn1", 60);
    Click("Content/Keys/btn2");
    const std::string shown = TextOf("Content/Box/Text");
    EXPECT_EQ(shown.rfind("\u2026", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 2), "12");
    // The smallest type is two fifths of the full one, here 40 of 100, the same bound the box test
    // above checks for 110.
    EXPECT_GE(FontSizeOf("Content/Box/Text"), 40);
    Click("Content/OK");
    EXPECT_EQ(Reports(), std::vector<std::string>{"wrong 0 -300"}) << "61 digits ending in 12";
    Click("Content/Clear");
    // Clearing leaves this box empty, unlike the plus and minus levels, which go back to "0". A
    // zero left here would become the first digit of the next number and turn 12 into "012".
    EXPECT_EQ(TextOf("Content/Box/Text"), "");
    EXPECT_EQ(FontSizeOf("Content/Box/Text"), 100) << "an emptied box is back to its type";
    Click("Content/Keys/btn1");
    Click("Content/Keys/btn2");
    Click("Content/OK");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
}

// --- level 58: the apple tree ------------------------------------------------------------

const char* const kApples[] = {"apple1", "apple2", "apple3", "apple4",
                               "apple5", "apple6", "apple7"};
/// World y of an apple on the grass: the tree's place (370) plus the landing (-320).
constexpr float kGrassY = 50;

// Counts apples that have landed, by world height alone and to within half a unit, so one still on
// the branch or in the air is not counted. A null tree or a missing apple adds nothing.
int ApplesDown(Element* tree) {
    int down = 0;
    for (const char* name : kApples) {
        Element* apple = tree ? tree->Find(name) : nullptr;
        if (apple && std::fabs(apple->Position().y - kGrassY) < 0.5f) {
            ++down;
        }
    }
    return down;
}

TEST_F(NumberLevel, Level58TakesSevenOnlyOnceThreeShakesHaveDroppedTheApples) {
    OpenShipped(58);
    // Seven is already the right number here. It stays in the box through both misses, so the only
    // thing that changes before the last confirm is the state of the apples.
    Click("Content/BtnRightArrow", 7);
    Click("Content/BtnOK");
    Shake(2);
    // Long enough for a fall to show: after the third shake, ten frames are enough for all seven
    // to land.
    Frames(20);
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 0) << "two shakes dropped apples";
    Click("Content/BtnOK");
    EXPECT_EQ(Reports(), std::vector<std::string>(2, "wrong 215 -440"));
    // One more shake completes the three, so the count carries on over the pause and over the
    // wrong confirm in between.
    Shake(1);
    Frames(10);
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 7);
    Element* tree = Find("Content/Tree");
    // Later children are drawn over earlier ones, so the last child must be an apple for the
    // fallen ones to lie in front.
    EXPECT_EQ(tree->Child(tree->ChildCount() - 1)->Name().rfind("apple", 0), 0u)
        << "the fallen apples are not in front of the tree";
    Click("Content/BtnOK");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 215 -440 2"});
}

TEST_F(NumberLevel, Level58CountsFromZeroTo99AndClearSetsZero) {
    OpenShipped(58);
    Click("Content/BtnLeftArrow");
    EXPECT_EQ(TextOf("Content/Number/txtNumber"), "0");
    Click("Content/BtnRightArrow", 105);
    EXPECT_EQ(TextOf("Content/Number/txtNumber"), "99");
    // Presses beyond the limit are not stored up: after 105 presses the box holds 99, and two
    // steps back give 97, not a value still held at 99.
    Click("Content/BtnLeftArrow", 2);
    EXPECT_EQ(TextOf("Content/Number/txtNumber"), "97");
    Click("Content/BtnClear");
    EXPECT_EQ(TextOf("Content/Number/txtNumber"), "0");
}

TEST_F(NumberLevel, Level58CountsNoJumpFromBeforeItsFirstReading) {
    // Opened with the phone upside down: the first reading is where it starts, not a jump.
    engine.input().SetAcceleration({0, 0.9f, 0});
    OpenShipped(58);
    Accel(0, -1, 0, 2);
    Shake(2);
    Frames(10);
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 0);
}

TEST_F(NumberLevel, Level58SurvivesWildMotionWithoutSolvingAndSkipsReadingsThatAreNoNumbers) {
    LogLines log;
    OpenShipped(58);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Readings that are not numbers count nothing, however they alternate with rest.
    for (int i = 0; i < 30; ++i) {
        // Even turns give the rest reading and odd turns a bad one. If a bad reading counted as a
        // change, or replaced the last good one, this alternation would soon add up to three
        // shakes.
        Accel(0, i % 2 ? nan : -1, 0);
        Accel(inf, i % 2 ? inf : -1, -inf);
    }
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 0);
    EXPECT_EQ(log.With({"UILevel58", "not a number"}).size(), 1u) << "logged once, not per frame";
    // Minutes of shaking at 1000 g drop the apples once and report nothing.
    for (int i = 0; i < 3600; ++i) {
        // The y reading flips its sign on every frame and z on a different rhythm, so there are
        // far more jumps than the three needed. The drop must still happen just once.
        Accel(0, i % 2 ? 1000.0f : -1000.0f, i % 3 ? 1000.0f : -1000.0f);
    }
    // Returns to rest and gives the apples time to reach the grass before they are counted.
    Accel(0, -1, 0, 10);
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 7);
    EXPECT_TRUE(Reports().empty());
    // Nothing was typed, so the box still holds 0. Shaking opens the way to the answer but does
    // not fill it in.
    Click("Content/BtnOK");
    EXPECT_EQ(Reports(), std::vector<std::string>{"wrong 215 -440"}) << "0 apples is not 7";
}

TEST_F(NumberLevel, Level58OnTheDesktopDropsTheApplesWithTheShakeKeyButNotWithTheArrows) {
    OpenShipped(58);
    sdl::StandIns standIns;
    // The key is held for 30 frames and then released for 30, so both the swing into the tilt and
    // the swing back are covered; neither may count towards the shakes.
    standIns.SetTilt(sdl::StandIns::Tilt::Left, true);
    DesktopFrames(standIns, 30);
    standIns.SetTilt(sdl::StandIns::Tilt::Left, false);
    DesktopFrames(standIns, 30);
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 0) << "a tilt counted as shakes";
    // A single press of the key has to produce enough jolts within the next 30 frames to make up
    // the three shakes the tree needs.
    standIns.Shake();  // the S key
    DesktopFrames(standIns, 30);
    EXPECT_EQ(ApplesDown(Find("Content/Tree")), 7);
}

// --- level 60: the fish bucket ------------------------------------------------------------

TEST_F(NumberLevel, Level60TakesFourOnlyOnceTheBucketWasTurnedOverEvenIfTurnedBack) {
    // This level's parts sit directly under its root, so the paths have no "Content/" in front.
    OpenShipped(60);
    Click("btnAdd", 4);
    Click("btnOK");
    EXPECT_EQ(Reports(), std::vector<std::string>{"wrong 0 -194"});
    // At rest y is -1 and it rises as the phone turns over. The bucket tips at 0.4: five frames at
    // 0.39 do nothing, while a single frame at 0.4 is enough.
    Accel(0, 0.39f, 0, 5);
    EXPECT_FALSE(Active("imgBucketInverted")) << "tilted short of upside down";
    Accel(0, 0.4f, 0);
    EXPECT_TRUE(Active("imgBucketInverted"));
    EXPECT_FALSE(Active("imgBuckEterect"));
    // The tipping is remembered. Thirty frames upright do not undo it, so the player can turn the
    // phone back to read the screen and confirm the 4 that is still in the box.
    Accel(0, -1, 0, 30);
    EXPECT_TRUE(Active("imgBucketInverted")) << "turning back set the bucket up again";
    Click("btnOK");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -194 2"});
}

TEST_F(NumberLevel, Level60OnTheDesktopStandsThroughTiltsAndTipsWithTheShakeKey) {
    OpenShipped(60);
    sdl::StandIns standIns;
    // The tilts follow one another without a pause, so the change from one side straight to the
    // other is tried as well.
    for (auto key : {sdl::StandIns::Tilt::Left, sdl::StandIns::Tilt::Right, sdl::StandIns::Tilt::Up,
                     sdl::StandIns::Tilt::Down}) {
        standIns.SetTilt(key, true);
        DesktopFrames(standIns, 20);
        standIns.SetTilt(key, false);
    }
    EXPECT_FALSE(Active("imgBucketInverted")) << "a tilt is not the phone turned over";
    standIns.Shake();  // the S key: the phone swings through upside down
    // The swing passes through upside down and ends again; the check after it works because the
    // bucket stays tipped.
    DesktopFrames(standIns, 30);
    EXPECT_TRUE(Active("imgBucketInverted"));
}

TEST_F(NumberLevel, Level60CountsFromZeroTo100AndClearSetsZero) {
    OpenShipped(60);
    Click("btnReduce");
    EXPECT_EQ(TextOf("Box/txtNum"), "0");
    // Four presses more than the limit of 100 are dropped and not stored up, so one step back
    // shows 99 at once.
    Click("btnAdd", 104);
    EXPECT_EQ(TextOf("Box/txtNum"), "100");
    Click("btnReduce");
    EXPECT_EQ(TextOf("Box/txtNum"), "99");
    Click("btnClear");
    EXPECT_EQ(TextOf("Box/txtNum"), "0");
}

TEST_F(NumberLevel, Level60SkipsReadingsThatAreNoNumbersAndSolvesNothingByMotionAlone) {
    LogLines log;
    OpenShipped(60);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A comparison with NaN is false, and no reading may tip the bucket here. Twenty bad frames
    // leave a single line in the log.
    Accel(nan, nan, nan, 20);
    EXPECT_FALSE(Active("imgBucketInverted"));
    EXPECT_EQ(log.With({"UILevel60", "not a number"}).size(), 1u);
    for (int i = 0; i < 600; ++i) {
        // Valid readings after the bad ones must work again: the odd turns give y = 1000, far
        // above the 0.4 that tips the bucket.
        Accel(0, i % 2 ? 1000.0f : -1000.0f, 0);
    }
    EXPECT_TRUE(Active("imgBucketInverted"));
    EXPECT_TRUE(Reports().empty());
    // The bucket was turned over by the shaking, so the right number now wins at the first
    // confirm, with no miss before it.
    Click("btnAdd", 4);
    Click("btnOK");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -194 2"});
}

}  // namespace
}  // namespace tw::test
