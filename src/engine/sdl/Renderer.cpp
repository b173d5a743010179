#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Prefetch.h"
#include "engine/RawImage.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "engine/sdl/DebugDraw.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/Sprites.h"

namespace tw::sdl {

// What an element inherits from its ancestors while drawing. The matrix, clip and target size
// belong together: when DrawMasked switches to an off-screen texture it has to change them as a
// set. The depth counts enclosing off-screen masks and selects their textures.
struct Renderer::State {
    Affine2 toTarget;  // world units -> pixels of the current target
    float alpha = 1;
    bool hasClip = false;
    SDL_Rect clip{0, 0, 0, 0};
    int targetW = 0, targetH = 0;
    int depth = 0;
};

namespace {

// Clamps first, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and values above 1
// give 255 instead of wrapping round.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c, float alpha) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

// True for a matrix that just scales and moves, with y flipped from up to down. DrawQuad relies on
// both signs: a > 0 and d < 0 make the width and height of its target rectangle come out positive.
// Mirrored or rotated elements fail the test and are drawn as triangles.
bool AxisAligned(const Affine2& m) {
    return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d < 0;
}

/// Screen bounding box of a local rectangle, as whole pixels.
SDL_Rect Bounds(const Affine2& m, float x, float y, float w, float h) {
    // The corners are all transformed because under a rotation any of them can be the outermost
    // one.
    Vec2 p[4] = {m.Apply({x, y}), m.Apply({x + w, y}), m.Apply({x, y + h}),
                 m.Apply({x + w, y + h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // Far past any screen, but small enough that the size still fits an int.
    auto pixel = [](float v) { return static_cast<int>(v > -1e9f ? std::min(v, 1e9f) : -1e9f); };
    SDL_Rect r;
    // Rounding goes outwards so partly covered pixels are included: 10.2 to 20.7 becomes x = 10
    // and width 21 - 10 = 11.
    r.x = pixel(std::floor(x0));
    r.y = pixel(std::floor(y0));
    r.w = pixel(std::ceil(x1)) - r.x;
    r.h = pixel(std::ceil(y1)) - r.y;
    return r;
}

// Callers pass the same rectangle as input and output to narrow it in place. They stop drawing on
// false, which means the two do not overlap.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* out) {
    return SDL_IntersectRect(&a, &b, out) == SDL_TRUE;
}

/// The four corners of a quad on the target, with their texture coordinates.
void QuadVertices(SDL_FRect src, int texW, int texH, const Affine2& m, float x, float y, float w,
                  float h, SDL_Color c, SDL_Vertex out[4]) {
    // A texture size of 0 stands for plain colour; the coordinates then run 0 to 1 and the
    // division by zero is avoided.
    float u0 = texW ? src.x / static_cast<float>(texW) : 0,
          u1 = texW ? (src.x + src.w) / static_cast<float>(texW) : 1;
    float v0 = texH ? src.y / static_cast<float>(texH) : 0,
          v1 = texH ? (src.y + src.h) / static_cast<float>(texH) : 1;
    auto vert = [&](float lx, float ly, float u, float v) {
        Vec2 p = m.Apply({lx, ly});
        return SDL_Vertex{{p.x, p.y}, c, {u, v}};
    };
    // Local y grows upwards, texture rows downwards.
    out[0] = vert(x, y + h, u0, v0);
    // The order is top left, top right, bottom right, bottom left. DrawQuad's index list and the
    // clipping both count on the corners going round the quad in sequence.
    out[1] = vert(x + w, y + h, u1, v0);
    out[2] = vert(x + w, y, u1, v1);
    out[3] = vert(x, y, u0, v1);
}

/// The pixel size of what r draws into now.
void TargetSize(SDL_Renderer* r, int* w, int* h) {
    *w = 0, *h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(r))
        SDL_QueryTexture(target, nullptr, nullptr, w, h);
    else
        SDL_GetRendererOutputSize(r, w, h);
}

/// True when the quad's bounds cover far more than the target. The software
/// renderer scales a picture, and fills a triangle, through a temporary
/// picture of the whole destination whenever it crosses the target's edge,
/// so a huge element (a hostile layout's size or scale) would cost gigabytes.
bool FarLargerThanTarget(const SDL_Vertex q[4], int targetW, int targetH) {
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].position.x), x1 = std::max(x1, q[i].position.x);
        y0 = std::min(y0, q[i].position.y), y1 = std::max(y1, q[i].position.y);
    }
    // Worked out in double, because the product of two huge float extents could overflow float.
    const double area = (static_cast<double>(x1) - x0) * (static_cast<double>(y1) - y0);
    // Written as a negated comparison so that a NaN area counts as too large. For a target of 800
    // x 600 the limit is 1,920,000 pixels: a quad of 2000 x 1000 goes over it, one of 1600 x 1200
    // does not.
    return !(area <= 4.0 * std::max(targetW, 1) * std::max(targetH, 1));
}

/// A convex polygon of at most a quad cut by four edges: no more than eight corners.
struct Polygon {
    SDL_Vertex v[12];
    int n = 0;
};

/// Cuts a convex polygon to the part inside the rectangle [0, w] x [0, h],
/// one edge at a time; texture coordinates follow the cut linearly, which is
/// exact for an affine quad. Fixed storage: a frame allocates nothing for it.
Polygon ClipToTarget(const Polygon& in, float w, float h) {
    auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        SDL_Vertex v = a;
        v.position.x = a.position.x + (b.position.x - a.position.x) * t;
        v.position.y = a.position.y + (b.position.y - a.position.y) * t;
        v.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
        v.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
        return v;
    };
    // Signed distance inside each edge: x >= 0, x <= w, y >= 0, y <= h.
    const auto inside = [w, h](const SDL_Vertex& v, int edge) {
        switch (edge) {
            case 0:
                return v.position.x;
            case 1:
                return w - v.position.x;
            case 2:
                return v.position.y;
            default:
                return h - v.position.y;
        }
    };
    Polygon poly = in;
    for (int edge = 0; edge < 4 && poly.n > 0; ++edge) {
        Polygon out;
        for (int i = 0; i < poly.n; ++i) {
            const SDL_Vertex& a = poly.v[i];
            const SDL_Vertex& b = poly.v[(i + 1) % poly.n];
            float da = inside(a, edge), db = inside(b, edge);
            if (da >= 0 && out.n < 12)
                out.v[out.n++] = a;
            if ((da >= 0) != (db >= 0) && out.n < 12)
                out.v[out.n++] = lerp(a, b, da / (da - db));
        }
        poly = out;
    }
    return poly;
}

/// Marks (as user data) the textures whose every pixel is opaque.
char kOpaqueTexture;

}  // namespace

/// A picture being decoded a slice at a time for the prefetch queue; its rows
/// go into its texture band by band as they are decoded.
struct Renderer::PendingPicture {
    int id = -1;
    SDL_Texture* texture = nullptr;
    bool textureFailed = false;
    PictureDecoder decoder;

    PendingPicture(int pictureId, std::string bytes)
        : id(pictureId),
          decoder(std::move(bytes), [this](int y, int rows, const void* pixels, int pitch) {
              const SDL_Rect band{0, y, decoder.width(), rows};
              if (texture)
                  SDL_UpdateTexture(texture, &band, pixels, pitch);
          }) {}
    ~PendingPicture() {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    /// The texture the rows go to, once the size is known; false when it cannot be made.
    bool MakeTexture(SDL_Renderer* r) {
        if (!texture && !textureFailed) {
            texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        decoder.width(), decoder.height());
            textureFailed = !texture;
        }
        return texture;
    }
};

/// Scaled copies of pictures for the software renderer.
///
/// The software renderer scales a blended or tinted picture through a
/// temporary picture of the destination's size, made and freed for every
/// copy. Here a picture drawn at the same scale in three frames running gets
/// that scaled picture made once (a straight copy into a texture of its own),
/// and from then on each frame is one unscaled blended copy. A picture whose
/// size changes from frame to frame (a scale tween) is scaled into one kept
/// scratch texture and blended from there. Either way a frame allocates
/// nothing once the copies exist.
///
/// The blitter also keeps one set of blit settings per texture and rebuilds it
/// (a small allocation) whenever a draw modulates the texture otherwise than the
/// draw before: by colour, by alpha, both or neither. A picture drawn both faded
/// and at full strength in one frame (a faded control beside plain ones sharing
/// its picture) would pay that at every switch. Its modulated draws at the same
/// size come from an unscaled copy kept for that modulation, made by the same
/// three-frames rule, so each texture keeps its settings.
struct Renderer::ScaledCopies {
    struct Key {
        SDL_Texture* texture;
        int sx, sy, sw, sh, w, h;
        int modulation;  // 0 for the scaled copies, else Modulation() of the draws
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        SDL_Texture* copy = nullptr;
        int64_t lastUsed = 0;
    };
    static constexpr int64_t kMaxPixels = 8 << 20;  // 32 MB of copies at most

    std::map<Key, Entry> entries;
    // Sizes seen lately without a copy, in a ring: a scale tween's ever new
    // sizes pass through here instead of the map.
    std::array<Key, 64> recent{};
    std::array<int64_t, 64> recentFrame{};
    std::array<int, 64> recentRun{};  // frames running it was seen before this one
    size_t recentNext = 0;
    SDL_Texture* scratch = nullptr;
    int scratchW = 0, scratchH = 0;
    int64_t frame = 0;
    int64_t pixels = 0;

    ~ScaledCopies() {
        for (auto& [k, e] : entries) {
            if (e.copy)
                SDL_DestroyTexture(e.copy);
        }
        if (scratch)
            SDL_DestroyTexture(scratch);
    }

    /// Draws tex's part src scaled to dst, blended with the texture's blend mode
    /// and tinted with c. False when it could not (the caller draws it plainly).
    bool Draw(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
              SDL_BlendMode mode, SDL_Color c) {
        // At its own size (a scale tween passing through 1) it is drawn from a kept
        // copy of itself: blitted unscaled between scaled blits, the picture would be
        // mapped anew by SDL, with an allocation, each time. That copy is made as
        // soon as the picture goes through the scratch texture (its scale is
        // changing), not in the middle of the tween.
        const bool ownSize = dst.w == src.w && dst.h == src.h;
        SDL_Texture* copy = Get(r, tex, src, dst.w, dst.h, 0, ownSize);
        SDL_Rect part{0, 0, dst.w, dst.h};
        if (!copy) {
            Get(r, tex, src, src.w, src.h, 0, true);
            copy = Scratch(r, dst.w, dst.h);
            if (!copy || !Scale(r, tex, src, copy, &part))
                return false;
        }
        SDL_SetTextureBlendMode(copy, mode);
        SDL_SetTextureColorMod(copy, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(copy, c.a);
        SDL_RenderCopy(r, copy, &part, &dst);
        return true;
    }

    /// Draws tex's part src unscaled at dst, modulated by c (of Modulation() `modulation`,
    /// not 0), from its kept copy. `switched`: the texture's last draw was modulated
    /// otherwise. False when there is no copy (the caller draws the texture itself).
    bool DrawModulated(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                       SDL_BlendMode mode, SDL_Color c, int modulation, bool switched) {
        SDL_Texture* copy = nullptr;
        if (switched) {
            copy = Get(r, tex, src, src.w, src.h, modulation, false);
        } else if (auto it =
                       entries.find({tex, src.x, src.y, src.w, src.h, src.w, src.h, modulation});
                   it != entries.end()) {
            it->second.lastUsed = frame;
            copy = it->second.copy;
        }
        if (!copy)
            return false;
        const SDL_Rect part{0, 0, src.w, src.h};
        SDL_SetTextureBlendMode(copy, mode);
        SDL_SetTextureColorMod(copy, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(copy, c.a);
        SDL_RenderCopy(r, copy, &part, &dst);
        return true;
    }

    /// The kept copy of tex's part src at w x h (modulated as `modulation` says;
    /// 0: plain): made once it is steady, or at once when `now`; null when there
    /// is none (yet).
    SDL_Texture* Get(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, int w, int h,
                     int modulation, bool now) {
        const Key key{tex, src.x, src.y, src.w, src.h, w, h, modulation};
        if (auto it = entries.find(key); it != entries.end()) {
            it->second.lastUsed = frame;
            return it->second.copy;
        }
        // Steady: drawn at this size in the two frames before this one too (a
        // scale tween's turning point holds a size for two frames at most).
        bool seen = false, steady = false;
        for (size_t i = 0; i < recent.size() && !seen; ++i) {
            if (recent[i] == key && recentFrame[i] >= frame - 1) {
                seen = true;
                if (recentFrame[i] == frame - 1)
                    ++recentRun[i];
                steady = recentRun[i] >= 2;
                recentFrame[i] = frame;
            }
        }
        if (!seen) {
            recent[recentNext] = key;
            recentFrame[recentNext] = frame;
            recentRun[recentNext] = 0;
            recentNext = (recentNext + 1) % recent.size();
        }
        const int64_t size = static_cast<int64_t>(w) * h;
        if (!(steady || now) || pixels + size > kMaxPixels)
            return nullptr;
        SDL_Texture* copy = Make(r, tex, src, w, h);
        if (!copy)
            return nullptr;
        pixels += size;
        entries.emplace(key, Entry{copy, frame});
        return copy;
    }

    /// The kept scratch texture, at least w x h (it grows, with some room).
    SDL_Texture* Scratch(SDL_Renderer* r, int w, int h) {
        if (scratch && scratchW >= w && scratchH >= h)
            return scratch;
        if (scratch)
            SDL_DestroyTexture(scratch);
        scratchW = std::max(scratchW, w + w / 4);
        scratchH = std::max(scratchH, h + h / 4);
        scratch = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchW,
                                    scratchH);
        if (!scratch)
            scratchW = scratchH = 0;
        return scratch;
    }

    static SDL_Texture* Make(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, int w, int h) {
        SDL_Texture* copy =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!copy)
            return nullptr;
        SDL_Rect whole{0, 0, w, h};
        if (!Scale(r, tex, src, copy, &whole)) {
            SDL_DestroyTexture(copy);
            return nullptr;
        }
        SDL_SetTextureUserData(copy, SDL_GetTextureUserData(tex));
        return copy;
    }

    /// A straight scaled copy of tex's part src into `into` (no blending, no
    /// tint), restoring the target, its clipping and tex's settings after.
    static bool Scale(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, SDL_Texture* into,
                      const SDL_Rect* at) {
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        SDL_Rect clip{};
        const bool clipped = SDL_RenderIsClipEnabled(r);
        SDL_RenderGetClipRect(r, &clip);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(tex, &ca);
        if (SDL_SetRenderTarget(r, into) != 0)
            return false;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderCopy(r, tex, &src, at);
        SDL_SetRenderTarget(r, previous);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, cr, cg, cb);
        SDL_SetTextureAlphaMod(tex, ca);
        return true;
    }

    /// Drops the copies of a texture that is about to go.
    void Forget(SDL_Texture* tex) {
        for (Key& k : recent) {
            if (k.texture == tex)
                k = Key{};
        }
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->first.texture == tex) {
                Drop(it->second);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Frees copies not drawn for maxAge frames, and forgets sizes seen only once.
    void Evict(int64_t maxAge) {
        for (auto it = entries.begin(); it != entries.end();) {
            const int64_t age = frame - it->second.lastUsed;
            if (age > maxAge) {
                Drop(it->second);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Drop(Entry& e) {
        if (!e.copy)
            return;
        int w = 0, h = 0;
        SDL_QueryTexture(e.copy, nullptr, nullptr, &w, &h);
        pixels -= static_cast<int64_t>(w) * h;
        SDL_DestroyTexture(e.copy);
        e.copy = nullptr;
    }
};

/// Translucent fills for the software renderer.
///
/// The software renderer blends a filled rectangle pixel by pixel in a
/// general loop, three times slower than it blends a picture without alpha
/// of its own under a constant alpha. So a translucent fill on the screen is
/// drawn as copies of a kept strip of its colour with that alpha: a backdrop
/// over the whole screen costs a third. Only on the screen: its alpha is
/// never read, and the copies leave it opaque where a fill would mix it (an
/// off-screen mask target keeps plain fills).
struct Renderer::FillStrips {
    static constexpr int kRows = 16;
    static constexpr size_t kColours = 8;
    struct Strip {
        SDL_Texture* texture = nullptr;
        int width = 0;
        uint32_t rgb = 0;
        int64_t lastUsed = -1;
    };
    std::array<Strip, kColours> strips{};
    std::vector<uint32_t> pixels;
    int64_t frame = 0;

    ~FillStrips() {
        for (Strip& s : strips) {
            if (s.texture)
                SDL_DestroyTexture(s.texture);
        }
    }

    /// Fills `area` (whole pixels) of a target of `target` pixels with c; false
    /// when it cannot (the caller fills plainly).
    bool Fill(SDL_Renderer* r, SDL_Point target, SDL_Rect area, SDL_Color c) {
        if (SDL_GetRenderTarget(r) != nullptr)
            return false;
        const SDL_Rect screen{0, 0, target.x, target.y};
        if (!SDL_IntersectRect(&screen, &area, &area))
            return true;  // nothing of it on the screen
        Strip* strip = For(r, area.w, c);
        if (!strip)
            return false;
        SDL_SetTextureAlphaMod(strip->texture, c.a);
        for (int y = 0; y < area.h; y += kRows) {
            const int rows = std::min(kRows, area.h - y);
            const SDL_Rect src{0, 0, area.w, rows};
            const SDL_Rect dst{area.x, area.y + y, area.w, rows};
            SDL_RenderCopy(r, strip->texture, &src, &dst);
        }
        return true;
    }

    /// The strip of this colour at least `width` wide: kept, or made in a slot
    /// unused for two frames (so more colours than slots never make strips anew
    /// each frame); null when there is none.
    Strip* For(SDL_Renderer* r, int width, SDL_Color c) {
        const uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        Strip* pick = nullptr;
        for (Strip& s : strips) {
            if (s.texture && s.rgb == rgb) {
                s.lastUsed = frame;
                if (s.width >= width)
                    return &s;
                pick = &s;  // the same colour, too narrow: made wider
                break;
            }
            if (s.lastUsed < frame - 1 && (!pick || s.lastUsed < pick->lastUsed))
                pick = &s;
        }
        if (!pick)
            return nullptr;
        if (pick->texture)
            SDL_DestroyTexture(pick->texture);
        *pick = Strip{};
        pick->texture =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, kRows);
        if (!pick->texture)
            return nullptr;
        pixels.assign(static_cast<size_t>(width) * kRows, 0xff000000u | rgb);
        SDL_UpdateTexture(pick->texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(pick->texture, SDL_BLENDMODE_BLEND);
        pick->width = width;
        pick->rgb = rgb;
        pick->lastUsed = frame;
        return pick;
    }
};

namespace {

/// How a draw modulates its texture, as SDL's software blitter tells its blits
/// apart: 1 by colour, 2 by alpha, 3 both, 0 neither.
int Modulation(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return ((r & g & b) != 0xFF ? 1 : 0) | (a != 0xFF ? 2 : 0);
}

/// The modulation a texture was last set to draw with.
int LastModulation(SDL_Texture* tex) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    return Modulation(r, g, b, a);
}

/// Draws the part src of a texture (texture pixels, top-left origin) over the
/// local rectangle (x, y, w, h) through m, on a target of `target` pixels.
/// With `scaled` (the software renderer), a steady scaled copy of a blended or
/// tinted picture is drawn from its kept scaled copy; with `strips`, a
/// translucent fill of the screen from a kept strip of its colour.
void DrawQuad(SDL_Renderer* r, Renderer::ScaledCopies* scaled, SDL_Point target, SDL_Texture* tex,
              SDL_FRect src, int texW, int texH, const Affine2& m, float x, float y, float w,
              float h, SDL_Color c, Renderer::FillStrips* strips = nullptr) {
    if (w == 0 || h == 0 || c.a == 0)
        return;
    if (tex && SDL_GetTextureUserData(tex) == &kOpaqueTexture) {
        // Copied straight at full alpha (the same pixels as blending), blended when faded.
        SDL_SetTextureBlendMode(tex, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_Vertex v[4];
    QuadVertices(src, texW, texH, m, x, y, w, h, c, v);
    for (const SDL_Vertex& corner : v) {
        if (!std::isfinite(corner.position.x) || !std::isfinite(corner.position.y))
            return;  // past float range: nothing on any screen to draw
    }
    // Geometry carries its colour in the vertices, so the texture's own tint is cleared.
    const auto untinted = [tex] {
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
    };
    if (FarLargerThanTarget(v, target.x, target.y)) {
        untinted();
        Polygon quad;
        std::copy(v, v + 4, quad.v);
        quad.n = 4;
        const Polygon poly =
            ClipToTarget(quad, static_cast<float>(target.x), static_cast<float>(target.y));
        if (poly.n < 3)
            return;
        int fan[30];
        int count = 0;
        for (int i = 1; i + 1 < poly.n; ++i) {
            fan[count++] = 0;
            fan[count++] = i;
            fan[count++] = i + 1;
        }
        SDL_RenderGeometry(r, tex, poly.v, poly.n, fan, count);
        return;
    }
    if (AxisAligned(m)) {
        SDL_FRect dst{m.a * x + m.tx, m.d * (y + h) + m.ty, m.a * w, -m.d * h};
        if (tex) {
            const int modulation = Modulation(c.r, c.g, c.b, c.a);
            const bool switched = scaled && modulation != LastModulation(tex);
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            SDL_Rect isrc{
                static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
            if (std::fabs(dst.w - src.w) < 0.01f && std::fabs(dst.h - src.h) < 0.01f) {
                // Unscaled: whole pixels, so the software renderer blits directly.
                SDL_Rect idst{static_cast<int>(std::lround(dst.x)),
                              static_cast<int>(std::lround(dst.y)), isrc.w, isrc.h};
                SDL_BlendMode mode = SDL_BLENDMODE_NONE;
                SDL_GetTextureBlendMode(tex, &mode);
                if (!(scaled && modulation != 0 && isrc.w > 0 && isrc.h > 0 &&
                      scaled->DrawModulated(r, tex, isrc, idst, mode, c, modulation, switched)))
                    SDL_RenderCopy(r, tex, &isrc, &idst);
            } else {
                SDL_BlendMode mode = SDL_BLENDMODE_NONE;
                SDL_GetTextureBlendMode(tex, &mode);
                const bool blended =
                    mode != SDL_BLENDMODE_NONE || c.r != 255 || c.g != 255 || c.b != 255;
                // Whole pixels, as the software renderer makes of the rectangle.
                const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y),
                                     static_cast<int>(dst.w), static_cast<int>(dst.h)};
                if (!(scaled && blended && whole.w > 0 && whole.h > 0 &&
                      scaled->Draw(r, tex, isrc, whole, mode, c)))
                    SDL_RenderCopyF(r, tex, &isrc, &dst);
            }
        } else {
            // Whole pixels, as the software renderer makes of the rectangle.
            const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y),
                                 std::max(static_cast<int>(dst.w), 1),
                                 std::max(static_cast<int>(dst.h), 1)};
            if (c.a < 255 && strips && strips->Fill(r, target, whole, c))
                return;
            // An opaque fill is the same pixels without blending, far faster.
            SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &dst);
        }
        return;
    }
    untinted();
    static const int kIdx[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(r, tex, v, 4, kIdx, 6);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Only the software renderer scales through temporary pictures.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
        std::string(info.name) == "software") {
        scaled_ = std::make_unique<ScaledCopies>();
        fills_ = std::make_unique<FillStrips>();
    }
    texts_.onFree = [this](SDL_Texture* t) {
        if (scaled_)
            scaled_->Forget(t);
    };
}

Renderer::~Renderer() {
    texts_.onFree = {};
    scaled_.reset();
    fills_.reset();
    texts_.Clear();
    for (auto& s : sprites_) {
        if (s.texture && !s.placeholder)
            SDL_DestroyTexture(s.texture);
    }
    for (auto& [k, t] : raws_) {
        if (t.texture)
            SDL_DestroyTexture(t.texture);
    }
    for (auto& s : scratch_) {
        if (s.texture)
            SDL_DestroyTexture(s.texture);
    }
    if (placeholder_)
        SDL_DestroyTexture(placeholder_);
}

void Renderer::Draw(Engine& engine) {
    Draw(engine, engine.input().mapping());
}

void Renderer::Draw(Engine& engine, const ScreenMapping& mapping) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear_[0], clear_[1], clear_[2], 255);
    SDL_RenderClear(renderer_);
    const auto start = std::chrono::steady_clock::now();
    DrawTree(engine.Root(), mapping);
    // What the next screens need, a little each frame (engine/Prefetch.h), in
    // what the drawing left of the frame's share.
    const double drawn =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Prefetch::Run(
        std::clamp(prefetchFrameSeconds - drawn, 0.0, prefetchSeconds),
        [this](const SpriteRef& sprite, bool first) { return PrefetchSlice(sprite, first); });
}

void Renderer::DrawTree(const Element* root, const ScreenMapping& m) {
    stats_ = {};
    ++frame_;
    if (scaled_)
        scaled_->frame = frame_;
    if (fills_)
        fills_->frame = frame_;
    RefreshTextLanguage();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
    }
    // The mapping is in window points; the output may have more pixels (high dpi).
    float sx = m.screenWidth > 0 ? static_cast<float>(outW) / m.screenWidth : 1;
    float sy = m.screenHeight > 0 ? static_cast<float>(outH) / m.screenHeight : 1;
    float cx = (m.screenWidth * 0.5f + m.offsetX) * sx + shake.x;
    float cy = (m.screenHeight * 0.5f + m.offsetY) * sy + shake.y;
    State s;
    s.toTarget = Affine2{m.scale * sx, 0, 0, -m.scale * sy, cx, cy};
    s.targetW = outW;
    s.targetH = outH;
    worldToPixel_ = m.scale * sy;
    if (root)
        DrawElement(root, s);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 60 == 0)
        Evict();
}

void Renderer::DrawDebug(bool runPasses) {
    const Affine2 screen{1, 0, 0, -1, 0, 0};  // local y up -> pixels y down, origin top left
    SDL_Point target;
    TargetSize(renderer_, &target.x, &target.y);
    if (runPasses)
        DebugDraw::RunPasses();
    for (const DebugDraw::Item& item : DebugDraw::Items()) {
        SDL_Color c = ToSdl(item.color, 1);
        if (item.kind == DebugDraw::Kind::Rect) {
            DrawQuad(renderer_, scaled_.get(), target, nullptr, {}, 0, 0, screen, item.x,
                     -item.y - item.h, item.w, item.h, c);
            continue;
        }
        if (item.kind == DebugDraw::Kind::Picture) {
            if (SpriteTexture* st = Sprite(item.picture)) {
                DrawQuad(renderer_, scaled_.get(), target, st->texture,
                         {0, 0, static_cast<float>(st->width), static_cast<float>(st->height)},
                         st->width, st->height, screen, item.x, -item.y - item.h, item.w, item.h,
                         c);
            }
            continue;
        }
        // One line, as debug labels are: a text wider than its rectangle overflows it
        // on the side away from its alignment.
        const TextCache::Entry* e =
            texts_.Get(renderer_, item.text, item.size, false, 0, item.alignment, frame_);
        if (!e)
            continue;
        Vec2 f = AnchorFraction(item.alignment);
        float left = item.x + (item.w - static_cast<float>(e->blockWidth)) * f.x +
                     static_cast<float>(e->inkX);
        float top = item.y + (item.h - static_cast<float>(e->blockHeight)) * (1 - f.y) +
                    static_cast<float>(e->inkY);
        DrawQuad(renderer_, scaled_.get(), target, e->texture,
                 {0, 0, static_cast<float>(e->width), static_cast<float>(e->height)}, e->width,
                 e->height, screen, left, -top - static_cast<float>(e->height),
                 static_cast<float>(e->width), static_cast<float>(e->height), c);
    }
    DebugDraw::Clear();
}

// Draws an element and then its children on top. Inactive elements end the walk for their whole
// subtree.
void Renderer::DrawElement(const Element* e, State& parent) {
    if (!e->ActiveSelf())
        return;
    // A copy, so that alpha and clip set here reach the descendants but not the siblings.
    State s = parent;
    const Mask* mask = nullptr;
    const RectMask* rectMask = nullptr;
    // Group alpha and masks are gathered before anything is drawn, because they affect the
    // element's own pictures wherever they stand in the component list.
    for (auto& c : e->Components()) {
        if (!c->enabled())
            continue;
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
            // starts again from its own value.
            s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
        } else if (auto* mk = dynamic_cast<const Mask*>(c.get())) {
            mask = mk;
        } else if (auto* rm = dynamic_cast<const RectMask*>(c.get())) {
            rectMask = rm;
        }
    }
    if (s.alpha <= 0.001f)
        return;
    // DrawMasked draws the element's own pictures and its children itself, so going on from here
    // would paint them twice.
    if (mask) {
        DrawMasked(e, s);
        return;
    }
    // The element's own pictures come before the rectangle clip is set, so a RectMask limits its
    // children and not the element itself.
    DrawOwnGraphics(e, s);
    if (e->ChildCount() == 0)
        return;
    bool clipped = false;
    if (rectMask) {
        float x, y, w, h;
        e->LocalRect(x, y, w, h);
        SDL_Rect r = Bounds(s.toTarget * e->LocalToWorldMatrix(), x, y, w, h);
        // Intersecting with the inherited clip means a nested mask can narrow the visible area but
        // not widen it. A rotated mask clips to its bounding box.
        if (s.hasClip && !Intersect(r, s.clip, &r))
            return;
        if (r.w <= 0 || r.h <= 0)
            return;
        s.hasClip = true;
        s.clip = r;
        SDL_RenderSetClipRect(renderer_, &s.clip);
        clipped = true;
    }
    for (auto& child : e->Children()) DrawElement(child.get(), s);
    // SDL's clip is shared renderer state, so the parent's is put back for the siblings that
    // follow.
    if (clipped)
        SDL_RenderSetClipRect(renderer_, parent.hasClip ? &parent.clip : nullptr);
}

void Renderer::Capture(DrawnQuad::Kind kind, std::string source, const float src[4],
                       const Affine2& m, float x, float y, float w, float h, const State& state,
                       const void* color) {
    DrawnQuad q;
    q.kind = kind;
    q.source = std::move(source);
    std::copy(src, src + 4, q.src);
    const SDL_Color c = *static_cast<const SDL_Color*>(color);
    SDL_Vertex v[4];
    QuadVertices({}, 0, 0, m, x, y, w, h, c, v);
    for (int i = 0; i < 4; ++i) {
        q.corners[2 * i] = v[i].position.x;
        q.corners[2 * i + 1] = v[i].position.y;
    }
    q.rgba[0] = c.r, q.rgba[1] = c.g, q.rgba[2] = c.b, q.rgba[3] = c.a;
    q.clipped = state.hasClip;
    q.clip[0] = state.clip.x, q.clip[1] = state.clip.y, q.clip[2] = state.clip.w,
    q.clip[3] = state.clip.h;
    capture->push_back(std::move(q));
}

void Renderer::DrawOwnGraphics(const Element* e, const State& s) {
    Affine2 m = s.toTarget * e->LocalToWorldMatrix();
    float x, y, w, h;
    e->LocalRect(x, y, w, h);
    for (auto& c : e->Components()) {
        if (!c->enabled())
            continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            SDL_Color col = ToSdl(img->DrawColor(), s.alpha);
            if (img->sprite.Empty()) {
                DrawQuad(renderer_, scaled_.get(), {s.targetW, s.targetH}, nullptr, {}, 0, 0, m, x,
                         y, w, h, col, fills_.get());
                ++stats_.pictures;
                if (capture && col.a > 0) {
                    const float none[4] = {0, 0, 0, 0};
                    Capture(DrawnQuad::Kind::Fill, {}, none, m, x, y, w, h, s, &col);
                }
                continue;
            }
            SpriteTexture* st = Sprite(img->sprite, img->drawn);
            if (!st)
                continue;
            SDL_FRect src{0, 0, static_cast<float>(st->width), static_cast<float>(st->height)};
            float dx = x, dy = y, dw = w, dh = h;
            if (img->preserveAspect && st->width > 0 && st->height > 0 && w > 0 && h > 0) {
                float aspect = src.w / src.h;
                if (w / h > aspect) {
                    dw = h * aspect;
                    dx = x + (w - dw) * 0.5f;
                } else {
                    dh = w / aspect;
                    dy = y + (h - dh) * 0.5f;
                }
            }
            if (img->type == Image::Type::Filled) {
                src.w *= img->fillAmount;
                dw *= img->fillAmount;
            }
            DrawQuad(renderer_, scaled_.get(), {s.targetW, s.targetH}, st->texture, src, st->width,
                     st->height, m, dx, dy, dw, dh, col);
            ++stats_.pictures;
            if (capture && col.a > 0 && dw != 0 && dh != 0) {
                const float part[4] = {src.x, src.y, src.w, src.h};
                Capture(DrawnQuad::Kind::Picture, SpriteFile(img->sprite), part, m, dx, dy, dw, dh,
                        s, &col);
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(c.get())) {
            std::shared_ptr<Texture2D> owner = raw->sharedTexture();
            if (!owner || owner->Empty())
                continue;
            SDL_Texture* tex = RawUpload(owner.get(), owner);
            if (!tex)
                continue;
            float tw = static_cast<float>(owner->width()), th = static_cast<float>(owner->height());
            const auto& uv = raw->uvRect;
            SDL_FRect src{uv.position.x * tw, (1 - uv.position.y - uv.size.y) * th, uv.size.x * tw,
                          uv.size.y * th};
            // Kept scaled copies as for pictures (a glass shown at twice its pixels);
            // an upload of new pixels drops them.
            DrawQuad(renderer_, scaled_.get(), {s.targetW, s.targetH}, tex, src, owner->width(),
                     owner->height(), m, x, y, w, h, ToSdl(raw->DrawColor(), s.alpha));
            ++stats_.pictures;
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            if (text->text.empty())
                continue;
            int px =
                static_cast<int>(std::lround(static_cast<float>(text->fontSize) * worldToPixel_));
            int wrap = text->wrap ? static_cast<int>(std::lround(w * worldToPixel_)) : 0;
            const TextCache::Entry* entry =
                texts_.Get(renderer_, text->text, px, text->bold, wrap, text->alignment, frame_);
            if (!entry)
                continue;
            // The block is placed by the alignment, the inked texture inside it.
            const float ppu = worldToPixel_;
            const float bw = static_cast<float>(entry->blockWidth) / ppu;
            const float bh = static_cast<float>(entry->blockHeight) / ppu;
            Vec2 f = AnchorFraction(text->alignment);
            const float lw = static_cast<float>(entry->width) / ppu;
            const float lh = static_cast<float>(entry->height) / ppu;
            const float left = x + (w - bw) * f.x + static_cast<float>(entry->inkX) / ppu;
            const float bottom =
                y + (h - bh) * f.y + bh - static_cast<float>(entry->inkY) / ppu - lh;
            const SDL_Color textColor = ToSdl(text->DrawColor(), s.alpha);
            DrawQuad(renderer_, scaled_.get(), {s.targetW, s.targetH}, entry->texture,
                     {0, 0, static_cast<float>(entry->width), static_cast<float>(entry->height)},
                     entry->width, entry->height, m, left, bottom, lw, lh, textColor);
            ++stats_.texts;
            if (capture && textColor.a > 0) {
                const float ink[4] = {
                    static_cast<float>(entry->inkX), static_cast<float>(entry->inkY),
                    static_cast<float>(entry->inkWidth), static_cast<float>(entry->inkHeight)};
                Capture(DrawnQuad::Kind::Text, text->text, ink, m, left, bottom, lw, lh, s,
                        &textColor);
                DrawnQuad& q = capture->back();
                q.textPixels = px;
                q.wrap = wrap;
                q.bold = text->bold;
                q.alignment = text->alignment;
            }
        } else if (auto* mg = dynamic_cast<MeshGraphic*>(c.get())) {
            const Mesh& mesh = mg->CurrentMesh();
            if (mesh.indices.empty())
                continue;
            SDL_Texture* tex = nullptr;
            if (!mg->sprite.Empty()) {
                if (SpriteTexture* st = Sprite(mg->sprite, mg->drawn))
                    tex = st->texture;
            }
            std::vector<SDL_Vertex> verts;
            verts.reserve(mesh.vertices.size());
            for (auto& v : mesh.vertices) {
                Vec2 p = m.Apply(v.position);
                verts.push_back({{p.x, p.y}, ToSdl(v.color, s.alpha), {v.uv.x, 1 - v.uv.y}});
            }
            if (tex) {
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
            }
            SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()),
                               mesh.indices.data(), static_cast<int>(mesh.indices.size()));
            ++stats_.meshes;
        }
    }
}

void Renderer::DrawMasked(const Element* e, State& s) {
    ++stats_.masks;
    const Mask* mask = e->GetComponent<Mask>();
    // A mask with a shape of its own clips its children to its own picture and
    // draws that picture as is; a mask that takes its shape from another
    // element clips its own pictures too.
    const bool external = mask && !mask->shape.Unset();
    const bool inverted = external && mask->inverted;
    const Element* shapeOf = mask ? mask->ShapeElement() : e;
    if (external && !shapeOf && !inverted)
        return;  // the shape is gone or hidden: nothing shows through it
    float x, y, w, h;
    e->LocalRect(x, y, w, h);
    Affine2 m = s.toTarget * e->LocalToWorldMatrix();
    SDL_Rect r = Bounds(m, x, y, w, h);
    SDL_Rect target{0, 0, s.targetW, s.targetH};
    if (!Intersect(r, target, &r))
        return;
    if (s.hasClip && !Intersect(r, s.clip, &r))
        return;
    float sx = 0, sy = 0, sw = 0, sh = 0;
    if (shapeOf)
        shapeOf->LocalRect(sx, sy, sw, sh);
    if (external && !inverted &&
        !Intersect(r, Bounds(s.toTarget * shapeOf->LocalToWorldMatrix(), sx, sy, sw, sh), &r))
        return;  // the shape does not reach this element
    if (inverted && !shapeOf) {
        // No shape to cut away: the element draws as if it had no mask.
        DrawOwnGraphics(e, s);
        for (auto& child : e->Children()) DrawElement(child.get(), s);
        return;
    }

    if (!external && mask && mask->showMaskGraphic)
        DrawOwnGraphics(e, s);
    if (!external && e->ChildCount() == 0)
        return;

    if (inverted) {
        // An inverted mask cuts only where its shape is: around the shape's box
        // the element draws straight onto the target (in up to four bands,
        // clipped), and only the box goes the off-screen way.
        SDL_Rect cut{};
        const SDL_Rect shapeBox =
            Bounds(s.toTarget * shapeOf->LocalToWorldMatrix(), sx, sy, sw, sh);
        if (!Intersect(r, shapeBox, &cut))
            cut = {r.x, r.y, 0, 0};
        const SDL_Rect bands[4] = {
            {r.x, r.y, r.w, cut.y - r.y},
            {r.x, cut.y + cut.h, r.w, r.y + r.h - (cut.y + cut.h)},
            {r.x, cut.y, cut.x - r.x, cut.h},
            {cut.x + cut.w, cut.y, r.x + r.w - (cut.x + cut.w), cut.h},
        };
        for (const SDL_Rect& band : bands) {
            if (band.w <= 0 || band.h <= 0)
                continue;
            State plain = s;
            plain.hasClip = true;
            plain.clip = band;
            SDL_RenderSetClipRect(renderer_, &plain.clip);
            DrawOwnGraphics(e, plain);
            for (auto& child : e->Children()) DrawElement(child.get(), plain);
        }
        SDL_RenderSetClipRect(renderer_, s.hasClip ? &s.clip : nullptr);
        if (cut.w <= 0 || cut.h <= 0)
            return;
        r = cut;
    }

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    int slot = s.depth * 3;
    SDL_Texture* content = Scratch(slot, r.w, r.h, true);
    SDL_Texture* shape = Scratch(slot + 1, r.w, r.h, true);
    SDL_Texture* out = Scratch(slot + 2, r.w, r.h, false);
    if (!content || !shape || !out) {
        // No off-screen drawing on this back end: clip to the rectangle instead
        // (an inverted mask then hides nothing).
        SDL_RenderSetClipRect(renderer_, &r);
        State inner = s;
        inner.hasClip = true;
        inner.clip = r;
        if (external)
            DrawOwnGraphics(e, inner);
        for (auto& child : e->Children()) DrawElement(child.get(), inner);
        SDL_RenderSetClipRect(renderer_, s.hasClip ? &s.clip : nullptr);
        return;
    }

    // The scratch textures only grow: the area this mask uses is their top-left corner.
    const SDL_Rect area{0, 0, r.w, r.h};
    State inner = s;
    inner.toTarget =
        Affine2{1, 0, 0, 1, static_cast<float>(-r.x), static_cast<float>(-r.y)} * s.toTarget;
    inner.hasClip = true;
    inner.clip = area;
    inner.targetW = r.w;
    inner.targetH = r.h;
    inner.depth = s.depth + 1;

    auto clearTo = [&](SDL_Texture* t) {
        SDL_SetRenderTarget(renderer_, t);
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer_, &area);
    };
    clearTo(content);
    if (external)
        DrawOwnGraphics(e, inner);
    for (auto& child : e->Children()) DrawElement(child.get(), inner);

    // The shape: the shape element's picture at full strength.
    const Image* shapeImage = shapeOf->GetComponent<Image>();
    SpriteTexture* shapeSprite = shapeImage && !shapeImage->sprite.Empty()
                                     ? Sprite(shapeImage->sprite, shapeImage->drawn)
                                     : nullptr;
    const bool noShapePicture = shapeImage && !shapeImage->sprite.Empty() && !shapeSprite;
    auto drawShape = [&](const Affine2& matrix, SDL_Point size) {
        if (shapeSprite) {
            DrawQuad(renderer_, scaled_.get(), size, shapeSprite->texture,
                     {0, 0, static_cast<float>(shapeSprite->width),
                      static_cast<float>(shapeSprite->height)},
                     shapeSprite->width, shapeSprite->height, matrix, sx, sy, sw, sh,
                     {255, 255, 255, 255});
        } else if (!noShapePicture) {
            DrawQuad(renderer_, scaled_.get(), size, nullptr, {}, 0, 0, matrix, sx, sy, sw, sh,
                     {255, 255, 255, 255});
        }
    };

    // Off-screen drawing over transparent black leaves premultiplied colour.
    // On a GPU the shape's alpha (or what it leaves, inverted) multiplies the
    // content by blending, and the content is laid down as premultiplied;
    // elsewhere the pixels are read back and combined here.
    static const SDL_BlendMode kMultiplyByAlpha = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    static const SDL_BlendMode kMultiplyByInverseAlpha = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    static const SDL_BlendMode kPremultipliedOver = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (gpuMasks_ < 0) {
        gpuMasks_ = SDL_SetTextureBlendMode(shape, kMultiplyByAlpha) == 0 &&
                    SDL_SetTextureBlendMode(shape, kMultiplyByInverseAlpha) == 0 &&
                    SDL_SetTextureBlendMode(content, kPremultipliedOver) == 0;
    }
    if (gpuMasks_ == 1 && !forceCpuMasks) {
        clearTo(shape);
        drawShape(inner.toTarget * shapeOf->LocalToWorldMatrix(), {inner.targetW, inner.targetH});
        SDL_SetRenderTarget(renderer_, content);
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetTextureBlendMode(shape, inverted ? kMultiplyByInverseAlpha : kMultiplyByAlpha);
        SDL_RenderCopy(renderer_, shape, &area, &area);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_RenderSetClipRect(renderer_, s.hasClip ? &s.clip : nullptr);
        SDL_SetTextureBlendMode(content, kPremultipliedOver);
        SDL_RenderCopy(renderer_, content, &area, &r);
        return;
    }

    // The CPU path: the shape's alpha on this target, drawn and read back only
    // when the shape changes, and shared by every mask that takes the same
    // shape (a lens that shows one picture and hides another).
    const Affine2 shapeMatrix = s.toTarget * shapeOf->LocalToWorldMatrix();
    SDL_Rect shapeBounds = Bounds(shapeMatrix, sx, sy, sw, sh);
    if (!Intersect(shapeBounds, target, &shapeBounds))
        shapeBounds = {0, 0, 0, 0};
    const ShapeKey key{shapeSprite ? shapeSprite->texture : nullptr,
                       {shapeMatrix.a, shapeMatrix.b, shapeMatrix.c, shapeMatrix.d, shapeMatrix.tx,
                        shapeMatrix.ty, sx, sy, sw, sh},
                       shapeBounds,
                       s.depth};
    ShapeAlpha* shapeAlpha = nullptr;
    for (ShapeAlpha& c : shapeAlphas_) {
        if (c.key == key)
            shapeAlpha = &c;
    }
    if (!shapeAlpha) {
        // A free entry of this depth (the shape moved) or a new one; a few at most.
        for (ShapeAlpha& c : shapeAlphas_) {
            if (c.key.depth == key.depth && c.lastUsed < frame_)
                shapeAlpha = &c;
        }
        if (!shapeAlpha) {
            shapeAlphas_.emplace_back();
            shapeAlpha = &shapeAlphas_.back();
        }
        shapeAlpha->key = key;
        const size_t count =
            static_cast<size_t>(shapeBounds.w) * static_cast<size_t>(shapeBounds.h);
        shapeAlpha->alpha.assign(count, 0);
        if (count > 0) {
            const SDL_Rect shapeArea{0, 0, shapeBounds.w, shapeBounds.h};
            SDL_Texture* shapeTarget = Scratch(slot + 1, shapeBounds.w, shapeBounds.h, true);
            if (!shapeTarget)
                return;  // (logged by Scratch) nothing shows through a shape it cannot draw
            SDL_SetRenderTarget(renderer_, shapeTarget);
            SDL_RenderSetClipRect(renderer_, &shapeArea);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &shapeArea);
            drawShape(Affine2{1, 0, 0, 1, static_cast<float>(-shapeBounds.x),
                              static_cast<float>(-shapeBounds.y)} *
                          shapeMatrix,
                      {shapeBounds.w, shapeBounds.h});
            std::vector<uint32_t>& read = maskPixels_;
            read.resize(count);
            SDL_RenderReadPixels(renderer_, &shapeArea, SDL_PIXELFORMAT_ARGB8888, read.data(),
                                 shapeBounds.w * 4);
            for (size_t i = 0; i < count; ++i)
                shapeAlpha->alpha[i] = static_cast<uint8_t>(read[i] >> 24);
        }
    }
    shapeAlpha->lastUsed = frame_;

    size_t n = static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
    // Kept between frames: a lens moves every frame, and its buffers stay the same size.
    std::vector<uint32_t>& pixels = maskPixels_;
    pixels.resize(n);
    SDL_SetRenderTarget(renderer_, content);
    SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), r.w * 4);

    // The alphas multiply and the colour is straightened for the final blend:
    // channel * 255 / alpha, by a table of 16.16 factors instead of three divisions.
    static const std::array<uint32_t, 256> kStraighten = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = ((255u << 16) + a / 2) / a;
        return t;
    }();
    const SDL_Rect& b = shapeBounds;
    const uint8_t* shapeRows = shapeAlpha->alpha.data();
    for (int y = 0; y < r.h; ++y) {
        uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w);
        const int sy0 = r.y + y - b.y;
        const bool rowInShape = sy0 >= 0 && sy0 < b.h;
        for (int x = 0; x < r.w; ++x) {
            const int sx0 = r.x + x - b.x;
            uint32_t shapeA = 0;
            if (rowInShape && sx0 >= 0 && sx0 < b.w)
                shapeA = shapeRows[static_cast<size_t>(sy0) * static_cast<size_t>(b.w) +
                                   static_cast<size_t>(sx0)];
            const uint32_t p = row[x];
            const uint32_t ca = p >> 24;
            const uint32_t keep = inverted ? 255 - shapeA : shapeA;
            const uint32_t a = ca * keep / 255;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            if (ca == 255) {
                row[x] = (a << 24) | (p & 0xffffff);  // opaque content: already straight
                continue;
            }
            const uint32_t f = kStraighten[ca];
            const uint32_t rr = std::min<uint32_t>(255, (((p >> 16) & 0xff) * f + 0x8000) >> 16);
            const uint32_t gg = std::min<uint32_t>(255, (((p >> 8) & 0xff) * f + 0x8000) >> 16);
            const uint32_t bb = std::min<uint32_t>(255, ((p & 0xff) * f + 0x8000) >> 16);
            row[x] = (a << 24) | (rr << 16) | (gg << 8) | bb;
        }
    }
    SDL_UpdateTexture(out, &area, pixels.data(), r.w * 4);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, s.hasClip ? &s.clip : nullptr);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, out, &area, &r);
}

Renderer::SpriteTexture* Renderer::Sprite(const SpriteRef& sprite) {
    return SpriteById(SpriteId(sprite), sprite);
}

Renderer::SpriteTexture* Renderer::Sprite(const SpriteRef& sprite, SpriteHandle& handle) {
    if (handle.id < 0 || !(handle.resolved == sprite)) {
        handle.id = SpriteId(sprite);
        handle.resolved = sprite;
    }
    return SpriteById(handle.id, sprite);
}

size_t Renderer::CachedTextures() const {
    return static_cast<size_t>(std::count_if(sprites_.begin(), sprites_.end(),
                                             [](const SpriteTexture& s) { return s.texture; }));
}

Renderer::SpriteTexture* Renderer::SpriteById(int id, const SpriteRef& sprite) {
    if (id < 0)
        return nullptr;
    if (static_cast<size_t>(id) >= sprites_.size())
        sprites_.resize(static_cast<size_t>(id) + 1);
    SpriteTexture& slot = sprites_[static_cast<size_t>(id)];
    if (slot.texture) {
        slot.lastUsed = frame_;
        return &slot;
    }
    if (pending_ && pending_->id == id)
        return FinishPending(sprite);  // wanted before its prefetch is through: the rest now
    const std::string& file = SpriteIdFile(id);
    std::string bytes, error;
    SDL_Surface* surface = nullptr;
    if (!file.empty() && Files::ReadAsset(file, &bytes, &error)) {
        surface = DecodePicture(bytes, &error);
    }
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        opaque = FullyOpaque(surface);
        SDL_FreeSurface(surface);
    }
    return Install(id, sprite, texture, opaque, error);
}

Renderer::SpriteTexture* Renderer::Install(int id, const SpriteRef& sprite, SDL_Texture* texture,
                                           bool opaque, const std::string& error) {
    SpriteTexture st;
    st.lastUsed = frame_;
    st.texture = texture;
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &st.width, &st.height);
    if (!st.texture) {
        spdlog::warn("sprite {} of {} is missing{}; drawing a placeholder",
                     sprite.name.empty() ? "(single)" : sprite.name, sprite.atlas,
                     error.empty() ? "" : " (" + error + ")");
        st.texture = Placeholder();
        st.width = st.height = 8;
        st.placeholder = true;
        if (!st.texture)
            return nullptr;
    } else {
        SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_BLEND);
        if (opaque)
            SDL_SetTextureUserData(st.texture, &kOpaqueTexture);
        // Smooth when a tween scales it; unscaled copies are not filtered anyway.
        SDL_SetTextureScaleMode(st.texture, SDL_ScaleModeLinear);
    }
    if (static_cast<size_t>(id) >= sprites_.size())
        sprites_.resize(static_cast<size_t>(id) + 1);
    SpriteTexture& slot = sprites_[static_cast<size_t>(id)];
    slot = st;
    return &slot;
}

Prefetch::Step Renderer::PrefetchSlice(const SpriteRef& sprite, bool first) {
    const int id = SpriteId(sprite);
    if (id < 0)
        return Prefetch::Step::Loaded;
    if (static_cast<size_t>(id) < sprites_.size() && sprites_[static_cast<size_t>(id)].texture)
        return Prefetch::Step::Loaded;
    if (!pending_ || pending_->id != id) {
        const std::string& file = SpriteIdFile(id);
        std::string bytes, error;
        if (file.empty() || !Files::ReadAsset(file, &bytes, &error)) {
            SpriteById(id, sprite);  // its placeholder, and the warning once
            return Prefetch::Step::Loaded;
        }
        pending_ = std::make_unique<PendingPicture>(id, std::move(bytes));
    }
    // Steps of their own: the header, the texture, then the rows a slice at a
    // time. A large texture takes milliseconds to clear, so it is made only as
    // the first step of a frame's run, never on top of other steps.
    PendingPicture& p = *pending_;
    if (p.decoder.sliced() && p.decoder.width() > 0 && !p.texture && !p.textureFailed) {
        const int64_t pixels = static_cast<int64_t>(p.decoder.width()) * p.decoder.height();
        if (!first && pixels > static_cast<int64_t>(kSlicePixels))
            return Prefetch::Step::NextFrame;
        p.MakeTexture(renderer_);
        return Prefetch::Step::More;
    }
    if (!p.decoder.Step(kSlicePixels))
        return Prefetch::Step::More;
    FinishPending(sprite);
    return Prefetch::Step::Loaded;
}

Renderer::SpriteTexture* Renderer::FinishPending(const SpriteRef& sprite) {
    std::unique_ptr<PendingPicture> p = std::move(pending_);
    if (p->decoder.sliced() && !p->decoder.finished() && p->decoder.width() > 0)
        p->MakeTexture(renderer_);
    p->decoder.Finish();
    SDL_Texture* texture = nullptr;
    if (!p->decoder.ok()) {
    } else if (!p->decoder.sliced()) {
        if (SDL_Surface* surface = p->decoder.TakeSurface()) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    } else if (p->texture) {
        texture = std::exchange(p->texture, nullptr);
    }
    std::string error = p->decoder.error();
    if (!texture && error.empty())
        error = SDL_GetError();
    return Install(p->id, sprite, texture, p->decoder.opaque(), error);
}

SDL_Texture* Renderer::Placeholder() {
    if (placeholder_)
        return placeholder_;
    uint32_t px[64];
    // Row plus column, halved, alternates every two pixels: row 0 is two magenta, two black and so
    // on, and the next row is shifted by one, which gives diagonal stripes.
    for (int i = 0; i < 64; ++i) px[i] = ((i / 8 + i % 8) / 2) % 2 ? 0xff000000u : 0xffff00ffu;
    placeholder_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    if (placeholder_) {
        SDL_UpdateTexture(placeholder_, nullptr, px, 8 * 4);
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    }
    return placeholder_;
}

void Renderer::DropRawTexture(SDL_Texture* texture) {
    if (scaled_)
        scaled_->Forget(texture);
    SDL_DestroyTexture(texture);
}

SDL_Texture* Renderer::RawUpload(Texture2D* tex, const std::shared_ptr<Texture2D>& owner) {
    RawTexture& rt = raws_[tex];
    if (rt.source.lock() != owner) {
        // A new texture at an address an old one used: start afresh.
        if (rt.texture)
            DropRawTexture(rt.texture);
        rt = RawTexture{};
        rt.source = owner;
    }
    rt.lastUsed = frame_;
    if (!rt.texture || rt.width != tex->width() || rt.height != tex->height()) {
        if (rt.texture)
            DropRawTexture(rt.texture);
        rt.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, tex->width(), tex->height());
        if (!rt.texture) {
            spdlog::error("raw image: cannot create a {}x{} texture: {}", tex->width(),
                          tex->height(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(rt.texture, SDL_BLENDMODE_BLEND);
        // Smooth when shown larger than its pixels (a scratch-off glass), like a picture.
        SDL_SetTextureScaleMode(rt.texture, SDL_ScaleModeLinear);
        rt.width = tex->width();
        rt.height = tex->height();
        rt.uploaded = 0;
    }
    if (rt.uploaded != tex->generation() || rt.uploaded == 0) {
        // Copies scaled from the old pixels would show them on.
        if (scaled_)
            scaled_->Forget(rt.texture);
        const auto& pixels = tex->GetPixels();
        void* dst = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(rt.texture, nullptr, &dst, &pitch) == 0) {
            size_t rowBytes = static_cast<size_t>(rt.width) * sizeof(Color32);
            for (int yy = 0; yy < rt.height; ++yy) {
                // Texture2D rows go bottom-up, SDL rows top-down.
                const Color32* row =
                    pixels.data() + static_cast<size_t>(rt.height - 1 - yy) * rt.width;
                std::memcpy(static_cast<Uint8*>(dst) + static_cast<size_t>(yy) * pitch, row,
                            rowBytes);
            }
            SDL_UnlockTexture(rt.texture);
            rt.uploaded = tex->generation();
            ++stats_.uploads;
        }
    }
    return rt.texture;
}

SDL_Texture* Renderer::Scratch(int slot, int w, int h, bool target) {
    if (static_cast<size_t>(slot) >= scratch_.size())
        scratch_.resize(static_cast<size_t>(slot) + 1);
    ScratchTexture& s = scratch_[static_cast<size_t>(slot)];
    if (s.texture && s.w >= w && s.h >= h && s.target == target)
        return s.texture;
    if (s.texture)
        SDL_DestroyTexture(s.texture);
    // Some room to grow: a lens sliding off the screen's edge changes its size.
    s.w = std::max(s.w, w + w / 8);
    s.h = std::max(s.h, h + h / 8);
    s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                  target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING,
                                  s.w, s.h);
    s.target = target;
    if (!s.texture)
        spdlog::warn("mask: no off-screen texture {}x{}: {}", w, h, SDL_GetError());
    return s.texture;
}

void Renderer::Evict() {
    for (SpriteTexture& s : sprites_) {
        // Missing sprites stay known, so each is logged once per run.
        if (s.texture && !s.placeholder && frame_ - s.lastUsed > evictAfterFrames) {
            if (scaled_)
                scaled_->Forget(s.texture);
            shapeAlphas_.clear();  // a new picture may come at this one's address
            SDL_DestroyTexture(s.texture);
            s = SpriteTexture{};
        }
    }
    for (auto it = raws_.begin(); it != raws_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > evictAfterFrames) {
            if (it->second.texture)
                DropRawTexture(it->second.texture);
            it = raws_.erase(it);
        } else {
            ++it;
        }
    }
    texts_.Evict(frame_, evictAfterFrames);
    if (scaled_)
        scaled_->Evict(evictAfterFrames);
}

}  // namespace tw::sdl
