/*
 * Picks a font face for the shown language and turns strings into cached textures. The language
 * calls set one process-wide face, which TextCache::Get reads each time. On a cache miss Get
 * composes accents, chooses a face that has the characters, renders the text, trims it to its ink
 * and stores the texture. Evict and Clear free textures, while opened fonts stay until the cache
 * is destroyed.
 */
#include "engine/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Files.h"
#include "engine/Utf8.h"

namespace tw::sdl {

namespace {

struct ComposePair {
    uint32_t base, mark, composed;
};
// Must stay sorted by base, then mark, since Compose finds pairs by binary search.
constexpr ComposePair kCompose[] = {
#include "engine/sdl/ComposeTable.inc"
};

FontFace& CurrentFace() {
    static FontFace face = FontFace::SC;
    return face;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length, 0 meaning it cannot start a character.
        // For C3 A9 the length is 2, C3 leaves 3, and (3 << 6) | 0x29 gives E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        // The length is checked before the following bytes are read, so a sequence cut off at the
        // end counts as invalid and nothing past the string is read.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xc0) != 0x80)
                ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding can resume at the next valid one: E2 82 41
            // gives U+FFFD twice and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool Compose(uint32_t base, uint32_t mark, uint32_t* composed) {
    auto it = std::lower_bound(std::begin(kCompose), std::end(kCompose), ComposePair{base, mark, 0},
                               [](const ComposePair& a, const ComposePair& b) {
                                   return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                               });
    if (it == std::end(kCompose) || it->base != base || it->mark != mark)
        return false;
    *composed = it->composed;
    return true;
}

bool IsHangul(uint32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0x3130 && c <= 0x318F);
}

}  // namespace

FontFace FaceForLanguage(std::string_view column) {
    if (column == "TW")
        return FontFace::TC;
    // Only the first two letters count here, so KR_TEST takes the Korean face too; TW must match
    // in full.
    if (column.substr(0, 2) == "KR")
        return FontFace::KR;
    return FontFace::SC;
}

void SetTextLanguage(std::string_view column) {
    // Strings cached under another face stay valid, because the face is part of the cache key.
    CurrentFace() = FaceForLanguage(column);
}

namespace {
std::function<std::string()>& LanguageSource() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

void SetTextLanguageSource(std::function<std::string()> source) {
    LanguageSource() = std::move(source);
}

void RefreshTextLanguage() {
    if (auto& source = LanguageSource())
        SetTextLanguage(source());
}

const char* FontFile(FontFace face) {
    switch (face) {
        case FontFace::TC:
            return "fonts/TwSans-TC.otf";
        case FontFace::KR:
            return "fonts/TwSans-KR.otf";
        case FontFace::SC:
            break;
    }
    return "fonts/TwSans-SC.otf";
}

std::string ComposeAccents(std::string_view utf8) {
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < cps.size();) {
        uint32_t c = cps[i++];
        uint32_t composed;
        // The result is tried again as a base, so stacked marks fold in turn: e, U+0302, U+0301
        // become U+00EA and then U+1EBF if the table has both pairs. A mark that does not combine
        // is kept as a character of its own.
        while (i < cps.size() && Compose(c, cps[i], &composed)) {
            c = composed;
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

namespace {

/// The smallest rectangle of a rendered string that holds every pixel with
/// alpha; an empty one at (0, 0) when there is none.
void InkBounds(SDL_Surface* surface, int* x, int* y, int* w, int* h) {
    *x = *y = *w = *h = 0;
    if (SDL_LockSurface(surface) != 0)
        return;
    const SDL_PixelFormat* f = surface->format;
    // The bounds start inside out, so the first inked pixel sets all four; x1 still at -1
    // afterwards means no ink.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int yy = 0; yy < surface->h; ++yy) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) +
                          static_cast<ptrdiff_t>(yy) * surface->pitch;
        for (int xx = 0; xx < surface->w; ++xx) {
            Uint32 p = 0;
            std::memcpy(&p, row + static_cast<ptrdiff_t>(xx) * f->BytesPerPixel,
                        std::min<size_t>(sizeof p, f->BytesPerPixel));
            if ((p & f->Amask) == 0)
                continue;
            x0 = std::min(x0, xx), x1 = std::max(x1, xx);
            y0 = std::min(y0, yy), y1 = std::max(y1, yy);
        }
    }
    SDL_UnlockSurface(surface);
    if (x1 < 0)
        return;
    *x = x0, *y = y0, *w = x1 - x0 + 1, *h = y1 - y0 + 1;
}

}  // namespace

TextCache::TextCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("text: cannot start the font engine: {}", TTF_GetError());
        return;
    }
    ttfReady_ = true;
}

TextCache::~TextCache() {
    // onFree is still called from here, so whatever it uses must outlive the cache.
    Clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_) {
        if (e.texture) {
            if (onFree)
                onFree(e.texture);
            SDL_DestroyTexture(e.texture);
        }
    }
    entries_.clear();
}

TTF_Font* TextCache::Font(FontFace face, int pixelSize) {
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* font = nullptr;
    std::string file = Files::ResolveAsset(FontFile(face));
    // Through the file layer, so a phone reads the font from its app package.
    if (!file.empty()) {
        if (SDL_RWops* rw = Files::OpenRead(file))
            font = TTF_OpenFontRW(rw, 1, pixelSize);
    }
    if (!font) {
        // The failure is logged once per cache but not stored, so each later call tries to open
        // the font again.
        if (!reportedMissing_) {
            spdlog::error("text: font {} cannot be opened{}; texts are not drawn", FontFile(face),
                          file.empty() ? " (not built?)" : std::string(": ") + TTF_GetError());
        }
        reportedMissing_ = true;
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

// The returned entry stays at its address while other strings are added, since std::map does not
// move its nodes; Evict or Clear can free it.
const TextCache::Entry* TextCache::Get(SDL_Renderer* renderer, const std::string& text,
                                       int pixelSize, bool bold, int wrapPixels,
                                       TextAnchor alignment, int64_t frame) {
    if (text.empty() || !ttfReady_ || pixelSize <= 0)
        return nullptr;
    // Capped before the key is made, so requests for 600 and 800 pixels share the entry for 512.
    pixelSize = std::min(pixelSize, 512);
    int column =
        static_cast<int>(AnchorFraction(alignment).x * 2 + 0.5f);  // 0 left, 1 centre, 2 right
    // The view must list the same values in the same order as the key below, or a cached string
    // would not be found. The face is the language's, not the one finally chosen for drawing.
    const KeyView view{std::string_view(text),  pixelSize, bold,
                       std::max(0, wrapPixels), column,    static_cast<int>(CurrentFace())};
    if (auto it = entries_.find(view); it != entries_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    Key key{
        text, pixelSize, bold, std::max(0, wrapPixels), column, static_cast<int>(CurrentFace())};

    std::string composed = ComposeAccents(text);
    std::vector<uint32_t> cps = DecodeUtf8(composed);
    FontFace face = CurrentFace();
    if (face != FontFace::KR && std::any_of(cps.begin(), cps.end(), IsHangul))
        face = FontFace::KR;
    TTF_Font* font = Font(face, pixelSize);
    if (font && face != FontFace::SC) {
        // One missing character moves the whole string to the SC face, so it is drawn from one
        // font; characters below 0x20, such as line breaks, need no glyph.
        for (uint32_t c : cps) {
            if (c >= 0x20 && !TTF_GlyphIsProvided32(font, c)) {
                face = FontFace::SC;
                font = Font(face, pixelSize);
                break;
            }
        }
    }
    if (!font)
        return nullptr;
    // Style and alignment are settings of the shared font, so they are set before every render;
    // otherwise those of the last string would remain.
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, composed.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(std::max(0, wrapPixels)));
    if (!surface) {
        spdlog::warn("text: cannot render a string of {} bytes: {}", text.size(), TTF_GetError());
        return nullptr;
    }
    Entry e;
    e.lastUsed = frame;
    e.blockWidth = surface->w;
    e.blockHeight = surface->h;
    InkBounds(surface, &e.inkX, &e.inkY, &e.inkWidth, &e.inkHeight);
    if (e.inkWidth == 0) {
        // Nothing but spaces: the whole (clear) block, so it still has a size.
        e.inkX = e.inkY = 0;
        e.inkWidth = surface->w;
        e.inkHeight = surface->h;
    }
    // Only the inked part becomes a texture: a wrapped line is as wide as the
    // wrap, and every copy of the empty rest would cost as much as the ink.
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormat(0, e.inkWidth, e.inkHeight, 32,
                                                          surface->format->format)) {
        SDL_Rect part{e.inkX, e.inkY, e.inkWidth, e.inkHeight};
        // Pixels are copied as they are: blending white at alpha 128 onto the clear surface would
        // darken its colour to about 128.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface, &part, ink, nullptr);
        texture = SDL_CreateTextureFromSurface(renderer, ink);
        SDL_FreeSurface(ink);
    }
    e.texture = texture;
    e.width = e.inkWidth;
    e.height = e.inkHeight;
    SDL_FreeSurface(surface);
    // A failure is not cached, so the string is rendered again on the next call.
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &entries_.emplace(std::move(key), e).first->second;
}

void TextCache::Evict(int64_t frame, int64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With maxAge 60 at frame 100, a string last used at 40 stays and one last used at 39 is
        // freed.
        if (frame - it->second.lastUsed > maxAge) {
            if (it->second.texture) {
                if (onFree)
                    onFree(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tw::sdl
