#include "app/Backdrop.h"

#include <GL/gl.h>

void Backdrop::fill(int x, int y, int w, int h, const BackdropColour& colour) {
    if (w <= 0 || h <= 0)
        return;
    // The overlay draws with blending off; the function stays set afterwards, as the help
    // image's drawing leaves it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    // Front faces (counter-clockwise on the screen) are culled: wound clockwise.
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    glVertex2i(x + w, y);
    glEnd();
    glDisable(GL_BLEND);
}
