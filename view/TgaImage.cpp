/*
 * Reads an uncompressed TGA image into a buffer that a texture call can take directly. Loading
 * from a path reads the whole file and passes its bytes to the same parser that callers can use on
 * memory. The parser checks type, then depth, then size, and replaces the old pixels only after
 * that, so how much of the previous image survives depends on the check that failed. Size, format
 * and buffer length can therefore disagree after a failed load, which is what the match test
 * detects.
 */
#include "view/TgaImage.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "city/FileText.h"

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

// count pixels of depth bits from the file into memory: 16-bit pixels as R, G, B of 8 bits
// each, the others in the file's size with red and blue swapped.
void copyPixels(const uint8_t* source, uint8_t* pixels, size_t count, int depth) {
    if (depth == 16) {
        for (size_t i = 0; i < count; ++i) {
            const unsigned v = littleEndian16(source + 2 * i);
            uint8_t* out = pixels + 3 * i;
            // Each 5-bit channel moves to the top of its byte and the low three bits stay 0, so
            // full intensity 31 becomes 248, not 255. For v = 0x7C00, red is 0x7C00 >> 7 = 0xF8
            // and the others are 0. The top bit of v is masked away.
            out[0] = static_cast<uint8_t>((v >> 7) & 0xF8);
            out[1] = static_cast<uint8_t>((v >> 2) & 0xF8);
            out[2] = static_cast<uint8_t>((v & 0x1F) << 3);
        }
        return;
    }
    const size_t fileBytes = static_cast<size_t>(depth / 8);
    const size_t bytes = count * fileBytes;
    std::memcpy(pixels, source, bytes);
    if (depth == 8)
        return;
    // B, G, R (, A) in the file; R, G, B (, A) in memory.
    for (size_t i = 0; i < bytes; i += fileBytes) {
        const uint8_t blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
    }
}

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
    // An unknown format has 0 channels, so it cannot match a buffer that holds pixels.
    return pixelBytes_ ==
           static_cast<size_t>(width_) * static_cast<size_t>(height_) * channelsOf(format_);
}

int TgaImage::load(const char* path) {
    std::string bytes;
    switch (readRegularFile(path, bytes)) {
    case FileRead::Ok:
        break;
    case FileRead::CannotOpen:
        // errno is read at once, before another library call can overwrite it.
        failure_ = std::strerror(errno);
        return TGA_CANNOT_OPEN;
    case FileRead::NotRegular:
        failure_ = "not a regular file";
        return TGA_CANNOT_OPEN;
    }
    return loadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int TgaImage::loadBytes(const uint8_t* data, size_t size) {
    // A header cut short reads as zeros where it ends, and is refused below once its type
    // and depth have been checked.
    uint8_t header[headerSize] = {};
    const size_t headerRead = size < headerSize ? size : headerSize;
    if (headerRead > 0)
        std::memcpy(header, data, headerRead);
    const int type = header[2];
    failure_.clear();
    if (type != typeTrueColour && type != typeBlackAndWhite) {
        failure_ = "type " + std::to_string(type) + " is no uncompressed TGA image (2 or 3)";
        return TGA_BAD_TYPE;
    }

    // The size is taken as signed, so a stored 40000 reads as -25536 and is refused below.
    width_ = static_cast<int16_t>(littleEndian16(header + 12));
    height_ = static_cast<int16_t>(littleEndian16(header + 14));
    bitsPerPixel_ = header[16];
    const int depth = bitsPerPixel_;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        failure_ = std::to_string(depth) + " bits per pixel, not 8, 16, 24 or 32";
        return TGA_BAD_DEPTH;
    }

    // The pixel data follows the header directly: no image ID or colour map is skipped.
    const size_t fileBytes = depth / 8;
    // 16-bit pixels grow from 2 bytes in the file to 3 in memory, so the two sizes are kept apart:
    // one checks the file's length, the other sizes the buffer.
    const size_t memoryBytes = depth == 16 ? 3 : fileBytes;
    const bool sizeValid = width_ > 0 && height_ > 0;
    const size_t count = sizeValid ? static_cast<size_t>(width_) * height_ : 0;
    const size_t bytesLeft = size - headerRead;
    // A 2 x 2 image of 24 bits needs 12 bytes after the 18 of the header, so 29 bytes are refused
    // and 30 accepted; extra bytes at the end are ignored.
    if (!sizeValid || headerRead < headerSize || bytesLeft < count * fileBytes) {
        releasePixels();
        failure_ = sizeValid ? "shorter than its " + std::to_string(width_) + " x " +
                                   std::to_string(height_) + " pixels"
                             : "size " + std::to_string(width_) + " x " + std::to_string(height_);
        return TGA_BAD_SIZE;
    }
    const uint8_t* source = data + headerSize;

    // The old buffer goes before the new one is requested, so the two never exist together and a
    // failed allocation leaves no pixels.
    releasePixels();
    const size_t bufferBytes = count * memoryBytes;
    pixels_ = new (std::nothrow) uint8_t[bufferBytes];
    if (pixels_ == nullptr) {
        failure_ = "out of memory";
        return TGA_NO_MEMORY;
    }
    pixelBytes_ = bufferBytes;

    copyPixels(source, pixels_, count, depth);
    format_ = depth == 8 ? formatLuminance : depth == 32 ? formatRgba : formatRgb;
    return TGA_OK;
}
