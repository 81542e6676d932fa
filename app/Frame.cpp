#include "app/Frame.h"

#include <cstdarg>
#include <cstdio>

#include <GL/freeglut.h>

#include "app/FrameTimer.h"
#include "app/LiveStats.h"
#include "app/Overlay.h"
#include "app/SceneState.h"
#include "app/Screenshot.h"
#include "app/StatsPanel.h"
#include "city/City.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "view/BuildingDrawer.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/CityBatches.h"
#include "view/CityDrawer.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/SkyBox.h"
#include "view/TgaImage.h"
#include "view/ThirdPersonCamera.h"
#include "view/TrafficLightDrawer.h"
#include "view/VehicleBatch.h"
#include "view/VehicleDrawer.h"

namespace {
void* const font = GLUT_BITMAP_8_BY_13;

// Distances from the window edges, in pixels.
constexpr int leftMargin = 5;
constexpr int fpsFromRight = 67;
constexpr int firstLineFromTop = 15;
constexpr int underlineFromTop = 20;  // also the help image's gap to the top edge
constexpr int firstEntryFromTop = 40; // the blocks' first line under their title
constexpr int imageFromRight = 5;
constexpr int lineSpacing = 15;
constexpr int creditsFromRight = 260;
// The camera line and the underline above it, from the bottom edge.
constexpr int cameraLineFromBottom = 5;
constexpr int cameraUnderlineFromBottom = 20;
constexpr int speedLineFromBottom = 35;

constexpr int32_t msPerSecond = 1000;

// Depth offset of filled faces: by their depth slope and by the smallest depth step.
constexpr float faceOffsetFactor = 1.0f;
constexpr float faceOffsetUnits = 1.0f;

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

// The current camera's view and the frustum from it; then every camera follows its
// target for the next frame.
void placeCamera(SceneState& scene) {
    Camera* camera = scene.cameraSet->current();
    camera->apply();
    scene.frustum->extract();
    scene.cameraSet->updateAll();
    if (camera->kind() == KindThirdPersonCamera)
        static_cast<ThirdPersonCamera*>(camera)->retarget(scene.vehicles.head());
}

// The statistics panel, with the vehicle that the third-person camera follows.
void drawStatsPanel(const SceneState& scene, Overlay& overlay, int w) {
    const ThirdPersonCamera* follower = nullptr;
    for (const Camera* camera : scene.cameraSet->cameras()) {
        if (camera->kind() == KindThirdPersonCamera)
            follower = static_cast<const ThirdPersonCamera*>(camera);
    }
    FollowedVehicle followed;
    const bool following = follower && scene.stats->describe(follower->target(), followed);
    StatsPanel().draw(overlay, w, scene.stats->series(), following ? &followed : nullptr);
}

// What the frame's drawing reads of the rendering state, once per frame after the camera.
struct FrameView {
    Vec3 eye; // world coordinates
    bool filled = true;
};

FrameView readView() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    FrameView view;
    // The eye of a rigid viewing transform: minus the rotation's transpose times the shift.
    view.eye = {-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
                -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
    view.filled = polygonMode[0] == GL_FILL;
    return view;
}

void drawCity(const SceneState& scene, const FrameView& view, DrawCounters& drawn) {
    if (scene.referenceDraw || !scene.cityBatches) {
        scene.cityDrawer->draw(scene.frustum.get(), drawn);
        return;
    }
    CityBatches::Options options;
    options.filled = view.filled;
    options.buildingOutlines = BuildingDrawer::showOutlines;
    options.lightOutlines = TrafficLightDrawer::showOutlines;
    drawn.buildings += scene.cityBatches->draw(*scene.frustum, view.eye, options);
}

void drawVehicles(const SceneState& scene, const FrameView& view, DrawCounters& drawn) {
    if (scene.referenceDraw || !scene.vehicleBatch) {
        scene.vehicleDrawer->drawAll(scene.vehicles, scene.frustum.get(), drawn);
        return;
    }
    VehicleBatch& batch = *scene.vehicleBatch;
    batch.begin(view.eye, view.filled, VehicleDrawer::showOutlines);
    for (const Vehicle& vehicle : scene.vehicles) {
        if (batch.add(vehicle, scene.frustum.get()))
            ++drawn.vehicles;
    }
    batch.draw();
}
} // namespace

std::vector<OverlayLine> infoBlockLines(int h, const InfoFigures& figures) {
    const int first = h - firstEntryFromTop;
    return {
        line(leftMargin, h - firstLineFromTop, "Informations"),
        line(leftMargin, h - underlineFromTop, "_____________"),
        line(leftMargin, first, "City : %s", figures.cityName),
        line(leftMargin, first - lineSpacing, "Display buildings : %d/%d", figures.buildingsDrawn,
             figures.buildingsCreated),
        line(leftMargin, first - 2 * lineSpacing, "Display vehicles : %d/%d", figures.vehiclesDrawn,
             figures.vehicles),
        line(leftMargin, first - 3 * lineSpacing, "Time : %d", figures.elapsedMs / msPerSecond),
        line(leftMargin, first - 4 * lineSpacing, "Speed : %s%s", figures.speed,
             figures.behind ? " (slowed down)" : ""),
    };
}

std::vector<OverlayLine> helpBlockLines(int w, int h) {
    static const char* const keys[] = {
        "i = show/hide informations",
        "h = show/hide help",
        "p = stop vehicles",
        "n = one step of stopped vehicles",
        "j,l = halve/double speed",
        "left,down,right,up,left mouse button",
        "q,s,d,z = move current camera",
        "c = change current camera",
        "+,= = add one vehicle",
        "- = del one vehicle",
        "t = show/hide black outlines",
        "f = show/hide frames per second",
        "m = fill or line mode",
        "a = antialiasing on/off",
        "g = show/hide traffic statistics",
        "F12 = save a screenshot",
        "esc = exit",
    };
    std::vector<OverlayLine> lines;
    lines.push_back(line(leftMargin, h - firstLineFromTop, "%s v%s %s", programName, programVersion,
                         programBuild));
    lines.push_back(line(leftMargin, h - underlineFromTop, "________________________"));
    int y = h - firstEntryFromTop;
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

void drawOverlay(const SceneState& scene, const DrawCounters& drawn) {
    Overlay& overlay = *scene.overlay;
    overlay.begin();
    const int w = glutGet(GLUT_WINDOW_WIDTH);
    const int h = glutGet(GLUT_WINDOW_HEIGHT);
    if (scene.showFps)
        overlay.drawText(w - fpsFromRight, h - firstLineFromTop, font, "%d fps",
                         scene.timer->fps());
    if (scene.showInfo) {
        const std::string speed = scene.clock.speedText();
        const InfoFigures figures{scene.city->name(),
                                  drawn.buildings,
                                  static_cast<int32_t>(scene.city->buildings().size()),
                                  drawn.vehicles,
                                  scene.vehicles.count(),
                                  scene.elapsedMs,
                                  speed.c_str(),
                                  scene.clock.behind()};
        drawLines(overlay, infoBlockLines(h, figures));
    }
    if (scene.showHelp) {
        drawLines(overlay, helpBlockLines(w, h));
        const TgaImage& image = *scene.helpImage;
        overlay.drawImage(w - imageFromRight - image.width(), h - underlineFromTop - image.height(),
                          image);
    }
    // Away from the usual speed, it stays in view without the information block.
    if (scene.clock.speedShift() != 0)
        overlay.drawText(leftMargin, speedLineFromBottom, font, "Speed : %s",
                         scene.clock.speedText().c_str());
    if (scene.showStats)
        drawStatsPanel(scene, overlay, w);
    overlay.drawText(leftMargin, cameraUnderlineFromBottom, font, "_________________");
    overlay.drawText(leftMargin, cameraLineFromBottom, font, "Camera : %s",
                     scene.cameraSet->current()->name());
    overlay.end();
}

void onDisplay() {
    drawFrame(scene);
}

DrawCounters drawWorld(SceneState& scene, const SimulationClock::Frame& steps) {
    DrawCounters drawn;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    placeCamera(scene);
    const FrameView view = readView();
    // The first step around the drawing, the others after it.
    if (steps.steps > 0)
        scene.simulation->tickLights(SimulationClock::stepMs);
    // Filled faces sit a little deeper than the lines drawn along their edges, so that the
    // outlines stay whole at every distance the depth buffer resolves.
    glPolygonOffset(faceOffsetFactor, faceOffsetUnits);
    glEnable(GL_POLYGON_OFFSET_FILL);
    drawCity(scene, view, drawn);
    // Each vehicle is drawn where it stands before this frame's move.
    drawVehicles(scene, view, drawn);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (steps.vehicleSteps > 0)
        scene.simulation->updateVehicles();
    for (int step = 1; step < steps.steps; ++step) {
        scene.simulation->tickLights(SimulationClock::stepMs);
        if (step < steps.vehicleSteps)
            scene.simulation->updateVehicles();
    }
    scene.skyBox->draw();
    return drawn;
}

DrawCounters drawFrame(SceneState& scene) {
    // The simulation advances in whole steps, as many as the time since the last frame
    // asks.
    const SimulationClock::Frame steps = scene.clock.advance(scene.timer->frameMs(), scene.paused);
    const DrawCounters drawn = drawWorld(scene, steps);
    const int32_t simulatedMs = steps.steps * SimulationClock::stepMs;
    if (simulatedMs > 0) // a slowed clock makes frames without a step, which nothing moved
        scene.stats->addFrame(simulatedMs);
    scene.elapsedMs += simulatedMs;
    drawOverlay(scene, drawn);
    if (scene.screenshotWanted) {
        scene.screenshotWanted = false;
        saveScreenshot(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), scene.city->name());
    }
    glFlush();
    glutSwapBuffers();
    return drawn;
}
