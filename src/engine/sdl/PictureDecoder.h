#pragma once
// Pictures decoded into the renderer's pixel format (32-bit ARGB, straight
// alpha), at once or a slice at a time.
//
// A full-screen background takes about ten milliseconds to decode, more than
// a frame can spare, so what is prefetched for the next screen is decoded in
// slices of about a given number of pixels, each a small part of a frame (the
// compressed bytes go in small pieces: flat art inflates a hundredfold). The pixels
// are exactly those of DecodePicture: the sliced path takes only the PNGs
// whose rows need no conversion beyond the channel order (8-bit RGB and RGBA,
// not interlaced, without gamma, chromaticity, profile or transparency
// chunks: what the art baking writes); any other picture is decoded at once
// in its first slice.
//
//   PictureDecoder d(std::move(bytes), upload);   // upload(y, rows, pixels, pitch)
//   while (!d.Step(256 * 1024)) { ...a later frame... }
//   d.ok() ? (d.sliced() ? rows were uploaded : d.TakeSurface()) : d.error()

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct SDL_Surface;

namespace tw::sdl {

/// A picture's bytes as a surface (PNG through libpng, other kinds through
/// SDL_image). Null with a reason when unreadable.
SDL_Surface* DecodePicture(const std::string& bytes, std::string* error);

/// No see-through pixel: a 32-bit surface with alpha in the top byte whose
/// every alpha is 255, or a format without alpha.
bool FullyOpaque(SDL_Surface* surface);

class PictureDecoder {
public:
    /// Receives finished rows of a sliced picture, a band at a time, from the
    /// top: `rows` rows from row `y`, `pitch` bytes apart.
    using Rows = std::function<void(int y, int rows, const void* pixels, int pitch)>;

    PictureDecoder(std::string bytes, Rows rows);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    /// Decodes about `pixels` more (at least a little); the step that reads
    /// the header ends there. True once the picture is finished, read or failed.
    bool Step(size_t pixels);
    /// Decodes all that is left.
    void Finish();
    bool finished() const { return finished_; }

    /// The size, once the header has been read (0 before).
    int width() const { return width_; }
    int height() const { return height_; }
    /// The rows go to the receiver (else the picture is decoded at once, in the
    /// first step, and TakeSurface has it).
    bool sliced() const { return !atOnce_; }
    /// Rows decoded so far (all of them once finished and read).
    int rowsDone() const { return rows_; }
    /// Every pixel decoded so far is opaque (for a finished picture: all of them).
    bool opaque() const { return opaque_; }
    /// Read to its last row without a fault.
    bool ok() const { return finished_ && error_.empty(); }

    /// A picture decoded at once, now the caller's; null for a sliced or unreadable one.
    SDL_Surface* TakeSurface();
    const std::string& error() const { return error_; }

    struct Reader;

private:
    void Fail(std::string why);
    void DecodeAtOnce();
    void Flush();

    std::string bytes_;
    Rows rowsOut_;
    size_t fed_ = 0;
    Reader* reader_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    uint8_t* band_ = nullptr;  // finished rows not yet handed on
    int bandFirst_ = 0, bandRows_ = 0;
    int width_ = 0, height_ = 0, rows_ = 0;
    bool opaque_ = true;
    bool finished_ = false;
    bool atOnce_ = false;  // a picture the sliced path does not take
    std::string error_;
};

}  // namespace tw::sdl
