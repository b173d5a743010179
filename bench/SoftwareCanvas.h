#pragma once
// The reference screen (1080 x 1920) in memory with the software renderer and our
// renderer over it: what the benchmarks that draw a frame draw into.

#include <SDL.h>

#include <memory>

#include "engine/sdl/Renderer.h"

namespace tw::bench {

struct SoftwareCanvas {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::Renderer> draw = std::make_unique<sdl::Renderer>(renderer);
    ~SoftwareCanvas() {
        draw.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

}  // namespace tw::bench
