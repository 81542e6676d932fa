// An 8-bit RGB picture, rows from the top, as a screen shows it: read back from the
// rendering library's framebuffer and written to or read from a PNG file through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Picture {
  public:
    struct Pixel {
        uint8_t r, g, b;
        bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
        bool operator!=(const Pixel& o) const { return !(*this == o); }
    };

    Picture() = default;
    // Black.
    Picture(int width, int height);

    // The w x h pixels whose lower-left corner is (0, 0) of the current read buffer of the
    // current rendering context (the back buffer of a double-buffered window before the
    // swap); empty when w or h is not positive. In the view's source, beside the drawing.
    static Picture readFramebuffer(int width, int height);

    // Writes the file whole (city/FileWrite.h): a reader finds the earlier file or the
    // new one, and a link at path is replaced, not written through. False, with "cannot
    // write <path>: <reason>" in error, when it cannot be; the earlier file then stays. The
    // same pixels always give the same bytes.
    bool writePng(const std::string& path, std::string& error) const;
    // Any 8- or 16-bit PNG, grey or colour, its alpha dropped; false with the reason in
    // error when the file is missing or not a PNG libpng can read.
    bool readPng(const std::string& path, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Unchecked: 0 <= x < width, 0 <= y < height, y counted from the top.
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + x) * 3;
        return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
    }
    const std::vector<uint8_t>& rgb() const { return rgb_; }
    std::vector<uint8_t>& rgb() { return rgb_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgb_; // width * height * 3 bytes
};
