// Text pieces of the renderer: accents composed before drawing, the face
// chosen by language, and the cache of rendered strings.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/Files.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Sprites.h"

namespace tw::sdl {
namespace {

// Each input is composed and compared byte for byte. A literal is split after a hex escape when
// the next character is itself a hex digit: "\x89a" would otherwise be read as one escape that
// swallows the a.
TEST(SdlText, AccentsComposeIntoTheLettersTheFontHas) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"cu\xCC\x89"
         "a",
         "của"},                         // u + hook above
        {"ba\xCC\xA3n", "bạn"},          // a + dot below
        {"a\xCC\x82\xCC\x81", "ấ"},      // a + circumflex + acute, composed twice
        {"Giơi tinh", "Giơi tinh"},      // nothing to compose
        {"e\xCC\x88", "ë"},              // Latin outside Vietnamese too
        {"\xD0\xB5\xCC\x88", "ё"},       // Cyrillic ie + diaeresis
        {"플레이 시작", "플레이 시작"},  // Hangul untouched
        {"x\xCC\x89", "x\xCC\x89"},      // no composed form: kept as it is
    };
    for (const Case& c : cases) EXPECT_EQ(ComposeAccents(c.in), c.out) << c.in;
}

// Undecodable input yields one U+FFFD per bad byte: the lone FF gives one and leaves its
// neighbours a and b alone, the two bytes of the cut-off sequence give two, and the encoded
// surrogate gives three.
TEST(SdlText, BrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(ComposeAccents("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(ComposeAccents("\xE5\xBC"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // cut-off sequence
    EXPECT_EQ(ComposeAccents("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

// A column with a suffix still selects its language, so KR_TEST gives KR. Columns without a face
// of their own, and the empty name, fall back to SC.
TEST(SdlText, TheFaceFollowsTheLanguageColumn) {
    struct Case {
        const char* column;
        FontFace face;
    };
    const Case cases[] = {{"CN", FontFace::SC},      {"TW", FontFace::TC},
                          {"KR_TEST", FontFace::KR}, {"EN", FontFace::SC},
                          {"VN_TEST", FontFace::SC}, {"", FontFace::SC}};
    for (const Case& c : cases) EXPECT_EQ(FaceForLanguage(c.column), c.face) << c.column;
}

/// Every text of the language table has every character in its face or the fall-back face.
TEST(SdlText, TheBuiltFontCoversTheLanguageTable) {
    InstallAssetProviders();
    std::string table;
    std::string error;
    ASSERT_TRUE(Files::ReadAsset("config/languages.tsv", &table, &error)) << error;
    // TTF_Init runs only if the library is not yet initialised, so the test works alone or after
    // one that has already started it.
    ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
    // Only the SC face is opened, so a character passes below only if this one font provides it.
    TTF_Font* sc = TTF_OpenFont(Files::ResolveAsset(FontFile(FontFace::SC)).c_str(), 20);
    ASSERT_NE(sc, nullptr) << "the font is built by the tw_assets target";
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // header
    int missing = 0;
    // Code points met so far, across all lines: each is checked once, and the final size shows how
    // much of the table was really read.
    std::set<uint32_t> seen;
    while (std::getline(lines, line)) {
        // Composition comes first because the glyphs looked up must be those of the composed
        // letters, not of bare letters and combining marks.
        std::string composed = ComposeAccents(line);
        for (size_t i = 0; i < composed.size();) {
            auto c = static_cast<unsigned char>(composed[i]);
            // The lead byte gives the length: top bits 110 mean two bytes, 1110 three. For E9 97
            // 9C, c >> 4 is 14, so len is 3; the payload 9 then takes in 0x17 and 0x1C, six bits
            // at a time, to make U+95DC.
            int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
            // The bound on composed.size() keeps a sequence at the end of the line from being read
            // past the string.
            for (int k = 1; k < len && i + static_cast<size_t>(k) < composed.size(); ++k)
                cp = (cp << 6) |
                     (static_cast<unsigned char>(composed[i + static_cast<size_t>(k)]) & 0x3f);
            i += static_cast<size_t>(len);
            // Control characters need no glyph, and being tested before the insert they do not add
            // to seen.
            if (cp < 0x20 || cp == '\t' || !seen.insert(cp).second)
                continue;
            if (!TTF_GlyphIsProvided32(sc, cp)) {
                // ADD_FAILURE does not stop the test, so one run lists every missing character.
                ADD_FAILURE() << "U+" << std::hex << cp << " is not in the font";
                ++missing;
            }
        }
    }
    EXPECT_EQ(missing, 0);
    // Without this an empty or cut-down table would pass with nothing missing.
    EXPECT_GT(seen.size(), 500u);
    TTF_CloseFont(sc);
}

TEST(SdlText, TheCacheKeepsOneTextureAndFreesItWhenUnused) {
    InstallAssetProviders();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws into the surface, so the test needs no window.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the cache before the renderer: SDL_DestroyRenderer frees the
        // renderer's textures, which the cache must not outlive.
        TextCache cache;
        const TextCache::Entry* a = cache.Get(r, "下一關", 32, false, 0, TextAnchor::UpperLeft, 1);
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->width, 60);
        EXPECT_GT(a->height, 20);
        // The last argument rises from call to call and is not part of the key, so the same entry
        // comes back; the new size 48 below makes a second one.
        const TextCache::Entry* b = cache.Get(r, "下一關", 32, false, 0, TextAnchor::UpperLeft, 2);
        EXPECT_EQ(a, b);
        cache.Get(r, "下一關", 48, false, 0, TextAnchor::UpperLeft, 2);
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(cache.Get(r, "", 32, false, 0, TextAnchor::UpperLeft, 2), nullptr);
        // Both entries were last asked for at 2, which is 98 before 100 and so past the limit of
        // 50.
        cache.Evict(100, 50);
        EXPECT_EQ(cache.size(), 0u);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

TEST(SdlText, WrappingBreaksALongLineAtTheGivenWidth) {
    InstallAssetProviders();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        TextCache cache;
        const char* text = "Move the lens to find the murder weapon.";
        const TextCache::Entry* one = cache.Get(r, text, 30, false, 0, TextAnchor::UpperLeft, 1);
        // The two calls differ only in the width argument: 0 leaves the text on one line, 200
        // breaks it into at least two.
        const TextCache::Entry* wrapped =
            cache.Get(r, text, 30, false, 200, TextAnchor::UpperLeft, 1);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(wrapped, nullptr);
        EXPECT_LE(wrapped->width, 200);
        EXPECT_GE(wrapped->height, 2 * one->height);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace tw::sdl

namespace tw::sdl {
namespace {

TEST(SdlText, TheLanguageSourcePicksTheFaceBeforeEachFrame) {
    InstallAssetProviders();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        std::string column = "CN";
        // The source reads column by reference, so assigning column and then calling
        // RefreshTextLanguage is enough to switch the face.
        SetTextLanguageSource([&] { return column; });
        TextCache cache;
        RefreshTextLanguage();
        cache.Get(r, "提示", 32, false, 0, TextAnchor::UpperLeft, 1);
        column = "TW";
        RefreshTextLanguage();
        cache.Get(r, "提示", 32, false, 0, TextAnchor::UpperLeft, 2);
        EXPECT_EQ(cache.size(), 2u);  // one rendering per regional face
        // Going back to CN finds the first rendering still cached, so the size stays at 2.
        column = "CN";
        RefreshTextLanguage();
        cache.Get(r, "提示", 32, false, 0, TextAnchor::UpperLeft, 3);
        EXPECT_EQ(cache.size(), 2u);
        // The source refers to the local column and must be removed before that goes out of scope;
        // the language is then put back to CN for later tests.
        SetTextLanguageSource({});
        SetTextLanguage("CN");
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace tw::sdl
