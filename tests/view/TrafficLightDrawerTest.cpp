/*
 * Checks the drawing of a traffic light by capturing the primitives that OpenGL feedback returns
 * and comparing them with a table of five boxes. Solid faces and black outlines alternate in the
 * draw order, so the captured stream can be cut into runs, two to a box, and each run measured and
 * checked for colour. Two further tests look at face culling and at the cases where outlines must
 * be left out; these work on the raw primitives, since without outlines neighbouring boxes would
 * merge into one run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "city/TrafficLight.h"
#include "support/GlTest.h"
#include "view/DisplayOptions.h"
#include "view/TrafficLightDrawer.h"

namespace {

// A run of consecutive primitives drawn by one glutSolidCube or glutWireCube.
struct CubeRun {
    bool solid;
    std::vector<FeedbackVertex> vertices;
    // Needs at least one vertex, as the search starts from the first; runsOf() fills a run as soon
    // as it opens it.
    Vec3 min() const {
        Vec3 m = vertices[0].world;
        for (const auto& v : vertices)
            m = {std::min(m.x, v.world.x), std::min(m.y, v.world.y), std::min(m.z, v.world.z)};
        return m;
    }
    Vec3 max() const {
        Vec3 m = vertices[0].world;
        for (const auto& v : vertices)
            m = {std::max(m.x, v.world.x), std::max(m.y, v.world.y), std::max(m.z, v.world.z)};
        return m;
    }
};

// Starts a new run whenever the stream changes between polygons and other primitives. Two solid
// cubes in a row would therefore count as one run.
std::vector<CubeRun> runsOf(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<CubeRun> runs;
    for (const auto& p : primitives) {
        const bool solid = p.isPolygon();
        if (runs.empty() || runs.back().solid != solid)
            runs.push_back({solid, {}});
        runs.back().vertices.insert(runs.back().vertices.end(), p.vertices.begin(),
                                    p.vertices.end());
    }
    return runs;
}

// Position and size relative to the light's own position, which the test adds. The post, for
// instance, reaches from 1.506 - 1.5 = 0.006 to 3.006 in height. The lamps begin at x = 0.3 -
// 0.0867 = 0.2133, just outside the housing's face at 0.2.
struct ExpectedBox {
    float centre[3];
    float half[3]; // half the edge of the solid cube, scaled
};

// Post, housing, top, middle and bottom lamp.
const ExpectedBox boxes[5] = {
    {{0, 1.506f, 0}, {0.12f, 1.5f, 0.12f}},
    {{0, 3.0f, 0}, {0.2f, 0.75f, 0.2f}},
    {{0.3f, 3.48f, 0}, {0.0866667f, 0.1392857f, 0.1392857f}},
    {{0.3f, 3.06f, 0}, {0.0866667f, 0.1392857f, 0.1392857f}},
    {{0.3f, 2.64f, 0}, {0.0866667f, 0.1392857f, 0.1392857f}},
};

using TrafficLightDraw = GlTest;

TEST_F(TrafficLightDraw, PostHousingAndThreeLampsWithOutlines) {
    // Solid colours of post, housing, top, middle and bottom lamp, by state.
    const float colours[3][5][3] = {
        {{0.4f, 0.4f, 0.4f}, {0.2f, 0.2f, 0.2f}, {1, 0, 0}, {0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.4f}},
        {{0.4f, 0.4f, 0.4f}, {0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.4f}, {0, 1, 0}},
        {{0.4f, 0.4f, 0.4f},
         {0.2f, 0.2f, 0.2f},
         {0.4f, 0.4f, 0.4f},
         {1, 0.5f, 0},
         {0.4f, 0.4f, 0.4f}},
    };
    // The state also picks the row of the colour table, so the rows must follow the values of the
    // constants: row 0 lights the top lamp red, row 1 the bottom one green, row 2 the middle one
    // amber.
    for (int32_t state : {Red, Green, Amber}) {
        TrafficLight light(state);
        light.setPosition(1.0f, 0.0f, -1.0f);
        // The highest point, the top of the housing at 3.0 + 0.75 = 3.75, stays within the range
        // of 5; feedback leaves out whatever is clipped away.
        setFeedbackView(5.0f);
        const auto runs =
            runsOf(captureFeedback([&] { TrafficLightDrawer::draw(light, DisplayOptions()); }));
        // Five boxes, each a solid run and an outline run. This must hold before the runs are
        // indexed in pairs below.
        ASSERT_EQ(runs.size(), 10u);
        for (int b = 0; b < 5; ++b) {
            const CubeRun& solid = runs[2 * b];
            const CubeRun& outline = runs[2 * b + 1];
            ASSERT_TRUE(solid.solid);
            ASSERT_FALSE(outline.solid);
            const ExpectedBox& box = boxes[b];
            const float centre[3] = {box.centre[0] + 1.0f, box.centre[1], box.centre[2] - 1.0f};
            // The outline must span the same box as its solid cube, to within the same tolerance.
            for (const CubeRun* run : {&solid, &outline}) {
                const Vec3 lo = run->min();
                const Vec3 hi = run->max();
                EXPECT_NEAR(lo.x, centre[0] - box.half[0], 2e-3) << "box " << b;
                EXPECT_NEAR(hi.x, centre[0] + box.half[0], 2e-3) << "box " << b;
                EXPECT_NEAR(lo.y, centre[1] - box.half[1], 2e-3) << "box " << b;
                EXPECT_NEAR(hi.y, centre[1] + box.half[1], 2e-3) << "box " << b;
                EXPECT_NEAR(lo.z, centre[2] - box.half[2], 2e-3) << "box " << b;
                EXPECT_NEAR(hi.z, centre[2] + box.half[2], 2e-3) << "box " << b;
            }
            const float* colour = colours[state][b];
            for (const auto& v : solid.vertices) {
                EXPECT_NEAR(v.r, colour[0], 1e-3) << "state " << state << " box " << b;
                EXPECT_NEAR(v.g, colour[1], 1e-3) << "state " << state << " box " << b;
                EXPECT_NEAR(v.b, colour[2], 1e-3) << "state " << state << " box " << b;
            }
            for (const auto& v : outline.vertices)
                EXPECT_EQ(v.r + v.g + v.b, 0.0f);
        }
        // All six faces of every box come out although front faces are culled around it.
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(TrafficLightDraw, SolidFacesAreNotCulled) {
    TrafficLight light(Red);
    setFeedbackView(5.0f);
    // Seen at a slant, a cube shows three faces when culling is on; all six without.
    glRotatef(30, 1, 1, 0);
    DisplayOptions plain;
    // Leaves only the solid cubes in the capture, so its size can be compared with that of bare
    // cubes.
    plain.outlines = false;
    const auto filled = captureFeedback([&] { TrafficLightDrawer::draw(light, plain); });
    // Taken with culling still on. It shows that this view really hides faces; otherwise the last
    // check would prove nothing.
    const auto culledCube = captureFeedback([] { glutSolidCube(1.0); });
    glDisable(GL_CULL_FACE);
    const auto wholeCube = captureFeedback([] { glutSolidCube(1.0); });
    ASSERT_LT(culledCube.size(), wholeCube.size());
    // Measured against a captured cube, so the count holds however GLUT splits a face into
    // polygons.
    EXPECT_EQ(filled.size(), 5 * wholeCube.size());
}

TEST_F(TrafficLightDraw, NoOutlinesWhenSwitchedOffOrInLineMode) {
    TrafficLight light(Green);
    setFeedbackView(5.0f);
    // Black marks an outline here, because no solid colour of the light is black: the darkest, the
    // housing, sums to 0.6.
    const auto hasBlack = [](const std::vector<FeedbackPrimitive>& primitives) {
        for (const auto& p : primitives) {
            for (const auto& v : p.vertices) {
                if (v.r + v.g + v.b == 0.0f)
                    return true;
            }
        }
        return false;
    };
    DisplayOptions options;
    // Shows first that outlines are found when they are drawn, so the negative checks below mean
    // something.
    ASSERT_TRUE(hasBlack(captureFeedback([&] { TrafficLightDrawer::draw(light, options); })));

    options.outlines = false;
    const auto switchedOff = captureFeedback([&] { TrafficLightDrawer::draw(light, options); });
    // Back on for the line mode case, so that only filled = false can keep the outlines away.
    options.outlines = true;
    EXPECT_FALSE(hasBlack(switchedOff));
    // An empty capture would also have no black in it, so something must have been drawn.
    EXPECT_FALSE(switchedOff.empty());

    // The polygon mode makes OpenGL draw edges, while options.filled tells the drawer about it;
    // the two are set together.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    options.filled = false;
    const auto lineMode = captureFeedback([&] { TrafficLightDrawer::draw(light, options); });
    EXPECT_FALSE(hasBlack(lineMode));
    EXPECT_FALSE(lineMode.empty()); // the solid cubes still show, as their edges
}

} // namespace
