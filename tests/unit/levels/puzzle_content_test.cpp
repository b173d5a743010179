// The 12-piece jigsaw: when two pieces join, which side moves, which
// neighbours are tested, and when the picture is complete.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"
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

TEST(JigsawScatter, EveryPieceLiesWhollyWithinReachYetTheScatterSpreadsOverItsBox) {
    // Plain pieces (190 x 230) and knobbed ones drawn larger round their tiles (278 x 318):
    // the scatter box reaches under the HUD's bottom buttons, so it is narrowed per piece.
    for (const Vec2 size : {Vec2{190, 230}, Vec2{278, 318}}) {
        SCOPED_TRACE(size.x);
        Engine engine;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            engine.random().Seed(seed);
            Element* root = engine.Root()->CreateChild("Jigsaw");
            Element* grid = root->CreateChild("trsGrid");
            Element* area = root->CreateChild("trsJigsawArea");
            for (int n = 0; n < 12; ++n) {
                grid->CreateChild("tile")->AddComponent<Image>();
                Element* piece = area->CreateChild("piece");
                piece->SetSize(size);
                piece->AddComponent<Image>();
                piece->AddComponent<ItemDrags>();
            }
            root->AddComponent<PuzzleContent>();
            engine.Step(1.0f / 60);
            for (const auto& piece : area->Children()) {
                const Vec3 at = piece->Position();
                ASSERT_GE(at.x - size.x / 2, -Level::kReachX) << "seed " << seed;
                ASSERT_LE(at.x + size.x / 2, Level::kReachX) << "seed " << seed;
                ASSERT_GE(at.y - size.y / 2, Level::kReachBottom) << "seed " << seed;
                ASSERT_LE(at.y + size.y / 2, Level::kReachTop) << "seed " << seed;
                minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
                minY = std::min(minY, at.y), maxY = std::max(maxY, at.y);
            }
            Element::Destroy(root);
            engine.Step(1.0f / 60);
        }
        // The box's sides that the reach leaves alone are still reached.
        EXPECT_LT(minX, -340);
        EXPECT_GT(maxX, 390);
        EXPECT_GT(maxY, 420);
        EXPECT_LT(minY, Level::kReachBottom + size.y / 2 + 10);
    }
}

TEST(JigsawPiece, TakesAFingerOnItsBodyAndLetsAPressOnItsKnobsThrough) {
    Engine engine;
    // Two knobbed pieces, 278 x 318 round bodies of 190 x 230; the right one is drawn on
    // top and its picture reaches over the left one's body.
    auto piece = [&](const char* name, Vec3 at) {
        Element* e = engine.Root()->CreateChild(name);
        e->SetSize({278, 318});
        e->SetPosition(at);
        e->AddComponent<Image>();
        e->AddComponent<JigsawPiece>()->body = {190, 230};
        return e;
    };
    Element* left = piece("left", {0, 0, 0});
    Element* right = piece("right", {200, 0, 0});
    engine.Step(1.0f / 60);
    struct Case {
        Vec2 at;
        Element* hit;
    };
    const Case cases[] = {
        {{80, 0}, left},        // under the right piece's knobs: the left one's body
        {{105, 0}, right},      // the right piece's body, its border included
        {{100, 0}, nullptr},    // between the two bodies
        {{200, 150}, nullptr},  // above the right piece's body, inside its picture
        {{-95, -115}, left},    // the left body's corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine.events().Raycast(c.at), c.hit) << c.at.x << "," << c.at.y;
    }
    // Without a body size the whole picture takes the finger.
    right->GetComponent<JigsawPiece>()->body = {};
    EXPECT_EQ(engine.events().Raycast({80, 0}), right);
}

TEST_F(Jigsaw, AnUnfinishedJigsawGivesMultiTouchBackWhenItGoes) {
    ASSERT_FALSE(engine.input().multiTouchEnabled());
    Element::Destroy(jigsaw->element());
    EXPECT_TRUE(engine.input().multiTouchEnabled());
}

}  // namespace
}  // namespace tw
