#include "engine/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tw::sdl {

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

// libpng's progressive reader: fed bytes, it calls back with the header and
// with each row as it is inflated. Its errors jump back to FeedPng.
struct PictureDecoder::Reader {
    static constexpr int kBandRows = 32;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PictureDecoder* owner = nullptr;
    bool alpha = false;     // rows carry alpha to look at
    bool declined = false;  // not a picture for the sliced path
    bool ended = false;
    char message[160] = {};

    static void OnError(png_structp png, png_const_charp what) {
        auto* r = static_cast<Reader*>(png_get_error_ptr(png));
        std::snprintf(r->message, sizeof r->message, "%s", what ? what : "unreadable PNG");
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}

    static void OnInfo(png_structp png, png_infop info) {
        auto* r = static_cast<Reader*>(png_get_progressive_ptr(png));
        png_uint_32 w = 0, h = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
        // Anything whose pixels the one-shot reader would convert goes to it.
        const png_uint_32 converting = PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP |
                                       PNG_INFO_sRGB | PNG_INFO_tRNS | PNG_INFO_sBIT;
        const bool plain = SDL_BYTEORDER == SDL_LIL_ENDIAN && depth == 8 &&
                           (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA) &&
                           interlace == PNG_INTERLACE_NONE &&
                           png_get_valid(png, info, converting) == 0;
        if (!plain) {
            r->declined = true;
            png_error(png, "declined");
        }
        r->alpha = colour == PNG_COLOR_TYPE_RGB_ALPHA;
        png_set_bgr(png);
        if (!r->alpha)
            png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        // What a surface of the picture could hold (the one-shot reader's limit too).
        if (w > 32768 || h > 32768)
            png_error(png, "the picture is too large");
        PictureDecoder& d = *r->owner;
        d.band_ = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * 4 * kBandRows));
        if (!d.band_)
            png_error(png, "no room for the picture's rows");
        d.width_ = static_cast<int>(w);
        d.height_ = static_cast<int>(h);
        // The step that read the header ends here (the rest of its bytes kept),
        // so the caller can make room for the rows before the first arrives.
        png_process_data_pause(png, 1);
    }

    static void OnRow(png_structp png, png_bytep row, png_uint_32 n, int) {
        auto* r = static_cast<Reader*>(png_get_progressive_ptr(png));
        PictureDecoder& d = *r->owner;
        if (!row || n >= static_cast<png_uint_32>(d.height_))
            return;
        const size_t bytes = static_cast<size_t>(d.width_) * 4;
        if (d.bandRows_ == kBandRows)
            d.Flush();
        if (d.bandRows_ == 0)
            d.bandFirst_ = static_cast<int>(n);
        std::memcpy(d.band_ + static_cast<size_t>(d.bandRows_) * bytes, row, bytes);
        ++d.bandRows_;
        if (r->alpha && d.opaque_) {
            for (size_t i = 3; i < bytes; i += 4) {
                if (row[i] != 0xff) {
                    d.opaque_ = false;
                    break;
                }
            }
        }
        d.rows_ = static_cast<int>(n) + 1;
    }

    static void OnEnd(png_structp png, png_infop) {
        static_cast<Reader*>(png_get_progressive_ptr(png))->ended = true;
    }
};

namespace {

/// Feeds bytes to the progressive reader; false when libpng gave up (its
/// reason is in the reader). Nothing with a destructor lives in this frame,
/// as libpng leaves it by a long jump.
bool FeedPng(PictureDecoder::Reader* r, png_bytep data, size_t n) {
    if (setjmp(png_jmpbuf(r->png)))
        return false;
    png_process_data(r->png, r->info, data, n);
    return true;
}

}  // namespace

PictureDecoder::PictureDecoder(std::string bytes, Rows rows)
    : bytes_(std::move(bytes)), rowsOut_(std::move(rows)) {
    if (bytes_.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes_.data()), 0, 8) != 0) {
        atOnce_ = true;  // not a PNG: SDL_image's business
        return;
    }
    reader_ = new Reader;
    reader_->owner = this;
    reader_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader_, &Reader::OnError,
                                          &Reader::OnWarning);
    reader_->info = reader_->png ? png_create_info_struct(reader_->png) : nullptr;
    if (!reader_->info) {
        atOnce_ = true;
        return;
    }
    png_set_progressive_read_fn(reader_->png, reader_, &Reader::OnInfo, &Reader::OnRow,
                                &Reader::OnEnd);
}

PictureDecoder::~PictureDecoder() {
    std::free(band_);
    if (reader_) {
        png_destroy_read_struct(&reader_->png, &reader_->info, nullptr);
        delete reader_;
    }
    SDL_FreeSurface(surface_);
}

bool PictureDecoder::Step(size_t pixels) {
    if (finished_)
        return true;
    if (atOnce_) {
        DecodeAtOnce();
        return true;
    }
    // Small pieces, so that a slice ends soon after its pixels are done.
    constexpr size_t kPiece = 64;
    const bool hadHeader = width_ > 0;
    const int rowsBefore = rows_;
    do {
        const size_t take = std::min(kPiece, bytes_.size() - fed_);
        auto* data = reinterpret_cast<png_bytep>(bytes_.data()) + fed_;
        const bool fed = FeedPng(reader_, data, take);
        fed_ += take;
        if (!fed) {
            if (reader_->declined)
                DecodeAtOnce();
            else
                Fail(reader_->message);
        } else if (reader_->ended) {
            finished_ = true;
        } else if (take == 0) {
            // Nothing left to hand over, and what libpng kept is used up.
            Fail("the picture ends before its last row");
        }
        if (!hadHeader && width_ > 0)
            break;  // the header's step (see OnInfo)
    } while (!finished_ &&
             static_cast<size_t>(rows_ - rowsBefore) * static_cast<size_t>(width_) < pixels);
    Flush();
    if (finished_ && error_.empty() && !atOnce_ && rows_ != height_)
        Fail("the picture ends before its last row");
    return finished_;
}

void PictureDecoder::Finish() {
    while (!Step(SIZE_MAX)) {
    }
}

SDL_Surface* PictureDecoder::TakeSurface() {
    if (!finished_ || !error_.empty())
        return nullptr;
    return std::exchange(surface_, nullptr);
}

void PictureDecoder::Flush() {
    if (bandRows_ > 0 && rowsOut_ && !atOnce_)
        rowsOut_(bandFirst_, bandRows_, band_, width_ * 4);
    bandRows_ = 0;
}

void PictureDecoder::Fail(std::string why) {
    bandRows_ = 0;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    rows_ = 0;
    opaque_ = false;
    error_ = why.empty() ? "unreadable PNG" : std::move(why);
    finished_ = true;
}

void PictureDecoder::DecodeAtOnce() {
    atOnce_ = true;
    bandRows_ = 0;
    SDL_FreeSurface(surface_);
    surface_ = DecodePicture(bytes_, &error_);
    if (!surface_) {
        Fail(error_);
        return;
    }
    width_ = surface_->w;
    height_ = surface_->h;
    rows_ = surface_->h;
    opaque_ = FullyOpaque(surface_);
    finished_ = true;
}

}  // namespace tw::sdl
