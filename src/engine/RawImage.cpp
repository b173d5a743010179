/*
 * Implements a pixel buffer held in memory and the component that shows one. Successful pixel
 * writes and texture swaps draw stamps from the same counter, so the component can report the
 * newer of the two as a single change number. The component fetches its texture lazily through a
 * process-wide loader, which has to be installed before the first request for the texture.
 */
#include "engine/RawImage.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

#include "engine/Element.h"

namespace tw {

namespace {
// The first stamp handed out is 1, which leaves 0 to mean "nothing yet". Relaxed order is enough
// because only the uniqueness and growth of the number matter; it publishes no other data.
std::atomic<uint64_t> gGeneration{0};
uint64_t NextGeneration() {
    return gGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
}

RawImage::TextureLoader& Loader() {
    static RawImage::TextureLoader loader;
    return loader;
}
}  // namespace

// --- Texture2D ----------------------------------------------------------------

Texture2D::Texture2D(int width, int height) {
    // Rejected sizes leave the members at their defaults, so the object is still usable: Empty()
    // is true and its generation stays 0.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        spdlog::error("Texture2D: cannot create a {}x{} texture (sides must be 1..{})", width,
                      height, kMaxSide);
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
    Touch();
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

void Texture2D::Touch() {
    generation_ = NextGeneration();
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (Empty())
        return {};
    // std::clamp needs its lower bound not above the upper one, which the Empty() test ensures.
    // With width 4, x = 9 reads column 3.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

bool Texture2D::SetPixel(int x, int y, Color32 c) {
    // An empty texture has width 0, so this refuses every coordinate there too. With width 4, (2,
    // 1) lands at index 1 * 4 + 2 = 6.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
    Touch();
    return true;
}

std::span<Color32> Texture2D::EditPixels() {
    if (Empty()) {
        return {};
    }
    Touch();
    return pixels_;
}

bool Texture2D::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) {
        spdlog::error("Texture2D: {} pixels given for a {}x{} texture", pixels.size(), width_,
                      height_);
        return false;
    }
    pixels_ = pixels;
    Touch();
    return true;
}

bool Texture2D::BlockInside(int x, int y, int w, int h) const {
    // Subtracting from the side avoids the overflow that x + w could cause. With width 8 and w =
    // 3, x may be at most 5.
    return w >= 0 && h >= 0 && x >= 0 && y >= 0 && x <= width_ - w && y <= height_ - h;
}

std::vector<Color32> Texture2D::GetPixels(int x, int y, int w, int h) const {
    if (!BlockInside(x, y, w, h)) {
        spdlog::error("Texture2D: block {}x{} at ({}, {}) is outside the {}x{} texture", w, h, x, y,
                      width_, height_);
        return {};
    }
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = y; row < y + h; ++row) {
        auto begin = pixels_.begin() + static_cast<ptrdiff_t>(row) * width_ + x;
        out.insert(out.end(), begin, begin + w);
    }
    return out;
}

bool Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color32>& block) {
    if (!BlockInside(x, y, w, h) ||
        block.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        spdlog::error("Texture2D: cannot write {} pixels as block {}x{} at ({}, {}) of {}x{}",
                      block.size(), w, h, x, y, width_, height_);
        return false;
    }
    for (int row = 0; row < h; ++row) {
        std::copy_n(block.begin() + static_cast<ptrdiff_t>(row) * w, w,
                    pixels_.begin() + static_cast<ptrdiff_t>(y + row) * width_ + x);
    }
    Touch();
    return true;
}

void Texture2D::Fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    Touch();
}

// --- RawImage -----------------------------------------------------------------

void RawImage::SetTextureLoader(TextureLoader loader) {
    Loader() = std::move(loader);
}

std::shared_ptr<Texture2D> RawImage::sharedTexture() {
    if (!texture_ && !loadTried_ && !source.Empty()) {
        // Set before the loader runs, so a failed load is attempted and logged once, not on every
        // call.
        loadTried_ = true;
        if (auto& loader = Loader())
            texture_ = loader(source);
        if (!texture_) {
            spdlog::error("RawImage on '{}': cannot load texture {}",
                          element() ? element()->Path() : "?", source.ToString());
        } else {
            assigned_ = NextGeneration();
        }
    }
    return texture_;
}

Texture2D* RawImage::texture() {
    return sharedTexture().get();
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    loadTried_ = true;  // an explicit texture replaces the source
    assigned_ = NextGeneration();
}

Texture2D* RawImage::CreateTexture(int width, int height) {
    // A refused size still returns a non-null pointer, to an empty texture. The component keeps
    // ownership.
    SetTexture(Texture2D::Create(width, height));
    return texture_.get();
}

uint64_t RawImage::generation() const {
    if (!texture_)
        return 0;
    // Showing a texture last written at 5 with a swap stamped 9 gives 9; its next write, stamped
    // 10, gives 10. The texture's own number alone could go backwards on a swap.
    return std::max(assigned_, texture_->generation());
}

void RawImage::Describe(FieldIO& io) {
    Graphic::Describe(io);
    io.Field("source", source);
    io.Field("uvPosition", uvRect.position);
    io.Field("uvSize", uvRect.size);
}

}  // namespace tw
