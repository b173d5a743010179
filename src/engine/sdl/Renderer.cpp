#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "engine/sdl/DebugDraw.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"

namespace tw::sdl {

struct Renderer::State {
    Affine2 toTarget;  // world units -> pixels of the current target
    float alpha = 1;
    bool hasClip = false;
    SDL_Rect clip{0, 0, 0, 0};
    int targetW = 0, targetH = 0;
    int depth = 0;
};

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c, float alpha) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

bool AxisAligned(const Affine2& m) {
    return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d < 0;
}

/// Screen bounding box of a local rectangle, as whole pixels.
SDL_Rect Bounds(const Affine2& m, float x, float y, float w, float h) {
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
    r.x = pixel(std::floor(x0));
    r.y = pixel(std::floor(y0));
    r.w = pixel(std::ceil(x1)) - r.x;
    r.h = pixel(std::ceil(y1)) - r.y;
    return r;
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* out) {
    return SDL_IntersectRect(&a, &b, out) == SDL_TRUE;
}

/// The four corners of a quad on the target, with their texture coordinates.
void QuadVertices(SDL_FRect src, int texW, int texH, const Affine2& m, float x, float y, float w,
                  float h, SDL_Color c, SDL_Vertex out[4]) {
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
    const double area = (static_cast<double>(x1) - x0) * (static_cast<double>(y1) - y0);
    return !(area <= 4.0 * std::max(targetW, 1) * std::max(targetH, 1));
}

/// Cuts a convex polygon to the part inside the rectangle [0, w] x [0, h],
/// one edge at a time; texture coordinates follow the cut linearly, which is
/// exact for an affine quad.
std::vector<SDL_Vertex> ClipToTarget(std::vector<SDL_Vertex> poly, float w, float h) {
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
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        std::vector<SDL_Vertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            float da = inside(a, edge), db = inside(b, edge);
            if (da >= 0)
                out.push_back(a);
            if ((da >= 0) != (db >= 0))
                out.push_back(lerp(a, b, da / (da - db)));
        }
        poly = std::move(out);
    }
    return poly;
}

/// Marks (as user data) the textures whose every pixel is opaque.
char kOpaqueTexture;

/// A picture without a single see-through pixel (a background): drawn at full
/// alpha it needs no blending, which the software renderer does far faster.
/// The surface is 32 bits with alpha in the top byte (what DecodePicture makes);
/// any other format counts as see-through when it has alpha.
bool FullyOpaque(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return !SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0xff)
                return false;  // most pictures stop at their first corner
        }
    }
    return true;
}

/// A PNG straight into the renderer's own pixel format (no conversion when it is
/// uploaded); other pictures through SDL_image. Null with a reason when unreadable.
SDL_Surface* DecodePicture(const std::string& bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        // Bytes B, G, R, A are the 32-bit value 0xAARRGGBB on a little-endian machine.
        image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                              static_cast<int>(image.height), 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        if (surface &&
            png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
            return surface;
        }
        *error = surface ? image.message : SDL_GetError();
        SDL_FreeSurface(surface);
        png_image_free(&image);
        return nullptr;
    }
    png_image_free(&image);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface)
        *error = IMG_GetError();
    return surface;
}

/// Draws the part src of a texture (texture pixels, top-left origin) over the
/// local rectangle (x, y, w, h) through m, on a target of `target` pixels.
void DrawQuad(SDL_Renderer* r, SDL_Point target, SDL_Texture* tex, SDL_FRect src, int texW,
              int texH, const Affine2& m, float x, float y, float w, float h, SDL_Color c) {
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
        std::vector<SDL_Vertex> poly =
            ClipToTarget({v, v + 4}, static_cast<float>(target.x), static_cast<float>(target.y));
        if (poly.size() < 3)
            return;
        std::vector<int> fan;
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
            fan.insert(fan.end(), {0, i, i + 1});
        SDL_RenderGeometry(r, tex, poly.data(), static_cast<int>(poly.size()), fan.data(),
                           static_cast<int>(fan.size()));
        return;
    }
    if (AxisAligned(m)) {
        SDL_FRect dst{m.a * x + m.tx, m.d * (y + h) + m.ty, m.a * w, -m.d * h};
        if (tex) {
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            SDL_Rect isrc{
                static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
            if (std::fabs(dst.w - src.w) < 0.01f && std::fabs(dst.h - src.h) < 0.01f) {
                // Unscaled: whole pixels, so the software renderer blits directly.
                SDL_Rect idst{static_cast<int>(std::lround(dst.x)),
                              static_cast<int>(std::lround(dst.y)), isrc.w, isrc.h};
                SDL_RenderCopy(r, tex, &isrc, &idst);
            } else {
                SDL_RenderCopyF(r, tex, &isrc, &dst);
            }
        } else {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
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

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {}

Renderer::~Renderer() {
    texts_.Clear();
    for (auto& [k, s] : sprites_) {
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
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear_[0], clear_[1], clear_[2], 255);
    SDL_RenderClear(renderer_);
    DrawTree(engine.Root(), engine.input().mapping());
}

void Renderer::DrawTree(const Element* root, const ScreenMapping& m) {
    stats_ = {};
    ++frame_;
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

void Renderer::DrawDebug() {
    const Affine2 screen{1, 0, 0, -1, 0, 0};  // local y up -> pixels y down, origin top left
    SDL_Point target;
    TargetSize(renderer_, &target.x, &target.y);
    for (const DebugDraw::Item& item : DebugDraw::Items()) {
        SDL_Color c = ToSdl(item.color, 1);
        if (!item.isText) {
            DrawQuad(renderer_, target, nullptr, {}, 0, 0, screen, item.x, -item.y - item.h, item.w,
                     item.h, c);
            continue;
        }
        const TextCache::Entry* e = texts_.Get(renderer_, item.text, item.size, false,
                                               static_cast<int>(item.w), item.alignment, frame_);
        if (!e)
            continue;
        Vec2 f = AnchorFraction(item.alignment);
        float left = item.x + (item.w - static_cast<float>(e->width)) * f.x;
        float top = item.y + (item.h - static_cast<float>(e->height)) * (1 - f.y);
        DrawQuad(renderer_, target, e->texture,
                 {0, 0, static_cast<float>(e->width), static_cast<float>(e->height)}, e->width,
                 e->height, screen, left, -top - static_cast<float>(e->height),
                 static_cast<float>(e->width), static_cast<float>(e->height), c);
    }
    DebugDraw::Clear();
}

void Renderer::DrawElement(const Element* e, State& parent) {
    if (!e->ActiveSelf())
        return;
    State s = parent;
    const Mask* mask = nullptr;
    const RectMask* rectMask = nullptr;
    for (auto& c : e->Components()) {
        if (!c->enabled())
            continue;
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
        } else if (auto* mk = dynamic_cast<const Mask*>(c.get())) {
            mask = mk;
        } else if (auto* rm = dynamic_cast<const RectMask*>(c.get())) {
            rectMask = rm;
        }
    }
    if (s.alpha <= 0.001f)
        return;
    if (mask) {
        DrawMasked(e, s);
        return;
    }
    DrawOwnGraphics(e, s);
    if (e->ChildCount() == 0)
        return;
    bool clipped = false;
    if (rectMask) {
        float x, y, w, h;
        e->LocalRect(x, y, w, h);
        SDL_Rect r = Bounds(s.toTarget * e->LocalToWorldMatrix(), x, y, w, h);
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
    if (clipped)
        SDL_RenderSetClipRect(renderer_, parent.hasClip ? &parent.clip : nullptr);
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
                DrawQuad(renderer_, {s.targetW, s.targetH}, nullptr, {}, 0, 0, m, x, y, w, h, col);
                ++stats_.pictures;
                continue;
            }
            SpriteTexture* st = Sprite(img->sprite);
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
            DrawQuad(renderer_, {s.targetW, s.targetH}, st->texture, src, st->width, st->height, m,
                     dx, dy, dw, dh, col);
            ++stats_.pictures;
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
            DrawQuad(renderer_, {s.targetW, s.targetH}, tex, src, owner->width(), owner->height(),
                     m, x, y, w, h, ToSdl(raw->DrawColor(), s.alpha));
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
            float lw = static_cast<float>(entry->width) / worldToPixel_;
            float lh = static_cast<float>(entry->height) / worldToPixel_;
            Vec2 f = AnchorFraction(text->alignment);
            float left = x + (w - lw) * f.x;
            float bottom = y + (h - lh) * f.y;
            DrawQuad(renderer_, {s.targetW, s.targetH}, entry->texture,
                     {0, 0, static_cast<float>(entry->width), static_cast<float>(entry->height)},
                     entry->width, entry->height, m, left, bottom, lw, lh,
                     ToSdl(text->DrawColor(), s.alpha));
            ++stats_.texts;
        } else if (auto* mg = dynamic_cast<MeshGraphic*>(c.get())) {
            const Mesh& mesh = mg->CurrentMesh();
            if (mesh.indices.empty())
                continue;
            SDL_Texture* tex = nullptr;
            if (!mg->sprite.Empty()) {
                if (SpriteTexture* st = Sprite(mg->sprite))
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

    State inner = s;
    inner.toTarget =
        Affine2{1, 0, 0, 1, static_cast<float>(-r.x), static_cast<float>(-r.y)} * s.toTarget;
    inner.hasClip = false;
    inner.targetW = r.w;
    inner.targetH = r.h;
    inner.depth = s.depth + 1;

    auto clearTo = [&](SDL_Texture* t) {
        SDL_SetRenderTarget(renderer_, t);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    };
    clearTo(content);
    if (external)
        DrawOwnGraphics(e, inner);
    for (auto& child : e->Children()) DrawElement(child.get(), inner);

    // The shape: the shape element's picture at full strength.
    clearTo(shape);
    const Affine2 shapeMatrix = inner.toTarget * shapeOf->LocalToWorldMatrix();
    if (const Image* img = shapeOf->GetComponent<Image>(); img && !img->sprite.Empty()) {
        if (SpriteTexture* st = Sprite(img->sprite)) {
            DrawQuad(renderer_, {inner.targetW, inner.targetH}, st->texture,
                     {0, 0, static_cast<float>(st->width), static_cast<float>(st->height)},
                     st->width, st->height, shapeMatrix, sx, sy, sw, sh, {255, 255, 255, 255});
        }
    } else {
        DrawQuad(renderer_, {inner.targetW, inner.targetH}, nullptr, {}, 0, 0, shapeMatrix, sx, sy,
                 sw, sh, {255, 255, 255, 255});
    }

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
        SDL_SetRenderTarget(renderer_, content);
        SDL_SetTextureBlendMode(shape, inverted ? kMultiplyByInverseAlpha : kMultiplyByAlpha);
        SDL_RenderCopy(renderer_, shape, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_RenderSetClipRect(renderer_, s.hasClip ? &s.clip : nullptr);
        SDL_SetTextureBlendMode(content, kPremultipliedOver);
        SDL_RenderCopy(renderer_, content, nullptr, &r);
        return;
    }

    size_t n = static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
    // Kept between frames: a lens moves every frame, and its buffers stay the same size.
    std::vector<uint32_t>& pixels = maskPixels_;
    std::vector<uint32_t>& alpha = maskAlpha_;
    pixels.resize(n);
    alpha.resize(n);
    SDL_SetRenderTarget(renderer_, content);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), r.w * 4);
    SDL_SetRenderTarget(renderer_, shape);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, alpha.data(), r.w * 4);

    // The alphas multiply and the colour is straightened for the final blend:
    // channel * 255 / alpha, by a table of 16.16 factors instead of three divisions.
    static const std::array<uint32_t, 256> kStraighten = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = ((255u << 16) + a / 2) / a;
        return t;
    }();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t ca = p >> 24;
        const uint32_t keep = inverted ? 255 - (alpha[i] >> 24) : alpha[i] >> 24;
        const uint32_t a = ca * keep / 255;
        if (a == 0) {
            pixels[i] = 0;
            continue;
        }
        if (ca == 255) {
            pixels[i] = (a << 24) | (p & 0xffffff);  // opaque content: already straight
            continue;
        }
        const uint32_t f = kStraighten[ca];
        const uint32_t rr = std::min<uint32_t>(255, (((p >> 16) & 0xff) * f + 0x8000) >> 16);
        const uint32_t gg = std::min<uint32_t>(255, (((p >> 8) & 0xff) * f + 0x8000) >> 16);
        const uint32_t bb = std::min<uint32_t>(255, ((p & 0xff) * f + 0x8000) >> 16);
        pixels[i] = (a << 24) | (rr << 16) | (gg << 8) | bb;
    }
    SDL_UpdateTexture(out, nullptr, pixels.data(), r.w * 4);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, s.hasClip ? &s.clip : nullptr);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, out, nullptr, &r);
}

Renderer::SpriteTexture* Renderer::Sprite(const SpriteRef& sprite) {
    std::string file = SpriteFile(sprite);
    std::string key = file.empty() ? "?" + sprite.ToString() : file;
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SpriteTexture st;
    st.lastUsed = frame_;
    std::string bytes, error;
    SDL_Surface* surface = nullptr;
    if (!file.empty() && Files::ReadAsset(file, &bytes, &error)) {
        surface = DecodePicture(bytes, &error);
    }
    bool opaque = false;
    if (surface) {
        st.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        st.width = surface->w;
        st.height = surface->h;
        opaque = FullyOpaque(surface);
        SDL_FreeSurface(surface);
    }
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
    return &sprites_.emplace(key, st).first->second;
}

SDL_Texture* Renderer::Placeholder() {
    if (placeholder_)
        return placeholder_;
    uint32_t px[64];
    for (int i = 0; i < 64; ++i) px[i] = ((i / 8 + i % 8) / 2) % 2 ? 0xff000000u : 0xffff00ffu;
    placeholder_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    if (placeholder_) {
        SDL_UpdateTexture(placeholder_, nullptr, px, 8 * 4);
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    }
    return placeholder_;
}

SDL_Texture* Renderer::RawUpload(Texture2D* tex, const std::shared_ptr<Texture2D>& owner) {
    RawTexture& rt = raws_[tex];
    if (rt.source.lock() != owner) {
        // A new texture at an address an old one used: start afresh.
        if (rt.texture)
            SDL_DestroyTexture(rt.texture);
        rt = RawTexture{};
        rt.source = owner;
    }
    rt.lastUsed = frame_;
    if (!rt.texture || rt.width != tex->width() || rt.height != tex->height()) {
        if (rt.texture)
            SDL_DestroyTexture(rt.texture);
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
    if (s.texture && s.w == w && s.h == h && s.target == target)
        return s.texture;
    if (s.texture)
        SDL_DestroyTexture(s.texture);
    s.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                          target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING, w, h);
    s.w = w;
    s.h = h;
    s.target = target;
    if (!s.texture)
        spdlog::warn("mask: no off-screen texture {}x{}: {}", w, h, SDL_GetError());
    return s.texture;
}

void Renderer::Evict() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // Missing sprites stay known, so each is logged once per run.
        if (!it->second.placeholder && frame_ - it->second.lastUsed > evictAfterFrames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = raws_.begin(); it != raws_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > evictAfterFrames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = raws_.erase(it);
        } else {
            ++it;
        }
    }
    texts_.Evict(frame_, evictAfterFrames);
}

}  // namespace tw::sdl
