// The overview cameras' start pictures, drawn by the program's scene: for any grid size the
// Iso and free cameras show the whole city, clear of the picture's edges, and not as a
// speck; the fixed cameras keep the placement made for the shipped cities wherever it cuts
// a city off no more than it cuts those, and otherwise show the whole city too.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "app/Input.h"
#include "app/SceneBuilder.h"
#include "app/WorldFrame.h"
#include "city/Grid.h"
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

// How far the grid's corners (on the ground and two cells up, as the framing counts them)
// fall from the picture's middle through the frame's own matrices: the furthest across as a
// fraction of the half width, and up or down as one of the half height.
struct CornerReach {
    float across = 0.0f, along = 0.0f;
    bool behind = false;
};

CornerReach cornerReach(const FrameView& view, int w, int h) {
    const Matrix4 clip = view.projection * view.view;
    CornerReach r;
    for (float y : {0.0f, 2.0f * cellSize})
        for (float x : {-0.5f * w * cellSize, 0.5f * w * cellSize})
            for (float z : {-0.5f * h * cellSize, 0.5f * h * cellSize}) {
                const float p[4] = {x, y, z, 1.0f};
                float c[4] = {};
                for (int row = 0; row < 4; ++row)
                    for (int k = 0; k < 4; ++k)
                        c[row] += clip.at(row, k) * p[k];
                if (c[3] <= 0.0f) {
                    r.behind = true;
                    continue;
                }
                r.across = std::max(r.across, std::fabs(c[0] / c[3]));
                r.along = std::max(r.along, std::fabs(c[1] / c[3]));
            }
    return r;
}

// The fixed cameras' placement made for the shipped cities: X = W - W/3, Z = H - H/3 and
// Y = Z/2 cells, beyond each corner.
bool atShippedPlacement(const Vec3& eye, int w, int h) {
    const float x = cellSize * (w - w / 3), z = cellSize * (h - h / 3);
    const float y = cellSize * ((h - h / 3) / 2);
    return std::fabs(eye.x) == x && eye.y == y && std::fabs(eye.z) == z;
}

bool isFixed(const std::string& name) {
    return name.rfind("Fixed ", 0) == 0;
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
        const FrameView view = frameView(scene);
        drawWorld(scene, view);
        glFinish();
        const Extent e = cityExtent(Picture::readFramebuffer(width, height));
        ASSERT_GE(e.right, 0) << "no city in the picture";
        const std::string extent = std::to_string(e.left) + ".." + std::to_string(e.right) + " x " +
                                   std::to_string(e.top) + ".." + std::to_string(e.bottom);
        // A fixed camera at the shipped placement may cut the city off, but no more than it
        // cuts the shipped cities; anywhere else the whole city shows.
        const bool kept = isFixed(name) && atShippedPlacement(view.eye, w, h);
        if (kept) {
            const CornerReach r = cornerReach(view, w, h);
            EXPECT_FALSE(r.behind);
            EXPECT_LE(r.across, fixedCameraAllowance.across) << extent;
            EXPECT_LE(r.along, fixedCameraAllowance.along) << extent;
        } else {
            EXPECT_FALSE(e.touchesEdge) << extent;
        }
        // Framed, not lost in the distance: across at least a quarter of the picture one way
        // (a long strip seen along its length fills little of it).
        EXPECT_TRUE(e.right - e.left >= width / 4 || e.bottom - e.top >= height / 4) << extent;
        ++seen;
    }
    EXPECT_EQ(seen, 6);
}

INSTANTIATE_TEST_SUITE_P(Grids, CameraFraming,
                         ::testing::Values(std::make_pair(24, 24), std::make_pair(64, 64),
                                           std::make_pair(80, 60), std::make_pair(60, 80),
                                           std::make_pair(200, 12), std::make_pair(10, 150),
                                           std::make_pair(255, 255)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// Which grids keep the shipped placement of the fixed cameras: the shipped cities
// themselves, and grids it frames no worse; a town that it would cut off at the sides has
// them moved out on the same lines.
struct FixedCase {
    int w, h;
    bool kept;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}

class FixedPlacement : public SceneFixture, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedPlacement, ShippedPlacementKeptWhereItFramesNoWorse) {
    const FixedCase& g = GetParam();
    build(groundCity(g.w, g.h), "", false);
    int fixed = 0;
    for (const auto& camera : scene.cameraSet->cameras()) {
        if (!isFixed(camera->name()))
            continue;
        ++fixed;
        SCOPED_TRACE(camera->name());
        const Vec3 eye = camera->eye();
        EXPECT_EQ(atShippedPlacement(eye, g.w, g.h), g.kept)
            << eye.x << " " << eye.y << " " << eye.z;
        if (!g.kept) {
            // Further out, beyond the corner on the same side.
            EXPECT_GT(std::fabs(eye.x), cellSize * (g.w - g.w / 3));
            EXPECT_GT(std::fabs(eye.z), cellSize * (g.h - g.h / 3));
        }
    }
    EXPECT_EQ(fixed, 4);
}

INSTANTIATE_TEST_SUITE_P(Grids, FixedPlacement,
                         ::testing::Values(FixedCase{24, 24, true}, FixedCase{64, 64, true},
                                           FixedCase{255, 255, true}, FixedCase{200, 12, true},
                                           FixedCase{80, 60, false}, FixedCase{60, 80, false},
                                           FixedCase{120, 90, false}, FixedCase{30, 40, false}),
                         [](const ::testing::TestParamInfo<FixedCase>& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

// The allowance is the worst the shipped placement does to a shipped city, each way, and
// no more than a few thousandths above it.
TEST(FixedCameraAllowance, IsTheShippedCitiesWorstReachRoundedUp) {
    CityFraming::Reach worst{0.0f, 0.0f};
    for (int side : {24, 64, 255}) {
        const int cells = side - side / 3;
        const Vec3 eye = Vec3(-cells, cells / 2, cells) * cellSize;
        const CityFraming::Reach r = CityFraming(side, side).reach(eye, Vec3(0, cellSize, 0));
        worst.across = std::max(worst.across, r.across);
        worst.along = std::max(worst.along, r.along);
    }
    EXPECT_LE(worst.across, fixedCameraAllowance.across);
    EXPECT_LE(worst.along, fixedCameraAllowance.along);
    EXPECT_GT(worst.across, fixedCameraAllowance.across - 0.01f);
    EXPECT_GT(worst.along, fixedCameraAllowance.along - 0.01f);
}

} // namespace
