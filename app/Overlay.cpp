#include "app/Overlay.h"

#include <GL/freeglut.h>

#include "app/GlyphAtlas.h"
#include "view/TgaImage.h"

namespace {
// The 8 x 13 font's cell: 8 pixels wide, from 3 under the baseline to 12 above it.
constexpr int fontCellWidth = 8;
constexpr int fontCellHeight = 16;
constexpr int fontCellBelow = 3;
} // namespace

Overlay::Overlay() = default;
Overlay::~Overlay() = default;

void Overlay::begin(int width, int height) {
    // The enables are kept on the attribute stack, not read back.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void Overlay::end() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void Overlay::drawText(const OverlayLine& line, void* font) {
    // The raster position takes its colour from the current colour, so the colour first.
    glColor3fv(textColour_);
    glRasterPos2i(line.x, line.y);
    for (const char c : line.text)
        glutBitmapCharacter(font, static_cast<unsigned char>(c));
}

void Overlay::drawLines(const std::vector<OverlayLine>& lines) {
    if (!atlas_)
        atlas_ = std::make_unique<GlyphAtlas>(GLUT_BITMAP_8_BY_13, fontCellWidth, fontCellHeight,
                                              fontCellBelow);
    glColor3fv(textColour_);
    atlas_->draw(lines);
}

void Overlay::drawImage(int x, int y, const TgaImage& image) {
    // A refused load can leave the previous pixels under the rejected file's size; only
    // pixels that fill width x height may be handed on.
    if (!image.pixelsMatch())
        return;
    const bool blended = image.bitsPerPixel() == 32;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The image's rows are packed without padding, whatever their length in bytes; the
    // pixel storage state is put back as it was.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(x, y);
    glDrawPixels(image.width(), image.height(), static_cast<GLenum>(image.format()),
                 GL_UNSIGNED_BYTE, image.pixels());
    glPopClientAttrib();
    if (blended)
        glDisable(GL_BLEND);
}
