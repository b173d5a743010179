#pragma once
// Vibration through SDL's haptic devices where a machine has one.

#include <vector>

struct _SDL_Haptic;

namespace tw::sdl {

class Haptics {
public:
    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// Rumbles for the "on" times of a pattern (wait, on, wait, on … ms);
    /// false when there is no haptic device.
    bool Play(const std::vector<long>& pattern);
    bool available() const { return device_ != nullptr; }

private:
    _SDL_Haptic* device_ = nullptr;
};

}  // namespace tw::sdl
