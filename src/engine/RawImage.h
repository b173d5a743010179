#pragma once
// RawImage: a CPU-side RGBA8 texture drawn over the element's rectangle.
//
// Texture2D keeps its pixels in memory, row 0 at the bottom (y up, like the
// world), so local units of an element at native size map straight onto
// pixels. Every change takes a fresh value from one process-wide counter as
// its generation; the renderer remembers the generation it uploaded and
// uploads again only when RawImage::generation() has moved on (a pixel
// written, or another texture shown). A batch of writes in place
// (EditPixels) takes one generation for all of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/Fields.h"
#include "engine/Graphic.h"

namespace tw {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

class Texture2D {
public:
    static constexpr int kMaxSide = 8192;

    Texture2D() = default;
    /// A width x height texture of clear pixels; sides outside 1..kMaxSide
    /// give an empty texture and a logged error.
    Texture2D(int width, int height);
    static std::shared_ptr<Texture2D> Create(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    uint64_t generation() const { return generation_; }

    /// The pixel at (x, y); coordinates outside are clamped to the edge.
    Color32 GetPixel(int x, int y) const;
    /// Writes one pixel; false (nothing written) outside the texture.
    bool SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& GetPixels() const { return pixels_; }
    /// Every pixel (rows bottom-up) for a batch of writes in place, which would cost a
    /// generation each through SetPixel. The texture counts as changed now: write before
    /// the next frame is drawn, and ask again for the next batch.
    std::span<Color32> EditPixels();
    /// Replaces every pixel; false (nothing written) unless the size matches.
    bool SetPixels(const std::vector<Color32>& pixels);
    /// A w x h block with its lower left corner at (x, y), rows bottom-up;
    /// empty (and a logged error) unless the block lies inside the texture.
    std::vector<Color32> GetPixels(int x, int y, int w, int h) const;
    /// Writes a block; false (nothing written) unless it lies inside and the
    /// pixel count is w x h.
    bool SetPixels(int x, int y, int w, int h, const std::vector<Color32>& block);
    /// Fills every pixel with one colour.
    void Fill(Color32 c);

private:
    bool BlockInside(int x, int y, int w, int h) const;
    void Touch();
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t generation_ = 0;
};

class RawImage : public Graphic {
public:
    TW_COMPONENT(RawImage)
    /// Part of the texture drawn, in 0..1 texture coordinates.
    struct UvRect {
        Vec2 position{0, 0};
        Vec2 size{1, 1};
        bool operator==(const UvRect&) const = default;
    };
    UvRect uvRect;
    /// The picture the texture is loaded from ("Image/glass"); may be empty.
    SpriteRef source;

    /// The texture shown; loaded from `source` on first use when a loader is
    /// installed. Null when there is none.
    Texture2D* texture();
    std::shared_ptr<Texture2D> sharedTexture();
    void SetTexture(std::shared_ptr<Texture2D> texture);
    /// Creates and shows a new clear texture of that size.
    Texture2D* CreateTexture(int width, int height);
    /// Changes whenever what is shown changes; 0 when nothing is shown.
    uint64_t generation() const;

    /// Loads a picture's pixels (installed by the drawing back end).
    using TextureLoader = std::function<std::shared_ptr<Texture2D>(const SpriteRef&)>;
    static void SetTextureLoader(TextureLoader loader);

    void Describe(FieldIO& io) override;

private:
    std::shared_ptr<Texture2D> texture_;
    uint64_t assigned_ = 0;  // generation stamp of the last texture swap
    bool loadTried_ = false;
};

}  // namespace tw
