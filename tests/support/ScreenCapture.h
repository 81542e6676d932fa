// Pictures of what an X display shows: a window or the whole screen saved as PNG
// (ImageMagick's import), and PNG files read back as 8-bit RGB for a test to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, rows from the top.
struct RgbImage {
    struct Pixel {
        uint8_t r, g, b;
        bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
    };
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height * 3 bytes

    bool empty() const { return width == 0 || height == 0; }
    // Unchecked: 0 <= x < width, 0 <= y < height.
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Reads any picture ImageMagick can read (PNG screenshots); empty on failure.
RgbImage readImage(const std::string& path);

// Saves window (0: the whole screen) of display as a PNG picture. False on failure.
bool saveScreenshot(const std::string& display, unsigned long window, const std::string& pngPath);
