#include "app/Frame.h"

#include <cstdarg>
#include <cstdio>

#include <GL/freeglut.h>

#include "app/Overlay.h"
#include "app/SceneState.h"

namespace {
void* const font = GLUT_BITMAP_8_BY_13;

// Distances from the window edges, in pixels.
constexpr int leftMargin = 5;
constexpr int firstLineFromTop = 15;
constexpr int underlineFromTop = 20; // also the help image's gap to the top edge
constexpr int lineSpacing = 15;
constexpr int creditsFromRight = 260;

OverlayLine line(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
OverlayLine line(int x, int y, const char* format, ...) {
    char text[Overlay::textBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return {x, y, text};
}

void drawLines(Overlay& overlay, const std::vector<OverlayLine>& lines) {
    for (const OverlayLine& l : lines)
        overlay.drawText(l.x, l.y, font, "%s", l.text.c_str());
}
} // namespace

std::vector<OverlayLine> infoBlockLines(int w, int h, const InfoFigures& figures) {
    (void)w;
    const int top = h - firstLineFromTop;
    return {
        line(leftMargin, top, "Informations"),
        line(leftMargin, h - underlineFromTop, "_____________"),
        line(leftMargin, top - 25, "City : %s", figures.cityName),
        line(leftMargin, top - 25 - lineSpacing, "Display buildings : %d/%d",
             figures.buildingsDrawn, figures.buildingsCreated),
        line(leftMargin, top - 25 - 2 * lineSpacing, "Display vehicles : %d/%d",
             figures.vehiclesDrawn, figures.vehicles),
        line(leftMargin, top - 25 - 3 * lineSpacing, "Time : %d", figures.elapsedMs / 1000),
    };
}

std::vector<OverlayLine> helpBlockLines(int w, int h) {
    static const char* const keys[] = {
        "i = show/hide informations",
        "p = stop vehicles",
        "left,down,right,up,left mouse button",
        "q,s,d,z = move current camera",
        "c = change current camera",
        "+ = add one vehicle",
        "- = del one vehicle",
        "t = show/hide black outlines",
        "f = show/hide frames per second",
        "m = fill or line mode",
        "esc = exit",
    };
    std::vector<OverlayLine> lines;
    lines.push_back(line(leftMargin, h - firstLineFromTop, "%s v%s %s", programName, programVersion,
                         programBuild));
    lines.push_back(line(leftMargin, h - underlineFromTop, "________________________"));
    int y = h - firstLineFromTop - 25;
    for (const char* key : keys) {
        lines.push_back(line(leftMargin, y, "%s", key));
        y -= lineSpacing;
    }
    // The credits stand in the bottom-right corner; the underscores sit 4 pixels under
    // the line they underline.
    const int x = w - creditsFromRight;
    lines.push_back(line(x, 56, "Ardevon city traffic simulator"));
    lines.push_back(line(x, 44, "Written by the Ardevon team"));
    lines.push_back(line(x, 40, "_______________________________"));
    lines.push_back(line(x, 27, "Drawn with OpenGL and freeglut"));
    lines.push_back(line(x, 14, "Thanks for watching the traffic"));
    return lines;
}

void drawOverlay() {
    Overlay& overlay = *scene.overlay;
    overlay.begin();
    const int w = glutGet(GLUT_WINDOW_WIDTH);
    const int h = glutGet(GLUT_WINDOW_HEIGHT);
    if (scene.showHelp)
        drawLines(overlay, helpBlockLines(w, h));
    overlay.drawText(leftMargin, 20, font, "_________________");
    overlay.end();
}

void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    drawOverlay();
    glFlush();
    glutSwapBuffers();
}
