// Pictures decoded a slice at a time: the same pixels as decoding at once,
// spread over many small steps, and a clear error for a damaged file.

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/Sprites.h"

namespace tw::sdl {
namespace {

// One kind of PNG for MakePng to write. The flags at the end have defaults, so a row in a table
// names just what differs from a plain picture.
struct PngShape {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_...
    int depth;
    bool interlaced = false;
    bool gamma = false;
    bool seeThrough = true;  // some pixels with alpha below 255 (where the type has alpha)
};

// The write callback given to libpng, which calls it with successive pieces of the file. The
// string to append to is the pointer registered in png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), n);
}

/// A 61 x 47 PNG of the given kind, of noise (so that it does not compress to
/// a few bytes).
std::string MakePng(const PngShape& shape) {
    // 61 * 47 = 2867 pixels. Neither side is a multiple of 8, so an interlaced picture also has
    // incomplete blocks at its right and bottom edges.
    const int w = 61, h = 47;
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The caller then gets an empty string,
    // which the test of all kinds checks for before decoding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &AppendBytes, nullptr);
    png_set_IHDR(png, info, w, h, shape.depth, shape.colour,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape.colour == PNG_COLOR_TYPE_PALETTE) {
        // Four entries, so the pixels of a palette picture have to be indices from 0 to 3.
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 250, 10}};
        png_set_PLTE(png, info, palette, 4);
    }
    if (shape.gamma)
        png_set_gAMA(png, info, 1.0 / 1.8);
    png_write_info(png, info);
    // Gray and palette pictures both have one value per pixel, the gray level or the palette
    // index.
    const int channels = shape.colour == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : shape.colour == PNG_COLOR_TYPE_RGB        ? 3
                         : shape.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const int bytesPer = shape.depth == 16 ? 2 : 1;
    std::vector<png_byte> pixels(static_cast<size_t>(w * h * channels * bytesPer));
    // A fixed seed makes the same picture on every run. The arithmetic wraps at 32 bits and the
    // top eight bits become the byte; the first one is 87628868 >> 24 = 5.
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Counts bytes and not channels, so a 16-bit channel takes two turns.
            for (int c = 0; c < channels * bytesPer; ++c) {
                noise = noise * 1664525u + 1013904223u;
                int v = static_cast<int>(noise >> 24);
                if (shape.colour == PNG_COLOR_TYPE_PALETTE)
                    v = (x + y) % 4;
                // Dividing by the channel's size turns the byte index into a channel index: in
                // 16-bit rgba, bytes 6 and 7 both belong to channel 3, the alpha.
                const bool alphaByte =
                    (channels == 4 && c / bytesPer == 3) || (channels == 2 && c / bytesPer == 1);
                if (alphaByte && !shape.seeThrough)
                    v = 0xff;
                pixels[static_cast<size_t>(((y * w + x) * channels) * bytesPer + c)] =
                    static_cast<png_byte>(v);
            }
        }
    }
    // png_write_image takes the whole picture as row pointers, because interlacing goes over the
    // rows several times. They point into pixels, which must not be resized before the write is
    // done.
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y * w * channels * bytesPer);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// The pixels of a surface as bytes, row after row without padding.
std::vector<uint8_t> Bytes(const SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may be larger than the 4 bytes per pixel that are
        // copied. Leaving the padding out lets surfaces with different pitches compare equal.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

// What one run of DecodeInSlices produced, copied out so that it can be checked after the decoder
// is gone.
struct Sliced {
    std::vector<uint8_t> pixels;
    int steps = 0;
    bool sliced = false, opaque = false;
    std::string error;
};

/// Decodes in steps of `pixels`, gathering the rows it hands on.
Sliced DecodeInSlices(std::string bytes, size_t pixels) {
    Sliced out;
    int expectRow = 0;
    bool inOrder = true;
    // The callback uses d itself for the width, so it relies on rows arriving after the header has
    // been read. TheHeadersStepEndsBeforeTheFirstRow checks that order.
    PictureDecoder d(std::move(bytes), [&](int y, int rows, const void* data, int pitch) {
        // A band must start where the one before it ended; a gap, a repeat or a step back clears
        // the flag for good.
        inOrder = inOrder && y == expectRow;
        expectRow = y + rows;
        for (int r = 0; r < rows; ++r) {
            const auto* row = static_cast<const uint8_t*>(data) + r * pitch;
            out.pixels.insert(out.pixels.end(), row, row + d.width() * 4);
        }
    });
    // The limit turns a decoder that never finishes into a failed test instead of a hang.
    while (!d.finished() && out.steps < 100000) {
        d.Step(pixels);
        ++out.steps;
    }
    EXPECT_TRUE(inOrder) << "rows handed on from the top, each once";
    out.sliced = d.sliced();
    out.opaque = d.opaque();
    out.error = d.error();
    // When the decoder has a surface to give, its pixels replace the gathered rows, so callers
    // compare one field whichever way the picture was decoded. The surface belongs to whoever
    // takes it and is freed here.
    if (SDL_Surface* s = d.TakeSurface()) {
        out.pixels = Bytes(s);
        SDL_FreeSurface(s);
    }
    return out;
}

TEST(PictureDecoder, EveryKindOfPngComesOutAsDecodingItAtOnceDoes) {
    // The first two shapes differ in their alpha bytes alone: noise in one, 255 throughout in the
    // other. Their colour type is the same, so it can't tell which of them is opaque.
    const PngShape shapes[] = {
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"rgba without see-through pixels", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8},
        {"gray", PNG_COLOR_TYPE_GRAY, 8},
        {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"16-bit rgba", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"rgb with a gamma", PNG_COLOR_TYPE_RGB, 8, false, true},
    };
    for (const PngShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string png = MakePng(shape);
        ASSERT_FALSE(png.empty());
        std::string error;
        SDL_Surface* once = DecodePicture(png, &error);
        ASSERT_NE(once, nullptr) << error;
        // 200 pixels are a little over three rows of 61. The whole picture holds more than 14 such
        // slices, which leaves plenty of room above the five steps asked for below.
        Sliced sliced = DecodeInSlices(png, 200);
        EXPECT_EQ(sliced.error, "");
        EXPECT_EQ(sliced.pixels, Bytes(once));
        EXPECT_EQ(sliced.opaque, FullyOpaque(once));
        // The art's kinds are sliced; the rest is decoded at once, in one step.
        const bool plain =
            !shape.interlaced && !shape.gamma && shape.depth == 8 &&
            (shape.colour == PNG_COLOR_TYPE_RGB || shape.colour == PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(sliced.sliced, plain);
        if (plain)
            EXPECT_GT(sliced.steps, 5);
        else
            EXPECT_EQ(sliced.steps, 1);
        SDL_FreeSurface(once);
    }
}

TEST(PictureDecoder, AFullScreenBackgroundIsSpreadOverSmallSteps) {
    InstallAssetProviders();
    struct Case {
        const char* file;
        bool opaque;
    };
    for (const Case& c :
         {Case{"Image/LevelBackground.png", true}, Case{"Atlas/UIMain/panelPassTall.png", false}}) {
        SCOPED_TRACE(c.file);
        std::string png, error;
        ASSERT_TRUE(Files::ReadAsset(c.file, &png, &error)) << error;
        SDL_Surface* once = DecodePicture(png, &error);
        ASSERT_NE(once, nullptr) << error;
        const size_t slice = 64 * 1024;
        Sliced sliced = DecodeInSlices(png, slice);
        EXPECT_TRUE(sliced.sliced);
        EXPECT_EQ(sliced.pixels, Bytes(once));
        EXPECT_EQ(sliced.opaque, c.opaque);
        // The header's step, then about one step per slice of pixels.
        const size_t pixels = static_cast<size_t>(once->w) * static_cast<size_t>(once->h);
        // Half the number of slices is a loose lower bound that leaves the decoder free to round
        // its steps. A picture of 1024 x 1024 has 16 slices of 65536 pixels and would need at
        // least 8 steps.
        EXPECT_GE(static_cast<size_t>(sliced.steps), pixels / slice / 2);
        SDL_FreeSurface(once);
    }
}

TEST(PictureDecoder, TheHeadersStepEndsBeforeTheFirstRow) {
    const std::string png = MakePng({"rgb", PNG_COLOR_TYPE_RGB, 8});
    int bands = 0;
    PictureDecoder d(png, [&](int, int, const void*, int) { ++bands; });
    // The budget of 1048576 pixels would cover the 2867 many times over, so the step ends here
    // because the header is complete and not because it ran out. False means that there is more to
    // do; the second call does the remaining rows and returns true.
    EXPECT_FALSE(d.Step(1 << 20));
    EXPECT_EQ(d.width(), 61);
    EXPECT_EQ(d.height(), 47);
    EXPECT_EQ(bands, 0) << "room for the rows can be made before they arrive";
    EXPECT_TRUE(d.Step(1 << 20));
    EXPECT_TRUE(d.ok());
    EXPECT_EQ(d.rowsDone(), 47);
    EXPECT_GT(bands, 0);
}

TEST(PictureDecoder, ADamagedPictureEndsWithAReasonAndNoPixels) {
    const std::string png = MakePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8});
    std::string badCrc = png;
    // About 11 kB of noise hardly compresses, so the middle of the file lies within the picture
    // data. Flipping bits in one byte is a change that the chunk's CRC-32 always detects.
    badCrc[png.size() / 2] ^= 0x5a;  // inside the picture data
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in its data", png.substr(0, png.size() / 2)},
        {"cut in its header", png.substr(0, 20)},
        {"changed in its data", badCrc},
        {"not a picture", std::string("just some words, no picture at all")},
        {"empty", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pixels are not compared, since rows from before the damage may already have been
        // handed on.
        Sliced sliced = DecodeInSlices(c.bytes, 100);
        EXPECT_NE(sliced.error, "");
        PictureDecoder d(c.bytes, nullptr);
        // Goes to the end in one call and without a row callback. A failed picture counts as
        // finished but not as ok, so waiting for finished() ends for damaged files too.
        d.Finish();
        EXPECT_TRUE(d.finished());
        EXPECT_FALSE(d.ok());
        EXPECT_EQ(d.TakeSurface(), nullptr);
    }
}

}  // namespace
}  // namespace tw::sdl
