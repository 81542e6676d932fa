// The batched drawing against the object-by-object drawing it replaces: frames of each
// shipped city from every camera, filled and in lines, with and without outlines, read
// back pixel by pixel. The scene is global, so each city runs in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/Frame.h"
#include "app/Log.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/Window.h"
#include "city/Building.h"
#include "city/City.h"
#include "city/Intersection.h"
#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "traffic/TrafficLight.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"

namespace {
constexpr int width = 800;
constexpr int height = 600;
// A pixel differs when one of its channels is off by more than one level; at most this
// share of a view's pixels may.
constexpr int levelTolerance = 1;
constexpr double differingShare = 0.01;

struct Difference {
    int changed = 0; // any channel off at all
    int beyond = 0;  // off by more than the tolerance
};

std::vector<unsigned char> frame(bool reference) {
    scene.referenceDraw = reference;
    onDisplay();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The information block's white text, which carries the counts.
std::vector<bool> infoText(const std::vector<unsigned char>& pixels) {
    std::vector<bool> white;
    for (int y = height - 100; y < height; ++y) {
        for (int x = 0; x < 300; ++x) {
            const unsigned char* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
            white.push_back(p[0] == 255 && p[1] == 255 && p[2] == 255);
        }
    }
    return white;
}

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Difference d;
    for (size_t i = 0; i < a.size(); i += 3) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(a[i + k] - b[i + k]));
        d.changed += worst > 0;
        d.beyond += worst > levelTolerance;
    }
    return d;
}

void setOutlines(bool on) {
    Building::showOutlines = on;
    Vehicle::showOutlines = on;
    TrafficLight::showOutlines = on;
}

void setPolygonMode(GLenum mode) {
    scene.polygonMode = mode;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
}

// Every light of the city moved on by ms, as frames would.
void advanceLights(int ms) {
    City& city = *scene.city;
    for (int col = 0; col < city.width(); ++col) {
        for (int row = 0; row < city.height(); ++row) {
            if (Intersection* intersection = city.intersectionOn(col, row)) {
                for (int slot = 0; slot < 4; ++slot) {
                    SceneObject* approach = intersection->approach(slot);
                    if (approach && approach->kind() == KindTrafficLight)
                        static_cast<TrafficLight*>(approach)->tick(ms);
                }
            }
        }
    }
}

class BatchedDraw : public GlTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BatchedDraw, MatchesTheReferenceFromEveryCameraInEveryMode) {
    const std::string city = GetParam();
    ScratchDir logDir;
    ASSERT_TRUE(openLogAt(logDir.file("log.txt").c_str()));
    ASSERT_EQ(chdir(ARDEVON_SOURCE_DIR), 0);
    scene.cityPath = "maps/" + city + ".city";
    scene.buildingsPath = "maps/" + city + ".gcity";
    initGlState();
    onReshape(width, height);
    {
        // The link matrix printed while the city loads would flood the test's output.
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
        buildScene();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    ASSERT_NE(scene.cityBatches, nullptr);
    // Traffic spread over the roads and into the junctions, then held still.
    for (int i = 1; i < 300; ++i)
        scene.vehicles.addVehicle(*scene.city, i * 33);
    for (int i = 0; i < 40; ++i)
        onDisplay();
    scene.paused = true;
    scene.showInfo = true; // the counts of buildings and vehicles drawn must agree

    auto check = [&](const char* camera, const char* mode) {
        // Cameras settle over a frame or two; the reference must then repeat itself.
        frame(true);
        const std::vector<unsigned char> reference = frame(true);
        const std::vector<unsigned char> again = frame(true);
        const std::vector<unsigned char> batched = frame(false);
        const Difference d = compare(reference, batched);
        std::fprintf(stderr, "%-7s %-13s %-22s changed %6d, beyond one level %6d\n", city.c_str(),
                     camera, mode, d.changed, d.beyond);
        EXPECT_EQ(compare(reference, again).changed, 0) << camera << ", " << mode;
        EXPECT_EQ(infoText(reference), infoText(batched)) << camera << ", " << mode;
        EXPECT_LE(d.beyond, differingShare * width * height) << camera << ", " << mode;
        EXPECT_LT(d.changed, width * height / 2) << camera << ", " << mode;
    };
    for (size_t c = 0; c < scene.cameraSet->cameras().size(); ++c) {
        scene.cameraSet->next();
        const char* camera = scene.cameraSet->current()->name();
        setPolygonMode(GL_FILL);
        setOutlines(true);
        check(camera, "filled, outlines");
        setOutlines(false);
        check(camera, "filled, no outlines");
        setPolygonMode(GL_LINE);
        check(camera, "lines, no outlines");
        setOutlines(true);
        check(camera, "lines, outlines");
        setPolygonMode(GL_FILL);
    }
    // The lamps follow the lights when they change.
    advanceLights(TrafficLight::redMs);
    for (size_t c = 0; c < scene.cameraSet->cameras().size(); ++c) {
        scene.cameraSet->next();
        if (std::string(scene.cameraSet->current()->name()) == "Iso")
            check("Iso", "lights moved on");
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Shipped, BatchedDraw, ::testing::Values("small", "medium", "big"));
} // namespace
