// Fuzz target: the TGA image loader. Every pixel byte that an image claims to hold is read
// back, as the texture upload and the pixel rectangle read them.
#include <cstdint>
#include <cstdlib>

#include "view/TgaImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TgaImage image;
    if (image.loadBytes(data, size) != TGA_OK || !image.pixels())
        return 0;
    const int channels = image.bitsPerPixel() == 8 ? 1 : image.bitsPerPixel() == 32 ? 4 : 3;
    if (image.width() < 0 || image.height() < 0)
        std::abort(); // a loaded image has a real size
    const size_t bytes = static_cast<size_t>(image.width()) * image.height() * channels;
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; ++i)
        sum += image.pixels()[i];
    // Keeps the reads from being optimised away.
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
