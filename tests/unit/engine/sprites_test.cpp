// Sprite files: where a reference points, the size a PNG declares, and the
// pixels a raw image gets from a picture.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/sdl/Sprites.h"

namespace tw::sdl {
namespace {

// Sheet and name join into one path, and an empty name makes the sheet itself the picture. A
// reference that climbs with ".." or starts at "/" gives an empty path, as does an empty
// reference.
TEST(SdlSprites, AReferenceNamesOnePngUnderItsSheet) {
    struct Case {
        SpriteRef ref;
        const char* file;
    };
    const Case cases[] = {
        {{"Atlas/UIMain", "imgCorrect"}, "Atlas/UIMain/imgCorrect.png"},
        {{"Atlas/Level29", "Gun"}, "Atlas/Level29/Gun.png"},
        {{"Image/DemoBackground", ""}, "Image/DemoBackground.png"},
        {{"", ""}, ""},
        {{"Atlas/../../etc", "passwd"}, ""},
        {{"/etc", "passwd"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteFile(c.ref), c.file) << c.ref.ToString();
}

TEST(SdlSprites, ThePngHeaderGivesTheSize) {
    // The explicit length of 24 keeps the embedded zero bytes. Width and height are big-endian at
    // bytes 16 and 20: 0x012c is 300 and 0xc8 is 200.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\xc8", 24);
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngSize(header, &w, &h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    // 20 bytes still hold the width but not the height.
    EXPECT_FALSE(ReadPngSize(header.substr(0, 20), &w, &h));         // cut short
    EXPECT_FALSE(ReadPngSize("GIF89a" + header.substr(6), &w, &h));  // not a PNG
    std::string zero = header;
    zero[16] = zero[17] = zero[18] = zero[19] = '\0';
    EXPECT_FALSE(ReadPngSize(zero, &w, &h));  // no width
}

TEST(SdlSprites, NativeSizeComesFromTheBakedPicture) {
    InstallAssetProviders();
    Vec2 size;
    ASSERT_TRUE(Image::NativeSizeOf({"Atlas/UIMain", "btnGreen"}, &size));
    EXPECT_EQ(size, Vec2(400, 140));
    EXPECT_FALSE(Image::NativeSizeOf({"Atlas/UIMain", "noSuchSprite"}, &size));
}

// The test writes its own 2 x 2 PNG. A different colour in each row exposes a missed vertical
// flip, and the half alpha shows that transparency survives loading.
TEST(SdlSprites, PixelsOfAPictureStartAtTheBottomRow) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "tw_sdl_sprites";
    fs::create_directories(root / "Image");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Top row red, bottom row blue (surface rows run top-down).
    px[0] = px[1] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    // Surface rows may be padded, so the second one is found through the pitch, not the width.
    px[s->pitch / 4] = px[s->pitch / 4 + 1] = SDL_MapRGBA(s->format, 0, 0, 255, 128);
    ASSERT_EQ(IMG_SavePNG(s, (root / "Image" / "TwoRows.png").c_str()), 0);
    SDL_FreeSurface(s);
    // With the temporary folder as an asset root, "Image/TwoRows" resolves to the file just saved.
    Files::AddAssetRootFront(root.string());

    auto tex = LoadSpritePixels({"Image/TwoRows", ""});
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    // (0, 0) is the bottom left pixel, so it comes from the second row of the surface.
    EXPECT_EQ(tex->GetPixel(0, 0), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(tex->GetPixel(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(LoadSpritePixels({"Image/Nothing", ""}), nullptr);
    fs::remove_all(root);
}

}  // namespace
}  // namespace tw::sdl
