// ardevon-fontgen: writes the toolkit's 8 x 13 bitmap font, as the overlay draws it, to an
// image that builds without bitmap fonts (the web page) take their text from.
//
//   ardevon-fontgen [--out FILE]
//
// FILE (default gfx/font-8x13.tga) is an uncompressed 8-bit grey TGA of 760 x 16 pixels,
// bottom row first: the printable characters, space to tilde, each in a cell 8 pixels
// wide from 3 pixels under the baseline; 255 where the toolkit sets a pixel, 0 elsewhere.
// It needs an X display for the toolkit.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <GL/freeglut.h>

#include "app/GlyphAtlas.h"
#include "app/OffscreenContext.h"
#include "app/Overlay.h"
#include "cli/CommandLine.h"
#include "tools/common/FileSet.h"

namespace {
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int cellBelow = 3;
constexpr uint8_t tgaBlackAndWhite = 3;
constexpr uint8_t greyBits = 8;
constexpr size_t tgaHeaderSize = 18;
} // namespace

int main(int argc, char** argv) {
    CommandLine commandLine("ardevon-fontgen",
                            "Writes the toolkit's 8 x 13 font as the image web builds draw from.");
    std::string out = std::string("gfx/") + Overlay::fontImageFile;
    commandLine.app()
        .add_option("--out", out, "The image to write (default gfx/font-8x13.tga)")
        ->check(CommandLine::notEmpty("a file name"));
    const int status = commandLine.parse(argc, argv);
    if (status != CommandLine::statusGoOn)
        return status;

    OffscreenContext context;
    std::string error;
    if (!context.create(64, 64, error, true) || !context.toolkitReady()) {
        std::fprintf(stderr, "ardevon-fontgen: no toolkit window: %s\n",
                     error.empty() ? "no X display" : error.c_str());
        return 1;
    }
    GlyphAtlas atlas(GLUT_BITMAP_8_BY_13, cellWidth, cellHeight, cellBelow);
    const std::vector<GLubyte>& glyphs = atlas.glyphs();
    if (glyphs.empty()) {
        std::fprintf(stderr, "ardevon-fontgen: the glyphs cannot be captured\n");
        return 1;
    }
    const int width = atlas.atlasWidth();
    std::vector<uint8_t> file(tgaHeaderSize, 0);
    file[2] = tgaBlackAndWhite;
    file[12] = static_cast<uint8_t>(width & 0xff);
    file[13] = static_cast<uint8_t>(width >> 8);
    file[14] = cellHeight;
    file[16] = greyBits;
    file.insert(file.end(), glyphs.begin(), glyphs.end());
    FileSet files("ardevon-fontgen");
    if (!files.add(out, file.data(), file.size()) || !files.commit())
        return 1;
    std::printf("%s: %d x %d\n", out.c_str(), width, cellHeight);
    return 0;
}
