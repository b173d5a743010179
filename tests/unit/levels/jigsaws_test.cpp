// The picture-restoring jigsaws 23 and 102 to 106 as shipped (their layouts
// under assets/): the pieces' art lines up with the tiles, a group let go off
// the screen comes back whole, and a jigsaw left unfinished gives the fingers
// back. The jigsaw's own rules are tested in puzzle_content_test.cpp.

#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "level_fixture.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/PuzzleContent.h"

namespace tw::test {
namespace {

using ShippedJigsaw = JigsawTest;

// The pieces are cut from the picture in cells of the tile's size, knobbed ones drawn
// larger by the same margin all round: the layout must lay the tiles edge to edge and
// give each piece its tile's size plus that margin, or the knobs of the finished
// picture would not meet their sockets.
TEST_F(ShippedJigsaw, TilesLieEdgeToEdgeAndEveryPieceIsItsTileWithAnEvenMargin) {
    for (int number : {23, 102, 103, 104, 105, 106}) {
        SCOPED_TRACE(number);
        OpenJigsaw(number);
        const Vec2 tile = Tile(0)->Size();
        const Vec2 margin = (Piece(0)->Size() - tile) * 0.5f;
        EXPECT_EQ(margin.x, margin.y);
        for (int n = 0; n < 12; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Tile(n)->Size(), tile);
            EXPECT_EQ(Piece(n)->Size(), Piece(0)->Size());
            const Vec2 fromFirst = At(Tile(n)) - At(Tile(0));
            EXPECT_EQ(fromFirst, Vec2(tile.x * (n % 3), -tile.y * (n / 3)));
            const auto* body = Piece(n)->GetComponent<JigsawPiece>();
            if (margin.x > 0) {
                ASSERT_NE(body, nullptr) << "a knobbed piece takes a finger on its body only";
                EXPECT_EQ(body->body, tile);
            }
        }
        // The finished picture lies where a player can see all of it.
        const Vec2 topLeft = At(Tile(0)) + Vec2{-tile.x / 2, tile.y / 2};
        const Vec2 bottomRight = At(Tile(11)) + Vec2{tile.x / 2, -tile.y / 2};
        EXPECT_GE(topLeft.x, -Level::kReachX);
        EXPECT_LE(topLeft.y, Level::kReachTop);
        EXPECT_LE(bottomRight.x, Level::kReachX);
        EXPECT_GE(bottomRight.y, Level::kReachBottom);
        Quit();
    }
}

TEST_F(ShippedJigsaw, ASideGroupLetGoOffTheScreenComesBackWholeAndStillAGroup) {
    OpenJigsaw(103);
    // Apart from each other, so that nothing else joins.
    for (int n = 0; n < 12; ++n) {
        Piece(n)->SetPosition({-390.0f + 260.0f * (n % 4), 380.0f - 380.0f * (n / 4), 0});
    }
    // The first pair joined starts the picture; the next pair is a side group.
    DropPiece(1, At(Piece(0)) + At(Tile(1)) - At(Tile(0)));
    ASSERT_EQ(jigsaw->FinishedJigsaw.size(), 2u);
    const Vec2 below = At(Tile(9)) - At(Tile(6));
    DropPiece(6, {-300, 0});
    DropPiece(9, Vec2{-300, 0} + below);
    ASSERT_EQ(jigsaw->FinishedJigsaws.size(), 1u) << "6 and 9 form a side group";

    // Let go with the pair hanging off the left edge and under the HUD's buttons.
    DragTo(At(Piece(9)), At(Piece(9)) + Vec2{-400, -500});
    const Vec2 half = Piece(6)->Size() * 0.5f;
    EXPECT_EQ(Piece(6)->Position().x - half.x, -Level::kReachX);
    EXPECT_EQ(Piece(9)->Position().y - half.y, Level::kReachBottom);
    EXPECT_EQ(At(Piece(9)) - At(Piece(6)), below) << "the pair kept its shape";

    // Still one group: dragging the upper piece brings the lower one along.
    const Vec2 from = At(Piece(6));
    DragTo(from, from + Vec2{300, 200});
    EXPECT_EQ(At(Piece(9)) - At(Piece(6)), below);
    EXPECT_EQ(At(Piece(6)), from + Vec2(300, 200 + kRide));
    EXPECT_TRUE(TracedKind("wrong").empty());
}

// A player who skips an unfinished jigsaw, or picks another level, has both fingers again
// on the next level (levels 22, 93 and 101 need two).
TEST_F(ShippedJigsaw, LeavingAnUnfinishedJigsawGivesTheFingersBack) {
    OpenJigsaw(105, {1});
    ASSERT_FALSE(engine.input().multiTouchEnabled());
    DropPiece(11, {300, 300});
    ui->OpenLevel(2);
    Frames(2);
    EXPECT_EQ(ui->GetUI("UILevel105"), nullptr);
    EXPECT_TRUE(engine.input().multiTouchEnabled());
}

}  // namespace
}  // namespace tw::test
