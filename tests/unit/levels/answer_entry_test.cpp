// The answer-entry levels 67, 69, 82, 84, 87 and 88, played on their shipped
// layouts through the same input queue as the window: the number boxes and the
// bounded counter at their edges, level 82's question-mark card, level 84's
// numbering (badges always 1 to index without gaps, the check in list order),
// and thousands of presses on each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "level_fixture.h"
#include "levels/toolkit/Level.h"

namespace tw::test {
namespace {

/// The number fits its box: the game font's digits are 0.56 of the type wide.
void ExpectInsideItsBox(const Element* box) {
    // Ends this helper before the null pointer is used; the calling test still goes on, marked as
    // failed.
    ASSERT_NE(box, nullptr);
    const Text* text = box->GetComponent<Text>();
    // The length counts characters, which fits digits and a minus sign, the latter taken as wide
    // as a digit. At a type size of 50, "3000" comes to 4 * 0.56 * 50 = 112 units.
    const float drawn =
        static_cast<float>(text->GetText().size()) * 0.56f * static_cast<float>(text->fontSize);
    EXPECT_LE(drawn, box->Size().x) << '"' << text->GetText() << "\" leaves its box";
}

class AnswerLevels : public LevelTest {
protected:
    // Set in the constructor because the fixtures derived from this one open their level in SetUp,
    // which runs later.
    AnswerLevels() { opening.frames = 2; }
};

// --- 67, 69, 88: the number box ------------------------------------------------------------

struct BoxLevel {
    double number;
    int answer;
    int tempting;  // the answer a quick reader gives
};
const BoxLevel kBoxLevels[] = {{67, 1, 100}, {69, 6, 5}, {88, 13, 17}};
constexpr const char* kBox = "Content/Box/Text";

TEST_F(AnswerLevels, TheNumberBoxWinsWithItsAnswerAtTheBoxAndKeepsAWrongOne) {
    for (const BoxLevel& c : kBoxLevels) {
        SCOPED_TRACE(c.number);
        OpenShipped(c.number);
        // Taken while the level is open, since the marker holds the box's position on this layout.
        const std::string atBox = Marker("wrong", At(kBox));
        Click("Content/btnReduce");
        EXPECT_EQ(TextOf(kBox), "0") << "minus at 0 keeps 0";
        // The tempting answer may equal a neighbour: level 69 tries 5, 5 and 7. Level 67 tries
        // 100, 0 and 2, where 0 means confirming an untouched box. Three wrong reports are
        // expected either way.
        for (int wrong : {c.tempting, c.answer - 1, c.answer + 1}) {
            Click("Content/Clear");
            Click("Content/btnAdd", wrong);
            Click("Content/OK");
            EXPECT_EQ(TextOf(kBox), std::to_string(wrong)) << "a wrong number stays";
        }
        EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>(3, atBox));
        Click("Content/Clear");
        Click("Content/btnAdd", c.answer);
        Click("Content/OK");
        EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{Marker("correct", At(kBox))});
        Quit();
        // The next level reports into the same trace, so leftovers would upset its count of wrong
        // and correct markers.
        trace.clear();
    }
}

TEST_F(AnswerLevels, TheNumberBoxCountsPast99AndThousandsOfPressesStayInsideIt) {
    for (const BoxLevel& c : kBoxLevels) {
        SCOPED_TRACE(c.number);
        OpenShipped(c.number);
        Click("Content/btnAdd", 99);
        EXPECT_EQ(TextOf(kBox), "99");
        Click("Content/btnAdd");
        EXPECT_EQ(TextOf(kBox), "100");
        // 100 + 2900 makes 3000, the longest number checked against the width of the box.
        Click("Content/btnAdd", 2900);
        EXPECT_EQ(TextOf(kBox), "3000");
        ExpectInsideItsBox(Find(kBox));
        // One press more than the count, so the last one has to be ignored at 0.
        Click("Content/btnReduce", 3001);
        EXPECT_EQ(TextOf(kBox), "0");
        // Pressing alone, even against the lower end, never counts as a wrong answer.
        EXPECT_TRUE(TracedKind("wrong").empty());
        Quit();
    }
}

// --- 87: the bounded counter ----------------------------------------------------------------

TEST_F(AnswerLevels, Level87CountsFrom0To100AndWinsWith20AtTheConfirmButton) {
    OpenShipped(87);
    EXPECT_EQ(TextOf("txtQuestion"), "How many 7s are there in the 100 numbers from 1 to 100?");
    EXPECT_EQ(TextOf("btnConfirm/txtConfirm"), "Confirm");
    const Vec3 button = Find("btnConfirm")->Position();
    // A press at the lower end first: the counter must not drop below 0.
    Click("btnReduce");
    EXPECT_EQ(TextOf("BgNum/txtNum"), "0");
    Click("btnAdd", 100);
    EXPECT_EQ(TextOf("BgNum/txtNum"), "100");
    Click("btnAdd");
    EXPECT_EQ(TextOf("BgNum/txtNum"), "100") << "the 101st press changes nothing";
    Click("btnAdd", 2000);
    EXPECT_EQ(TextOf("BgNum/txtNum"), "100");
    ExpectInsideItsBox(Find("BgNum/txtNum"));
    // 100 - 81 = 19. If the presses beyond 100 had been remembered, the counter would not come
    // down to 19 here and the confirms below would be judged on other numbers.
    Click("btnReduce", 81);
    Click("btnConfirm");  // 19: the numbers that hold a 7
    Click("btnAdd", 2);
    Click("btnConfirm");  // 21
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>(2, Marker("wrong", button.xy())));
    // Back to 20: ten 7s in the units place and ten in the tens place, with 77 counted twice.
    Click("btnReduce");
    Click("btnConfirm");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{Marker("correct", button.xy())});
}

// --- 82: the question-mark card ---------------------------------------------------------------

class Level82 : public AnswerLevels {
protected:
    void SetUp() override { OpenShipped(82); }
    Element* Card() const { return Find("item"); }
    Vec3 Home() const { return Find("Board/obj")->Position(); }
    /// Presses the card where it is and lets it go at `to` (it follows the finger exactly).
    void DragCardTo(Vec2 to) {
        // The press lands on the card's position, so the card has no offset to the finger and ends
        // up exactly at the point of release.
        const Vec3 at = Card()->Position();
        DragTo({at.x, at.y}, to);
    }
    std::string AtOk(const char* kind) const { return Marker(kind, At("ok")); }
};

TEST_F(Level82, TheCardStartsAtItsHomeAndTheRightNumberUnderItIsWrong) {
    EXPECT_EQ(Card()->Position(), Home());
    // 5 is the right number, so the card still lying at its home is the only reason for the wrong
    // report.
    Click("add", 5);
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("wrong")});
    EXPECT_EQ(TextOf("Text"), "5");
}

TEST_F(Level82, TheCardMustLieMoreThan70FromItsHome) {
    Click("add", 5);
    const Vec3 home = Home();
    // Exactly on the limit, which must not count as moved away.
    DragCardTo({home.x - 70, home.y});
    EXPECT_EQ(Card()->Position(), (Vec3{home.x - 70, home.y, 0})) << "it stays where let go";
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("wrong")}) << "70 is not more than 70";
    DragCardTo({home.x, home.y - 300});  // a drag starts only after a small movement
    // Going straight from 70 to 71 would be a movement of 1 unit. The detour makes this a full
    // drag, and as the count is still 5, the one extra unit of distance decides the outcome.
    DragCardTo({home.x - 71, home.y});
    Click("ok");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{AtOk("correct")});
}

TEST_F(Level82, AWrongNumberWithTheCardMovedIsWrong) {
    // Far enough from its home for the card to count as moved, as the correct report at the end
    // confirms.
    DragCardTo({0, 40});
    Click("add", 4);
    Click("ok");
    // 4 + 2 = 6, so both neighbours of 5 are refused before one step back gives the answer.
    Click("add", 2);
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>(2, AtOk("wrong")));
    Click("sub");
    Click("ok");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{AtOk("correct")});
}

TEST_F(Level82, TheCountGoesBelow0AndThousandsOfPressesStayInsideTheBox) {
    Click("sub");
    EXPECT_EQ(TextOf("Text"), "-1");
    // -1 - 2999 = -3000. This counter has no lower end, and the minus sign makes it one character
    // longer than 3000.
    Click("sub", 2999);
    EXPECT_EQ(TextOf("Text"), "-3000");
    ExpectInsideItsBox(Find("Text"));
    // -3000 + 3005 = 5, so no press was lost on the long way down and up.
    Click("add", 3005);
    EXPECT_EQ(TextOf("Text"), "5");
    DragCardTo({0, 40});
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("correct")});
}

TEST_F(Level82, ACardLetGoOverTheHudOrPastTheEdgeComesBackWithinReach) {
    // Releases above, to the right and below, on the same card: each drag starts where the card
    // came back to after the one before.
    for (Vec2 to : {Vec2{0, 900}, Vec2{700, 300}, Vec2{-100, -800}}) {
        DragCardTo(to);
        const Vec3 at = Card()->Position();
        // Half the size is added because the whole card has to be within reach, not just its
        // centre.
        const Vec2 half = Card()->Size() * 0.5f;
        EXPECT_LE(at.y + half.y, Level::kReachTop) << to.x << "," << to.y;
        EXPECT_GE(at.y - half.y, Level::kReachBottom) << to.x << "," << to.y;
        EXPECT_LE(at.x + half.x, Level::kReachX) << to.x << "," << to.y;
    }
    EXPECT_TRUE(Reports().empty()) << "moving the card is never a wrong move";
}

// --- 84: the numbered selection --------------------------------------------------------------

/// The produce in the order Confirm checks them, and the fruits among them by size.
const char* const kProduce[] = {"pinggup", "nangua", "boluo", "xigua", "luobo", "caomei"};
// These are positions in kProduce and must follow its order. Numbers() uses the same order, so {2,
// 0, 3, 4, 0, 1} reads as strawberry 1, apple 2, pineapple 3, watermelon 4.
constexpr size_t kApple = 0, kPumpkin = 1, kPineapple = 2, kWatermelon = 3, kCarrot = 4,
                 kStrawberry = 5;

class Level84 : public AnswerLevels {
protected:
    void SetUp() override { OpenShipped(84); }
    std::string Path(size_t k) const { return std::string("GameObject/") + kProduce[k]; }
    void Tap(size_t k, int times = 1) { Click(Path(k), times); }
    // Taps each entry once from left to right; the order matters because it decides the numbers.
    void Tap(std::initializer_list<size_t> ks) {
        for (size_t k : ks) Tap(k);
    }
    /// The number each badge shows, 0 for a hidden one; checks that a shown badge wears
    /// the picture of its number.
    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (size_t k = 0; k < std::size(kProduce); ++k) {
            Element* badge = Find(Path(k) + "/badge");
            // A hidden badge is reported as 0 without reading its text, which may still hold an
            // older number.
            if (!badge->ActiveSelf()) {
                out.push_back(0);
                continue;
            }
            const int n = std::stoi(TextOf(Path(k) + "/badge/Text"));
            EXPECT_EQ(badge->GetComponent<Image>()->sprite.name, "badge" + std::to_string(n))
                << kProduce[k];
            out.push_back(n);
        }
        return out;
    }
    std::string AtOk(const char* kind) const { return Marker(kind, At("ok")); }
    // A wrong kind of produce is marked at its own badge, unlike a wrong order, which is marked at
    // the confirm button.
    std::string AtBadge(size_t k) const { return Marker("wrong", At(Path(k) + "/badge/Text")); }
};

TEST_F(Level84, TheFourFruitsFromSmallToBigWin) {
    EXPECT_EQ(Numbers(), std::vector<int>(6, 0));
    // From small to big: strawberry, apple, pineapple, watermelon. The pumpkin and the carrot stay
    // without a number.
    Tap({kStrawberry, kApple, kPineapple, kWatermelon});
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 0, 3, 4, 0, 1}));
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("correct")});
}

TEST_F(Level84, TakingANumberBackLowersTheNumbersAboveIt) {
    Tap({kApple, kStrawberry});
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 0, 0, 0, 0, 2}));
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("wrong")});
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 0, 0, 0, 0, 2})) << "the numbers stay";
    // Taking back the apple, number 1, moves the strawberry from 2 to 1. Tapped again, the apple
    // goes to the end of the row as number 2.
    Tap(kApple);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    Tap({kApple, kPineapple, kWatermelon});
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 0, 3, 4, 0, 1}));
    Click("ok");
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{AtOk("correct")});
}

TEST_F(Level84, AnyTapSequenceKeepsTheBadgesNumbered1ToIndexInTheOrderTheyWereTaken) {
    // A model: the produce in the order they were numbered.
    std::vector<size_t> taken;
    // A fixed seed gives the same 300 taps on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition.
    uint32_t seed = 84;
    for (int step = 0; step < 300; ++step) {
        seed = seed * 1664525u + 1013904223u;
        // The upper bits are used because the lowest bits of such a generator repeat after very
        // few steps.
        const size_t k = (seed >> 16) % std::size(kProduce);
        const auto it = std::find(taken.begin(), taken.end(), k);
        if (it == taken.end()) {
            taken.push_back(k);
        } else {
            // Erasing closes the gap, so everything taken later moves down by one, just as the
            // badges should.
            taken.erase(it);
        }
        Tap(k);
        std::vector<int> want(std::size(kProduce), 0);
        // The place in the row gives the number: with taken holding 5 and then 0, the strawberry
        // expects 1 and the apple 2.
        for (size_t i = 0; i < taken.size(); ++i) want[taken[i]] = static_cast<int>(i + 1);
        // Stops at the first difference, since the steps after it would only repeat the same
        // failure.
        ASSERT_EQ(Numbers(), want) << "after tap " << step << " on " << kProduce[k];
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Level84, APumpkinOrCarrotIsWrongAtTheFirstOneInListOrderAndNothingElseIsChecked) {
    struct Case {
        std::vector<size_t> taps;
        size_t marked;  // the badge of the wrong move
    };
    const Case cases[] = {
        {{kPumpkin}, kPumpkin},
        {{kCarrot, kPumpkin}, kPumpkin},  // the pumpkin comes first in the list
        {{kStrawberry, kApple, kPineapple, kWatermelon, kCarrot}, kCarrot},
        {{kCarrot, kStrawberry, kApple}, kCarrot},
    };
    for (const Case& c : cases) {
        // All cases run on one open level, so both the numbers and the trace have to be emptied in
        // between.
        Click("clean");
        trace.clear();
        for (size_t k : c.taps) Tap(k);
        Frames(10);  // the tapped produce has dipped and is back in its place
        Click("ok");
        // Exactly one report: the check ends at the first wrong produce, even with two of them
        // numbered or the fruits incomplete.
        EXPECT_EQ(Reports(), std::vector<std::string>{AtBadge(c.marked)}) << kProduce[c.marked];
    }
    EXPECT_FALSE(level->Solved());
}

TEST_F(Level84, ThreeFruitsRightOrTheFourInAnotherOrderAreWrongAtConfirm) {
    const std::vector<size_t> cases[] = {
        {kStrawberry, kApple, kPineapple},
        {kApple, kStrawberry, kPineapple, kWatermelon},
        {kWatermelon, kPineapple, kApple, kStrawberry},
        {},
    };
    for (const auto& taps : cases) {
        Click("clean");
        trace.clear();
        for (size_t k : taps) Tap(k);
        Click("ok");
        // No vegetable is among these, so the mark belongs at the confirm button and not at a
        // badge.
        EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("wrong")}) << taps.size() << " taps";
    }
}

TEST_F(Level84, ClearTakesEveryNumberBackAndTheNextTapIs1) {
    Tap({kPumpkin, kCarrot, kApple});
    Click("clean");
    EXPECT_EQ(Numbers(), std::vector<int>(6, 0));
    // Numbering starts over at 1 after clearing and does not go on from 4.
    Tap(kWatermelon);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

TEST_F(Level84, ThousandsOfTapsLeaveTheCountWhereTheTapsSayIt) {
    // An odd number of taps leaves the strawberry numbered as 1. The pumpkin then switches between
    // 2 and nothing, and its even number of taps ends at nothing.
    Tap(kStrawberry, 2001);  // numbered, then taken back a thousand times
    Tap(kPumpkin, 2000);     // back where it started
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    Tap({kApple, kPineapple, kWatermelon});
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 0, 3, 4, 0, 1}));
    Click("ok");
    EXPECT_EQ(Reports(), std::vector<std::string>{AtOk("correct")});
}

}  // namespace
}  // namespace tw::test
