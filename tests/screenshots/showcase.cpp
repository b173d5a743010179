// The demo screen drawn headless: every kind of drawing lands where the
// layout puts it, in the colours its pictures have.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

#include <cstdio>

#include "app/Screenshot.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/sdl/Sprites.h"

#include "support/Picture.h"

namespace {

using tw::test::Near;
using tw::test::Picture;
using tw::test::Rgb;

std::string ShotOf(const std::string& layout, const std::string& name) {
    tw::Engine engine;
    tw::sdl::InstallAssetProviders();
    std::string error;
    tw::Element* root = tw::Layouts::Instantiate(layout, engine.Root(), &error);
    EXPECT_NE(root, nullptr) << error;
    engine.Step(1.0f / 60);
    // CTest runs each test in its own process, several at once: one file each.
    std::string out =
        std::string(TW_SHOTS_OUT) + "/" + name + "-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(tw::SaveScreenshot(engine, out, &error)) << error;
    return out;
}

class Showcase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        file_ = new std::string(ShotOf("Prefabs/Demo/Showcase", "showcase"));
    }
    static void TearDownTestSuite() {
        std::remove(file_->c_str());
        delete file_;
    }
    static std::string* file_;
};
std::string* Showcase::file_ = nullptr;

TEST_F(Showcase, IsDrawnAtTheReferenceSize) {
    Picture p(*file_);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.w(), 1080);
    EXPECT_EQ(p.h(), 1920);
}

TEST_F(Showcase, PicturesLandWhereTheLayoutPutsThem) {
    Picture p(*file_);
    ASSERT_TRUE(p.ok());
    // Sky at the top, grass at the bottom of the background picture.
    EXPECT_TRUE(Near(p.AtWorld(-500, 900), {0x8f, 0xd3, 0xff}, 12));
    EXPECT_TRUE(Near(p.AtWorld(-520, -940), {0x4f, 0x9a, 0x3a}, 24));
    // The green check mark's disc, scaled to 0.6 around (420, -880).
    EXPECT_TRUE(Near(p.AtWorld(420 - 40, -880), {0x36, 0xb2, 0x4a}, 16));
}

TEST_F(Showcase, TheHoleShowsWhatLiesBehindAndTheFrameCoversTheRest) {
    Picture p(*file_);
    ASSERT_TRUE(p.ok());
    Rgb wood{0xb0, 0x7a, 0x45};
    // Inside the 160 x 220 hole: the star behind (yellow), not wood.
    Rgb hole = p.AtWorld(260, -330);
    EXPECT_FALSE(Near(hole, wood, 30));
    EXPECT_GT(hole.r, 200);
    EXPECT_GT(hole.g, 150);
    // On the frame, beside the hole: wood.
    EXPECT_TRUE(Near(p.AtWorld(260 - 150, -330 + 5), wood, 40));
}

TEST_F(Showcase, TheLensShowsTheXrayOnlyInsideItsCircle) {
    Picture p(*file_);
    ASSERT_TRUE(p.ok());
    // The lens circle (radius 138) centred at (-170, -280) shows the dark x-ray.
    Rgb inside = p.AtWorld(-170 + 60, -280 - 80);
    EXPECT_LT(inside.r + inside.g + inside.b, 3 * 110)
        << inside.r << "," << inside.g << "," << inside.b;
    // The lens rectangle's corner is outside the circle: the x-ray must not show there.
    // (The x-ray picture itself reaches there: without the mask it would show.)
    Rgb corner = p.AtWorld(-170 - 130, -280 + 130);
    EXPECT_FALSE(Near(corner, {0x10, 0x20, 0x3a}, 20));
}

TEST_F(Showcase, TheRectangleClipCutsTheStarAtThePanelEdge) {
    Picture p(*file_);
    ASSERT_TRUE(p.ok());
    // The clipped star (300 units wide at (280, -790)) reaches below the panel,
    // whose bottom edge is at y = -800; below it the grass shows.
    Rgb below = p.AtWorld(280, -830);
    EXPECT_LT(below.r, 150) << below.r << "," << below.g << "," << below.b;
    Rgb above = p.AtWorld(280, -780);
    EXPECT_GT(above.r, 200);
}

TEST_F(Showcase, AMissingSpriteDrawsTheCheckerPlaceholder) {
    Picture p(*file_);
    ASSERT_TRUE(p.ok());
    bool magenta = false, black = false;
    for (int dx = -40; dx <= 40; dx += 4) {
        Rgb c = p.AtWorld(-420.0f + static_cast<float>(dx), -880);
        magenta = magenta || Near(c, {255, 0, 255}, 8);
        black = black || Near(c, {0, 0, 0}, 8);
    }
    EXPECT_TRUE(magenta);
    EXPECT_TRUE(black);
}

}  // namespace
