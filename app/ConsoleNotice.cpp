#include "app/ConsoleNotice.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <GL/freeglut.h>

#include "app/Frame.h"
#include "app/FrameTimer.h"
#include "app/Overlay.h"

namespace {

constexpr const char* noticeText = "Choose the city in the console";
constexpr int glyphWidth = 8; // GLUT_BITMAP_8_BY_13
// How long to wait for the window to be shown before asking anyway.
constexpr auto shownWithin = std::chrono::seconds(2);

bool drawn = false;

void drawNotice() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Overlay overlay;
    overlay.begin();
    const int w = glutGet(GLUT_WINDOW_WIDTH);
    const int h = glutGet(GLUT_WINDOW_HEIGHT);
    const int textWidth = static_cast<int>(std::strlen(noticeText)) * glyphWidth;
    overlay.drawText((w - textWidth) / 2, h / 2, GLUT_BITMAP_8_BY_13, "%s", noticeText);
    overlay.end();
    glutSwapBuffers();
    drawn = true;
}

} // namespace

void showConsoleNotice() {
    // Nothing of the scene exists yet: the idle callback and the frame wait until it does.
    glutIdleFunc(nullptr);
    glutDisplayFunc(drawNotice);
    glutPostRedisplay();
    const auto until = std::chrono::steady_clock::now() + shownWithin;
    while (!drawn && std::chrono::steady_clock::now() < until) {
        glutMainLoopEvent();
        if (!drawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
}
