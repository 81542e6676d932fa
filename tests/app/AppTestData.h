// Small maps and images for the shell's tests: a 5 x 5 city with four signalled
// intersections joined in a ring of roads, one building, and TGA files built in memory.
#pragma once

#include <cstdint>
#include <string>

class ScratchDir;

// "tiny": intersections at the four corners, 12 road cells, two zoned cells. Lights start
// red, green and amber, so that one changes within the first 1.5 seconds.
extern const char* const tinyCity;
// What the city check writes to the log for tiny after its load: its lights do not start
// one red and one green at two crossings.
extern const char* const tinyCheckLog;
// One green building, one cell wide and two cell edges high, on cell (2, 2).
extern const char* const tinyBuildings;

struct Rgba {
    uint8_t r, g, b, a;
};

// An uncompressed true-colour TGA file (type 2) of 24 or 32 bits per pixel, rows bottom
// first; pixel (x, y) takes colourAt(x, y).
std::string tgaFile(int width, int height, int bitsPerPixel, Rgba (*colourAt)(int x, int y));
// Every pixel the same colour.
std::string tgaFile(int width, int height, int bitsPerPixel, Rgba colour);

// Writes maps/<name>.city and maps/<name>.gcity into dir.
void writeMaps(const ScratchDir& dir, const std::string& name, const std::string& city,
               const std::string& buildings);
// Writes the help image (128 x 64, 32 bits, half transparent white) and the six sky box
// faces (8 x 8, 24 bits, sky blue) into dir/gfx.
void writeImages(const ScratchDir& dir);
