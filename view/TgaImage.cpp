#include "view/TgaImage.h"

#include <cstdio>
#include <new>

namespace {
constexpr int headerSize = 18;
constexpr int typeTrueColour = 2;
constexpr int typeBlackAndWhite = 3;

uint16_t littleEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int channelsOf(int format) {
    switch (format) {
    case TgaImage::formatLuminance:
        return 1;
    case TgaImage::formatRgb:
        return 3;
    case TgaImage::formatRgba:
        return 4;
    default:
        return 0;
    }
}

// Bytes left in the file from the current position; 0 when that cannot be told.
size_t bytesLeft(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    if (end < here || std::fseek(file, here, SEEK_SET) != 0)
        return 0;
    return static_cast<size_t>(end - here);
}

struct FileCloser {
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};
} // namespace

TgaImage::~TgaImage() {
    releasePixels();
}

void TgaImage::releasePixels() {
    delete[] pixels_;
    pixels_ = nullptr;
    pixelBytes_ = 0;
}

bool TgaImage::pixelsMatch() const {
    if (pixels_ == nullptr || width_ <= 0 || height_ <= 0)
        return false;
    return pixelBytes_ ==
           static_cast<size_t>(width_) * static_cast<size_t>(height_) * channelsOf(format_);
}

int TgaImage::load(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return TGA_CANNOT_OPEN;
    FileCloser closer{file};

    // A header cut short reads as zeros where it ends, and is refused below once its type
    // and depth have been checked.
    uint8_t header[headerSize] = {};
    const size_t headerRead = std::fread(header, 1, headerSize, file);
    const int type = header[2];
    if (type != typeTrueColour && type != typeBlackAndWhite)
        return TGA_BAD_TYPE;

    width_ = static_cast<int16_t>(littleEndian16(header + 12));
    height_ = static_cast<int16_t>(littleEndian16(header + 14));
    bitsPerPixel_ = header[16];
    const int depth = bitsPerPixel_;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return TGA_BAD_DEPTH;

    // The pixel data follows the header directly: no image ID or colour map is skipped.
    const size_t fileBytes = depth / 8;
    const size_t memoryBytes = depth == 16 ? 3 : fileBytes;
    const bool sizeValid = width_ > 0 && height_ > 0;
    const size_t count = sizeValid ? static_cast<size_t>(width_) * height_ : 0;
    if (!sizeValid || headerRead < headerSize || bytesLeft(file) < count * fileBytes) {
        releasePixels();
        return TGA_BAD_SIZE;
    }

    releasePixels();
    const size_t bufferBytes = count * memoryBytes;
    pixels_ = new (std::nothrow) uint8_t[bufferBytes];
    if (pixels_ == nullptr)
        return TGA_NO_MEMORY;
    pixelBytes_ = bufferBytes;

    if (depth == 16) {
        // The 2-byte values are read into the last two thirds of the buffer and expanded
        // from the front: pixel i writes bytes 3i to 3i+2, which lie before value i+1 at
        // count + 2(i+1), so no value is overwritten before it is read.
        uint8_t* values = pixels_ + count;
        if (std::fread(values, 2, count, file) != count) {
            releasePixels();
            return TGA_BAD_SIZE;
        }
        for (size_t i = 0; i < count; ++i) {
            const unsigned v = littleEndian16(values + 2 * i);
            uint8_t* out = pixels_ + 3 * i;
            out[0] = static_cast<uint8_t>((v >> 7) & 0xF8);
            out[1] = static_cast<uint8_t>((v >> 2) & 0xF8);
            out[2] = static_cast<uint8_t>((v & 0x1F) << 3);
        }
    } else {
        if (std::fread(pixels_, 1, bufferBytes, file) != bufferBytes) {
            releasePixels();
            return TGA_BAD_SIZE;
        }
        if (depth != 8) {
            // B, G, R (, A) in the file; R, G, B (, A) in memory.
            for (size_t i = 0; i < bufferBytes; i += fileBytes) {
                const uint8_t blue = pixels_[i];
                pixels_[i] = pixels_[i + 2];
                pixels_[i + 2] = blue;
            }
        }
    }

    format_ = depth == 8 ? formatLuminance : depth == 32 ? formatRgba : formatRgb;
    return TGA_OK;
}
