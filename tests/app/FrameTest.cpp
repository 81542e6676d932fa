#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <GL/glu.h>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/OverlayLayout.h"
#include "app/SceneState.h"
#include "city/City.h"
#include "city/Intersection.h"
#include "city/MessageList.h"
#include "city/TrafficLight.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/FrameView.h"
#include "view/VehicleDrawer.h"

bool operator==(const OverlayLine& a, const OverlayLine& b) {
    return a.x == b.x && a.y == b.y && a.text == b.text;
}
void PrintTo(const OverlayLine& l, std::ostream* os) {
    *os << "(" << l.x << ", " << l.y << ") \"" << l.text << "\"";
}

TEST(OverlayBlocks, InformationLinesReadTheFiguresWithTimeInWholeSeconds) {
    const InfoFigures figures{"tiny", 5, 12, 2, 3, 65400, "x1/4", true};
    const std::vector<OverlayLine> expected = {
        {5, 585, "Informations"},
        {5, 580, "_____________"},
        {5, 560, "City : tiny"},
        {5, 545, "Display buildings : 5/12"},
        {5, 530, "Display vehicles : 2/3"},
        {5, 515, "Time : 65"},
        {5, 500, "Speed : x1/4 (slowed down)"},
    };
    EXPECT_EQ(infoBlockLines(600, figures), expected);
    const InfoFigures keepingPace{"tiny", 5, 12, 2, 3, 65400, "x8", false};
    EXPECT_EQ(infoBlockLines(600, keepingPace).back(), (OverlayLine{5, 500, "Speed : x8"}));
}

TEST(OverlayBlocks, HelpKeysTopLeftAndCreditsBottomRight) {
    const auto lines = helpBlockLines(640, 480);
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], (OverlayLine{5, 465, "Ardevon v1.0 b030520"}));
    EXPECT_EQ(lines[1], (OverlayLine{5, 460, std::string(24, '_')}));
    EXPECT_EQ(lines[2], (OverlayLine{5, 440, "i = show/hide informations"}));
    EXPECT_EQ(lines[19], (OverlayLine{5, 185, "g = show/hide traffic statistics"}));
    EXPECT_EQ(lines[20], (OverlayLine{5, 170, "o = vehicle colours: usual, speed, standing"}));
    EXPECT_EQ(lines[21], (OverlayLine{5, 155, "click = inspect a vehicle or a junction"}));
    EXPECT_EQ(lines[22], (OverlayLine{5, 140, "v = follow the clicked vehicle"}));
    EXPECT_EQ(lines[23], (OverlayLine{5, 125, "F12 = save a screenshot"}));
    EXPECT_EQ(lines[24], (OverlayLine{5, 110, "esc = exit"}));
    // Every key that acts is listed with what it does, each line 15 pixels under the one
    // before; the mouse's line names its action.
    std::string keys;
    for (int i = 2; i <= 24; ++i) {
        EXPECT_EQ(lines[i].y, 440 - 15 * (i - 2));
        keys += lines[i].text.substr(0, lines[i].text.find(" = ")) + ",";
    }
    EXPECT_EQ(keys, "i,h,p,n,j,l,arrows,mouse drag: turn (Free), closer (others),q,s,d,z,c,r,"
                    "wheel: zoom (Iso, Free),+,=,-,t,f,m,a,g,o,click,v,F12,esc,");
    const int creditRows[] = {56, 44, 40, 27, 14};
    for (int i = 0; i < 5; ++i) {
        const OverlayLine& credit = lines[25 + i];
        EXPECT_EQ(credit.x, 380);
        EXPECT_EQ(credit.y, creditRows[i]);
        EXPECT_FALSE(credit.text.empty());
        // Every credit fits between its left edge and the window's right edge.
        EXPECT_LE(credit.text.size() * 8, 260u);
    }
    EXPECT_EQ(lines[27].text, std::string(31, '_'));
}

namespace {
// Consecutive characters of one drawText call: bitmaps 8 pixels apart on one baseline.
struct TextRun {
    int x, y;
    size_t length;
    bool operator==(const TextRun& o) const { return x == o.x && y == o.y && length == o.length; }
};
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ") x" << r.length;
}

std::vector<TextRun> textRuns(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<TextRun> runs;
    int nextX = -1, lastY = -1;
    for (const auto& p : primitives) {
        if (p.token != GL_BITMAP_TOKEN)
            continue;
        const int x = static_cast<int>(std::lround(p.vertices[0].window.x));
        const int y = static_cast<int>(std::lround(p.vertices[0].window.y));
        if (runs.empty() || x != nextX || y != lastY)
            runs.push_back({x, y, 0});
        ++runs.back().length;
        nextX = x + 8;
        lastY = y;
    }
    return runs;
}

std::vector<TextRun> runsOf(const std::vector<OverlayLine>& lines) {
    std::vector<TextRun> runs;
    for (const auto& l : lines)
        runs.push_back({l.x, l.y, l.text.size()});
    return runs;
}

std::vector<Vec3> imageCorners(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<Vec3> corners;
    for (const auto& p : primitives)
        if (p.token == GL_DRAW_PIXEL_TOKEN)
            corners.push_back(p.vertices[0].window);
    return corners;
}

const TextRun cameraRuns[] = {{5, 20, 17}, {5, 5, 13}}; // the underline, "Camera : Free"
} // namespace

using FrameOverlay = SceneFixture;

TEST_F(FrameOverlay, BlocksAndHelpImageSitAtTheirPlacesIn800By600) {
    build(tinyCity, tinyBuildings, true);
    reshapeView(scene, 800, 600);
    setFrameMs(40); // 25 fps
    const DrawCounters nothingDrawn;
    const auto overlay = [&] { drawOverlay(scene, nothingDrawn); };

    // The tiny city's lights fail the city check: the notice says so at the top, centred,
    // until the first key or click.
    const std::vector<std::string>& notice = scene.notice.lines();
    ASSERT_GE(notice.size(), 2u);
    EXPECT_EQ(notice[0], "City check: 2 problems");
    auto primitives = captureFeedback(overlay);
    std::vector<TextRun> withNotice(cameraRuns, cameraRuns + 2);
    size_t widest = 0;
    for (const std::string& line : notice)
        widest = std::max(widest, line.size());
    for (size_t i = 0; i < notice.size(); ++i)
        withNotice.push_back({std::max(5, static_cast<int>(800 - 8 * widest) / 2),
                              565 - 15 * static_cast<int>(i), notice[i].size()});
    EXPECT_EQ(textRuns(primitives), withNotice);
    scene.notice.dismiss();

    // Then only the camera line; paused, "Paused" centred at the top.
    primitives = captureFeedback(overlay);
    EXPECT_EQ(textRuns(primitives), std::vector<TextRun>(cameraRuns, cameraRuns + 2));
    scene.paused = true;
    primitives = captureFeedback(overlay);
    std::vector<TextRun> paused(cameraRuns, cameraRuns + 2);
    paused.push_back({376, 585, 6});
    EXPECT_EQ(textRuns(primitives), paused);
    scene.paused = false;

    scene.showFps = true;
    scene.showHelp = true;
    primitives = captureFeedback(overlay);
    std::vector<TextRun> expected = {{733, 585, 6}}; // "25 fps"
    for (const TextRun& r : runsOf(helpBlockLines(800, 600)))
        expected.push_back(r);
    expected.insert(expected.end(), cameraRuns, cameraRuns + 2);
    EXPECT_EQ(textRuns(primitives), expected);
    // The 128 x 64 help image: top right corner 5 pixels from the right, 20 from the top.
    const auto corners = imageCorners(primitives);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_FLOAT_EQ(corners[0].x, 667.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 516.0f);

    scene.showFps = false;
    scene.showHelp = false;
    scene.showInfo = true;
    primitives = captureFeedback(overlay);
    const InfoFigures figures{"tiny", 0, 1, 0, 1, 0, "x1", false};
    expected = runsOf(infoBlockLines(600, figures));
    expected.insert(expected.end(), cameraRuns, cameraRuns + 2);
    EXPECT_EQ(textRuns(primitives), expected);
    EXPECT_TRUE(imageCorners(primitives).empty());

    // Away from x1 the speed stays in view above the camera line.
    scene.showInfo = false;
    scene.clock.faster();
    primitives = captureFeedback(overlay);
    scene.clock.slower();
    expected = {{5, 35, 10}}; // "Speed : x2"
    expected.insert(expected.end(), cameraRuns, cameraRuns + 2);
    EXPECT_EQ(textRuns(primitives), expected);
}

namespace {
std::vector<Vec3> positions(const SceneState& scene) {
    std::vector<Vec3> all;
    if (Vehicle* const head = scene.vehicles.head()) {
        Vehicle* v = head;
        do {
            all.push_back(v->position());
            v = v->nextVehicle();
        } while (v != head);
    }
    return all;
}

TrafficLight& firstLight(const SceneState& scene) {
    // Intersection 0 has a light on its approach from direction 0.
    TrafficLight* light = scene.city->graph().get(0)->light(0);
    EXPECT_NE(light, nullptr);
    return *light;
}
} // namespace

using FrameSimulation = SceneFixture;

// Frames of 100 ms: the first makes one 33 ms step, the next ones three each, the
// milliseconds left over carried on.
TEST_F(FrameSimulation, PausedVehiclesStayWhileTimeAndLightsGoOn) {
    build(tinyCity, tinyBuildings, false);
    scene.vehicles.addVehicle(*scene.city, 1);
    scene.vehicles.addVehicle(*scene.city, 2);
    ASSERT_EQ(scene.vehicles.count(), 3);
    setFrameMs(100);
    TrafficLight& light = firstLight(scene);

    // Seen from above, the whole tiny city is in view.
    reshapeView(scene, 800, 600);
    scene.cameraSet->current()->set(0, 40, 20, 0, 0, 0, 0, 1, 0);
    scene.paused = true;
    const auto before = positions(scene);
    const int32_t remaining = light.remainingMs();
    const DrawCounters first = drawFrame(scene);
    EXPECT_EQ(positions(scene), before);
    EXPECT_EQ(scene.elapsedMs, 33);
    EXPECT_EQ(light.remainingMs(), remaining - 33);
    // Each frame counts only what it drew: the same view counts the same again.
    const DrawCounters second = drawFrame(scene);
    EXPECT_EQ(first.vehicles, 3);
    EXPECT_EQ(first.buildings, 1);
    EXPECT_EQ(second.vehicles, 3);
    EXPECT_EQ(second.buildings, 1);
    EXPECT_EQ(positions(scene), before);
    EXPECT_EQ(light.remainingMs(), remaining - 132);

    // One step asked for while paused moves the vehicles in one frame only.
    scene.clock.stepOnce(true);
    drawFrame(scene);
    const auto stepped = positions(scene);
    EXPECT_NE(stepped, before);
    EXPECT_EQ(scene.elapsedMs, 231);
    drawFrame(scene);
    EXPECT_EQ(positions(scene), stepped);
    EXPECT_EQ(scene.elapsedMs, 330);

    scene.paused = false;
    drawFrame(scene);
    EXPECT_NE(positions(scene), stepped);
    EXPECT_EQ(scene.elapsedMs, 429);
    EXPECT_EQ(light.remainingMs(), remaining - 429);
}

// The frames' states are the headless simulation's steps of 33 ms: one per frame where the
// cap holds, two per frame of 66 ms (after the first frame's one), whatever the drawing.
class FrameSteps : public SceneFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(FrameSteps, FramesGoThroughTheHeadlessSimulationsSteps) {
    const int32_t frameMs = GetParam();
    build(tinyCity, tinyBuildings, false);
    scene.vehicles.addVehicle(*scene.city, 1);
    scene.vehicles.addVehicle(*scene.city, 2);
    setFrameMs(frameMs);
    const int frames = 200;
    std::vector<std::vector<Vec3>> drawn;
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame(scene);
        drawn.push_back(positions(scene));
    }
    EXPECT_EQ(scene.elapsedMs, SimulationClock::stepMs * (1 + (frames - 1) * frameMs / 33));
    ASSERT_NE(drawn.front(), drawn.back()) << "nothing moved";

    // The same city and vehicles, placed as the scene placed them, without a window.
    City city;
    MessageList messages;
    ASSERT_TRUE(city.load("maps/test.city", messages, nullptr)) << messages.text();
    VehicleList vehicles;
    for (int elapsedMs : {0, 1, 2})
        vehicles.addVehicle(city, elapsedMs);
    Simulation simulation(city, vehicles);
    int step = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const int steps = frame == 0 ? 1 : frameMs / SimulationClock::stepMs;
        for (int i = 0; i < steps; ++i, ++step)
            simulation.step(SimulationClock::stepMs);
        std::vector<Vec3> now;
        if (Vehicle* const head = vehicles.head()) {
            Vehicle* v = head;
            do {
                now.push_back(v->position());
                v = v->nextVehicle();
            } while (v != head);
        }
        ASSERT_EQ(now, drawn[frame]) << "frame " << frame << ", step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(CapAndHalfTheRate, FrameSteps, ::testing::Values(33, 66));

TEST_F(FrameSimulation, AVehicleIsDrawnWhereTheFramesStepLeftIt) {
    build(tinyCity, "", false);
    reshapeView(scene, 800, 600);
    Camera& camera = *scene.cameraSet->current();
    camera.set(0, 40, 20, 0, 0, 0, 0, 1, 0);
    Vehicle& vehicle = *scene.vehicles.head();
    auto drawAlone = [&] {
        return captureFeedback([&] {
            frameView(scene).load();
            DrawCounters counters;
            scene.vehicleDrawer->draw(vehicle, nullptr, DisplayOptions(), counters);
        });
    };
    const auto alone = drawAlone();
    ASSERT_FALSE(alone.empty());
    ASSERT_TRUE(alone[0].isPolygon());
    const FeedbackVertex body = alone[0].vertices[0];

    auto bodyVertices = [&](const std::vector<FeedbackPrimitive>& primitives) {
        std::vector<Vec3> found;
        for (const auto& p : primitives)
            if (p.isPolygon() && p.vertices[0].r == body.r && p.vertices[0].g == body.g &&
                p.vertices[0].b == body.b)
                for (const auto& v : p.vertices)
                    found.push_back(v.window);
        return found;
    };
    // Object by object the frame draws the vehicle's very primitives; batched, the faces
    // turned from the eye are left out, and the rest lie where the vehicle stands after
    // the frame's step.
    for (bool reference : {true, false}) {
        SCOPED_TRACE(reference ? "reference drawing" : "batched drawing");
        scene.referenceDraw = reference;
        setFrameMs(34); // time for one step of the simulation
        const auto before = bodyVertices(drawAlone());
        const auto inFrame = bodyVertices(captureFeedback([&] { drawFrame(scene); }));
        const auto after = bodyVertices(drawAlone());
        ASSERT_NE(before, after) << "the vehicle did not move in the frame's step";
        ASSERT_FALSE(inFrame.empty());
        if (reference) {
            ASSERT_EQ(inFrame.size(), after.size());
        }
        for (size_t i = 0; i < inFrame.size(); ++i) {
            if (reference) {
                EXPECT_NEAR(inFrame[i].x, after[i].x, 0.01);
                EXPECT_NEAR(inFrame[i].y, after[i].y, 0.01);
                continue;
            }
            const bool stands = std::any_of(after.begin(), after.end(), [&](const Vec3& v) {
                return std::fabs(v.x - inFrame[i].x) < 0.01 && std::fabs(v.y - inFrame[i].y) < 0.01;
            });
            EXPECT_TRUE(stands) << i;
        }
    }
    scene.referenceDraw = false;
}
