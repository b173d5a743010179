/*
 * Opens the first haptic device, if SDL's haptic subsystem is already running, and keeps it for
 * simple rumbles until destruction; without a usable device the pointer stays null and Play
 * returns false.
 */
#include "engine/sdl/Haptics.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace tw::sdl {

Haptics::Haptics() {
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 || SDL_NumHaptics() <= 0)
        return;
    device_ = SDL_HapticOpen(0);
    if (device_ && SDL_HapticRumbleInit(device_) != 0) {
        SDL_HapticClose(device_);
        device_ = nullptr;
    }
    if (device_)
        spdlog::info("vibration through {}",
                     SDL_HapticName(0) ? SDL_HapticName(0) : "a haptic device");
}

Haptics::~Haptics() {
    if (device_)
        SDL_HapticClose(device_);
}

bool Haptics::Play(const std::vector<long>& pattern) {
    if (!device_)
        return false;
    // A rumble cannot pause, so the pattern's on-times play as one rumble.
    long on = 0;
    // Odd positions are the on-times: {0, 200, 100, 300} gives one rumble of 500 ms. Negative
    // times count as 0, and the total is capped at 5000 ms below.
    for (size_t i = 1; i < pattern.size(); i += 2) on += std::max(0L, pattern[i]);
    if (on <= 0)
        return true;
    return SDL_HapticRumblePlay(device_, 0.6f, static_cast<Uint32>(std::min(on, 5000L))) == 0;
}

}  // namespace tw::sdl
