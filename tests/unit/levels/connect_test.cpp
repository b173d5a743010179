// The connect-the-pictures and result-slot levels, played on their shipped
// layouts: the line rule, 97's replacing links, 99's two link sets (a middle
// picture keeps one link on each side, a line from the left never reaches the
// right and snaps to the middle picture it passes), the judging of a full
// board, the result slots of 98 and 100, each level's own hint, and strokes
// that go astray (two fingers, a release off the board).

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Element.h"
#include "level_fixture.h"
#include "levels/catalogue/connect/ConnectLevel.h"
#include "levels/catalogue/connect/SlotLevel.h"

namespace tw::test {
namespace {

using Links = std::set<std::pair<int, int>>;

using ShippedLevel = LevelTest;

class Connect : public ShippedLevel {
protected:
    void Open(int number) {
        OpenShipped(number);
        board = dynamic_cast<ConnectLevel*>(level);
        ASSERT_NE(board, nullptr);
    }
    Vec2 At(int picture) const { return LevelTest::At(board->list_Item[picture].get()); }
    void Draw(int from, int to) { DragTo(At(from), At(to)); }

    /// The links of one set, each as (smaller, larger).
    Links In(int set) const {
        Links out;
        for (const auto& [a, b] : board->sets[set].dic_LineIndex) {
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }
    bool FrameShown(int picture) const { return board->list_ItemFrame[picture]->ActiveSelf(); }
    /// The lines on the board (the template aside).
    int LinesDrawn() const {
        Element* parent = board->lineParent.get();
        int lines = 0;
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            if (parent->Child(i) != board->imgLine.get()) {
                ++lines;
            }
        }
        return lines;
    }

    /// Between strokes the board is whole: every link stored both ways with its one live
    /// line, a line for each link and no other, and a frame exactly on linked pictures.
    void ExpectConsistent() const {
        int links = 0;
        std::set<const Element*> lines;
        for (const ConnectLevel::LinkSet& set : board->sets) {
            for (const auto& [a, b] : set.dic_LineIndex) {
                ASSERT_TRUE(set.dic_LineIndex.contains(b)) << a << " → " << b << " one way only";
                EXPECT_EQ(set.dic_LineIndex.at(b), a);
                ASSERT_TRUE(set.dic_Line.contains(a));
                const Element* line = set.dic_Line.at(a).get();
                ASSERT_NE(line, nullptr) << "the line of " << a << " is gone";
                EXPECT_EQ(line, set.dic_Line.at(b).get()) << "both ends share the line";
                EXPECT_EQ(line->Parent(), board->lineParent.get());
                lines.insert(line);
            }
            EXPECT_EQ(set.dic_Line.size(), set.dic_LineIndex.size());
            links += static_cast<int>(set.dic_LineIndex.size() / 2);
        }
        EXPECT_EQ(static_cast<int>(lines.size()), links);
        EXPECT_EQ(LinesDrawn(), links) << "a line without a link stayed";
        for (int i = 0; i < board->Pictures(); ++i) {
            bool linked = false;
            for (const ConnectLevel::LinkSet& set : board->sets) {
                linked = linked || set.dic_LineIndex.contains(i);
            }
            EXPECT_EQ(FrameShown(i), linked) << "frame of picture " << i;
        }
        EXPECT_FALSE(board->temp_imgLine) << "a stroke is still open";
    }

    ConnectLevel* board = nullptr;
};

// --- the line rule ---------------------------------------------------------------------------

TEST(LineRule, TheLineTurnsItsXAxisTowardsItsEndAndReachesIt) {
    struct Case {
        Vec2 d;
        float angle;
    } cases[] = {{{1, 0}, 360},  {{0, 1}, 450},
                 {{-1, 0}, 540}, {{0, -1}, 270},
                 {{1, 1}, 405},  {{-3, -4}, 450 - std::atan2(-3.f, -4.f) * 57.29578f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(LineAngle(c.d.x, c.d.y), c.angle, 1e-3f) << c.d.x << "," << c.d.y;
    }

    // On a parent that is moved and scaled (an open animation), the line still joins
    // the two world points: it is placed in the parent's own space.
    for (const float scale : {1.0f, 0.5f}) {
        auto root = Element::Create("root");
        root->SetLocalPosition({40, -20, 0});
        root->SetLocalScale({scale, scale, 1});
        Element* line = root->CreateChild("line");
        line->SetPivot({0, 0.5f});
        const Vec3 a{-270, 410, 0}, b{270, -230, 0};
        PlaceLine(line, a, b);
        const Vec2 start = line->LocalToWorld({0, 0});
        const Vec2 end = line->LocalToWorld({line->Size().x, 0});
        EXPECT_NEAR(start.x, a.x, 0.01f);
        EXPECT_NEAR(start.y, a.y, 0.01f);
        EXPECT_NEAR(end.x, b.x, 0.05f) << "scale " << scale;
        EXPECT_NEAR(end.y, b.y, 0.05f) << "scale " << scale;
        EXPECT_EQ(line->Size().y, 10);
    }
}

// --- level 97 --------------------------------------------------------------------------------

TEST_F(Connect, Level97ALineSnapsWithinFiftyOfAPictureAndAShortReleaseLeavesNothing) {
    Open(97);
    const Vec2 eye = At(3);
    // Let go 51 off the eye's middle: no snap, the line goes, the frame hides.
    DragTo(At(1), eye + Vec2{-51, 0});
    EXPECT_TRUE(In(0).empty());
    ExpectConsistent();
    // 50 off on both axes is inside the box: the line ends on the eye's middle.
    DragTo(At(1), eye + Vec2{-50, 50});
    EXPECT_EQ(In(0), (Links{{1, 3}}));
    const Element* line = board->sets[0].dic_Line.at(1).get();
    EXPECT_NEAR(line->LocalToWorld({line->Size().x, 0}).x, eye.x, 0.05f);
    EXPECT_NEAR(line->LocalToWorld({line->Size().x, 0}).y, eye.y, 0.05f);
    ExpectConsistent();
    EXPECT_TRUE(TracedKind("wrong").empty());
}

TEST_F(Connect, Level97PressingALinkedPictureRemovesItsLinkAtOnce) {
    Open(97);
    Draw(0, 5);
    Draw(1, 3);
    ASSERT_EQ(In(0), (Links{{0, 5}, {1, 3}}));

    Down(At(5));  // the arm's end of the syringe's link
    EXPECT_EQ(In(0), (Links{{1, 3}})) << "removed on the press";
    EXPECT_FALSE(FrameShown(0));
    EXPECT_TRUE(FrameShown(5)) << "the new line's start";
    Up(At(5));  // let go without drawing
    ExpectConsistent();
    EXPECT_EQ(In(0), (Links{{1, 3}}));
}

TEST_F(Connect, Level97ALineOntoALinkedPictureReplacesThatPicturesLink) {
    Open(97);
    Draw(2, 4);
    Draw(0, 4);  // the syringe onto the tooth, which the toothbrush holds
    EXPECT_EQ(In(0), (Links{{0, 4}}));
    EXPECT_FALSE(FrameShown(2)) << "the toothbrush lost its link and its frame";
    ExpectConsistent();
}

TEST_F(Connect, Level97AFullWrongBoardIsAMissThatEmptiesItAndTheRightOneWins) {
    Open(97);
    Draw(0, 3);
    Draw(1, 5);
    EXPECT_TRUE(TracedKind("wrong").empty()) << "two links are never judged";
    DragTo(At(2), At(4) + Vec2{20, 10});
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 290 100"});
    EXPECT_TRUE(In(0).empty());
    ExpectConsistent();

    Draw(0, 5);
    Draw(1, 3);
    Draw(2, 4);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
}

// --- level 99 --------------------------------------------------------------------------------

TEST_F(Connect, Level99AMiddlePictureKeepsOneLinkOnEachSide) {
    Open(99);
    Draw(0, 5);   // cow - milk: set 1
    Down(At(5));  // milk has only its left link: pressing it keeps it
    EXPECT_EQ(In(0), (Links{{0, 5}}));
    const Vec2 cheese = At(6);
    for (int i = 1; i <= 10; ++i) {
        Move(At(5) + (cheese - At(5)) * (i / 10.0f));
    }
    Up(cheese);
    EXPECT_EQ(In(0), (Links{{0, 5}}));
    EXPECT_EQ(In(1), (Links{{5, 6}})) << "milk - cheese: set 2";
    ExpectConsistent();

    Draw(5, 0);  // both links: pressing the milk takes both away, then links it anew
    EXPECT_EQ(In(0), (Links{{0, 5}}));
    EXPECT_TRUE(In(1).empty());
    EXPECT_FALSE(FrameShown(6));
    ExpectConsistent();
}

TEST_F(Connect, Level99AnEndPictureLosesItsLinkAndAMiddlePartnerKeepsItsFrameForItsOtherLink) {
    Open(99);
    Draw(0, 5);
    Draw(5, 6);
    Down(At(0));  // the cow's link goes at the press; the milk still holds the cheese
    EXPECT_TRUE(In(0).empty());
    EXPECT_TRUE(FrameShown(5));
    Up(At(0));
    ExpectConsistent();

    // A line from the egg onto the cow, which the milk holds: the milk loses the cow
    // but keeps the cheese, and with it its frame.
    Draw(0, 5);
    Draw(3, 0);  // the egg takes the cow from the milk; the milk keeps the cheese
    EXPECT_EQ(In(0), (Links{{0, 3}}));
    EXPECT_EQ(In(1), (Links{{5, 6}}));
    EXPECT_TRUE(FrameShown(5)) << "the milk is still linked to the cheese";
    ExpectConsistent();
}

TEST_F(Connect, Level99ALineFromTheLeftNeverReachesTheRightAndSnapsToTheMiddlePictureItPasses) {
    Open(99);
    // Cow straight to cheese: the path crosses the egg's middle, the line snaps there.
    Draw(0, 6);
    EXPECT_EQ(In(0), (Links{{0, 3}}));
    EXPECT_TRUE(In(1).empty());
    ExpectConsistent();

    // Sheep to the fried egg passes between the yarn and the milk (more than 50 from
    // either): it is let go on a right picture and links nothing.
    Draw(2, 7);
    EXPECT_EQ(In(0), (Links{{0, 3}}));
    EXPECT_TRUE(In(1).empty());
    ExpectConsistent();

    // The hen's line towards the fried egg passes the yarn, which the sheep holds: the
    // yarn is taken from the sheep.
    Draw(2, 4);
    Draw(1, 7);
    EXPECT_EQ(In(0), (Links{{0, 3}, {1, 4}}));
    EXPECT_FALSE(FrameShown(2));
    ExpectConsistent();
}

TEST_F(Connect, Level99SixLinksWithTwoRightEndsSwappedAreAMissThatEmptiesTheBoard) {
    Open(99);
    Draw(0, 5);
    Draw(1, 3);
    Draw(2, 4);
    Draw(5, 6);
    Draw(3, 8);  // egg - scarf
    EXPECT_TRUE(TracedKind("wrong").empty());
    DragTo(At(4), At(7) + Vec2{-10, 20});  // yarn - fried egg: the sixth link
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 320 110"});
    EXPECT_TRUE(In(0).empty());
    EXPECT_TRUE(In(1).empty());
    ExpectConsistent();
    EXPECT_TRUE(TracedKind("correct").empty());
}

// --- strokes that go astray ----------------------------------------------------------------

TEST_F(Connect, ASecondFingerDrawsNothingWhileTheFirstDraws) {
    Open(99);
    Down(At(0), 0);
    Move(At(0) + Vec2{40, -40}, 0);
    Down(At(1), 1);  // another picture, another finger
    for (int i = 1; i <= 10; ++i) {
        Move(At(1) + (At(3) - At(1)) * (i / 10.0f), 1);
    }
    Up(At(3), 1);
    EXPECT_EQ(LinesDrawn(), 1) << "only the first finger's line";
    EXPECT_TRUE(In(0).empty());
    EXPECT_FALSE(FrameShown(1));
    for (int i = 1; i <= 10; ++i) {
        Move(At(0) + (At(5) - At(0)) * (i / 10.0f), 0);
    }
    Up(At(5), 0);
    EXPECT_EQ(In(0), (Links{{0, 5}}));
    ExpectConsistent();

    // Both fingers on the same picture: one line.
    Down(At(2), 0);
    Down(At(2), 1);
    Move(At(2) + Vec2{100, 100}, 1);
    Up(At(2) + Vec2{100, 100}, 1);
    DragTo(At(2), At(4));
    EXPECT_EQ(In(0), (Links{{0, 5}, {2, 4}}));
    ExpectConsistent();
}

TEST_F(Connect, ALineLetGoOffTheBoardLeavesItAsItWas) {
    Open(97);
    Draw(1, 3);
    // Over the HUD's buttons and beyond the screen's edge: the line goes, the links stay.
    DragTo(At(0), {500, -800});
    DragTo(At(2), {900, 1200});
    EXPECT_EQ(In(0), (Links{{1, 3}}));
    ExpectConsistent();
    // A snapped line stays whatever the finger does afterwards.
    Down(At(0));
    for (int i = 1; i <= 10; ++i) {
        Move(At(0) + (At(5) - At(0)) * (i / 10.0f));
    }
    Move({900, -1200});
    Up({900, -1200});
    EXPECT_EQ(In(0), (Links{{0, 5}, {1, 3}}));
    ExpectConsistent();
    EXPECT_TRUE(TracedKind("wrong").empty());
}

TEST_F(Connect, AStrokeWhoseReleaseNeverCameIsGoneWhenTheScreenOpensAgain) {
    Open(97);
    Draw(2, 4);
    Down(At(0));
    Move(At(0) + Vec2{100, 0});
    // The screen is hidden under the finger: the release reaches no handler.
    level->element()->SetActive(false);
    Up(At(0) + Vec2{100, 0});
    level->element()->SetActive(true);
    Frames(1);
    EXPECT_EQ(LinesDrawn(), 0) << "opened again, the board is empty";
    ExpectConsistent();
    Draw(1, 3);
    EXPECT_EQ(In(0), (Links{{1, 3}}));
    ExpectConsistent();
}

// --- the hint --------------------------------------------------------------------------------

TEST_F(Connect, TheOwnHintDrawsTheAnswersLinesUntilItsVeilIsTapped) {
    Open(99);
    Element* veil = Find("BtnTipsPanel");
    ASSERT_EQ(board->list_ImgTipsLine.size(), 6u);
    EXPECT_FALSE(veil->ActiveSelf());
    for (const ElementRef& line : board->list_ImgTipsLine) {
        EXPECT_FALSE(line->ActiveSelf());
    }
    EventManager::DispatchEvent(EventName::Lv97Tips);  // another level's hint
    Frames(1);
    EXPECT_FALSE(veil->ActiveSelf());

    EventManager::DispatchEvent(EventName::Lv99Tips);
    Frames(1);
    EXPECT_TRUE(veil->ActiveSelf());
    const std::pair<int, int> built[] = {{0, 5}, {1, 3}, {2, 4}, {3, 7}, {4, 8}, {5, 6}};
    for (size_t k = 0; k < 6; ++k) {
        const Element* line = board->list_ImgTipsLine[k].get();
        EXPECT_TRUE(line->ActiveInHierarchy());
        const Vec2 start = line->LocalToWorld({0, 0});
        const Vec2 end = line->LocalToWorld({line->Size().x, 0});
        EXPECT_NEAR((start - At(built[k].first)).Length(), 0, 0.05f) << k;
        EXPECT_NEAR((end - At(built[k].second)).Length(), 0, 0.05f) << k;
    }
    Down({0, 0});
    Up({0, 0});  // a tap on the veil
    EXPECT_FALSE(veil->ActiveSelf());
    for (const ElementRef& line : board->list_ImgTipsLine) {
        EXPECT_FALSE(line->ActiveSelf());
    }
    Draw(0, 5);
    EXPECT_EQ(In(0), (Links{{0, 5}})) << "the board plays on";
}

// --- result slots ----------------------------------------------------------------------------

class Slots : public ShippedLevel {
protected:
    void Open(int number) {
        OpenShipped(number);
        slots = dynamic_cast<SlotLevel*>(level);
        ASSERT_NE(slots, nullptr);
    }
    Element* Picture(int i) const { return slots->Item[i]->element(); }
    Vec2 Slot(int j) const { return At(slots->putInItem[j]); }
    /// Drags picture i so that it is let go at `at` (it rides 150 above the finger).
    void Put(int i, Vec2 at) { DragTo(At(Picture(i)), at - Vec2{0, 150}); }
    Vec2 Home(int i) const { return At(Picture(i)); }

    SlotLevel* slots = nullptr;
};

TEST_F(Slots, APictureLandsInASlotWithinFiftyAndGoesHomeBeyond) {
    Open(98);
    const Vec2 home = Home(0);
    Put(0, Slot(1) + Vec2{51, 0});
    EXPECT_EQ(Home(0), home);
    EXPECT_TRUE(slots->list_PutInIndex.empty());
    Put(0, Slot(1) + Vec2{-50, 50});
    EXPECT_EQ(At(Picture(0)), Slot(1));
    EXPECT_EQ(slots->list_PutInIndex, (std::map<int32_t, int32_t>{{0, 1}}));
    EXPECT_TRUE(TracedKind("wrong").empty());
}

TEST_F(Slots, TwoPicturesInOneSlotCountTwiceAndTheThirdJudgesAndFails) {
    Open(98);
    const Vec2 homes[] = {Home(0), Home(1), Home(2)};
    Put(1, Slot(0));
    Put(0, Slot(0));
    EXPECT_TRUE(TracedKind("wrong").empty());
    Put(2, Slot(2));
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 0 -300"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(Picture(i)), homes[i]) << i;
    }
    EXPECT_TRUE(slots->list_PutInIndex.empty());
    // Played again, rightly.
    Put(1, Slot(0));
    Put(0, Slot(1));
    Put(2, Slot(2));
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
}

TEST_F(Slots, APictureTakenOutOfItsSlotGoesHomeButStillCountsThere) {
    Open(100);
    const Vec2 home = Home(1);
    Put(1, Slot(0));
    Put(1, {0, 300});  // out again, let go between the rows
    EXPECT_EQ(Home(1), home);
    EXPECT_EQ(slots->list_PutInIndex, (std::map<int32_t, int32_t>{{1, 0}}));
    Put(0, Slot(1));
    Put(2, Slot(2));
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
}

TEST_F(Slots, TwoFingersPlaceTwoPicturesAtOnce) {
    Open(100);
    const Vec2 from0 = Home(0), from1 = Home(1);
    const Vec2 to0 = Slot(1) - Vec2{0, 150}, to1 = Slot(0) - Vec2{0, 150};
    Down(from0, 0);
    Down(from1, 1);
    for (int i = 1; i <= 10; ++i) {
        Move(from0 + (to0 - from0) * (i / 10.0f), 0);
        Move(from1 + (to1 - from1) * (i / 10.0f), 1);
    }
    Up(to1, 1);
    Up(to0, 0);
    EXPECT_EQ(slots->list_PutInIndex, (std::map<int32_t, int32_t>{{0, 1}, {1, 0}}));
    EXPECT_EQ(At(Picture(0)), Slot(1));
    EXPECT_EQ(At(Picture(1)), Slot(0));
}

TEST_F(Slots, TheOwnHintShowsTheResultsInTheirSlotsUntilItsVeilIsTapped) {
    Open(98);
    Element* veil = Find("BtnTipsPanel");
    ASSERT_EQ(slots->list_ImgTips.size(), 3u);
    EXPECT_FALSE(veil->ActiveSelf());
    EventManager::DispatchEvent(EventName::Lv98Tips);
    Frames(1);
    EXPECT_TRUE(veil->ActiveSelf());
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_TRUE(slots->list_ImgTips[j]->ActiveInHierarchy());
        EXPECT_EQ(At(slots->list_ImgTips[j]), Slot(static_cast<int>(j)));
    }
    Down({0, 0});
    Up({0, 0});
    EXPECT_FALSE(veil->ActiveSelf());
    EXPECT_FALSE(slots->list_ImgTips[0]->ActiveSelf());
}

}  // namespace
}  // namespace tw::test
