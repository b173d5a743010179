#pragma once
// Text drawing for the renderer: the game's font in three regional faces,
// letters composed with their accents, and a cache of rendered strings.
//
// The face follows the language shown: traditional Chinese takes the TC face,
// Korean the KR face, everything else the SC face (which holds every
// character of the language table, so it is also the fall-back when a string
// has a character its face lacks). Strings are rendered white once per text,
// pixel size, weight, wrap width and alignment; colour and alpha are applied
// when drawing, so a fading or recoloured text is not rendered again.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/Graphic.h"
#include "engine/ViewLess.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tw::sdl {

enum class FontFace { SC, TC, KR };

/// The language column being shown ("CN", "TW", "KR_TEST", ...); picks the face.
void SetTextLanguage(std::string_view column);
/// Asks this for the column before every frame is drawn (the game's current
/// language); empty function: only SetTextLanguage decides.
void SetTextLanguageSource(std::function<std::string()> source);
/// Applies the source, if any (the renderer calls it once per frame).
void RefreshTextLanguage();
FontFace FaceForLanguage(std::string_view column);
/// The asset path of a face's font file.
const char* FontFile(FontFace face);

/// Composes letters followed by combining accents into single characters
/// (NFC for Latin and Cyrillic), so decomposed Vietnamese draws with the
/// font's own accented letters. Invalid UTF-8 bytes become U+FFFD.
std::string ComposeAccents(std::string_view utf8);

class TextCache {
public:
    /// A rendered string. The texture holds only its inked part (the pixels
    /// with alpha), so drawing it copies no empty margin: place the whole
    /// block (blockWidth x blockHeight, as the font lays it out) by its
    /// alignment, then the texture at (inkX, inkY) within it.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  ///< the texture's size (the ink)
        int64_t lastUsed = 0;
        int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
        int blockWidth = 0, blockHeight = 0;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The rendered string, or null for an empty string or when no font loads.
    const Entry* Get(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold,
                     int wrapPixels, TextAnchor alignment, int64_t frame);
    /// Frees strings not drawn during the last maxAge frames.
    void Evict(int64_t frame, int64_t maxAge);
    size_t size() const { return entries_.size(); }
    /// Frees every texture (before the renderer goes).
    void Clear();
    /// Told of every texture just before it is freed.
    std::function<void(SDL_Texture*)> onFree;

private:
    TTF_Font* Font(FontFace face, int pixelSize);
    using Key = std::tuple<std::string, int, bool, int, int, int>;
    // Looked up by a view of the text: a frame that draws cached strings copies none.
    using KeyView = std::tuple<std::string_view, int, bool, int, int, int>;
    std::map<Key, Entry, ViewLess<KeyView>> entries_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    bool ttfReady_ = false;
    bool reportedMissing_ = false;
};

}  // namespace tw::sdl
