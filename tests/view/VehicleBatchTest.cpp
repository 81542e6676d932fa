#include <cmath>
#include <vector>

#include "support/GlTest.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "view/FrameView.h"
#include "view/VehicleBatch.h"
#include "view/VehicleShape.h"

namespace {
// The sequence that the vehicles made here draw their turns from.
RandomSequence draws;
constexpr float eps = 0.003f; // feedback round trip over a range of 5

struct Sent {
    int faces = 0;
    int lines = 0;
    int cabinLowLines = 0; // with an end on the cabin's bottom ring
};

// The vehicle at the origin, heading 0, seen from eye in a window whose projection gives
// pixelsPerUnit (none: 0), as the batch sends it.
Sent send(const Vec3& eye, float pixelsPerUnit, bool filled, bool outlines) {
    Vehicle vehicle(draws);
    VehicleBatch batch;
    FrameView view;
    view.eye = eye;
    view.options.filled = filled;
    view.options.outlines = outlines;
    view.height = 2;
    view.projection.m[5] = pixelsPerUnit;
    setFeedbackView(5.0f);
    const std::vector<FeedbackPrimitive> primitives = captureFeedback([&] {
        batch.begin(view, pixelsPerUnit > 0.0f);
        EXPECT_TRUE(batch.add(vehicle, nullptr));
        batch.draw();
    });
    Sent sent;
    for (const FeedbackPrimitive& p : primitives) {
        sent.faces += p.isPolygon();
        if (!p.isLine())
            continue;
        ++sent.lines;
        for (const FeedbackVertex& v : p.vertices) {
            // The outline's ends sit a hair outside the box.
            const float near = VehicleShape::outlineLift + eps;
            const bool cabinEnd = std::fabs(v.world.z - VehicleShape::cabinFront) < near ||
                                  std::fabs(v.world.z - VehicleShape::cabinRear) < near;
            if (cabinEnd && std::fabs(v.world.y - VehicleShape::bodyHeight) < near) {
                ++sent.cabinLowLines;
                break;
            }
        }
    }
    return sent;
}
} // namespace

class VehicleBatchDraw : public GlTest {};

// Whether a vehicle is drawn whole or by its outline depends on its length on screen,
// vehicleLength * pixelsPerUnit / distance, against the batch's threshold; outlines off and
// line mode always draw the faces.
TEST_F(VehicleBatchDraw, VehiclesAFewPixelsLongAreDrawnByTheirOutlineAlone) {
    glDisable(GL_CULL_FACE); // the feedback view's winding is not the program's
    const Vec3 eye = Vec3(1.0f, 2.0f, 1.0f) * 20.0f; // 49 units off, above the front
    const float distance = std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
    // pixelsPerUnit for a vehicle this many pixels long at that distance.
    auto scaleFor = [&](float pixels) { return pixels * distance / vehicleLength; };
    const float below = VehicleBatch::farPixels * 0.9f;
    const float above = VehicleBatch::farPixels * 1.1f;
    struct Case {
        const char* what;
        float pixelsPerUnit;
        bool filled, outlines;
        bool faces;
    };
    const Case cases[] = {
        {"no scale given", 0.0f, true, true, true},
        {"longer than the threshold", scaleFor(above), true, true, true},
        {"shorter than the threshold", scaleFor(below), true, true, false},
        {"short, outlines off", scaleFor(below), true, false, true},
        {"short, line mode", scaleFor(below), false, true, true},
    };
    const Sent whole = send(eye, 0.0f, true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sent sent = send(eye, c.pixelsPerUnit, c.filled, c.outlines);
        EXPECT_EQ(sent.faces > 0, c.faces);
        if (!c.filled || !c.outlines)
            continue;
        EXPECT_GT(sent.lines, 0);
        if (c.faces) {
            EXPECT_EQ(sent.lines, whole.lines);
            EXPECT_GT(sent.cabinLowLines, 0); // the cabin's uprights and bottom ring
        } else {
            // The body's edges in view and the cabin's top ring: nothing lower on the cabin.
            EXPECT_LT(sent.lines, whole.lines);
            EXPECT_EQ(sent.cabinLowLines, 0);
        }
    }
}

// Seen from inside its box (the third-person camera close behind) a vehicle is always
// drawn whole, whatever the scale says.
TEST_F(VehicleBatchDraw, AnEyeInsideTheVehicleSeesItWhole) {
    glDisable(GL_CULL_FACE);
    const Sent sent = send(Vec3(0.0f, 0.3f, 0.0f), 1e-3f, true, true);
    EXPECT_GT(sent.faces, 0);
}
