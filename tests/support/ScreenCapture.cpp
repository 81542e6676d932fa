/*
 * Turns X windows into files and files into pixels by running ImageMagick's commands. import saves
 * the window as PNG; convert rewrites a picture as PPM on its standard output, and parsePpm splits
 * that into header and samples.
 */
#include "support/ScreenCapture.h"

#include <sstream>

#include "support/ChildProcess.h"

namespace {

constexpr int convertMs = 20000;
constexpr int importMs = 20000;

// Reads a binary PPM (P6, maxval 255).
RgbImage parsePpm(const std::string& data) {
    RgbImage image;
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return image;
    in.get(); // the single white-space character before the samples
    const size_t offset = static_cast<size_t>(in.tellg());
    // Widened before multiplying, so that a large picture does not overflow int. A 2 x 2 picture
    // needs 12 bytes after the header; with fewer, the still empty image is returned.
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    if (data.size() < offset + bytes)
        return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(data.begin() + offset, data.begin() + offset + bytes);
    return image;
}

} // namespace

RgbImage readImage(const std::string& path) {
    std::string ppm;
    // The depth of 8 gives the maxval of 255 that parsePpm insists on.
    if (!runCommand({"convert", path, "-depth", "8", "ppm:-"}, "", &ppm, convertMs))
        return {};
    return parsePpm(ppm);
}

bool saveScreenshot(const std::string& display, unsigned long window, const std::string& pngPath) {
    if (display.empty())
        return false;
    const std::string source = window == 0 ? "root" : std::to_string(window);
    return runCommand(
        {"import", "-silent", "-display", display, "-window", source, "png:" + pngPath}, display,
        nullptr, importMs);
}
