/*
 * Supplies the shell tests with their input as text and bytes held in memory. The map strings are
 * constants, while the images are computed pixel by pixel by tgaFile, whose single-colour form
 * runs through the per-pixel one. writeMaps and writeImages then put the results under maps/ and
 * gfx/ of a scratch folder, the relative paths under which the programs look for them.
 */
#include "AppTestData.h"

#include "support/ScratchDir.h"

// The last three numbers of the [Globals] line count the rows of the sections below: 4
// intersections, 4 roads and 2 zones. Change them together with the rows.
const char* const tinyCity = R"([Globals]
tiny 5 5 4 4 2
[Intersections]
0 0 0  0 1 -1 -1
1 4 0  2 -1 -1 0
2 0 4  -1 2 1 -1
3 4 4  -1 -1 0 1
[Roads]
0 1
1 3
3 2
2 0
[Zones]
1 2 2
2 1 2
)";

const char* const tinyCheckLog =
    "City check: 2 problems\n"
    "  intersection 1 at (4, 0): crossing approaches +row (amber) and -col (red) are not in "
    "opposite phases\n"
    "  intersection 2 at (0, 4): crossing approaches -row (green) and +col (amber) are not in "
    "opposite phases\n";

const char* const tinyBuildings = R"([Globals]
1
[Buildings]
1 2 2 1 2 1
)";

std::string tgaFile(int width, int height, int bitsPerPixel, Rgba (*colourAt)(int x, int y)) {
    std::string file(18, '\0');
    file[2] = 2; // uncompressed true colour
    // Sizes are stored low byte first: a width of 300 becomes 44, then 1.
    file[12] = static_cast<char>(width & 0xff);
    file[13] = static_cast<char>(width >> 8);
    file[14] = static_cast<char>(height & 0xff);
    file[15] = static_cast<char>(height >> 8);
    file[16] = static_cast<char>(bitsPerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            // TGA stores a pixel as blue, green, red and, with 32 bits, alpha.
            file += static_cast<char>(c.b);
            file += static_cast<char>(c.g);
            file += static_cast<char>(c.r);
            if (bitsPerPixel == 32)
                file += static_cast<char>(c.a);
        }
    }
    return file;
}

namespace {
// Carries the colour to the callback below: a lambda passed as a plain function pointer cannot
// capture it.
Rgba uniform;
}

std::string tgaFile(int width, int height, int bitsPerPixel, Rgba colour) {
    uniform = colour;
    return tgaFile(width, height, bitsPerPixel, [](int, int) { return uniform; });
}

void writeMaps(const ScratchDir& dir, const std::string& name, const std::string& city,
               const std::string& buildings) {
    dir.write("maps/" + name + ".city", city);
    dir.write("maps/" + name + ".gcity", buildings);
}

void writeImages(const ScratchDir& dir) {
    dir.write("gfx/opengl.tga", tgaFile(128, 64, 32, Rgba{255, 255, 255, 128}));
    for (const char* face : {"back", "front", "left", "right", "bottom", "top"})
        dir.write(std::string("gfx/sbox_") + face + ".tga",
                  tgaFile(8, 8, 24, Rgba{90, 140, 220, 255}));
}
