/*
 * Hands a loaded image to OpenGL as a two-dimensional texture, once its buffer is known to match
 * its size and format. The assertions tie the image class's own format numbers to GL's, which lets
 * format_ go to glTexImage2D untranslated.
 */
#include <GL/gl.h>

#include "view/TgaImage.h"

static_assert(TgaImage::formatLuminance == GL_LUMINANCE, "luminance format");
static_assert(TgaImage::formatRgb == GL_RGB, "RGB format");
static_assert(TgaImage::formatRgba == GL_RGBA, "RGBA format");

bool TgaImage::upload(unsigned int textureName) const {
    if (!pixelsMatch())
        return false;
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rows carry no padding, whatever their length in bytes; the pixel storage state is
    // put back as it was.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format_, width_, height_, 0, format_, GL_UNSIGNED_BYTE, pixels_);
    glPopClientAttrib();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This mode belongs to the texture unit, not to the texture, so it also governs what is drawn
    // later.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    return true;
}
