// The 12-piece jigsaw: when two pieces join, which side moves, which
// neighbours are tested, and when the picture is complete.

#include <gtest/gtest.h>

#include <set>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/PuzzleContent.h"

namespace tw {
namespace {

/// Tiles 100 apart in 3 columns and 4 rows, pieces scattered by the jigsaw's start.
class Jigsaw : public ::testing::Test {
protected:
    Jigsaw() {
        Element* root = engine.Root()->CreateChild("Jigsaw");
        Element* grid = root->CreateChild("trsGrid");
        Element* area = root->CreateChild("trsJigsawArea");
        for (int n = 0; n < 12; ++n) {
            Element* tile = grid->CreateChild("tile" + std::to_string(n));
            tile->SetLocalPosition({(n % 3 - 1) * 100.0f, (1.5f - n / 3) * 100.0f, 0});
            tile->AddComponent<Image>();
            tile->SetActive(false);
            Element* piece = area->CreateChild("piece" + std::to_string(n));
            piece->AddComponent<Image>();
            piece->AddComponent<ItemDrags>();
        }
        jigsaw = root->AddComponent<PuzzleContent>();
        engine.Step(1.0f / 60);  // start: register and scatter
        // Spread every piece far from every other, so nothing matches by chance.
        for (int n = 0; n < 12; ++n) {
            PieceAt(n, {-2000.0f + n * 400.0f, 3000, 0});
        }
    }
    Element* Piece(int n) { return jigsaw->imgJigsaws[n]->element(); }
    Vec3 Tile(int n) { return jigsaw->imgJigsawsTarget[n]->element()->Position(); }
    void PieceAt(int n, Vec3 world) { Piece(n)->SetPosition(world); }
    /// Puts piece n where it belongs in a picture shifted by `shift`, off by `error`.
    void Near(int n, Vec3 shift, float error = 0) {
        PieceAt(n, Tile(n) + shift + Vec3{error, error, 0});
    }

    Engine engine;
    PuzzleContent* jigsaw = nullptr;
};

TEST_F(Jigsaw, StartScattersThePiecesAndTurnsMultiTouchOff) {
    Engine fresh;
    EXPECT_TRUE(fresh.input().multiTouchEnabled());
    EXPECT_FALSE(engine.input().multiTouchEnabled());
}

TEST_F(Jigsaw, APieceJoinsWithinFiftyButNotAtFifty) {
    struct Case {
        float error;
        bool joins;
    };
    for (const Case& c : {Case{49.9f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.error);
        jigsaw->FinishedJigsaw.clear();
        jigsaw->FinishedJigsaws.clear();
        Near(0, {500, -500, 0});
        Near(1, {500, -500, 0}, c.error);
        jigsaw->ScanAndJoin();
        EXPECT_EQ(jigsaw->FinishedJigsaw.size(), c.joins ? 2u : 0u);
        PieceAt(0, {-2000, 3000, 0});
        PieceAt(1, {-1600, 3000, 0});
    }
}

TEST_F(Jigsaw, TheAnchorGroupNeverMovesWhenAPieceJoinsIt) {
    const Vec3 shift{300, -300, 0};
    Near(0, shift);
    Near(1, shift);
    jigsaw->ScanAndJoin();
    ASSERT_EQ(jigsaw->FinishedJigsaw.size(), 2u);
    const Vec3 a0 = Piece(0)->Position(), a1 = Piece(1)->Position();
    Near(2, shift, 30);  // close enough beside piece 1
    jigsaw->ScanAndJoin();
    EXPECT_EQ(jigsaw->FinishedJigsaw.size(), 3u);
    EXPECT_EQ(Piece(0)->Position(), a0);
    EXPECT_EQ(Piece(1)->Position(), a1);
    EXPECT_EQ(Piece(2)->Position(), Tile(2) + shift) << "the joining piece moved into its place";
}

TEST_F(Jigsaw, TheLastPieceOfARowIsNeverTestedAgainstTheFirstOfTheNext) {
    // Piece 3 exactly where it would be right of piece 2 if rows wrapped.
    PieceAt(2, {0, 0, 0});
    PieceAt(3, Piece(2)->Position() - (Tile(2) - Tile(3)));
    jigsaw->ScanAndJoin();
    EXPECT_TRUE(jigsaw->FinishedJigsaw.empty());
    EXPECT_TRUE(jigsaw->FinishedJigsaws.empty());
}

TEST_F(Jigsaw, SharedSideGroupsCountEachPieceOnceAndTheLastPieceCompletes) {
    const Vec3 shift{0, 0, 0};
    // Side groups that share piece 4, as joins between two groups leave them.
    jigsaw->FinishedJigsaws = {{3, 4}, {4, 5}};
    for (int n = 0; n < 11; ++n) {
        Near(n, shift);
    }
    jigsaw->ScanAndJoin();
    const std::vector<int32_t>& anchor = jigsaw->FinishedJigsaw;
    EXPECT_EQ(std::set<int32_t>(anchor.begin(), anchor.end()).size(), anchor.size())
        << "a piece was counted twice";
    EXPECT_EQ(anchor.size(), 11u);
    EXPECT_FALSE(jigsaw->isPassed) << "complete with a piece still loose";

    Near(11, shift, 20);
    jigsaw->ScanAndJoin();
    EXPECT_EQ(anchor.size(), 12u);
    EXPECT_TRUE(jigsaw->isPassed);
    EXPECT_TRUE(engine.input().multiTouchEnabled()) << "success gives the fingers back";
    for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60);
    EXPECT_TRUE(jigsaw->imgJigsawsTarget[11]->element()->ActiveSelf()) << "the tile shows";
    EXPECT_FALSE(Piece(11)->ActiveSelf()) << "the piece faded out";
}

TEST_F(Jigsaw, AnUnfinishedJigsawGivesMultiTouchBackWhenItGoes) {
    ASSERT_FALSE(engine.input().multiTouchEnabled());
    Element::Destroy(jigsaw->element());
    EXPECT_TRUE(engine.input().multiTouchEnabled());
}

}  // namespace
}  // namespace tw
