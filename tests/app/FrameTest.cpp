#include <algorithm>
#include <cmath>
#include <vector>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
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

// Drawing reads the model only: frames drawn without steps, from every camera, in both
// drawings, leave the vehicles and the lights as they were.
TEST_F(FrameSimulation, DrawingTheWorldChangesNothingOfIt) {
    build(tinyCity, tinyBuildings, false);
    scene.vehicles.addVehicle(*scene.city, 1);
    reshapeView(scene, 800, 600);
    advanceWorld(scene, SimulationClock::Frame{3, 3});
    const auto before = positions(scene);
    TrafficLight& light = firstLight(scene);
    const int32_t remaining = light.remainingMs();
    const int32_t state = light.state();
    for (bool reference : {true, false}) {
        scene.referenceDraw = reference;
        for (size_t c = 0; c < scene.cameraSet->cameras().size(); ++c) {
            scene.cameraSet->next();
            drawWorld(scene, frameView(scene));
        }
    }
    scene.referenceDraw = false;
    EXPECT_EQ(positions(scene), before);
    EXPECT_EQ(light.remainingMs(), remaining);
    EXPECT_EQ(light.state(), state);
    EXPECT_EQ(scene.elapsedMs, 0);
}
