// An uncompressed TGA image (types 2 and 3) read into memory in the form the rendering
// library takes: rows in file order, RGB, RGBA or luminance bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum TgaResult {
    TGA_CANNOT_OPEN = 0,
    TGA_BAD_TYPE = 1,
    TGA_BAD_DEPTH = 2,
    TGA_NO_MEMORY = 3,
    // A zero or negative width or height, or a file shorter than its header and the
    // pixels the header announces; refused before any buffer is obtained.
    TGA_BAD_SIZE = 4,
    TGA_OK = 6,
};

class TgaImage {
  public:
    // The rendering library's pixel formats (GL_LUMINANCE, GL_RGB, GL_RGBA), kept here
    // so that loading needs no rendering headers.
    static constexpr int formatLuminance = 0x1909;
    static constexpr int formatRgb = 0x1907;
    static constexpr int formatRgba = 0x1908;

    TgaImage() = default;
    ~TgaImage();
    TgaImage(const TgaImage&) = delete;
    TgaImage& operator=(const TgaImage&) = delete;

    // A TgaResult. After TGA_CANNOT_OPEN or TGA_BAD_TYPE the image is unchanged; after
    // TGA_BAD_DEPTH width, height and depth are the rejected file's and the pixels stay;
    // after TGA_NO_MEMORY or TGA_BAD_SIZE the image holds no pixels.
    // Only a regular file is read: anything else gives TGA_CANNOT_OPEN before any read.
    int load(const char* path);
    // Why the last load failed, for a message: the system's reason when the file could not
    // be read, else what in the file is not read. Empty after TGA_OK.
    const std::string& failure() const { return failure_; }
    // The same from the bytes of a TGA file; any result but TGA_CANNOT_OPEN.
    int loadBytes(const uint8_t* data, size_t size);
    // Binds textureName and fills it from the image (linear filters, clamped edges,
    // replace mode), with the unpack alignment at 1 for the call. Returns true, or false
    // without defining the texture when the pixels do not match width, height and format.
    bool upload(unsigned int textureName) const;

    int format() const { return format_; }
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    uint8_t bitsPerPixel() const { return bitsPerPixel_; }
    const uint8_t* pixels() const { return pixels_; }
    // True when pixels holds exactly width x height pixels of format, as after TGA_OK:
    // only then may the pixels be handed to a texture or pixel-rectangle call.
    bool pixelsMatch() const;

  private:
    void releasePixels();

    int format_ = 0;
    int16_t width_ = 0;
    int16_t height_ = 0;
    uint8_t bitsPerPixel_ = 0;
    uint8_t* pixels_ = nullptr;
    std::string failure_;
    size_t pixelBytes_ = 0; // size of the buffer pixels_ points to
};
