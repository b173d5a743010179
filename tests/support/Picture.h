#pragma once
// A PNG read back for pixel checks: colours only, since screenshot comparisons
// never look at alpha.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

namespace tw::test {

struct Rgb {
    int r, g, b;
};

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class Picture {
public:
    explicit Picture(const std::string& file) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (s)
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int w() const { return surface_->w; }
    int h() const { return surface_->h; }
    Rgb At(int x, int y) const {
        auto* row = static_cast<const Uint32*>(surface_->pixels) +
                    static_cast<size_t>(y) * (surface_->pitch / 4);
        Uint32 p = row[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }
    /// The colour at a world point of the reference layout (origin at the centre, y up).
    Rgb AtWorld(float x, float y) const {
        return At(static_cast<int>(540 + x), static_cast<int>(960 - y));
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace tw::test
