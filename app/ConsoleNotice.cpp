/*
 * Draws one fixed text through the overlay and swaps the buffers itself, as a picture complete
 * without drawFrame.
 */
#include "app/ConsoleNotice.h"

#include <cstring>

#include <GL/freeglut.h>

#include "app/Overlay.h"

namespace {
constexpr const char* noticeText = "Choose the city in the console";
constexpr int glyphWidth = 8; // GLUT_BITMAP_8_BY_13
} // namespace

void drawConsoleNotice(int width, int height) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Overlay overlay;
    overlay.begin(width, height);
    // 30 characters of 8 pixels make 240, so in a window 800 wide the text starts at 280.
    const int textWidth = static_cast<int>(std::strlen(noticeText)) * glyphWidth;
    overlay.drawText({(width - textWidth) / 2, height / 2, noticeText}, GLUT_BITMAP_8_BY_13);
    overlay.end();
    glutSwapBuffers();
}
