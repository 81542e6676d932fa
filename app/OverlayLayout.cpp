/*
 * Lays out and draws the text and images over one frame, in window pixels with the origin at the
 * bottom left, so that a place given from the top is the height minus that distance. drawOverlay
 * opens the overlay, goes through the blocks that the scene's flags and selections call for, and
 * closes it. Most blocks are first built as lists of lines, which drawLines then puts on
 * backdrops. infoBlockLines and helpBlockLines only compute such lists from their arguments and
 * the key table, and need no rendering context.
 */
#include "app/OverlayLayout.h"

#include <algorithm>
#include <string>

#include <GL/freeglut.h>

#include "app/Backdrop.h"
#include "app/ColourLegend.h"
#include "app/FrameTimer.h"
#include "app/KeyBindings.h"
#include "app/LiveStats.h"
#include "app/Overlay.h"
#include "app/SceneState.h"
#include "app/StatsPanel.h"
#include "city/City.h"
#include "cli/ProgramInfo.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DrawCounters.h"
#include "view/TgaImage.h"
#include "view/ThirdPersonCamera.h"

namespace {
// The glyph measures below belong to this font and must change with it, or backdrops and alignment
// no longer fit the text.
void* const font = GLUT_BITMAP_8_BY_13;

// Distances from the window edges, in pixels.
constexpr int leftMargin = 5;
// Room for eight characters of 8 pixels: "1000 fps" takes 64 of the 67.
constexpr int fpsFromRight = 67;
constexpr int firstLineFromTop = 15;
constexpr int underlineFromTop = 20;  // also the help image's gap to the top edge
constexpr int firstEntryFromTop = 40; // the blocks' first line under their title
constexpr int imageFromRight = 5;
constexpr int lineSpacing = 15;
// A credit line of 31 characters takes 248 pixels and ends 12 short of the right edge.
constexpr int creditsFromRight = 260;
// The camera line and the underline above it, from the bottom edge.
constexpr int cameraLineFromBottom = 5;
constexpr int cameraUnderlineFromBottom = 20;
// One lineSpacing above the camera line's underline: 20 + 15.
constexpr int speedLineFromBottom = 35;

constexpr int32_t msPerSecond = 1000;

constexpr const char* pausedText = "Paused";
constexpr int noticeFromTop = 35; // the notice's first baseline, under the paused line

// The 8 x 13 font's cell around a baseline, and the backdrop's margin around text.
constexpr int glyphWidth = 8;
constexpr int glyphAbove = 12;
constexpr int glyphBelow = 4;
constexpr int backdropMargin = 3;

// One translucent backdrop under each column of lines (the lines that share an x), so
// that the text reads over any scene.
void drawBackdrops(const std::vector<OverlayLine>& lines) {
    // Each x is kept once, in order of first appearance. The help block, for example, gives two
    // columns: the keys at the left and the credits at the right.
    std::vector<int> columns;
    for (const OverlayLine& l : lines)
        if (std::find(columns.begin(), columns.end(), l.x) == columns.end())
            columns.push_back(l.x);
    for (int x : columns) {
        int right = x;
        int bottom = 0;
        int top = 0;
        // The column's first line sets bottom and top outright; with a plain minimum from 0,
        // bottom would stick to the window's lower edge.
        bool first = true;
        for (const OverlayLine& l : lines) {
            if (l.x != x)
                continue;
            // The width counts 8 pixels for each byte of the text, so it holds for single-byte
            // characters only.
            right = std::max(right, x + glyphWidth * static_cast<int>(l.text.size()));
            bottom = first ? l.y - glyphBelow : std::min(bottom, l.y - glyphBelow);
            top = first ? l.y + glyphAbove : std::max(top, l.y + glyphAbove);
            first = false;
        }
        // The margin is added on both sides, hence twice in the sizes. "Paused" at (100, 100)
        // spans 48 by 16 pixels, so its backdrop starts at (97, 93) and measures 54 by 22.
        Backdrop::fill(x - backdropMargin, bottom - backdropMargin, right - x + 2 * backdropMargin,
                       top - bottom + 2 * backdropMargin, Backdrop::hud);
    }
}

// The backdrops of the whole list come before its first text, since a later fill would cover
// letters already drawn.
void drawLines(Overlay& overlay, const std::vector<OverlayLine>& lines) {
    drawBackdrops(lines);
    for (const OverlayLine& l : lines)
        overlay.drawText(l, font);
}

// Lines against the right edge of a window of width w, the first with its baseline at y.
std::vector<OverlayLine> rightAlignedLines(int w, int y, const std::vector<std::string>& texts) {
    size_t widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, text.size());
    // The lines share the x of the widest one, so they form a single column with one backdrop.
    // With w 800 and 20 characters, x is 800 - 5 - 160 = 635. The cast keeps the sum signed, so in
    // a narrow window it can go negative and max then holds the text at the left margin.
    const int x = std::max(leftMargin, w - leftMargin - glyphWidth * static_cast<int>(widest));
    std::vector<OverlayLine> lines;
    for (const std::string& text : texts) {
        lines.push_back({x, y, text});
        // The origin is at the bottom, so the next line lies at a smaller y.
        y -= lineSpacing;
    }
    return lines;
}

// Lines centred across a window of width w, the first with its baseline at y.
std::vector<OverlayLine> centredLines(int w, int y, const std::vector<std::string>& texts) {
    size_t widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, text.size());
    // The block is centred by its widest line, and shorter lines start at the same x. "Paused" at
    // w 800 gives (800 - 48) / 2 = 376.
    const int x = std::max(leftMargin, (w - glyphWidth * static_cast<int>(widest)) / 2);
    std::vector<OverlayLine> lines;
    for (const std::string& text : texts) {
        lines.push_back({x, y, text});
        y -= lineSpacing;
    }
    return lines;
}

// The statistics panel, with the vehicle that the third-person camera follows.
void drawStatsPanel(const SceneState& scene, Overlay& overlay, int w) {
    // The vehicle clicked, else the one the third-person camera follows.
    const ThirdPersonCamera* follower = scene.thirdPerson;
    FollowedVehicle followed;
    // describe fills followed only when it returns true, so a clicked vehicle that is null or no
    // longer listed leaves it untouched for the second attempt.
    bool following = scene.stats->describe(scene.clicked.vehicle(), followed);
    if (following)
        followed.selected = true;
    else
        following = follower && scene.stats->describe(follower->target(), followed);
    // A null pointer tells the panel that there is no vehicle to describe.
    StatsPanel().draw(overlay, w, scene.stats->series(), following ? &followed : nullptr);
}

InfoFigures infoFigures(const SceneState& scene, const DrawCounters& drawn,
                        const std::string& speed) {
    // The values go in by position, so their order must match the fields of InfoFigures: for
    // buildings and for vehicles, the drawn count and then the total.
    return {scene.city->name(),
            drawn.buildings,
            static_cast<int32_t>(scene.city->buildings().size()),
            drawn.vehicles,
            scene.vehicles.count(),
            scene.elapsedMs,
            speed.c_str(),
            scene.clock.behind()};
}

void drawHelp(const SceneState& scene, Overlay& overlay, int w, int h) {
    drawLines(overlay, helpBlockLines(w, h));
    const TgaImage& image = *scene.helpImage;
    // drawImage takes the lower-left corner, so the image's own size is subtracted as well. In an
    // 800 x 600 window, a 200 x 100 image goes to (595, 480).
    overlay.drawImage(w - imageFromRight - image.width(), h - underlineFromTop - image.height(),
                      image);
}
} // namespace

std::vector<OverlayLine> infoBlockLines(int h, const InfoFigures& figures) {
    // With h 600 the title stands at 585, its underline at 580, the city at 560 and the speed,
    // four spacings lower, at 500. The time is an integer division, so 1999 ms still reads 1.
    const int first = h - firstEntryFromTop;
    return {
        OverlayLine::format(leftMargin, h - firstLineFromTop, "Informations"),
        OverlayLine::format(leftMargin, h - underlineFromTop, "_____________"),
        OverlayLine::format(leftMargin, first, "City : %s", figures.cityName),
        OverlayLine::format(leftMargin, first - lineSpacing, "Display buildings : %d/%d",
                            figures.buildingsDrawn, figures.buildingsCreated),
        OverlayLine::format(leftMargin, first - 2 * lineSpacing, "Display vehicles : %d/%d",
                            figures.vehiclesDrawn, figures.vehicles),
        OverlayLine::format(leftMargin, first - 3 * lineSpacing, "Time : %d",
                            figures.elapsedMs / msPerSecond),
        OverlayLine::format(leftMargin, first - 4 * lineSpacing, "Speed : %s%s", figures.speed,
                            figures.behind ? " (slowed down)" : ""),
    };
}

std::vector<OverlayLine> helpBlockLines(int w, int h) {
    std::vector<OverlayLine> lines;
    lines.push_back(OverlayLine::format(leftMargin, h - firstLineFromTop, "%s v%s %s", programName,
                                        programVersion, programBuild));
    lines.push_back({leftMargin, h - underlineFromTop, "________________________"});
    int y = h - firstEntryFromTop;
    // Bindings without an action get their line too, and a new entry in the table lengthens the
    // help without a change here.
    for (const KeyBinding& binding : keyBindings()) {
        lines.push_back({leftMargin, y, binding.help});
        y -= lineSpacing;
    }
    // The credits stand in the bottom-right corner; the underscores sit 4 pixels under
    // the line they underline.
    const int x = w - creditsFromRight;
    // These heights count from the bottom edge and do not depend on h, unlike the key lines.
    lines.push_back({x, 56, "Ardevon city traffic simulator"});
    lines.push_back({x, 44, "Written by the Ardevon team"});
    lines.push_back({x, 40, "_______________________________"});
    lines.push_back({x, 27, "Drawn with OpenGL and freeglut"});
    lines.push_back({x, 14, "Thanks for watching the traffic"});
    return lines;
}

void drawOverlay(const SceneState& scene, const DrawCounters& drawn) {
    Overlay& overlay = *scene.overlay;
    const int w = scene.windowWidth;
    const int h = scene.windowHeight;
    // From here to end nothing may return early: the matrices and enables that begin saved would
    // stay pushed.
    overlay.begin(w, h);
    if (scene.showFps)
        drawLines(overlay, {OverlayLine::format(w - fpsFromRight, h - firstLineFromTop, "%d fps",
                                                scene.timer->fps())});
    // Made once, outside the conditions, because both the information block and the line above the
    // camera's may show it.
    const std::string speed = scene.clock.speedText();
    if (scene.showInfo)
        drawLines(overlay, infoBlockLines(h, infoFigures(scene, drawn, speed)));
    if (scene.showHelp)
        drawHelp(scene, overlay, w, h);
    // Gathered in one list so that the speed and camera lines, which share the left margin, get
    // one common backdrop.
    std::vector<OverlayLine> cameraLines;
    // Away from the usual speed, it stays in view without the information block.
    if (scene.clock.speedShift() != 0)
        cameraLines.push_back(
            OverlayLine::format(leftMargin, speedLineFromBottom, "Speed : %s", speed.c_str()));
    if (scene.showStats)
        drawStatsPanel(scene, overlay, w);
    cameraLines.push_back({leftMargin, cameraUnderlineFromBottom, "_________________"});
    cameraLines.push_back(OverlayLine::format(leftMargin, cameraLineFromBottom, "Camera : %s",
                                              scene.cameraSet->current()->name()));
    drawLines(overlay, cameraLines);
    ColourLegend(scene.display.vehicleColours).draw(overlay);
    if (scene.paused)
        drawLines(overlay, centredLines(w, h - firstLineFromTop, {pausedText}));
    // A negative index means that no intersection is clicked; 0 is a valid one.
    if (scene.clicked.intersection() >= 0)
        drawLines(overlay, rightAlignedLines(
                               w, h - noticeFromTop,
                               ClickSelection::intersectionLines(*scene.city, scene.vehicles,
                                                                 scene.clicked.intersection())));
    // visible compares with the time given to show, so both must come from the same clock, here
    // the toolkit's milliseconds.
    if (scene.notice.visible(glutGet(GLUT_ELAPSED_TIME)))
        drawLines(overlay, centredLines(w, h - noticeFromTop, scene.notice.lines()));
    // Besides restoring the saved state, this draws the frame's gathered text when the font comes
    // from an image.
    overlay.end();
}
