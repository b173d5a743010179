#include "app/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Engine.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"

namespace tw {

namespace {
// Layouts may name the runtime's components before any window exists.
const bool kRuntimeComponents = (RegisterRuntimeComponents(), true);
}  // namespace

bool SaveScreenshot(Engine& engine, const std::string& png, std::string* error) {
    (void)kRuntimeComponents;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (png.empty())
        return fail("no file name for the screenshot");
    sdl::InstallAssetProviders();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return fail(std::string("cannot make a 1080x1920 picture: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return fail(std::string("cannot start the software renderer: ") + SDL_GetError());
    }
    bool ok = true;
    std::string why;
    {
        sdl::Renderer renderer(r);
        SDL_SetRenderDrawColor(r, 24, 24, 30, 255);
        SDL_RenderClear(r);
        renderer.DrawTree(engine.Root(), ScreenMapping::Fit(1080, 1920));
        renderer.DrawDebug();
        SDL_RenderPresent(r);
    }
    if (IMG_SavePNG(surface, png.c_str()) != 0) {
        ok = false;
        why = "cannot write " + png + ": " + IMG_GetError();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    if (!ok)
        return fail(why);
    return true;
}

}  // namespace tw
