// An uncompressed TGA image (types 2 and 3) read into memory in the form the rendering
// library takes: rows in file order, RGB, RGBA or luminance bytes.
#pragma once

#include <cstdint>

enum TgaResult {
    TGA_CANNOT_OPEN = 0,
    TGA_BAD_TYPE = 1,
    TGA_BAD_DEPTH = 2,
    TGA_NO_MEMORY = 3,
    TGA_OK = 6,
};

class TgaImage {
public:
    TgaImage() = default;
    ~TgaImage();
    TgaImage(const TgaImage&) = delete;
    TgaImage& operator=(const TgaImage&) = delete;

    int load(const char* path);
    // Binds textureName and fills it from the image (linear filters, clamped edges,
    // replace mode). Returns true.
    bool upload(unsigned int textureName) const;

    int format() const { return format_; }
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    uint8_t bitsPerPixel() const { return bitsPerPixel_; }
    const uint8_t* pixels() const { return pixels_; }

private:
    int format_ = 0;
    int16_t width_ = 0;
    int16_t height_ = 0;
    uint8_t bitsPerPixel_ = 0;
    uint8_t* pixels_ = nullptr;
};
