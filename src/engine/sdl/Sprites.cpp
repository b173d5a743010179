/*
 * Maps sprite references to PNG paths, integer ids, sizes and pixels without needing a renderer.
 * SpriteFile builds the path the other lookups rest on: SpriteId gives one id per path, while
 * SpriteSize and LoadSpritePixels read that file through the asset roots. The id table and the
 * size cache are function-local statics that last for the whole run and are never trimmed.
 * InstallAssetProviders passes the size and pixel functions to Image and RawImage as callbacks.
 */
#include "engine/sdl/Sprites.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/ViewLess.h"

namespace tw::sdl {

std::string SpriteFile(const SpriteRef& sprite) {
    if (sprite.Empty())
        return "";
    std::string path = sprite.name.empty() ? sprite.atlas : sprite.atlas + "/" + sprite.name;
    // A plain text test, so a name like "a..b" is refused too. A name without an atlas becomes
    // "/name" and fails the slash test.
    if (path.find("..") != std::string::npos || path.front() == '/')
        return "";
    return path + ".png";
}

namespace {
struct SpriteIds {
    // Atlas "A/B" with name "c" and atlas "A/B/c" with no name both give "A/B/c.png", so they meet
    // here and share an id.
    std::map<std::string, int> byKey;  // by file (or "?" + reference without one)
    // By atlas and name, looked up by views: a known reference builds no path.
    std::map<std::tuple<std::string, std::string>, int,
             ViewLess<std::tuple<std::string_view, std::string_view>>>
        byRef;
    // Indexed by id, so entries are only appended; removing or reordering one would change what
    // existing ids mean.
    std::vector<std::string> files;
};
SpriteIds& Ids() {
    static SpriteIds ids;
    return ids;
}
int NewSpriteId(const SpriteRef& sprite);
}  // namespace

int SpriteId(const SpriteRef& sprite) {
    SpriteIds& known = Ids();
    const std::tuple<std::string_view, std::string_view> ref{sprite.atlas, sprite.name};
    if (auto it = known.byRef.find(ref); it != known.byRef.end())
        return it->second;
    const int id = NewSpriteId(sprite);
    // The table stores its own strings, because the views used for the lookup point into the
    // caller's reference.
    known.byRef.emplace(std::tuple<std::string, std::string>{sprite.atlas, sprite.name}, id);
    return id;
}

namespace {
int NewSpriteId(const SpriteRef& sprite) {
    std::string file = SpriteFile(sprite);
    // A reference without a file keeps an id of its own, so it is reported once.
    std::string key = file;
    if (key.empty()) {
        // Built by appending: GCC 12 warns, in Release, of "?" + string here.
        key.push_back('?');
        key += sprite.ToString();
    }
    SpriteIds& ids = Ids();
    if (auto it = ids.byKey.find(key); it != ids.byKey.end())
        return it->second;
    // The id is the index the next push_back fills, so it is taken first. Ids run from 0 without
    // gaps, which lets a renderer index a vector by them.
    const int id = static_cast<int>(ids.files.size());
    ids.files.push_back(std::move(file));
    ids.byKey.emplace(std::move(key), id);
    return id;
}
}  // namespace

// The result refers into the files vector, which may reallocate when a new id is made; copy it to
// keep it past the next SpriteId call.
const std::string& SpriteIdFile(int id) {
    static const std::string none;
    const SpriteIds& ids = Ids();
    return id >= 0 && static_cast<size_t>(id) < ids.files.size()
               ? ids.files[static_cast<size_t>(id)]
               : none;
}

bool ReadPngSize(const std::string& bytes, int* width, int* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of "IHDR", then
    // width at 16 and height at 20.
    if (bytes.size() < 24 ||
        bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    // PNG numbers are big-endian: 00 00 01 2C reads as 300. Going through unsigned char keeps
    // bytes of 0x80 and above from sign-extending.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    // Sides up to 32768 pass, which also fit an int. On failure the outputs stay untouched.
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool SpriteSize(const SpriteRef& sprite, Vec2* size) {
    // Holds successes only, so a missing picture is looked for again on the next call.
    static std::map<std::string, Vec2> known;
    std::string file = SpriteFile(sprite);
    if (file.empty())
        return false;
    if (auto it = known.find(file); it != known.end()) {
        *size = it->second;
        return true;
    }
    std::string bytes, error;
    int w = 0, h = 0;
    if (!Files::ReadAsset(file, &bytes, &error) || !ReadPngSize(bytes, &w, &h))
        return false;
    Vec2 s{static_cast<float>(w), static_cast<float>(h)};
    known[file] = s;
    *size = s;
    return true;
}

std::shared_ptr<Texture2D> LoadSpritePixels(const SpriteRef& sprite) {
    std::string file = SpriteFile(sprite);
    std::string bytes, error;
    if (file.empty() || !Files::ReadAsset(file, &bytes, &error)) {
        spdlog::warn("picture {} is missing{}", sprite.ToString(),
                     error.empty() ? "" : ": " + error);
        return nullptr;
    }
    // The stream reads bytes in place without copying, so the string must outlive the decoding.
    // The 1 makes IMG_Load_RW close the stream, even when it fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        spdlog::warn("picture {} cannot be read: {}", file, IMG_GetError());
        return nullptr;
    }
    // One fixed byte order, red first in memory, lets the rows below be read as Color32 whatever
    // format the PNG had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return nullptr;
    auto tex = Texture2D::Create(rgba->w, rgba->h);
    if (tex && !tex->Empty()) {
        std::vector<Color32> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba);
        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes. With a height of
        // 4, surface row 0 lands in texture row 3.
        for (int y = 0; y < rgba->h; ++y) {
            // The surface's first row is the top; the texture's is the bottom.
            const auto* row = static_cast<const Color32*>(static_cast<const void*>(
                static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch));
            std::copy(row, row + rgba->w,
                      pixels.begin() + static_cast<ptrdiff_t>(rgba->h - 1 - y) * rgba->w);
        }
        SDL_UnlockSurface(rgba);
        tex->SetPixels(pixels);
    }
    SDL_FreeSurface(rgba);
    return tex;
}

void InstallAssetProviders() {
#ifdef TW_BAKED_DIR
    // A non-empty TW_BAKED replaces the compiled-in folder rather than adding to it.
    if (const char* env = SDL_getenv("TW_BAKED"); env && *env) {
        Files::AddAssetRootFront(env);
    } else {
        Files::AddAssetRootFront(TW_BAKED_DIR);
    }
#else
    if (const char* env = SDL_getenv("TW_BAKED"); env && *env)
        Files::AddAssetRootFront(env);
#endif
    Image::SetSpriteSizeProvider(&SpriteSize);
    RawImage::SetTextureLoader(&LoadSpritePixels);
}

}  // namespace tw::sdl
