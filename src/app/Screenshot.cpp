/*
 * Renders an engine's element tree off screen and writes the result as a PNG. SaveScreenshot calls
 * RenderScene for the pixels and then hands them to SDL_image, so a failure at either stage
 * reaches the caller as false with a reason. The engine is not stepped here: the picture shows the
 * scene as the last frame left it.
 */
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

SDL_Surface* RenderScene(Engine& engine, std::string* error) {
    (void)kRuntimeComponents;
    sdl::InstallAssetProviders();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error)
            *error = std::string("cannot make a 1080x1920 picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        if (error)
            *error = std::string("cannot start the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // This block ends the wrapper's life before SDL_DestroyRenderer frees the SDL renderer it
        // was built on.
        sdl::Renderer renderer(r);
        SDL_SetRenderDrawColor(r, 24, 24, 30, 255);
        SDL_RenderClear(r);
        renderer.DrawTree(engine.Root(), ScreenMapping::Fit(1080, 1920));
        renderer.DrawDebug(false);  // no live read-outs: a picture of a run stays the same
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    return surface;
}

bool SaveScreenshot(Engine& engine, const std::string& png, std::string* error) {
    if (png.empty()) {
        if (error)
            *error = "no file name for the screenshot";
        return false;
    }
    SDL_Surface* surface = RenderScene(engine, error);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, png.c_str()) == 0;
    if (!ok && error)
        *error = "cannot write " + png + ": " + IMG_GetError();
    // The surface belongs to this function, so it is freed after a failed write too; the message
    // above has already been taken.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace tw
