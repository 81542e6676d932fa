/*
 * Checks what VehicleDrawer sends to GL for one Vehicle. Most tests set a known view, run a draw
 * inside captureFeedback and examine the returned polygons and lines by colour and position, while
 * the last one draws to the framebuffer and reads pixels back. The fixture supplies the drawer,
 * the display options and a draw helper that reports the drawn count. GL state and options carry
 * over within a test, so loops over cases set them again before each draw.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <GL/glu.h>

#include "support/GlTest.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/VehicleColouring.h"
#include "view/VehicleDrawer.h"

namespace {
// The turns of the vehicles made here, which never reach an intersection.
RandomSequence draws;
constexpr float eps = 0.003f; // feedback round trip over a range of 5

// Exact comparison is enough here, as black is zero in each channel, while the orange fractions in
// isBody need a tolerance.
bool isBlack(const FeedbackVertex& v) {
    return v.r == 0 && v.g == 0 && v.b == 0;
}
// The shade scales all three channels alike, so a darkened face must keep the hue of the body
// colour.
bool isBody(const FeedbackVertex& v, float shade = 1.0f) {
    return std::fabs(v.r - 0.96f * shade) < 1e-3f && std::fabs(v.g - 0.57f * shade) < 1e-3f &&
           std::fabs(v.b - 0.1f * shade) < 1e-3f;
}

// Starts inside out, so the first point added sets both ends of each range. A box that received no
// point keeps its huge values and fails the bounds checks instead of passing unnoticed.
struct Box {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void add(const Vec3& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
};

// A line's colour is judged by its first vertex alone. With black false this counts the lines of
// any other colour, not all lines.
int countLines(const std::vector<FeedbackPrimitive>& primitives, bool black) {
    int n = 0;
    for (const auto& p : primitives)
        n += p.isLine() && isBlack(p.vertices[0]) == black;
    return n;
}
} // namespace

// GoogleTest builds a new fixture for each test, so options changed in one test are back at their
// defaults in the next.
class VehicleDraw : public GlTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the drawer compiles display lists, which needs a
        // current GL context.
        GlTest::SetUp();
        drawer = std::make_unique<VehicleDrawer>();
    }
    // Draws the vehicle with no frustum; returns how many vehicles were counted drawn.
    int draw(const Vehicle& vehicle, const Frustum* frustum = nullptr) const {
        // The counters are new for each call, so the result concerns this one vehicle and does not
        // add up over several draws.
        DrawCounters counters;
        drawer->draw(vehicle, frustum, options, counters);
        return counters.vehicles;
    }
    std::unique_ptr<VehicleDrawer> drawer;
    DisplayOptions options;
};

TEST_F(VehicleDraw, BodyAndCabinBoxesInOrangeWithTheOutlineJustOutside) {
    // The rear faces, square to z at the back of the body and of the cabin, are darker.
    auto rearFace = [](const FeedbackPrimitive& p) {
        // All vertices must lie on the same plane: a side or top face that only ends at z = 1.2 or
        // 0.84 with one edge does not match.
        for (float z : {1.2f, 0.84f})
            if (std::all_of(p.vertices.begin(), p.vertices.end(), [&](const FeedbackVertex& q) {
                    return std::fabs(q.world.z - z) < eps;
                }))
                return true;
        return false;
    };
    Vehicle v(draws);
    setFeedbackView(5.0f);
    // Without culling the faces turned away from the viewer are captured too, which the area sum
    // and the full bounds below rely on.
    glDisable(GL_CULL_FACE);
    const auto primitives = captureFeedback([&] { draw(v); });

    Box body;
    float area = 0.0f;
    int rearFaces = 0;
    for (const auto& p : primitives) {
        if (!p.isPolygon())
            continue;
        // Sums the polygon as a fan of triangles around vertex 0: a quad gives two, for i = 2 and
        // i = 3. The total is the same however GL splits a face.
        for (size_t i = 2; i < p.vertices.size(); ++i) {
            const Vec3& a = p.vertices[0].world;
            area += 0.5f * (p.vertices[i - 1].world - a).cross(p.vertices[i].world - a).length();
        }
        const float shade = rearFace(p) ? VehicleColouring::rearShade : 1.0f;
        rearFaces += rearFace(p);
        for (const auto& vertex : p.vertices) {
            EXPECT_TRUE(isBody(vertex, shade)) << vertex.r << " " << vertex.g << " " << vertex.b;
            body.add(vertex.world);
        }
    }
    // The body's six faces and the cabin's five (it has no bottom).
    const float bodyArea = 2 * (1.5f * 2.4f) + 2 * (1.5f * 0.55f) + 2 * (2.4f * 0.55f);
    // The cabin is 0.84 + 0.4 = 1.24 long and 0.9 - 0.6 = 0.3 high. Its area is 1.86 + 0.9 + 0.744
    // = 3.504, which with the body's 11.49 makes 14.994.
    const float cabinArea = 1.5f * 1.24f + 2 * (1.5f * 0.3f) + 2 * (1.24f * 0.3f);
    EXPECT_NEAR(area, bodyArea + cabinArea, 0.02f);
    // A lower bound, since one rear face may arrive as several polygons.
    EXPECT_GE(rearFaces, 2);
    EXPECT_NEAR(body.minX, -0.75f, eps);
    EXPECT_NEAR(body.maxX, 0.75f, eps);
    EXPECT_NEAR(body.minY, 0.05f, eps);
    EXPECT_NEAR(body.maxY, 0.9f, eps);
    EXPECT_NEAR(body.minZ, -1.2f, eps);
    EXPECT_NEAR(body.maxZ, 1.2f, eps);

    // Every outline end sits 0.005 outside the box it edges, in x and in z.
    EXPECT_EQ(countLines(primitives, true), 24);
    for (const auto& p : primitives) {
        if (!p.isLine())
            continue;
        for (const auto& vertex : p.vertices) {
            EXPECT_NEAR(std::fabs(vertex.world.x), 0.755f, eps);
            // The absolute value folds front and rear together: 1.205 is either end of the body,
            // 0.405 the cabin's front and 0.845 its rear.
            const float z = std::fabs(vertex.world.z);
            EXPECT_TRUE(std::fabs(z - 1.205f) < eps || std::fabs(z - 0.405f) < eps ||
                        std::fabs(z - 0.845f) < eps)
                << vertex.world.z;
            // The lowest outline runs 0.005 above the body's underside at y = 0.05.
            EXPECT_GE(vertex.world.y, 0.055f - eps);
        }
    }
}

TEST_F(VehicleDraw, OutsideFacesShowWithFrontFacesCulled) {
    Vehicle v(draws);
    setFeedbackView(5.0f);
    // Seen from behind (+z): the rear faces show, the front ones not.
    auto faces = captureFeedback([&] { draw(v); });
    auto allAt = [](const FeedbackPrimitive& p, float z) {
        return std::all_of(p.vertices.begin(), p.vertices.end(),
                           [&](const FeedbackVertex& q) { return std::fabs(q.world.z - z) < eps; });
    };
    // Holds faces by reference, so after each new capture the same call tests the new faces. The z
    // it compares is the one after the modelview rotation.
    auto any = [&](float z) {
        return std::any_of(faces.begin(), faces.end(), [&](const FeedbackPrimitive& p) {
            return p.isPolygon() && allAt(p, z);
        });
    };
    EXPECT_TRUE(any(1.2f));
    EXPECT_TRUE(any(0.84f));
    EXPECT_FALSE(any(-1.2f));
    EXPECT_FALSE(any(-0.4f));

    // Seen from above (model y towards the viewer) the tops show, from below they do not.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    // The quarter turn maps model y to z, so the cabin roof at y = 0.9 is found at z = 0.9 and the
    // body's top at 0.6.
    faces = captureFeedback([&] { draw(v); });
    EXPECT_TRUE(any(0.9f));
    EXPECT_TRUE(any(0.6f));
    // Clears the first turn; otherwise the -90 degrees would only undo it and give the view from
    // behind again.
    glLoadIdentity();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    faces = captureFeedback([&] { draw(v); });
    EXPECT_FALSE(any(-0.9f));
    EXPECT_FALSE(any(-0.6f));
}

TEST_F(VehicleDraw, HeadingTurnsTheBonnetTowardsTheDirectionOfMotion) {
    // The cabin sits behind the middle, so the bonnet side is the longer free end.
    struct Case {
        float heading;
        float cabinMinX, cabinMaxX, cabinMinZ, cabinMaxZ;
    } cases[] = {
        {0.0f, -0.75f, 0.75f, -0.4f, 0.84f},   // bonnet towards -z
        {90.0f, -0.4f, 0.84f, -0.75f, 0.75f},  // towards -x
        {180.0f, -0.75f, 0.75f, -0.84f, 0.4f}, // towards +z
    };
    // Away from the origin, so a drawer that turned the vehicle about the world's origin instead
    // of its own would fail.
    const Vec3 at(2.0f, 0.0f, -1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // Keeps the view and the culling switch of one case from reaching the next.
        resetGlState();
        setFeedbackView(5.0f);
        glDisable(GL_CULL_FACE);
        Vehicle v(draws);
        v.setPosition(at.x, at.y, at.z);
        v.setHeading(c.heading);
        Box cabinTop;
        // Only the cabin roof reaches y = 0.9, as the body stops at 0.6. Subtracting the position
        // leaves bounds relative to the vehicle, comparable with the table.
        for (const auto& p : captureFeedback([&] { draw(v); }))
            for (const auto& vertex : p.vertices)
                if (p.isPolygon() && std::fabs(vertex.world.y - 0.9f) < eps)
                    cabinTop.add(vertex.world - at);
        EXPECT_NEAR(cabinTop.minX, c.cabinMinX, eps);
        EXPECT_NEAR(cabinTop.maxX, c.cabinMaxX, eps);
        EXPECT_NEAR(cabinTop.minZ, c.cabinMinZ, eps);
        EXPECT_NEAR(cabinTop.maxZ, c.cabinMaxZ, eps);
    }
}

TEST_F(VehicleDraw, OnlyVehiclesWhoseCubeIsInViewAreDrawnAndCounted) {
    setFeedbackView(10.0f);
    // Taken after the view is set, since it is derived from the matrices current at this moment.
    const Frustum frustum = frustumOfCurrentMatrices();
    struct Case {
        float x;
        bool counted;
        bool emits;
    } cases[] = {
        {0.0f, true, true},
        {30.0f, false, false},
        {10.9f, true, false}, // its cube reaches into the view, its body does not
    };
    // At x = 10.9 the body starts at 10.9 - 0.75 = 10.15, past the view's edge at 10, so GL clips
    // everything although the vehicle passes the cube test and is counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Vehicle v(draws);
        v.setPosition(c.x, 0.0f, 0.0f);
        int counted = 0;
        const auto primitives = captureFeedback([&] { counted = draw(v, &frustum); });
        EXPECT_EQ(counted, c.counted ? 1 : 0);
        EXPECT_EQ(!primitives.empty(), c.emits);
    }
    // Without a frustum nothing is culled.
    Vehicle far(draws);
    far.setPosition(30.0f, 0.0f, 0.0f);
    EXPECT_EQ(draw(far), 1);
    // Drawing leaves the modelview matrix as it was.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // In a 4 x 4 matrix stored as 16 values the diagonal is at 0, 5, 10 and 15, the multiples of
    // 5; this expects the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
}

TEST_F(VehicleDraw, OutlineOnlyWhenEnabledAndPolygonsFilled) {
    struct Case {
        bool outlines;
        GLenum mode;
        int blackLines;
    } cases[] = {
        {true, GL_FILL, 24},
        {false, GL_FILL, 0},
        {true, GL_LINE, 0},
    };
    Vehicle v(draws);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == GL_LINE ? "line mode" : c.outlines ? "outlines" : "plain");
        resetGlState();
        setFeedbackView(5.0f);
        // The GL mode and options.filled are set to agree, as the drawer is told of the mode
        // through the options.
        glPolygonMode(GL_FRONT_AND_BACK, c.mode);
        options.outlines = c.outlines;
        options.filled = c.mode == GL_FILL;
        const auto primitives = captureFeedback([&] { draw(v); });
        EXPECT_EQ(countLines(primitives, true), c.blackLines);
        // In line mode the body itself shows as its orange edges.
        EXPECT_EQ(countLines(primitives, false) > 0, c.mode == GL_LINE);
    }
}

TEST_F(VehicleDraw, ListsAreCompiledNotDrawnAndEachDrawerReleasesItsOwn) {
    setFeedbackView(5.0f);
    // A list built with compile-and-execute would leave primitives in this capture.
    EXPECT_TRUE(captureFeedback([] { VehicleDrawer quiet; }).empty());

    VehicleDrawer kept;
    auto gone = std::make_unique<VehicleDrawer>();
    // The names are saved now because gone is null after the reset, and the checks on the freed
    // lists still need them.
    const GLuint goneBody = gone->bodyList();
    const GLuint goneOutline = gone->outlineList();
    ASSERT_TRUE(glIsList(goneBody));
    ASSERT_TRUE(glIsList(goneOutline));
    ASSERT_TRUE(glIsList(kept.bodyList()));
    EXPECT_NE(goneBody, kept.bodyList());
    Vehicle vehicle(draws);
    DrawCounters counters;
    const size_t drawn =
        captureFeedback([&] { kept.draw(vehicle, nullptr, options, counters); }).size();
    ASSERT_GT(drawn, 0u);
    // Every vehicle draws from the drawer's lists: another vehicle's end changes nothing.
    { Vehicle other(draws); }

    gone.reset();
    EXPECT_FALSE(glIsList(goneBody));
    EXPECT_FALSE(glIsList(goneOutline));
    EXPECT_TRUE(glIsList(kept.bodyList()));
    EXPECT_TRUE(glIsList(kept.outlineList()));
    // An equal primitive count shows that the surviving lists still hold their content, beyond
    // their names being valid.
    EXPECT_EQ(captureFeedback([&] { kept.draw(vehicle, nullptr, options, counters); }).size(),
              drawn);
}

TEST_F(VehicleDraw, OnScreenAnOrangeBodyEdgedInBlack) {
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 800.0 / 600.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(0.0, 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    Vehicle v(draws);
    // Turned side-on, so the line of sight through the centre meets the unshaded side of the
    // cabin, not the darker rear.
    v.setHeading(90.0f);

    for (bool outlines : {true, false}) {
        SCOPED_TRACE(outlines);
        options.outlines = outlines;
        // A white background cannot be mistaken for outline pixels in the count below.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(v);
        glFinish();
        std::vector<unsigned char> pixels(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        const unsigned char* centre = &pixels[(300 * 800 + 400) * 3];
        // The body colour in bytes: 0.96 x 255 = 244.8, 0.57 x 255 = 145.4 and 0.1 x 255 = 25.5.
        EXPECT_NEAR(centre[0], 245, 3);
        EXPECT_NEAR(centre[1], 145, 3);
        EXPECT_NEAR(centre[2], 26, 3);
        int black = 0;
        for (size_t i = 0; i < pixels.size(); i += 3)
            black += pixels[i] < 40 && pixels[i + 1] < 40 && pixels[i + 2] < 40;
        // Checks both ways: more than 100 dark pixels with outlines on, at most 100 with them off.
        EXPECT_EQ(black > 100, outlines) << black;
    }
}
