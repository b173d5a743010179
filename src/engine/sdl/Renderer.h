#pragma once
// Renderer: draws the element tree of an engine with an SDL_Renderer (the
// software renderer, OpenGL ES 2 or any other SDL back end).
//
// Elements draw in sibling order, parents before children, inactive subtrees
// skipped. Each graphic is drawn over its element's rectangle through the
// element's world transform (position, pivot, size, scale, rotation) and the
// screen mapping; colour and alpha are the graphic's colour times the alpha
// of the canvas groups above it. An axis-aligned picture is one plain copy
// (the fast path of the software renderer); a rotated or mirrored one is two
// triangles. RectMask clips a subtree to its element's rectangle (its
// bounding box when rotated); Mask clips it to the alpha of its element's
// picture by drawing the subtree off screen and multiplying the alphas.

#include <SDL_rect.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Prefetch.h"
#include "engine/sdl/Fonts.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace tw {

class Engine;
class Element;
class Texture2D;
struct SpriteRef;
struct SpriteHandle;

namespace sdl {

/// One quad as the renderer drew it, for the benchmarks' plain-SDL floor.
struct DrawnQuad {
    enum class Kind { Picture, Text, Fill };
    Kind kind = Kind::Fill;
    std::string source;  ///< the sprite's file, or the text
    int textPixels = 0, wrap = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// x, y, w, h in texture pixels; for a text, its inked part within the whole
    /// rendered block (as TTF renders it with this size, weight, wrap and alignment).
    float src[4] = {0, 0, 0, 0};
    float corners[8] = {};  ///< x, y of the four corners on the target
    uint8_t rgba[4] = {255, 255, 255, 255};
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears the target and draws the engine's scene with its input mapping.
    void Draw(Engine& engine);
    /// The same through another mapping (a window showing a phone of another size).
    void Draw(Engine& engine, const ScreenMapping& mapping);
    /// Draws a subtree through a mapping onto the current target (no clear).
    void DrawTree(const Element* root, const ScreenMapping& mapping);

    /// Runs DebugDraw's passes (unless told not to), draws what is queued on
    /// top, then empties the queue.
    void DrawDebug(bool runPasses = true);

    SDL_Renderer* sdl() const { return renderer_; }
    /// Colour around the reference layout (the letterbox).
    void SetClearColor(uint8_t r, uint8_t g, uint8_t b) {
        clear_[0] = r, clear_[1] = g, clear_[2] = b;
    }
    /// Extra screen offset of everything drawn (the desktop vibration shake).
    Vec2 shake;

    struct Stats {
        int pictures = 0, texts = 0, meshes = 0, uploads = 0, masks = 0;
    };
    /// Counts of the last drawn frame.
    const Stats& stats() const { return stats_; }
    /// Pictures held: loaded ones and the placeholders of missing ones.
    size_t CachedTextures() const;
    TextCache& texts() { return texts_; }
    /// When set, every picture, text and filled rectangle drawn is added here.
    std::vector<DrawnQuad>* capture = nullptr;
    /// Masks combine on the CPU even where the GPU could blend them (tests).
    bool forceCpuMasks = false;
    /// Time Draw gives queued prefetching (engine/Prefetch.h) after each frame:
    /// what the frame's drawing leaves of `prefetchFrameSeconds`, at most
    /// `prefetchSeconds` (and always one step), so a heavy frame is not made heavier.
    double prefetchSeconds = 0.003;
    double prefetchFrameSeconds = 0.006;
    /// Frees pictures and strings not drawn for this many frames (default 600).
    int64_t evictAfterFrames = 600;

    struct ScaledCopies;
    struct FillStrips;

private:
    struct State;
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
        bool placeholder = false;
    };
    struct RawTexture {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t uploaded = 0;
        int64_t lastUsed = 0;
    };

    void DrawElement(const Element* e, State& state);
    void DrawOwnGraphics(const Element* e, const State& state);
    void DrawMasked(const Element* e, State& state);
    void Capture(DrawnQuad::Kind kind, std::string source, const float src[4], const Affine2& m,
                 float x, float y, float w, float h, const State& state, const void* color);
    SpriteTexture* Sprite(const SpriteRef& sprite);
    /// The same, found by the handle's id while the reference stays the same.
    SpriteTexture* Sprite(const SpriteRef& sprite, SpriteHandle& handle);
    SpriteTexture* SpriteById(int id, const SpriteRef& sprite);
    /// Keeps a decoded picture (or, without a texture, its placeholder after a warning).
    SpriteTexture* Install(int id, const SpriteRef& sprite, SDL_Texture* texture, bool opaque,
                           const std::string& error);
    /// One step of a prefetched picture's loading (see Prefetch::Loader).
    Prefetch::Step PrefetchSlice(const SpriteRef& sprite, bool first);
    /// The pending picture decoded to its end and kept.
    SpriteTexture* FinishPending(const SpriteRef& sprite);
    SDL_Texture* Placeholder();
    SDL_Texture* RawUpload(Texture2D* tex, const std::shared_ptr<Texture2D>& owner);
    void DropRawTexture(SDL_Texture* texture);
    SDL_Texture* Scratch(int slot, int w, int h, bool target);
    void Evict();

    /// Pixels a prefetch slice decodes: under a millisecond of work.
    static constexpr size_t kSlicePixels = 128 * 1024;
    struct PendingPicture;
    std::unique_ptr<PendingPicture> pending_;
    std::unique_ptr<FillStrips> fills_;  // the software renderer's

    SDL_Renderer* renderer_;
    uint8_t clear_[3] = {24, 24, 30};
    std::vector<SpriteTexture> sprites_;  // by sprite id
    std::map<const Texture2D*, RawTexture> raws_;
    SDL_Texture* placeholder_ = nullptr;
    struct ScratchTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // at least what the last mask needed
        bool target = false;
    };
    /// A mask shape's alpha on the target it was drawn for (the CPU mask path).
    struct ShapeKey {
        SDL_Texture* sprite = nullptr;
        float place[10] = {};  // the shape's matrix and rectangle
        SDL_Rect bounds{};     // its pixels on the target
        int depth = 0;
        bool operator==(const ShapeKey& o) const {
            return sprite == o.sprite && std::equal(place, place + 10, o.place) &&
                   bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w &&
                   bounds.h == o.bounds.h && depth == o.depth;
        }
    };
    struct ShapeAlpha {
        ShapeKey key;
        std::vector<uint8_t> alpha;  // bounds.w x bounds.h
        int64_t lastUsed = -1;
    };
    std::vector<ShapeAlpha> shapeAlphas_;
    std::vector<ScratchTexture> scratch_;
    // Buffers of the CPU mask path, kept between frames so a masked scene
    // allocates nothing while it plays.
    std::vector<uint32_t> maskPixels_;
    std::unique_ptr<ScaledCopies> scaled_;  // the software renderer only
    TextCache texts_;
    Stats stats_;
    int64_t frame_ = 0;
    float worldToPixel_ = 1;
    int gpuMasks_ = -1;  // unknown until the first mask
};

}  // namespace sdl
}  // namespace tw
