// The overview cameras' start pictures, drawn by the program's scene: for any grid size the
// Iso, fixed and free cameras show the whole city, clear of the picture's edges, and not
// as a speck.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "app/Input.h"
#include "app/WorldFrame.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/FrameView.h"
#include "view/Picture.h"

namespace {
constexpr int width = 640; // the window's start size
constexpr int height = 480;

// Ground cells only: the city is its brown grid, on the black of a sky box without images.
std::string groundCity(int w, int h) {
    return "[Globals]\ngrid " + std::to_string(w) + " " + std::to_string(h) +
           " 0 0 0\n[Intersections]\n[Roads]\n[Zones]\n";
}

struct Extent {
    int left = width, right = -1, top = height, bottom = -1;
    bool touchesEdge = false;
};

Extent cityExtent(const Picture& picture) {
    Extent e;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Picture::Pixel p = picture.at(x, y);
            if (p.r == 0 && p.g == 0 && p.b == 0)
                continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
            e.touchesEdge = e.touchesEdge || x == 0 || y == 0 || x == picture.width() - 1 ||
                            y == picture.height() - 1;
        }
    return e;
}

class CameraFraming : public SceneFixture,
                      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CameraFraming, OverviewCamerasStartShowingTheWholeGrid) {
    const int w = GetParam().first, h = GetParam().second;
    build(groundCity(w, h), "", false);
    reshapeView(scene, width, height);
    int seen = 0;
    for (size_t i = 0; i < scene.cameraSet->cameras().size(); ++i) {
        pressKey(scene, 'c');
        const std::string name = scene.cameraSet->current()->name();
        if (name == "Third person")
            continue;
        SCOPED_TRACE(name);
        drawWorld(scene, frameView(scene));
        glFinish();
        const Extent e = cityExtent(Picture::readFramebuffer(width, height));
        ASSERT_GE(e.right, 0) << "no city in the picture";
        EXPECT_FALSE(e.touchesEdge)
            << e.left << ".." << e.right << " x " << e.top << ".." << e.bottom;
        // Framed, not lost in the distance: across at least a quarter of the picture one way
        // (a long strip seen along its length fills little of it).
        EXPECT_TRUE(e.right - e.left >= width / 4 || e.bottom - e.top >= height / 4)
            << e.left << ".." << e.right << " x " << e.top << ".." << e.bottom;
        ++seen;
    }
    EXPECT_EQ(seen, 6);
}

INSTANTIATE_TEST_SUITE_P(Grids, CameraFraming,
                         ::testing::Values(std::make_pair(24, 24), std::make_pair(80, 60),
                                           std::make_pair(60, 80), std::make_pair(200, 12),
                                           std::make_pair(10, 150), std::make_pair(255, 255)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
