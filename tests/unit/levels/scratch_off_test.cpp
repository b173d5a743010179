// Level 96, the scratch-off window, on its shipped layout and glass: the pass
// test of the lower left block, the curve a drag event wipes along, the glass
// removed at 90 % by the running count, and strokes that leave the glass, the
// screen or the window's usual size.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RawImage.h"
#include "engine/sdl/Sprites.h"
#include "level_fixture.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

constexpr const char* kGlass = "bg/window0";
constexpr const char* kTowel = "bg/Papertowel";
constexpr int kBrush = 20;                   // pixels of the glass
constexpr int kBlockW = 160, kBlockH = 150;  // the lower left block

class Level96 : public LevelTest {
protected:
    Level96() { sdl::InstallAssetProviders(); }  // the glass's pixels and native sizes
    ~Level96() override {
        RawImage::SetTextureLoader(nullptr);
        Image::SetSpriteSizeProvider(nullptr);
    }
    void SetUp() override {
        OpenShipped(96);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(Glass(), nullptr);
    }

    Texture2D* Glass() const {
        const Element* e = Find(kGlass);
        RawImage* raw = e ? e->GetComponent<RawImage>() : nullptr;
        return raw ? raw->texture() : nullptr;
    }
    /// The pixel of the glass under a world point.
    Vec2 PixelAt(Vec2 world) const {
        const Vec2 local = Find(kGlass)->WorldToLocal(world);
        return {local.x + static_cast<float>(Glass()->width() / 2),
                local.y + static_cast<float>(Glass()->height() / 2)};
    }
    bool ClearAt(Vec2 pixel) const {
        return Glass()->GetPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).a == 0;
    }
    /// Clear pixels of the glass within a block (all of it by default).
    int Cleared(int x0 = 0, int y0 = 0, int w = -1, int h = -1) const {
        const Texture2D* t = Glass();
        w = w < 0 ? t->width() : w;
        h = h < 0 ? t->height() : h;
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                n += t->GetPixel(x, y).a == 0 ? 1 : 0;
            }
        }
        return n;
    }
    /// Every clear pixel lies within the brush (and one pixel more) of a point.
    bool ClearOnlyNear(const std::vector<Vec2>& pixels) const {
        const Texture2D* t = Glass();
        const float reach = static_cast<float>(kBrush + 1);
        for (int y = 0; y < t->height(); ++y) {
            for (int x = 0; x < t->width(); ++x) {
                if (t->GetPixel(x, y).a != 0) {
                    continue;
                }
                bool near = false;
                for (const Vec2& p : pixels) {
                    near =
                        near ||
                        (Vec2{static_cast<float>(x), static_cast<float>(y)} - p).Length() <= reach;
                }
                if (!near) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") was wiped";
                    return false;
                }
            }
        }
        return true;
    }
    Vec2 TowelAt() const {
        const Vec3 p = Find(kTowel)->Position();
        return {p.x, p.y};
    }
    /// Takes the towel from where it lies (the press wipes nothing).
    void TakeTowel() { Down(TowelAt()); }
    void Release() { Up(TowelAt()); }

    /// The world point of a screen pixel, and back, through the current mapping.
    Vec2 World(Vec2 screen) { return engine.input().mapping().ScreenToWorld(screen); }
    Vec2 Screen(Vec2 world) { return engine.input().mapping().WorldToScreen(world); }
};

TEST_F(Level96, TheShippedGlassIsWhollyDirtyAndShownAtOnePixelPerLocalUnit) {
    const Texture2D* t = Glass();
    EXPECT_EQ(t->width(), 400);
    EXPECT_EQ(t->height(), 450);
    EXPECT_EQ(Cleared(), 0);
    int opaque = 0;
    for (const Color32& c : t->GetPixels()) opaque += c.a == 255 ? 1 : 0;
    EXPECT_EQ(opaque, 400 * 450) << "the man would show through";
    EXPECT_EQ(Find(kGlass)->Size(), (Vec2{400, 450}));
    // The man hides wholly behind the lower left block.
    const Element* man = Find("bg/man");
    const Vec2 low = PixelAt({man->Position().x - man->Size().x / 2, -340});
    const Vec2 high =
        PixelAt({man->Position().x + man->Size().x / 2, man->Position().y + man->Size().y});
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, kBlockW);
    EXPECT_LE(high.y, kBlockH);
}

struct BlockCase {
    const char* what;
    int dirtyInBlock;  // of its 24000 pixels
    bool restClean;    // every pixel outside the block cleared too
    bool passes;
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.what;
}

class Level96Block : public Level96, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Level96Block, TheCornerPassesWithFewerThan4800OfIts24000PixelsDirty) {
    const BlockCase& c = GetParam();
    Texture2D* t = Glass();
    int dirty = 0;
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            const bool inBlock = x < kBlockW && y < kBlockH;
            Color32 p = t->GetPixel(x, y);
            p.a = inBlock ? (dirty++ < c.dirtyInBlock ? 255 : 0) : (c.restClean ? 0 : 255);
            t->SetPixel(x, y, p);
        }
    }
    ASSERT_EQ(Cleared(0, 0, kBlockW, kBlockH), kBlockW * kBlockH - c.dirtyInBlock);
    const Vec2 at = TowelAt();
    Down(at);
    Up(at);
    const std::string marker =
        std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y));
    if (c.passes) {
        EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct " + marker + " 2"});
        EXPECT_EQ(Find("bg/man")->GetComponent<Image>()->sprite.ToString(), "Atlas/Level96:man2");
    } else {
        EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong " + marker});
        EXPECT_FALSE(level->Solved());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Level96Block,
    ::testing::Values(BlockCase{"nothing wiped", 24000, false, false},
                      BlockCase{"80 % of the block wiped", 4800, false, false},
                      BlockCase{"one pixel more", 4799, false, true},
                      BlockCase{"the block clean, the rest dirty", 0, false, true},
                      BlockCase{"everything clean but a fifth of the block", 4800, true, false}));

struct MoveCase {
    const char* what;
    float pixels;  // screen pixels between the two drag events
    int between;   // points wiped between the previous pointer and the new one
};
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.what;
}

class Level96Moves : public Level96, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Level96Moves, ADragEventWipesThePointerThenACurveFromThePreviousPointer) {
    // The first curve of the level bends towards the screen's origin.
    const MoveCase& c = GetParam();
    const Vec2 from = Screen({-300, -40}), to = from + Vec2{c.pixels, 0};
    TakeTowel();
    Move(World(from));
    ASSERT_EQ(Cleared(), 0) << "the first drag event of a stroke only marks its place";
    Move(World(to));
    std::vector<Vec2> points = {PixelAt(World(to))};
    const int n = c.between + 1;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const Vec2 b = from * ((1 - t) * (1 - t)) + Vec2{0, 0} * (2 * t * (1 - t)) + to * (t * t);
        points.push_back(PixelAt(World(b)));
    }
    for (const Vec2& p : points) {
        EXPECT_TRUE(ClearAt(p)) << "not wiped at pixel (" << p.x << ", " << p.y << ")";
    }
    EXPECT_TRUE(ClearOnlyNear(points));
}

INSTANTIATE_TEST_SUITE_P(Moves, Level96Moves,
                         ::testing::Values(MoveCase{"200 pixels: 16 steps capped at 10", 200, 9},
                                           MoveCase{"130 pixels: 10 steps", 130, 9},
                                           MoveCase{"66 pixels: 5 steps", 66, 4},
                                           MoveCase{"20 pixels: one step", 20, 0}));

TEST_F(Level96, AMovementOfAtMostOnePixelWipesNothing) {
    const Vec2 from = Screen({-300, -40});
    TakeTowel();
    Move(World(from));
    Move(World(from + Vec2{0.9f, 0}));
    Move(World(from + Vec2{1.5f, 0.5f}));
    EXPECT_EQ(Cleared(), 0);
}

TEST_F(Level96, AtNinetyPercentByTheRunningCountTheGlassGoesAtTheNextMeasure) {
    // Rows 30 units apart across the whole glass, one drag event a frame; the
    // number of clear pixels is written down every frame.
    TakeTowel();
    std::vector<int> clear;
    int goneAt = -1;
    for (float y = -330; y <= 550 && goneAt < 0; y += 30) {
        for (float x = -390; x <= 390 && goneAt < 0; x += 60) {
            const float rowX = static_cast<int>((y + 330) / 30) % 2 == 0 ? x : -x;
            Move({rowX, y});
            clear.push_back(Cleared());
            if (!Find(kGlass)->ActiveInHierarchy()) {
                goneAt = static_cast<int>(clear.size()) - 1;
            }
        }
    }
    ASSERT_GE(goneAt, 0) << "the glass never went";
    const float all = 400 * 450;
    EXPECT_GE(static_cast<float>(clear[static_cast<size_t>(goneAt)]) / all, 0.9f);
    // The measure before, 0.2 s (twelve or thirteen frames) earlier, found less.
    ASSERT_GE(goneAt, 13);
    EXPECT_LT(static_cast<float>(clear[static_cast<size_t>(goneAt - 13)]) / all, 0.9f);
    // Gone, the glass is wiped no more, but a release still judges its lower left.
    const int before = Cleared();
    Move({-200, -200});
    Move({200, 300});
    EXPECT_EQ(Cleared(), before);
    EXPECT_EQ(TowelAt(), (Vec2{200, 300})) << "the towel still follows the finger";
    Release();
    EXPECT_EQ(TracedKind("correct").size(), 1u);
}

TEST_F(Level96, AfterTheWinTheTowelFollowsTheFingerAndNothingMoreIsWipedOrReported) {
    TakeTowel();
    for (float y = -330; y <= -50; y += 20) {
        Move({-390, y});
        Move({-90, y});
    }
    Release();
    ASSERT_TRUE(level->Solved());
    const int before = Cleared();
    TakeTowel();
    Move({100, 300});
    Move({300, 100});
    EXPECT_EQ(TowelAt(), (Vec2{300, 100}));
    EXPECT_EQ(Cleared(), before);
    Release();
    EXPECT_EQ(TracedKind("correct").size(), 1u);
    EXPECT_TRUE(TracedKind("wrong").empty());
}

// --- bad input ---------------------------------------------------------------------

TEST_F(Level96, StrokesThatLeaveTheGlassAndTheScreenWipeOnlyWithinTheTexture) {
    // Down the right edge of the glass in small steps, then out past every side
    // of the screen: the discs at the edge are cut, none goes on into the next row.
    TakeTowel();
    std::vector<Vec2> stroke;
    for (float y = 555; y >= -335; y -= 20) {
        stroke.push_back({399, y});
    }
    for (const Vec2& p : {Vec2{5000, -335}, Vec2{5000, 5000}, Vec2{-5000, 5000}, Vec2{-5000, -5000},
                          Vec2{1e7f, 1e7f}}) {
        stroke.push_back(p);
    }
    for (const Vec2& p : stroke) {
        Move(p);
        EXPECT_EQ(TowelAt(), p) << "the towel left the finger";
    }
    EXPECT_GT(Cleared(380, 0, 20, 450), 20 * 400);
    EXPECT_EQ(Cleared(0, 0, 200, 450), 0) << "wiped on the left half";
    Release();
    EXPECT_EQ(TracedKind("wrong").size(), 1u);
    EXPECT_TRUE(TracedKind("correct").empty());
}

TEST_F(Level96, AFingerThatJumpsAcrossTheGlassInOneEventWipesTwelveDiscsAndNothingElse) {
    TakeTowel();
    const Vec2 from = Screen({-390, -330}), to = Screen({390, 550});
    Move(World(from));
    Move(World(to));
    std::vector<Vec2> points = {PixelAt(World(to))};
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10;
        points.push_back(PixelAt(World(from * ((1 - t) * (1 - t)) + to * (t * t))));
    }
    EXPECT_TRUE(ClearOnlyNear(points));
    EXPECT_TRUE(ClearAt(points.front()));
    EXPECT_TRUE(ClearAt(points[1]));
}

struct WindowCase {
    const char* what;
    float width, height;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.what;
}

class Level96Windows : public Level96, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(Level96Windows, OnAWindowOfAnotherSizeTheBrushWipesUnderTheFingerAndNowhereElse) {
    engine.input().SetMapping(ScreenMapping::Fit(GetParam().width, GetParam().height));
    TakeTowel();
    // In from the left of the glass, along its bottom in small steps, then off the
    // screen below and to the right.
    Move({-500, -320});
    Move({-440, -320});
    std::vector<Vec2> wiped;
    for (float x = -390; x <= -100; x += 10) {
        Move({x, -320});
        wiped.push_back(PixelAt({x, -320}));
    }
    for (const Vec2& p : {Vec2{-100, -4000}, Vec2{4000, -4000}, Vec2{4000, 4000}}) {
        Move(p);
    }
    for (const Vec2& p : wiped) {
        EXPECT_TRUE(ClearAt(p)) << "not wiped at pixel (" << p.x << ", " << p.y << ")";
    }
    EXPECT_EQ(Cleared(0, 60, 400, 390), 0) << "wiped above the stroke";
    EXPECT_EQ(Cleared(200, 0, 200, 450), 0) << "wiped right of the stroke";
}

INSTANTIATE_TEST_SUITE_P(Windows, Level96Windows,
                         ::testing::Values(WindowCase{"a small phone", 720, 1280},
                                           WindowCase{"a tall phone", 1440, 3200},
                                           WindowCase{"a landscape desktop window", 1920, 1080}));

class Level96Layout : public LevelTest {};

TEST_F(Level96Layout, AGlassWithoutAPictureIsLoggedAndItsReleasesStayMisses) {
    LogLines log;
    OpenLevel(96, R"({ "name": "UILevel96", "size": [1080, 1920],
        "components": [ { "type": "UILevel96", "mansprite": "Atlas/Level96:man2" } ],
        "children": [ { "name": "bg", "size": [1080, 1920], "children": [
          { "name": "man", "size": [300, 360], "components": [ { "type": "Image" } ] },
          { "name": "window0", "size": [400, 450], "components": [ { "type": "RawImage" } ] },
          { "name": "Papertowel", "pos": [250, -385], "size": [200, 150],
            "components": [ { "type": "Image" } ] } ] } ] })");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(log.With({"UILevel96", "bg/window0", "no picture"}).size(), 1u);
    Down({250, -385});
    Move({0, 0});
    Move({-200, -200});
    Up({-200, -200});
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong -200 -200"});
    EXPECT_FALSE(level->Solved());
}

}  // namespace
}  // namespace tw::test
