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
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"

namespace tw {
namespace {

struct Rgba {
    int r, g, b, a;
};

/// A 200 x 200 software target showing world units 1:1 (origin at its centre).
class Target {
public:
    // The software renderer draws straight into the memory of surface_, which is what lets At read
    // results without a window.
    Target() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<sdl::Renderer>(sdl_);
        mapping_.screenWidth = mapping_.screenHeight = 200;
        mapping_.scale = 1;
    }
    // Order matters: the engine's renderer goes while the SDL renderer it was given still exists,
    // and the surface goes last because the SDL renderer draws into it.
    ~Target() {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    void Draw(const Element* root) {
        // The background is opaque black, so IsBlack at a point means that nothing visible was
        // drawn there.
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        renderer_->DrawTree(root, mapping_);
        // SDL may batch draw calls; presenting flushes them into the surface before At reads it.
        SDL_RenderPresent(sdl_);
    }
    /// The pixel at a world point (y up).
    Rgba At(float x, float y) const {
        // World (0, 50) becomes column 100, row 50, since surface rows run downwards. Callers must
        // keep x in [-100, 100) and y in (-100, 100].
        int px = static_cast<int>(100 + x), py = static_cast<int>(100 - y);
        // The pitch is in bytes and a pixel takes 4 of them.
        auto* row = static_cast<const Uint32*>(surface_->pixels) + py * (surface_->pitch / 4);
        Uint32 p = row[px];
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

Element* Box(Element* parent, const char* name, Vec2 pos, Vec2 size, Color c) {
    Element* e = parent->CreateChild(name);
    e->SetLocalPosition({pos.x, pos.y});
    e->SetSize(size);
    e->AddComponent<Image>()->color = c;
    return e;
}

bool IsRed(Rgba p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool IsBlack(Rgba p) {
    return p.r < 20 && p.g < 20 && p.b < 20;
}

// The 120 x 20 bar reaches 60 along its length and 10 across, so (50, 0) starts inside it and (0,
// 50) outside; a quarter turn swaps the two.
TEST(SdlRenderer, RotationTurnsTheRectangleAboutItsPivot) {
    Engine engine;
    Target t;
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
    // A solid fill makes the check independent of which texel gets sampled.
    raw->CreateTexture(4, 4)->Fill({255, 0, 0, 255});
    bar->SetLocalRotation(90);
    t.Draw(engine.Root());
    EXPECT_TRUE(IsBlack(t.At(50, 0)));
    EXPECT_TRUE(IsRed(t.At(0, 50)));
}

}  // namespace
}  // namespace tw
