// The plain-SDL floor and the lens figures (see BenchSuite.h).
//
// The floor draws the quads the renderer drew for a resting level with the
// least SDL can do: every picture and text is made into a texture once, at the
// size and tint it is drawn with, so each frame is a clear, one copy per quad
// (a filled rectangle for a plain one, two triangles for a rotated one) and the
// present. Texts are the inked part of the string only.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/BenchSuite.h"
#include "engine/Files.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"

namespace tw::bench {

namespace {

// Compares the renderer's drawing time with the least plain SDL needs for the same picture, and a
// level's drawing time with and without its masks. MeasureFloor captures the quads of one resting
// frame, lets Floor turn them into finished textures and then times both ways of drawing in
// alternating blocks. MeasureLens alternates in the same way while switching the masks. Both do
// their work inside the callback that PlayLevel runs at rest, because the scene and its renderer
// exist only during that run. A Floor has to go before the SDL renderer its textures were made
// with, which holds as it lives inside the callback.
class Floor {
public:
    Floor(SDL_Renderer* r, const std::vector<sdl::DrawnQuad>& quads) {
        for (const sdl::DrawnQuad& q : quads) Add(r, q);
        // Surfaces and fonts serve the building alone. They are kept until the last quad is made,
        // so a picture shared by many quads is loaded once. A picture that failed to load is
        // stored as null, which SDL_FreeSurface ignores.
        for (auto& [file, s] : pictures_) SDL_FreeSurface(s);
        for (auto& [px, f] : fonts_) TTF_CloseFont(f);
        pictures_.clear();
        fonts_.clear();
    }
    ~Floor() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    }
    // The class owns raw texture pointers; a copy would destroy them a second time.
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    void Draw(SDL_Renderer* r) const {
        SDL_SetRenderDrawColor(r, 24, 24, 30, 255);
        SDL_RenderClear(r);
        // Tracks the clip by address, not by content: a run of unclipped items makes no clip call,
        // while each clipped item points at its own rectangle and sets it.
        const SDL_Rect* clip = nullptr;
        for (const Item& it : items_) {
            const SDL_Rect* want = it.clipped ? &it.clip : nullptr;
            if (want != clip) {
                SDL_RenderSetClipRect(r, want);
                clip = want;
            }
            if (it.fill) {
                // Set for each fill so that a translucent colour mixes with what lies below it.
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, it.color.r, it.color.g, it.color.b, it.color.a);
                SDL_RenderFillRectF(r, &it.fillRect);
            } else if (it.geometry) {
                // Two triangles, 0-1-2 and 2-3-0, share the diagonal from the top left to the
                // bottom right corner.
                static const int kIdx[6] = {0, 1, 2, 2, 3, 0};
                SDL_RenderGeometry(r, it.texture, it.v, 4, kIdx, 6);
            } else {
                // The texture already has the size of dst, so this copy does not scale.
                SDL_RenderCopy(r, it.texture, nullptr, &it.dst);
            }
        }
        // The next Draw starts from the assumption that no clip is set, and the renderer's own
        // frames run in between.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderPresent(r);
    }
    size_t size() const { return items_.size(); }

private:
    struct Item {
        SDL_Texture* texture = nullptr;
        SDL_Rect dst{};
        // fill wins over geometry; with neither set the item is a plain copy to dst.
        bool fill = false, geometry = false, clipped = false;
        SDL_FRect fillRect{};
        SDL_Color color{};
        SDL_Vertex v[4]{};
        SDL_Rect clip{};
    };

    SDL_Surface* Picture(const std::string& file) {
        // A null entry counts as found, so a missing file is looked up once and its later quads
        // are dropped at once.
        if (auto it = pictures_.find(file); it != pictures_.end())
            return it->second;
        SDL_Surface* s = nullptr;
        std::string path = Files::ResolveAsset(file);
        if (SDL_Surface* loaded = path.empty() ? nullptr : IMG_Load(path.c_str())) {
            // One common format lets Add blit and stretch without conversion and read alpha from a
            // fixed place. The result belongs to pictures_.
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
        return pictures_[file] = s;
    }

    SDL_Surface* Text(const sdl::DrawnQuad& q) {
        // A reference into the map: a new size starts as null and is filled in place, so each
        // pixel size is opened once.
        TTF_Font*& font = fonts_[q.textPixels];
        if (!font) {
            if (!TTF_WasInit())
                TTF_Init();
            font = TTF_OpenFont(Files::ResolveAsset(sdl::FontFile(sdl::FontFace::SC)).c_str(),
                                q.textPixels);
        }
        if (!font)
            return nullptr;
        // Quads of the same size share one font object, so style and alignment have to be set
        // again for each text.
        TTF_SetFontStyle(font, q.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        const float column = AnchorFraction(q.alignment).x;
        TTF_SetFontWrappedAlign(font, column < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column < 0.75f ? TTF_WRAPPED_ALIGN_CENTER
                                                       : TTF_WRAPPED_ALIGN_RIGHT);
        // Rendered in white, because the tint is applied later by modulation or by the vertices. A
        // negative wrap becomes 0, with which SDL_ttf breaks lines only at newlines.
        SDL_Surface* block = TTF_RenderUTF8_Blended_Wrapped(
            font, sdl::ComposeAccents(q.source).c_str(), {255, 255, 255, 255},
            static_cast<Uint32>(std::max(0, q.wrap)));
        if (!block)
            return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(block, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(block);
        // Unlike the result of Picture, this surface is not cached; the caller frees it.
        return s;
    }

    static bool AxisAligned(const sdl::DrawnQuad& q) {
        const float* c = q.corners;  // top left, top right, bottom right, bottom left
        // Corners are x, y pairs. The top edge must be level and the left edge upright to a
        // hundredth of a pixel, and a mirrored quad fails the last two tests and is drawn as
        // triangles.
        return std::fabs(c[1] - c[3]) < 0.01f && std::fabs(c[0] - c[6]) < 0.01f && c[2] > c[0] &&
               c[5] > c[1];
    }

    void Add(SDL_Renderer* r, const sdl::DrawnQuad& q) {
        Item it;
        it.clipped = q.clipped;
        it.clip = {q.clip[0], q.clip[1], q.clip[2], q.clip[3]};
        it.color = {q.rgba[0], q.rgba[1], q.rgba[2], q.rgba[3]};
        const float* c = q.corners;
        if (q.kind == sdl::DrawnQuad::Kind::Fill) {
            it.fill = true;
            // Width comes from the top edge and height from the right one: corners (10,20),
            // (110,20), (110,70) give 100 by 50.
            it.fillRect = {c[0], c[1], c[2] - c[0], c[5] - c[1]};
            items_.push_back(it);
            return;
        }
        SDL_Surface* whole = q.kind == sdl::DrawnQuad::Kind::Picture ? Picture(q.source) : Text(q);
        if (!whole)
            return;
        SDL_Rect part{
            static_cast<int>(std::lround(q.src[0])), static_cast<int>(std::lround(q.src[1])),
            static_cast<int>(std::lround(q.src[2])), static_cast<int>(std::lround(q.src[3]))};
        // At least one pixel each way, so a part that rounds to 0 still yields a surface.
        SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(
            0, std::max(1, part.w), std::max(1, part.h), 32, SDL_PIXELFORMAT_ARGB8888);
        // Without blending the blit copies alpha as it is instead of mixing the picture into the
        // empty surface.
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(whole, &part, cut, nullptr);
        if (q.kind == sdl::DrawnQuad::Kind::Text)
            SDL_FreeSurface(whole);
        SDL_Surface* made = cut;
        if (AxisAligned(q)) {
            it.dst = {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1])),
                      static_cast<int>(std::lround(c[2] - c[0])),
                      static_cast<int>(std::lround(c[5] - c[1]))};
            // A quad less than half a pixel wide or high rounds to nothing and is left out.
            if (it.dst.w <= 0 || it.dst.h <= 0) {
                SDL_FreeSurface(cut);
                return;
            }
            // Scaling happens here once, so that it does not count in the timed frames.
            if (it.dst.w != cut->w || it.dst.h != cut->h) {
                made = SDL_CreateRGBSurfaceWithFormat(0, it.dst.w, it.dst.h, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
                SDL_SoftStretchLinear(cut, nullptr, made, nullptr);
                SDL_FreeSurface(cut);
            }
        } else {
            it.geometry = true;
            // Texture coordinates follow the corner order. The cut keeps its own size here, and
            // the triangles do the scaling and turning.
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i)
                it.v[i] = {{c[2 * i], c[2 * i + 1]}, it.color, {uv[i][0], uv[i][1]}};
        }
        // Looks for a single pixel that is not fully opaque. In ARGB8888 alpha is the top byte,
        // and rows are reached through pitch because they may be padded.
        bool opaque = q.rgba[3] == 255;
        if (opaque && SDL_LockSurface(made) == 0) {
            for (int y = 0; opaque && y < made->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(made->pixels) + y * made->pitch);
                for (int x = 0; x < made->w; ++x) {
                    if ((row[x] >> 24) != 0xff) {
                        opaque = false;
                        break;
                    }
                }
            }
            SDL_UnlockSurface(made);
        }
        it.texture = SDL_CreateTextureFromSurface(r, made);
        SDL_FreeSurface(made);
        if (!it.texture)
            return;
        textures_.push_back(it.texture);
        // An opaque copy can skip mixing with the destination, which is the cheapest case;
        // triangles always blend.
        SDL_SetTextureBlendMode(it.texture,
                                opaque && !it.geometry ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // SDL_RenderGeometry takes its colour from the vertices and ignores the texture's
        // modulation, so the tint is set here for plain copies only.
        if (!it.geometry) {
            SDL_SetTextureColorMod(it.texture, it.color.r, it.color.g, it.color.b);
            SDL_SetTextureAlphaMod(it.texture, it.color.a);
        }
        items_.push_back(it);
    }

    std::vector<Item> items_;
    // Owns the textures; the pointers in items_ are borrowed from here.
    std::vector<SDL_Texture*> textures_;
    std::map<std::string, SDL_Surface*> pictures_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace

FloorFigures MeasureFloor(const LevelUnderTest& level, int frames) {
    FloorFigures f;
    f.level = level.number;
    RunOptions options;
    // The resting level is enough, so the run ends without playing the script.
    options.playSolution = false;
    PlayLevel(level, options, [&](const RestAccess& rest) {
        std::vector<sdl::DrawnQuad> quads;
        // Capturing is on for exactly one draw. It must be off before the timing, so that
        // recording costs nothing there, and before quads goes out of scope.
        rest.renderer->capture = &quads;
        rest.drawOnce();
        rest.renderer->capture = nullptr;
        f.quads = static_cast<int>(quads.size());
        // Built before the timing starts, so loading and scaling stay out of the plain figure.
        Floor floor(rest.renderer->sdl(), quads);
        std::vector<double> draw, plain;
        // In turns of ten, so a change in the machine's speed touches both alike.
        for (int block = 0; block < std::max(1, frames / 10); ++block) {
            for (int i = 0; i < 10; ++i) draw.push_back(rest.drawOnce());
            for (int i = 0; i < 10; ++i)
                plain.push_back(rest.drawFloor([&floor](SDL_Renderer* r) { floor.Draw(r); }));
        }
        f.drawMs = Median(draw);
        f.floorMs = Median(plain);
    });
    return f;
}

LensFigures MeasureLens(const LevelUnderTest& level, int frames) {
    LensFigures f;
    f.level = level.number;
    RunOptions options;
    options.playSolution = false;
    PlayLevel(level, options, [&](const RestAccess& rest) {
        std::vector<double> with, without;
        for (int block = 0; block < std::max(1, frames / 10); ++block) {
            rest.enableMasks(true);
            rest.drawOnce();  // not counted: the first frame after the switch
            for (int i = 0; i < 10; ++i) with.push_back(rest.drawOnce());
            rest.enableMasks(false);
            rest.drawOnce();
            for (int i = 0; i < 10; ++i) without.push_back(rest.drawOnce());
        }
        // PlayLevel goes on drawing resting frames after the callback, so the masks go back on.
        rest.enableMasks(true);
        f.withMaskMs = Median(with);
        f.withoutMaskMs = Median(without);
    });
    return f;
}

}  // namespace tw::bench
