// The vehicles' colourings: the ramps between their points, and the colours both drawings
// (the batch and the object-by-object drawer) give a vehicle's faces in every mode, the
// rear faces darker.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/GlTest.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/FrameView.h"
#include "view/VehicleBatch.h"
#include "view/VehicleColouring.h"
#include "view/VehicleDrawer.h"
#include "view/VehicleShape.h"

namespace {
RandomSequence draws;
constexpr float eps = 0.003f; // feedback round trip over a range of 5
constexpr float colourEps = 1e-3f;

void expectColour(const VehicleColour& got, const VehicleColour& want) {
    EXPECT_NEAR(got.r, want.r, colourEps);
    EXPECT_NEAR(got.g, want.g, colourEps);
    EXPECT_NEAR(got.b, want.b, colourEps);
}

TEST(VehicleColouring, RampsMixBetweenTheirPointsAndHoldBeyondTheEnds) {
    for (auto mode : {VehicleColouring::BySpeed, VehicleColouring::ByWaiting}) {
        SCOPED_TRACE(VehicleColouring::title(mode));
        const VehicleColouring::Stop* stops = VehicleColouring::stops(mode);
        ASSERT_NE(stops, nullptr);
        for (int i = 0; i < VehicleColouring::stopCount; ++i) {
            expectColour(VehicleColouring::onRamp(mode, stops[i].value), stops[i].colour);
            if (i == 0)
                continue;
            ASSERT_LT(stops[i - 1].value, stops[i].value);
            // A quarter of the way from one point to the next.
            const VehicleColour a = stops[i - 1].colour, b = stops[i].colour;
            const float at = stops[i - 1].value + 0.25f * (stops[i].value - stops[i - 1].value);
            expectColour(
                VehicleColouring::onRamp(mode, at),
                {a.r + 0.25f * (b.r - a.r), a.g + 0.25f * (b.g - a.g), a.b + 0.25f * (b.b - a.b)});
        }
        expectColour(VehicleColouring::onRamp(mode, stops[0].value - 10.0f), stops[0].colour);
        const VehicleColouring::Stop& last = stops[VehicleColouring::stopCount - 1];
        expectColour(VehicleColouring::onRamp(mode, last.value * 10.0f), last.colour);
    }
    // The standard look has no ramp and no legend: every vehicle in the body colour.
    EXPECT_EQ(VehicleColouring::stops(VehicleColouring::Standard), nullptr);
    EXPECT_EQ(VehicleColouring::title(VehicleColouring::Standard), nullptr);
    const float* body = VehicleShape::bodyColour;
    for (float value : {0.0f, 1.0f, 100.0f})
        expectColour(VehicleColouring::onRamp(VehicleColouring::Standard, value),
                     {body[0], body[1], body[2]});
}

TEST(VehicleColouring, TheKeyCyclesTheThreeModesFromTheStandardOne) {
    VehicleColouring::Mode mode = VehicleColouring::Standard;
    std::vector<VehicleColouring::Mode> seen;
    for (int i = 0; i < 2 * VehicleColouring::modeCount; ++i) {
        mode = VehicleColouring::next(mode);
        seen.push_back(mode);
    }
    const std::vector<VehicleColouring::Mode> expected = {
        VehicleColouring::BySpeed, VehicleColouring::ByWaiting, VehicleColouring::Standard,
        VehicleColouring::BySpeed, VehicleColouring::ByWaiting, VehicleColouring::Standard};
    EXPECT_EQ(seen, expected);
}

TEST(VehicleColouring, AVehicleJustPlacedMovesAtItsFreeSpeedAndHasNotWaited) {
    const Vehicle vehicle(draws);
    ASSERT_EQ(vehicle.stillUpdates(), 0);
    // Its step of speed * stepFactor cells at every 33 ms update.
    EXPECT_NEAR(VehicleColouring::valueOf(vehicle, VehicleColouring::BySpeed),
                Vehicle::startSpeed * Vehicle::stepFactor * 1000.0f / 33.0f, 1e-4f);
    EXPECT_EQ(VehicleColouring::valueOf(vehicle, VehicleColouring::ByWaiting), 0.0f);
    // Free speed is the speed ramp's last point: green; no wait is the first: blue.
    expectColour(VehicleColouring::of(vehicle, VehicleColouring::BySpeed),
                 VehicleColouring::stops(VehicleColouring::BySpeed)[2].colour);
    expectColour(VehicleColouring::of(vehicle, VehicleColouring::ByWaiting),
                 VehicleColouring::stops(VehicleColouring::ByWaiting)[0].colour);
}

class VehicleColours : public GlTest {};

// Both drawings, seen from behind and above, in every mode: each face polygon in the
// vehicle's colour, the rear ones (square to z at the back of the body and of the cabin)
// in its rear shade, the outline black in the standard look and else in its shade.
TEST_F(VehicleColours, BothDrawingsColourTheFacesByTheModeAndShadeTheRear) {
    const Vehicle vehicle(draws);
    VehicleDrawer drawer;
    VehicleBatch batch;
    auto rearFace = [](const FeedbackPrimitive& p) {
        for (float z : {VehicleShape::rear, VehicleShape::cabinRear})
            if (std::all_of(p.vertices.begin(), p.vertices.end(), [&](const FeedbackVertex& q) {
                    return std::fabs(q.world.z - z) < eps;
                }))
                return true;
        return false;
    };
    for (int m = 0; m < VehicleColouring::modeCount; ++m) {
        const auto mode = static_cast<VehicleColouring::Mode>(m);
        const VehicleColour colour = VehicleColouring::of(vehicle, mode);
        const VehicleColour rear = VehicleColouring::rear(colour);
        const VehicleColour edge = VehicleColouring::outline(colour, mode);
        DisplayOptions options;
        options.vehicleColours = mode;
        FrameView view;
        view.eye = Vec3(0.5f, 3.0f, 4.0f); // behind (+z) and above
        view.options = options;
        const std::function<void()> drawings[] = {
            [&] {
                DrawCounters counters;
                drawer.draw(vehicle, nullptr, options, counters);
            },
            [&] {
                batch.begin(view, false);
                batch.add(vehicle, nullptr);
                batch.draw();
            },
        };
        for (int d = 0; d < 2; ++d) {
            SCOPED_TRACE(std::string(d == 0 ? "drawer, mode " : "batch, mode ") +
                         std::to_string(m));
            setFeedbackView(5.0f);
            glDisable(GL_CULL_FACE);
            int rearFaces = 0, otherFaces = 0, lines = 0;
            for (const FeedbackPrimitive& p : captureFeedback(drawings[d])) {
                if (p.isLine()) {
                    ++lines;
                    for (const FeedbackVertex& v : p.vertices)
                        expectColour({v.r, v.g, v.b}, edge);
                }
                if (!p.isPolygon())
                    continue;
                const bool isRear = rearFace(p);
                (isRear ? rearFaces : otherFaces) += 1;
                for (const FeedbackVertex& v : p.vertices)
                    expectColour({v.r, v.g, v.b}, isRear ? rear : colour);
            }
            EXPECT_GE(rearFaces, 2);
            EXPECT_GE(otherFaces, 2);
            EXPECT_GE(lines, 8);
        }
    }
}

} // namespace
