// Drawing cost of a reference-size frame with the software renderer: 60
// sprites of 200 x 200 with alpha and 10 texts. BM_DrawFrame draws it through
// the element tree and the renderer; BM_PlainSdlFloor draws the same pictures
// at the same places with bare SDL calls (textures made once), the least the
// frame can cost. Compare the medians: CPU time per frame.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"

namespace {

// SpritePlace numbers the sprites while i % 5 picks the picture, so the modulus must equal the
// length of this array. Over 60 sprites each picture is used 12 times.
const char* kSprites[] = {"cow", "sheep", "star", "balloon", "house"};
// Both benchmarks index this array from 0 to 9, so it must keep at least ten entries. The strings
// are UTF-8, which TTF_RenderUTF8_Blended_Wrapped requires.
const char* kTexts[] = {
    "开始游戏",      "開始遊戲", "플레이 시작", "Начать играть", "Bắt đầu cuộc chơi",
    "Start Playing", "Level 12", "提示",        "Tips",          "Next Level"};

struct Place {
    float x, y;  // world centre
};

// Lays the sprites out in six columns and ten rows, from the top left, with y growing upwards.
// Sprite 7 is in column 1 of row 1, at (-252, 650). The steps of 168 and 170 are smaller than the
// 200 pixel sprites, so neighbours overlap and their alpha is really blended. The division i / 6
// must stay an integer one, or the rows would slant.
Place SpritePlace(int i) {
    return {-420.0f + static_cast<float>(i % 6) * 168, 820.0f - static_cast<float>(i / 6) * 170};
}
Place TextPlace(int i) {
    return {0, -760.0f - static_cast<float>(i) * 18};
}

// Owns the pixels and the SDL renderer that draws into them. Members are initialised in the order
// they are declared, so surface must stay above renderer.
struct Target {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // The renderer goes first because it still refers to the surface.
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Builds the scene once outside the timing, then times only drawing and presenting. The engine is
// not stepped in the loop, so the figure holds no update work.
void BM_DrawFrame(benchmark::State& state) {
    tw::sdl::InstallAssetProviders();
    tw::Engine engine;
    for (int i = 0; i < 60; ++i) {
        tw::Element* e = engine.Root()->CreateChild("sprite");
        Place p = SpritePlace(i);
        e->SetLocalPosition({p.x, p.y});
        e->SetSize({200, 200});
        e->AddComponent<tw::Image>()->sprite = {"Atlas/Demo", kSprites[i % 5]};
    }
    for (int i = 0; i < 10; ++i) {
        tw::Element* e = engine.Root()->CreateChild("text");
        Place p = TextPlace(i);
        e->SetLocalPosition({p.x, p.y});
        e->SetSize({1000, 60});
        auto* t = e->AddComponent<tw::Text>();
        t->text = kTexts[i];
        t->fontSize = 40;
        t->alignment = tw::TextAnchor::MiddleCenter;
    }
    // Declared before the tw renderer, so that it is destroyed after it and the SDL renderer
    // outlives its user.
    Target target;
    tw::sdl::Renderer renderer(target.renderer);
    tw::ScreenMapping mapping = tw::ScreenMapping::Fit(1080, 1920);
    engine.input().SetMapping(mapping);
    renderer.Draw(engine);  // loads pictures and renders the strings once
    for (auto _ : state) {
        renderer.Draw(engine);
        // SDL may batch draw calls until the present, so it belongs inside the timed loop; without
        // it some of the drawing could go unmeasured.
        SDL_RenderPresent(target.renderer);
    }
    state.counters["pictures"] = renderer.stats().pictures;
    state.counters["texts"] = renderer.stats().texts;
}

// Repeats the frame of BM_DrawFrame with textures and rectangles prepared beforehand. Sizes,
// places and the order of sprites before texts must match the other benchmark, or the two figures
// stop being comparable.
void BM_PlainSdlFloor(benchmark::State& state) {
    tw::sdl::InstallAssetProviders();
    Target target;
    SDL_Renderer* r = target.renderer;
    std::vector<SDL_Texture*> sprites;
    for (const char* name : kSprites) {
        std::string file = tw::Files::ResolveAsset(std::string("Atlas/Demo/") + name + ".png");
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) {
            // SkipWithError only marks the run as failed and does not leave the function, so the
            // return must follow.
            state.SkipWithError("demo art is not baked");
            return;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The texture has its own copy of the pixels, so the surface is no longer needed.
        SDL_FreeSurface(s);
        sprites.push_back(t);
    }
    // The function runs again for each repetition, and SDL_ttf counts its initialisations, so it
    // is started only when it is not yet running.
    if (!TTF_WasInit())
        TTF_Init();
    TTF_Font* font = TTF_OpenFont(tw::Files::ResolveAsset("fonts/TwSans-SC.otf").c_str(), 40);
    if (!font) {
        state.SkipWithError("the font is not built");
        return;
    }
    struct Label {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    std::vector<Label> labels;
    for (int i = 0; i < 10; ++i) {
        // The wrap width of 1000 equals the width of the text elements in BM_DrawFrame, and the
        // font size of 40 matches theirs.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, kTexts[i], {255, 255, 255, 255}, 1000);
        Place p = TextPlace(i);
        // Turns a world centre into a top left corner on the 1080 x 1920 surface: the world origin
        // is at (540, 960) and y is flipped. Text 0 at (0, -760) is therefore centred on (540,
        // 1720).
        SDL_Rect dst{static_cast<int>(540 + p.x - s->w / 2.0f),
                     static_cast<int>(960 - p.y - s->h / 2.0f), s->w, s->h};
        labels.push_back({SDL_CreateTextureFromSurface(r, s), dst});
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 24, 24, 30, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < 60; ++i) {
            Place p = SpritePlace(i);
            // The same conversion with half of 200 taken off: sprite 0 at (-420, 820) gets its
            // corner at (20, 40).
            SDL_Rect dst{static_cast<int>(540 + p.x - 100), static_cast<int>(960 - p.y - 100), 200,
                         200};
            SDL_RenderCopy(r, sprites[static_cast<size_t>(i % 5)], nullptr, &dst);
        }
        for (auto& l : labels) SDL_RenderCopy(r, l.texture, nullptr, &l.dst);
        SDL_RenderPresent(r);
    }
    // Textures belong to the SDL renderer, so they are destroyed here, before the destructor of
    // target takes the renderer down.
    for (auto* t : sprites) SDL_DestroyTexture(t);
    for (auto& l : labels) SDL_DestroyTexture(l.texture);
    TTF_CloseFont(font);
}

}  // namespace

// The seven repetitions are reported only as aggregates, among them the median that is to be
// compared.
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSdlFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
