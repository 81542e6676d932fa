#include "app/Overlay.h"

#include <GL/freeglut.h>

#include "app/GlyphAtlas.h"
#include "view/GlContext.h"
#include "view/TgaImage.h"

namespace {
// The 8 x 13 font's cell: 8 pixels wide, from 3 under the baseline to 12 above it.
constexpr int fontCellWidth = 8;
constexpr int fontCellHeight = 16;
constexpr int fontCellBelow = 3;
} // namespace

Overlay::Overlay() = default;
Overlay::~Overlay() {
    if (imageTexture_ != 0 && glContextCurrent())
        glDeleteTextures(1, &imageTexture_);
}

void Overlay::makeAtlas() {
    if (!atlas_)
        atlas_ = std::make_unique<GlyphAtlas>(GLUT_BITMAP_8_BY_13, fontCellWidth, fontCellHeight,
                                              fontCellBelow);
}

void Overlay::prepareGlyphs() {
    makeAtlas();
    atlas_->glyphs();
}

void Overlay::useFontImage(const TgaImage& image) {
    makeAtlas();
    fontFromImage_ = true;
    std::vector<GLubyte> alpha;
    if (image.pixelsMatch() && image.bitsPerPixel() == 8)
        alpha.assign(image.pixels(), image.pixels() + image.width() * image.height());
    atlas_->useGlyphs(alpha, image.width(), image.height());
}

void Overlay::begin(int width, int height) {
    textDrawn_.clear();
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
    if (fontFromImage_ && !textDrawn_.empty() && !atlas_->glyphs().empty()) {
        glColor3fv(textColour_);
        atlas_->draw(textDrawn_);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void Overlay::drawText(const OverlayLine& line, void* font) {
    textDrawn_.push_back(line);
    if (fontFromImage_)
        return;
    // The raster position takes its colour from the current colour, so the colour first.
    glColor3fv(textColour_);
    glRasterPos2i(line.x, line.y);
    for (const char c : line.text)
        glutBitmapCharacter(font, static_cast<unsigned char>(c));
}

void Overlay::drawLines(const std::vector<OverlayLine>& lines) {
    textDrawn_.insert(textDrawn_.end(), lines.begin(), lines.end());
    if (fontFromImage_)
        return;
    makeAtlas();
    glColor3fv(textColour_);
    atlas_->draw(lines);
}

// Without raster images: the image as a texture on a quad of its size, a texel per pixel.
void Overlay::drawImageAsQuad(int x, int y, const TgaImage& image) {
    if (imageTexture_ == 0)
        glGenTextures(1, &imageTexture_);
    if (&image != imageUploaded_) {
        image.upload(imageTexture_);
        imageUploaded_ = &image;
    }
    glBindTexture(GL_TEXTURE_2D, imageTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const int right = x + image.width();
    const int top = y + image.height();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(x, top);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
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
    if (fontFromImage_) {
        drawImageAsQuad(x, y, image);
        if (blended)
            glDisable(GL_BLEND);
        return;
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
