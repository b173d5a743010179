// Pictures with a hole: the cover that lets touches through over its target,
// and the framed picture around a hole.

#include <gtest/gtest.h>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "levels/toolkit/HoleMasks.h"

namespace tw {
namespace {

// Each test starts with two siblings under the root: a button, and after it a cover that fills
// 1080 by 1920 and carries the mask. The mask has no target until a test calls SetTarget, so the
// first test sees it whole.
class Masks : public ::testing::Test {
protected:
    Masks() {
        button = engine.Root()->CreateChild("button");
        button->SetSize({200, 100});
        // With its centre at (100, 50) and a size of 200 by 100, the button spans (0, 0) to (200,
        // 100), the bounds expected below.
        button->SetLocalPosition({100, 50, 0});
        button->AddComponent<Image>();
        Element* cover = engine.Root()->CreateChild("cover");
        cover->SetSize({1080, 1920});
        mask = cover->AddComponent<HollowOutMask>();
    }
    Engine engine;
    Element* button = nullptr;
    HollowOutMask* mask = nullptr;
};

TEST_F(Masks, WithoutATargetTheMaskIsWholeAndTakesEveryTouch) {
    EXPECT_EQ(mask->CurrentMesh().indices.size(), 6u);
    // The button lies at this point too, so the cover has to be hit before it.
    EXPECT_EQ(engine.events().Raycast({100, 50}), mask->element());
    EXPECT_EQ(engine.events().Raycast({-400, -800}), mask->element());
}

TEST_F(Masks, ATouchInsideTheTargetGoesThroughTheHole) {
    mask->SetTarget(button);
    // Four outer corners and four hole corners; each of the four sides takes two triangles, so 4 *
    // 2 * 3 = 24 indices.
    EXPECT_EQ(mask->CurrentMesh().vertices.size(), 8u);
    EXPECT_EQ(mask->CurrentMesh().indices.size(), 24u) << "a ring of eight triangles";
    EXPECT_EQ(mask->_targetMin, Vec3(0, 0, 0));
    EXPECT_EQ(mask->_targetMax, Vec3(200, 100, 0));
    EXPECT_EQ(engine.events().Raycast({100, 50}), button);
    // x = 300 is 100 past the right edge of the hole, so the cover takes the touch.
    EXPECT_EQ(engine.events().Raycast({300, 50}), mask->element());
}

TEST_F(Masks, TheHoleFollowsItsTargetInTheNextFrame) {
    mask->SetTarget(button);
    (void)mask->CurrentMesh();
    // Half the size taken from the new centre gives the new corner: -300 - 100 = -400 and -300 -
    // 50 = -350.
    button->SetLocalPosition({-300, -300, 0});
    engine.Step(1.0f / 60);
    EXPECT_EQ(mask->_targetMin, Vec3(-400, -350, 0));
    EXPECT_EQ(engine.events().Raycast({-300, -300}), button);
}

TEST(ImageWithHole, DefaultsFrameAHundredByTwoHundredHoleAtTheCentre) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("frame");
    e->SetSize({400, 400});
    auto* picture = e->AddComponent<ImageWithHole>();
    const Mesh& mesh = picture->CurrentMesh();
    ASSERT_EQ(mesh.vertices.size(), 32u) << "eight quads";
    // No vertex lies strictly inside the hole.
    for (const MeshVertex& v : mesh.vertices) {
        // The comparison is strict because the inner corners sit on the hole's edge, at x = ±50
        // and y = ±100.
        const bool inside =
            v.position.x > -50 && v.position.x < 50 && v.position.y > -100 && v.position.y < 100;
        EXPECT_FALSE(inside) << v.position.x << "," << v.position.y;
    }
}

}  // namespace
}  // namespace tw
