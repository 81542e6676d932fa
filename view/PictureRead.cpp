#include <algorithm>

#include <GL/gl.h>

#include "view/Picture.h"

Picture Picture::readFramebuffer(int width, int height) {
    Picture picture(width, height);
    if (picture.empty())
        return picture;
    // Rows packed without padding; the pixel storage state is put back as it was.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb_.data());
    glPopClientAttrib();
    // The framebuffer's rows run from the bottom, a picture's from the top.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = picture.rgb_.data() + static_cast<size_t>(top) * rowBytes;
        uint8_t* b = picture.rgb_.data() + static_cast<size_t>(bottom) * rowBytes;
        std::copy(a, a + rowBytes, row.data());
        std::copy(b, b + rowBytes, a);
        std::copy(row.data(), row.data() + rowBytes, b);
    }
    return picture;
}
