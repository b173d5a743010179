// The renderer against a software target: where things land, what colour
// they take, what is clipped, and what is uploaded again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "engine/sdl/DebugDraw.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"

namespace tw {
namespace {

// Builds small element trees, draws them into an in-memory surface and judges the result by single
// pixels and by the renderer's counters. Target owns the surface, the SDL renderer on it and the
// renderer under test; its Draw clears to black, draws the tree and presents, so a test can change
// the tree, draw again and compare. The sample points are chosen just inside or outside an edge
// worked out from the sizes. Tests that show named sprites or text install the asset providers
// before they build anything. SdlAllocations wraps SDL's allocator for the tests that expect a
// settled frame to allocate nothing.
struct Rgba {
    int r, g, b, a;
};

/// A 400 x 400 software target showing world units 1:1 (origin at its centre).
class Target {
public:
    // The order matters: the software renderer draws into the surface, and the renderer under test
    // draws through the software renderer. The fixed pixel format is what lets At() unpack the
    // channels with plain shifts.
    Target() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<sdl::Renderer>(sdl_);
        mapping_.screenWidth = mapping_.screenHeight = 400;
        mapping_.scale = 1;
    }
    ~Target() {
        // Released by hand because members are destroyed only after this body has run, and by then
        // the SDL renderer it draws through would be gone.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    void Draw(const Element* root) {
        // Clearing to opaque black keeps a pixel of an earlier Draw from passing for one of this
        // frame, and makes black mean that nothing was drawn there.
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        renderer_->DrawTree(root, mapping_);
        // SDL may hold draw calls back in a queue; presenting carries them out, so the surface is
        // up to date when At() reads it.
        SDL_RenderPresent(sdl_);
    }
    /// The pixel at a world point (y up).
    Rgba At(float x, float y) const {
        // Rows count downwards while world y counts upwards, hence the minus: At(0, 50) reads
        // column 200, row 150. The point has to lie on the target, so x runs from -200 to 199 and
        // y from -199 to 200.
        int px = static_cast<int>(200 + x), py = static_cast<int>(200 - y);
        // The pitch is the length of a row in bytes, so a quarter of it is the step in 32-bit
        // pixels. Using the pitch instead of the width stays right if rows are padded.
        auto* row = static_cast<const Uint32*>(surface_->pixels) + py * (surface_->pitch / 4);
        Uint32 p = row[px];
        // Alpha sits in the top byte, then red, green and blue: 0x80FF0000 reads as r 255, g 0, b
        // 0, a 128.
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff), static_cast<int>(p >> 24)};
    }
    sdl::Renderer& renderer() { return *renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<sdl::Renderer> renderer_;
    ScreenMapping mapping_;
};

// The position is relative to the parent, and the rectangle is centred on it unless the test moves
// the pivot. The parent makes the element, so the pointer returned is not for the caller to
// delete.
Element* Box(Element* parent, const char* name, Vec2 pos, Vec2 size, Color c) {
    Element* e = parent->CreateChild(name);
    e->SetLocalPosition({pos.x, pos.y});
    e->SetSize(size);
    e->AddComponent<Image>()->color = c;
    return e;
}

// The limits leave room for rounding but not for blending: red at half strength over black gives
// about 128 and fails, and so does white, because of its green and blue.
bool IsRed(Rgba p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool IsBlack(Rgba p) {
    return p.r < 20 && p.g < 20 && p.b < 20;
}

TEST(SdlRenderer, RotationTurnsTheRectangleAboutItsPivot) {
    Engine engine;
    Target t;
    // The bar covers x from -60 to 60 and y from -10 to 10, so (50, 0) lies in it and (0, 50) does
    // not. After a quarter turn the two points swap roles.
    Element* bar = Box(engine.Root(), "bar", {0, 0}, {120, 20}, {1, 0, 0, 1});
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(50, 0)));
    EXPECT_TRUE(IsBlack(t.At(0, 50)));
    bar->SetLocalRotation(90);
    t.Draw(engine.Root());
    EXPECT_TRUE(IsBlack(t.At(50, 0)));
    EXPECT_TRUE(IsRed(t.At(0, 50)));
}

TEST(SdlRenderer, ATexturedPictureRotatesToo) {
    Engine engine;
    Target t;
    Element* bar = engine.Root()->CreateChild("bar");
    bar->SetSize({120, 20});
    auto* raw = bar->AddComponent<RawImage>();
    // One flat colour in all 16 pixels means that stretching them to 120 by 20 cannot change what
    // is read; only the position of the rotated bar can.
    raw->CreateTexture(4, 4)->Fill({255, 0, 0, 255});
    bar->SetLocalRotation(90);
    t.Draw(engine.Root());
    EXPECT_TRUE(IsBlack(t.At(50, 0)));
    EXPECT_TRUE(IsRed(t.At(0, 50)));
}

TEST(SdlRenderer, AHugePictureIsDrawnWhereItCoversTheTarget) {
    // The software renderer scales through a temporary picture of the whole
    // destination; a million units square would need terabytes.
    struct Case {
        const char* what;
        Vec2 size;
        float rotation;
    };
    const Case cases[] = {
        {"axis-aligned", {1e6f, 1e6f}, 0},
        {"rotated", {1e6f, 1e6f}, 30},
        {"a long thin strip", {1e9f, 60}, 0},
    };
    // A fresh engine and target for each case, so no pixel or cached picture of the previous size
    // can make this one pass.
    for (const auto& c : cases) {
        Engine engine;
        Target t;
        Element* e = engine.Root()->CreateChild("huge");
        e->SetSize(c.size);
        // For the first case the centre is at x = 250000 and the square runs from -750000 + 500000
        // = -250000 to 750000, which still covers both sample points. The strip reaches 30 above
        // and below the middle, so (-150, 20) is within it too.
        e->SetLocalPosition({c.size.x * 0.25f, 0, 0});  // off centre: it crosses the edges
        e->SetLocalRotation(c.rotation);
        e->AddComponent<RawImage>()->CreateTexture(4, 4)->Fill({255, 0, 0, 255});
        t.Draw(engine.Root());
        EXPECT_TRUE(IsRed(t.At(0, 0))) << c.what;
        EXPECT_TRUE(IsRed(t.At(-150, 20))) << c.what;
        // However the visible part is worked out, one element has to count as one picture drawn.
        EXPECT_EQ(t.renderer().stats().pictures, 1) << c.what;
    }
}

TEST(SdlRenderer, GroupAlphaMultipliesDownTheSubtree) {
    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        int expectedGrey;
    };
    // The grey is 255 times the product of the alphas: 0.5 and 0.5 give 63.75, so 64. In the last
    // case the inner group ignores its parent and 0.5 alone gives 128, where the product would
    // have given 32.
    const Case cases[] = {
        {1, 1, false, 255},
        {0.5f, 1, false, 128},
        {0.5f, 0.5f, false, 64},
        {0.25f, 0.5f, true, 128},
    };
    for (const Case& c : cases) {
        Engine engine;
        Target t;
        Element* outer = engine.Root()->CreateChild("outer");
        outer->AddComponent<CanvasGroup>()->alpha = c.outer;
        Element* inner = outer->CreateChild("inner");
        auto* g = inner->AddComponent<CanvasGroup>();
        g->alpha = c.inner;
        g->ignoreParentGroups = c.innerIgnoresParents;
        Box(inner, "white", {0, 0}, {50, 50}, Color::White());
        t.Draw(engine.Root());
        // White over black has equal channels, so red stands for all three. The tolerance of 2
        // absorbs the rounding of 8-bit blending.
        EXPECT_NEAR(t.At(0, 0).r, c.expectedGrey, 2) << c.outer << " " << c.inner;
    }
}

TEST(SdlRenderer, LaterSiblingsDrawInFrontAndInactiveOnesNotAtAll) {
    Engine engine;
    Target t;
    Box(engine.Root(), "red", {0, 0}, {100, 100}, {1, 0, 0, 1});
    // Blue covers x from 0 to 50 and red from -50 to 50, so (25, 0) is where they overlap and
    // (-25, 0) belongs to red alone.
    Element* blue = Box(engine.Root(), "blue", {25, 0}, {50, 50}, {0, 0, 1, 1});
    t.Draw(engine.Root());
    EXPECT_GT(t.At(25, 0).b, 200);
    EXPECT_TRUE(IsRed(t.At(-25, 0)));
    blue->SetActive(false);
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(25, 0)));
    // Blue is switched on again before it is moved to the back; otherwise red at (25, 0) would
    // only show that blue is hidden, not that the order changed.
    blue->SetActive(true);
    blue->SetAsFirstSibling();
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(25, 0)));
}

TEST(SdlRenderer, PivotAndScalePlaceTheRectangle) {
    Engine engine;
    Target t;
    Element* e = Box(engine.Root(), "box", {0, 0}, {40, 40}, {1, 0, 0, 1});
    // With this pivot the box covers 0 to 40 on both axes instead of -20 to 20, which is why (-10,
    // -10) turns black.
    e->SetPivot({0, 0});  // grows up and right from the position
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(20, 20)));
    EXPECT_TRUE(IsBlack(t.At(-10, -10)));
    // Scaling works from the pivot too: the box now covers 0 to 80, so (70, 70), outside it
    // before, is red.
    e->SetLocalScale({2, 2, 1});
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(70, 70)));
}

TEST(SdlRenderer, ARawImageIsUploadedOnlyWhenItsPixelsChange) {
    Engine engine;
    Target t;
    Element* e = engine.Root()->CreateChild("raw");
    e->SetSize({20, 40});
    // Two pixels stacked on a 20 by 40 element make each of them 20 by 20. The points (0, -10) and
    // (0, 10) are their centres, away from the seam where filtering could mix them.
    Texture2D* tex = e->AddComponent<RawImage>()->CreateTexture(1, 2);
    tex->SetPixel(0, 0, {255, 0, 0, 255});  // row 0 is the bottom
    tex->SetPixel(0, 1, {0, 255, 0, 255});
    t.Draw(engine.Root());
    EXPECT_EQ(t.renderer().stats().uploads, 1);
    EXPECT_TRUE(IsRed(t.At(0, -10)));
    EXPECT_GT(t.At(0, 10).g, 200);
    t.Draw(engine.Root());
    // The counter covers the latest frame and is not a running total: an unchanged texture brings
    // it back to 0.
    EXPECT_EQ(t.renderer().stats().uploads, 0);
    // Changing a single pixel is enough to make the next draw upload the texture again.
    tex->SetPixel(0, 1, {0, 0, 255, 255});
    t.Draw(engine.Root());
    EXPECT_EQ(t.renderer().stats().uploads, 1);
    EXPECT_GT(t.At(0, 10).b, 200);
}

TEST(SdlRenderer, ARectMaskClipsItsChildrenButNotItself) {
    Engine engine;
    Target t;
    Element* panel = Box(engine.Root(), "panel", {0, 0}, {100, 100}, {0, 0, 1, 1});
    panel->AddComponent<RectMask>();
    // The stripe reaches 150 to each side but the panel only 50, so (40, 0) is red and (80, 0) is
    // cut off. At (0, 40) the panel's own blue shows, above the stripe's 10 units.
    Box(panel, "wide", {0, 0}, {300, 20}, {1, 0, 0, 1});
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(40, 0)));
    EXPECT_TRUE(IsBlack(t.At(80, 0)));
    EXPECT_GT(t.At(0, 40).b, 200);
}

TEST(SdlRenderer, AMaskShowsItsSubtreeOnlyWithinItsPicture) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* lens = engine.Root()->CreateChild("lens");
    lens->SetSize({280, 280});
    lens->AddComponent<Image>()->sprite = {"Atlas/Demo", "lensMask"};  // a disc
    // The disc is not drawn itself but still gives the mask its shape, so the red seen below comes
    // from the child alone.
    lens->AddComponent<Mask>()->showMaskGraphic = false;
    Box(lens, "under", {0, 0}, {280, 280}, {1, 0, 0, 1});
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(0, 0)));
    // This point is about 127 from the centre, and (130, 130) about 184 while still within the
    // square's 140. Clipping to the rectangle alone would pass the first check and fail the
    // second.
    EXPECT_TRUE(IsRed(t.At(90, 90)));      // inside the disc (radius 138)
    EXPECT_TRUE(IsBlack(t.At(130, 130)));  // inside the square, outside the disc
    EXPECT_EQ(t.renderer().stats().masks, 1);
}

/// A disc-shaped lens at (100, 0) that another element's picture is clipped to.
Element* Lens(Element* root) {
    Element* lens = root->CreateChild("lens");
    lens->SetLocalPosition({100, 0});
    lens->SetSize({140, 140});
    auto* glass = lens->AddComponent<Image>();
    glass->sprite = {"Atlas/Demo", "lensMask"};  // a disc of radius 69 at this size
    // A mask has to take its shape from the sprite even though this colour is fully transparent;
    // the tests below rely on both at once.
    glass->color = {1, 1, 1, 0};                 // the shape itself shows nothing
    glass->raycastTarget = false;
    return lens;
}

TEST(SdlRenderer, AMaskShapedByAnotherElementShowsItsPictureOnlyUnderThatElement) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* lens = Lens(engine.Root());
    Element* hidden = Box(engine.Root(), "hidden", {0, 0}, {400, 100}, {1, 0, 0, 1});
    // The shape comes from a sibling, not from the masked element's own picture or an ancestor.
    // The picture keeps its own place and the lens only decides which part of it is seen.
    hidden->AddComponent<Mask>()->shape = lens;
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(100, 0)));     // under the lens
    // The offset from the lens is (40, 30), a distance of 50 against a radius of 69. The next
    // point is off by (60, 45), a distance of 75, yet inside the square's half side of 70.
    EXPECT_TRUE(IsRed(t.At(140, 30)));    // still inside the disc
    EXPECT_TRUE(IsBlack(t.At(160, 45)));  // in the lens's square, outside its disc
    EXPECT_TRUE(IsBlack(t.At(0, 0)));     // away from the lens
    EXPECT_TRUE(IsBlack(t.At(-150, 0)));

    lens->SetLocalPosition({-120, 0});  // the window moves; the picture stays put
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(-120, 0)));
    EXPECT_TRUE(IsBlack(t.At(100, 0)));

    lens->SetActive(false);  // a hidden lens reveals nothing
    t.Draw(engine.Root());
    EXPECT_TRUE(IsBlack(t.At(-120, 0)));
}

TEST(SdlRenderer, AnInvertedMaskCutsTheShapeOutOfItsPictureAndChildren) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Box(engine.Root(), "below", {0, 0}, {400, 100}, {0, 0, 1, 1});
    Element* lens = Lens(engine.Root());
    // Made after "below" so that it covers the blue; blue can then be seen only where the mask
    // cuts the cover away.
    Element* cover = Box(engine.Root(), "cover", {0, 0}, {400, 100}, {1, 0, 0, 1});
    auto* mask = cover->AddComponent<Mask>();
    mask->shape = lens;
    mask->inverted = true;
    // The stripe covers x from -50 to 250 and y from -5 to 5, so it crosses the lens and goes on
    // beyond it. At (190, 0), 90 from the lens's centre, it has to stay green.
    Box(cover, "stripe", {100, 0}, {300, 10}, {0, 1, 0, 1});
    t.Draw(engine.Root());
    EXPECT_GT(t.At(100, 30).b, 200) << "what lies below shows through the lens";
    EXPECT_GT(t.At(100, 0).b, 200) << "the child is cut too";
    EXPECT_TRUE(IsRed(t.At(0, 30)));
    EXPECT_TRUE(IsRed(t.At(160, 45)));  // the corner of the lens's square is not the disc
    EXPECT_GT(t.At(190, 0).g, 200);

    // This is the opposite of the plain mask, where a hidden shape leaves nothing to see.
    lens->SetActive(false);  // no shape: nothing is cut away
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(100, 30)));
}

TEST(SdlRenderer, ACopyOfAMaskedPictureKeepsItsShapeUnlessItsMaskIsOff) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* lens = Lens(engine.Root());
    // Its corners are about 42 from the lens's centre, well within the radius of 69, so the
    // original is seen whole.
    Element* hidden = Box(engine.Root(), "hidden", {100, 0}, {60, 60}, {1, 0, 0, 1});
    hidden->AddComponent<Mask>()->shape = lens;
    // The copy's mask still points at the same lens, which stays at x = 100. At x = -120 the copy
    // is nowhere near it and so shows nothing.
    Element* copy = hidden->Clone(engine.Root());
    copy->SetLocalPosition({-120, 0});
    t.Draw(engine.Root());
    EXPECT_TRUE(IsBlack(t.At(-120, 0))) << "the copy is still shaped by the lens";
    // Only the copy's mask is switched off; the last check makes sure that the original is still
    // drawn.
    copy->GetComponent<Mask>()->SetEnabled(false);
    t.Draw(engine.Root());
    EXPECT_TRUE(IsRed(t.At(-120, 0)));
    EXPECT_TRUE(IsRed(t.At(100, 0)));
}

TEST(SdlRenderer, AnOpaquePictureIsCopiedWholeAndStillFadesWhenFaded) {
    // Opaque pictures skip blending at full alpha; a faded one must still blend.
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* bg = engine.Root()->CreateChild("bg");
    bg->SetSize({400, 400});
    auto* image = bg->AddComponent<Image>();
    image->sprite = {"Image/DemoBackground", ""};
    t.Draw(engine.Root());
    // The picture's own colour is taken as the measure, so the test does not depend on what the
    // artwork shows at this spot.
    const Rgba full = t.At(0, 0);
    // Without this guard a picture that failed to draw would pass the rest, since half of black is
    // black.
    ASSERT_GT(full.r + full.g + full.b, 150) << "the picture did not draw";
    image->color.a = 0.5f;
    t.Draw(engine.Root());
    const Rgba half = t.At(0, 0);
    // The background is black, so half alpha leaves half of each channel. The margin of 3 covers
    // the integer division and the blending.
    EXPECT_NEAR(half.r, full.r / 2, 3);
    EXPECT_NEAR(half.g, full.g / 2, 3);
    EXPECT_NEAR(half.b, full.b / 2, 3);
    image->color.a = 1;
    t.Draw(engine.Root());
    EXPECT_EQ(t.At(0, 0).r, full.r) << "back at full alpha it is the same picture";
}

/// Counts SDL's own allocations (its software blitter's among them) while it lives.
class SdlAllocations {
public:
    // The originals must be stored before the counting functions go in, because those forward to
    // them. Only one of these may live at a time: a second would take the counting functions for
    // the originals and each call would then recurse without end.
    SdlAllocations() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        count_ = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    }
    // The counting functions pass their blocks straight through, so memory taken before this
    // object existed can be freed during its life, and the other way round.
    ~SdlAllocations() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    int count() const { return count_; }

private:
    static void* SDLCALL Malloc(size_t size) {
        ++count_;
        return malloc_(size);
    }
    static void* SDLCALL Calloc(size_t n, size_t size) {
        ++count_;
        return calloc_(n, size);
    }
    static void* SDLCALL Realloc(void* p, size_t size) {
        ++count_;
        return realloc_(p, size);
    }
    // Freeing is not counted; only requests for memory tell whether a frame allocates.
    static void SDLCALL Free(void* p) { free_(p); }

    // These are static because SDL calls plain functions and hands them no object to find their
    // state in.
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline int count_ = 0;
};

TEST(SdlRenderer, APictureShownFadedAndPlainInOneFrameSettlesWithoutAllocating) {
    // A disabled button fades its icon; the buttons beside it show the same icon at
    // full strength. Every frame draws the picture both ways.
    sdl::InstallAssetProviders();
    const SpriteRef icon{"Atlas/UIMain", "iconPlate"};
    Vec2 size;
    // The element takes the sprite's own size, so the icon is shown unscaled. The assertion also
    // stops the test early when the sprite cannot be found.
    ASSERT_TRUE(sdl::SpriteSize(icon, &size));
    Engine engine;
    Target t;
    for (int i = 0; i < 3; ++i) {
        Element* button = engine.Root()->CreateChild("button");
        button->SetLocalPosition({-120.0f + 120 * i, 0});
        if (i == 2) {
            // The fade is set on the button, not on its icon, and reaches the icon through the
            // group. The image's own colour stays the same for all three.
            button->AddComponent<CanvasGroup>()->alpha = 0.45f;
        }
        Element* e = button->CreateChild("icon");
        e->SetSize(size);
        e->AddComponent<Image>()->sprite = icon;
    }
    for (int i = 0; i < 10; ++i) t.Draw(engine.Root());  // the pictures are loaded and kept
    const Rgba plain = t.At(0, 0);
    const Rgba faded = t.At(120, 0);
    {
        // The inner scope limits the count to these 60 draws; the warm-up before it is free to
        // allocate.
        SdlAllocations allocations;
        for (int i = 0; i < 60; ++i) t.Draw(engine.Root());
        // The same picture is drawn plain twice and faded once per frame, so going back and forth
        // between the two must not rebuild anything.
        EXPECT_EQ(allocations.count(), 0);
    }
    EXPECT_EQ(t.At(0, 0).r, plain.r) << "the plain icon is unchanged";
    EXPECT_EQ(t.At(120, 0).r, faded.r) << "the faded icon is unchanged";
    // Over black a faded icon is darker in total. This catches the case where both were drawn
    // alike from the start and merely stayed the same.
    EXPECT_LT(faded.r + faded.g + faded.b, plain.r + plain.g + plain.b) << "and still faded";
}

TEST(SdlRenderer, ARawImageShownLargerAllocatesNothingAtRestAndShowsEveryEdit) {
    // A scratch-off glass: a raw image of few pixels shown at twice its size, whose
    // pixels a finger changes now and then.
    Engine engine;
    Target t;
    Element* e = engine.Root()->CreateChild("glass");
    e->SetSize({80, 80});
    Texture2D* tex = e->AddComponent<RawImage>()->CreateTexture(40, 40);
    tex->Fill({255, 0, 0, 255});
    for (int i = 0; i < 10; ++i) t.Draw(engine.Root());  // its scaled copy is kept
    {
        SdlAllocations allocations;
        for (int i = 0; i < 60; ++i) t.Draw(engine.Root());
        EXPECT_EQ(allocations.count(), 0);
    }
    EXPECT_TRUE(IsRed(t.At(0, 0)));
    tex->Fill({0, 0, 255, 255});  // wiped: the kept copy must not show the old pixels
    t.Draw(engine.Root());
    EXPECT_GT(t.At(0, 0).b, 200);
    // The frames between the edits let the renderer settle on the blue picture, so the second edit
    // has to replace a kept copy as well.
    for (int i = 0; i < 10; ++i) t.Draw(engine.Root());
    tex->Fill({0, 255, 0, 255});
    t.Draw(engine.Root());
    EXPECT_GT(t.At(0, 0).g, 200);
}

TEST(SdlRenderer, AMissingSpriteDrawsAPlaceholderInsteadOfNothing) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* e = engine.Root()->CreateChild("missing");
    e->SetSize({64, 64});
    e->AddComponent<Image>()->sprite = {"Atlas/Demo", "doesNotExist"};
    t.Draw(engine.Root());
    bool magenta = false;
    // The middle row is sampled at 21 points and a single magenta one is enough, so the
    // placeholder may have a pattern. The samples stay within the element's half width of 32.
    for (int x = -30; x <= 30; x += 3)
        magenta = magenta || (t.At(static_cast<float>(x), 0).r > 200 &&
                              t.At(static_cast<float>(x), 0).b > 200);
    EXPECT_TRUE(magenta);
    t.Draw(engine.Root());  // the second frame reuses the placeholder
    EXPECT_EQ(t.renderer().CachedTextures(), 1u);
}

TEST(SdlRenderer, AFramedPictureLeavesItsHoleOpen) {
    Engine engine;
    Target t;
    Element* e = engine.Root()->CreateChild("frame");
    e->SetSize({200, 200});
    auto* f = e->AddComponent<FramedPicture>();
    f->color = {1, 0, 0, 1};
    // The hole covers x from -10 to 50 and y from -50 to 50. The point (45, 45) lies close to its
    // corner, and (-40, 0) and (20, 60) lie in the frame to the left and above.
    f->holeCenter = {20, 0};
    f->holeSize = {60, 100};
    t.Draw(engine.Root());
    EXPECT_TRUE(IsBlack(t.At(20, 0)));
    EXPECT_TRUE(IsBlack(t.At(45, 45)));
    EXPECT_TRUE(IsRed(t.At(-40, 0)));
    EXPECT_TRUE(IsRed(t.At(20, 60)));
    EXPECT_EQ(t.renderer().stats().meshes, 1);
}

TEST(SdlRenderer, TextIsDrawnInsideItsRectangleOnTheAlignedSide) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* e = engine.Root()->CreateChild("text");
    e->SetSize({300, 60});
    auto* text = e->AddComponent<Text>();
    text->text = "Level 开始";
    text->fontSize = 40;
    // Counts the bright points on a grid 2 units apart in the columns from x0 up to but not
    // including x1. It reads the target as last drawn, so call it after Draw.
    auto litColumns = [&](float x0, float x1) {
        int lit = 0;
        for (float x = x0; x < x1; x += 2) {
            for (float y = -28; y < 28; y += 2) lit += t.At(x, y).r > 128 ? 1 : 0;
        }
        return lit;
    };
    text->alignment = TextAnchor::MiddleLeft;
    t.Draw(engine.Root());
    // Stops here if no text was drawn, because the checks for empty columns would then hold for
    // the wrong reason.
    ASSERT_EQ(t.renderer().stats().texts, 1);
    EXPECT_GT(litColumns(-150, -50), 10);
    EXPECT_EQ(litColumns(100, 150), 0);
    text->SetAlignment(TextAnchor::MiddleRight);
    t.Draw(engine.Root());
    EXPECT_EQ(litColumns(-150, -100), 0);
    EXPECT_GT(litColumns(50, 150), 10);
    // The rectangle ends at 150 on both sides; nothing may be lit beyond it, with 2 units of
    // leeway for soft glyph edges.
    EXPECT_EQ(litColumns(-200, -152) + litColumns(152, 200), 0);
}

TEST(SdlRenderer, AFadingTextIsRenderedOnceAndRecolouredWhenDrawn) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Element* e = engine.Root()->CreateChild("text");
    e->SetSize({300, 60});
    auto* text = e->AddComponent<Text>();
    text->text = "Tips";
    // Only the alpha changes. Four strengths of the same words must share one kept text, so alpha
    // may not be part of what tells kept texts apart.
    for (float a : {1.0f, 0.75f, 0.5f, 0.25f}) {
        text->color.a = a;
        t.Draw(engine.Root());
    }
    EXPECT_EQ(t.renderer().texts().size(), 1u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(SdlDebugDraw, QueuedItemsAreDrawnOnceOnTopInScreenPixels) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    Box(engine.Root(), "scene", {0, 0}, {400, 400}, {0, 0, 1, 1});
    // Debug items use pixels counted from the top left with y downwards, unlike the scene. This
    // one covers columns 0 to 99 and rows 0 to 49.
    DebugDraw::Rect(0, 0, 100, 50, {1, 0, 0, 1});  // top left corner of the target
    DebugDraw::Label(200, 0, 200, 60, "60.0", 24, Color::White(), TextAnchor::UpperRight);
    t.Draw(engine.Root());
    // Drawing the tree leaves the queued items alone; this separate call draws them over it and
    // empties the queue.
    t.renderer().DrawDebug();
    EXPECT_TRUE(IsRed(t.At(-150, 180)));  // pixel (50, 20)
    EXPECT_GT(t.At(-150, 100).b, 200);    // below the rectangle: the scene
    EXPECT_TRUE(DebugDraw::Items().empty());
    Vec2 size = DebugDraw::MeasureText("60.0", 24);
    EXPECT_GT(size.x, 20);
    EXPECT_GT(size.y, 15);
    EXPECT_EQ(DebugDraw::MeasureText("", 24), Vec2(0, 0));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(SdlRenderer, UnusedPicturesAreFreedButMissingOnesStayKnown) {
    sdl::InstallAssetProviders();
    Engine engine;
    Target t;
    t.renderer().evictAfterFrames = 10;
    Element* real = engine.Root()->CreateChild("real");
    real->AddComponent<Image>()->sprite = {"Atlas/Demo", "star"};
    Element* missing = engine.Root()->CreateChild("missing");
    missing->AddComponent<Image>()->sprite = {"Atlas/Demo", "neverThere"};
    t.Draw(engine.Root());
    // One entry is the star and the other the placeholder of the missing sprite.
    EXPECT_EQ(t.renderer().CachedTextures(), 2u);
    real->SetActive(false);
    missing->SetActive(false);
    // Far more frames than the limit of 10, so the star has long been unused whenever the renderer
    // gets round to freeing it.
    for (int i = 0; i < 130; ++i) t.Draw(engine.Root());
    // The star is gone until drawn again; the missing one keeps its
    // placeholder so it is not looked up (and logged) again.
    EXPECT_EQ(t.renderer().CachedTextures(), 1u);
    real->SetActive(true);
    t.Draw(engine.Root());
    EXPECT_EQ(t.renderer().CachedTextures(), 2u);
}

TEST(SdlRenderer, ATranslucentFillBlendsOverWhatLiesBelowOnScreenAndInAMask) {
    // Over red, a blue fill of alpha a leaves red 255 (1 - a) and blue 255 a.
    struct Case {
        const char* what;
        Vec2 pos, size;
        float alpha;
        bool masked;
    };
    const Case cases[] = {
        {"the whole target", {0, 0}, {400, 400}, 0.5f, false},
        {"a thin strip", {0, 0}, {390, 7}, 0.78f, false},
        {"across the target's edge", {200, 0}, {600, 50}, 0.3f, false},
        {"inside a mask", {0, 0}, {100, 100}, 0.5f, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        Target t;
        Box(engine.Root(), "red", {0, 0}, {400, 400}, {1, 0, 0, 1});
        Element* parent = engine.Root();
        if (c.masked) {
            parent = Box(engine.Root(), "shape", {0, 0}, {300, 300}, Color::White());
            // The white shape is not drawn, so the veil inside it still blends over the red and
            // the same expected values hold as without a mask.
            parent->AddComponent<Mask>()->showMaskGraphic = false;
        }
        Box(parent, "veil", c.pos, c.size, {0, 0, 1, c.alpha});
        for (int frame = 0; frame < 2; ++frame) {  // made, then kept
            t.Draw(engine.Root());
            const Rgba p = t.At(0, 0);
            // For the strip with alpha 0.78 this expects red 56 and blue 199.
            EXPECT_NEAR(p.r, 255 * (1 - c.alpha), 2) << c.what;
            EXPECT_NEAR(p.b, 255 * c.alpha, 2) << c.what;
            // Red must be untouched outside the veil. The case that fills the target has no
            // outside, so its height of 400 lets it pass.
            EXPECT_TRUE(IsRed(t.At(0, 150)) || c.size.y > 300) << c.what;
        }
    }
}

TEST(SdlRenderer, EveryTranslucentColourOfAFrameIsDrawnHoweverManyThereAre) {
    Engine engine;
    Target t;
    constexpr int kColours = 12;
    for (int i = 0; i < kColours; ++i) {
        // Neighbouring boxes differ only in green, by about 10.6 after blending. That is far more
        // than the tolerance of 2, so a box drawn in another one's colour is noticed.
        const float g = static_cast<float>(i) / kColours;
        Box(engine.Root(), "box", {-180.0f + 30 * i, 0}, {20, 20}, {1, g, 0, 0.5f});
    }
    // The later frames check that colours kept from earlier ones are still matched to the right
    // boxes.
    for (int frame = 0; frame < 3; ++frame) {
        t.Draw(engine.Root());
        for (int i = 0; i < kColours; ++i) {
            const Rgba p = t.At(-180.0f + 30 * i, 0);
            EXPECT_NEAR(p.r, 128, 2) << i;
            EXPECT_NEAR(p.g, 255.0f * i / kColours / 2, 2) << i;
        }
    }
}

}  // namespace
}  // namespace tw
