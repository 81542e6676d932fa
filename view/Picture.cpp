#include "view/Picture.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "city/FileWrite.h"

namespace {
// A fixed level, so that the same pixels always give the same file; 6 is zlib's own
// balance of size and time.
constexpr int compressionLevel = 6;

// libpng reports an error by calling this, then expects no return: it jumps back to the
// setjmp of the call in progress, with the message kept for the caller.
struct PngErrors {
    char message[256] = "";
};

void onPngError(png_structp png, png_const_charp message) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file)
            std::fclose(file);
    }
};

constexpr size_t pngSignatureBytes = 8;
// Larger pictures than any screen are refused before their pixels are allocated.
constexpr png_uint_32 maxReadSide = 16384;

// The steps that libpng may leave by its error jump: nothing here holds a resource or a
// local changed after setjmp, so the jump loses nothing.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void flushNothing(png_structp) {}

bool encode(png_structp png, png_infop info, std::vector<uint8_t>* bytes, int width, int height,
            png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, bytes, appendBytes, flushNothing);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
};

bool decode(png_structp png, png_infop info, FILE* file, Decoded* out) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, file);
    png_set_sig_bytes(png, pngSignatureBytes);
    png_set_user_limits(png, maxReadSide, maxReadSide);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    // Whatever the file holds, 8-bit RGB comes out.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(out->width) * 3)
        png_error(png, "unexpected row size");
    out->pixels.resize(static_cast<size_t>(out->width) * out->height * 3);
    out->rows.resize(out->height);
    for (png_uint_32 y = 0; y < out->height; ++y)
        out->rows[y] = out->pixels.data() + static_cast<size_t>(y) * out->width * 3;
    png_read_image(png, out->rows.data());
    png_read_end(png, nullptr);
    return true;
}
} // namespace

Picture::Picture(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      rgb_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 0) {}

bool Picture::writePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "no pixels to write to " + path;
        return false;
    }
    // Encoded in memory first, so that the file is written whole or not at all.
    PngErrors errors;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            rgb_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 3);
    std::vector<uint8_t> bytes;
    const bool encoded = png && info && encode(png, info, &bytes, width_, height_, rows.data());
    if (!png || !info)
        std::snprintf(errors.message, sizeof errors.message, "out of memory");
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (!encoded) {
        error = "cannot write " + path + ": " + errors.message;
        return false;
    }
    return writeFileWhole(path, bytes.data(), bytes.size(), error);
}

bool Picture::readPng(const std::string& path, std::string& error) {
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char signature[pngSignatureBytes];
    if (std::fread(signature, 1, sizeof signature, file.file) != sizeof signature ||
        png_sig_cmp(signature, 0, pngSignatureBytes) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    PngErrors errors;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Decoded decoded;
    const bool read = png && info && decode(png, info, file.file, &decoded);
    if (!png || !info)
        std::snprintf(errors.message, sizeof errors.message, "out of memory");
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!read) {
        error = "cannot read " + path + ": " + errors.message;
        return false;
    }
    width_ = static_cast<int>(decoded.width);
    height_ = static_cast<int>(decoded.height);
    rgb_ = std::move(decoded.pixels);
    return true;
}
