/*
 * Loads small cities from text, draws them through CityDrawer and checks what reaches OpenGL. Most
 * tests capture the drawing in feedback mode, turn the vertices back into world coordinates and
 * compare positions, colours and drawing order with the layout in the text; one reads pixels from
 * the framebuffer instead. The primitive lists are cut into cells and lights by counting, so the
 * number of polygons per quad is measured first and list sizes are asserted before indexing. The
 * tests share the GL state, so each capture sets its own view before it draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city/City.h"
#include "city/CityFixture.h"
#include "city/Intersection.h"
#include "city/MessageList.h"
#include "city/TrafficLight.h"
#include "support/GlTest.h"
#include "view/CityDrawer.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/TrafficLightDrawer.h"

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb brown = {0.47f, 0.29f, 0.2f};
constexpr Rgb grey = {0.5f, 0.5f, 0.5f};
constexpr Rgb green = {0.05f, 0.75f, 0.05f};
constexpr Rgb blue = {0.05f, 0.05f, 0.75f};
constexpr Rgb yellow = {0.75f, 0.75f, 0.05f};

bool sameColour(const FeedbackVertex& v, const Rgb& c) {
    return std::fabs(v.r - c.r) < 1e-3f && std::fabs(v.g - c.g) < 1e-3f &&
           std::fabs(v.b - c.b) < 1e-3f;
}

// Captures a drawing seen from straight above (or below), the picture's up being -z, and
// maps the vertices back to world coordinates. Culling stays as the program sets it.
std::vector<FeedbackPrimitive> captureFrom(bool above, float range,
                                           const std::function<void()>& draw) {
    // The view has to be set before the rotation, which multiplies onto the matrix it leaves
    // current.
    setFeedbackView(range);
    glRotatef(above ? 90.0f : -90.0f, 1.0f, 0.0f, 0.0f);
    auto primitives = captureFeedback(draw);
    // Above: eye = (x, -z, y); below: eye = (x, z, -y).
    for (auto& p : primitives) {
        for (auto& v : p.vertices) {
            // Until this step the field named world holds eye coordinates. Seen from above, the
            // world point (1, 2, 3) arrives as (1, -3, 2) and is turned back into (1, 2, 3).
            const Vec3 eye = v.world;
            v.world = above ? Vec3(eye.x, eye.z, -eye.y) : Vec3(eye.x, -eye.z, eye.y);
        }
    }
    return primitives;
}

// How many feedback polygons one quad comes out as (the renderer may split it).
size_t primitivesPerQuad() {
    // With culling off the count does not depend on which way the square faces under the current
    // matrices. The result is 1 if the renderer keeps quads whole and 2 if it splits them into
    // triangles. Culling is on when this returns, whatever it was before.
    glDisable(GL_CULL_FACE);
    const auto square = captureFeedback([] {
        glBegin(GL_QUADS);
        glVertex3f(0, 0, 0);
        glVertex3f(0.5f, 0, 0);
        glVertex3f(0.5f, 0.5f, 0);
        glVertex3f(0, 0.5f, 0);
        glEnd();
    });
    glEnable(GL_CULL_FACE);
    return square.size();
}

// The vertices of primitives [first, first + count).
std::vector<FeedbackVertex> verticesOf(const std::vector<FeedbackPrimitive>& primitives,
                                       size_t first, size_t count) {
    std::vector<FeedbackVertex> vertices;
    // The range is not checked against the list, so callers assert its size first. With two
    // polygons per quad, cell 3 is first = 6, count = 2.
    for (size_t i = first; i < first + count; ++i)
        vertices.insert(vertices.end(), primitives[i].vertices.begin(),
                        primitives[i].vertices.end());
    return vertices;
}

// Mean of the vertices, which must not be empty because the sum is divided by their number. A quad
// split into two triangles lists the ends of its diagonal twice, but these are opposite corners,
// so the mean is still the middle of the square.
Vec3 centreOf(const std::vector<FeedbackVertex>& vertices) {
    Vec3 sum;
    for (const auto& v : vertices)
        sum = sum + v.world;
    return sum / static_cast<float>(vertices.size());
}

// Draws with default options; the counters are required by the call and dropped afterwards.
void drawCity(const CityDrawer& drawer) {
    DrawCounters counters;
    drawer.draw(nullptr, DisplayOptions(), counters);
}

class CityDraw : public GlTest {
  protected:
    // Loads into the fixture's own city and returns a reference to it, valid as long as the test
    // runs. A failed load is reported with its log but does not stop the test, since the ASSERT
    // macros cannot be used in a function that returns a value.
    City& load(const std::string& text) {
        const LoadOutcome outcome = files_.load(city_, text);
        EXPECT_TRUE(outcome.ok) << outcome.log;
        return city_;
    }
    CityFiles files_;
    City city_;
};

TEST_F(CityDraw, GroundCellIsOneBrownSquareAtTheCityCorner) {
    City& city = load("[Globals] One 1 1 0 0 0 [Intersections] [Roads] [Zones]");
    const CityDrawer drawer(city);
    const size_t perQuad = primitivesPerQuad();
    const auto above = captureFrom(true, 10.0f, [&] { drawCity(drawer); });
    // Stops here on a wrong count, because verticesOf below indexes perQuad primitives.
    ASSERT_EQ(above.size(), perQuad);
    // Every vertex is one of the four corners, and every corner is used.
    const Vec3 corners[4] = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
    // Checking both ways matters: vertices that all sat on one corner would pass the position
    // check alone, and a stray vertex would pass the used check alone.
    bool used[4] = {false, false, false, false};
    for (const auto& p : above)
        EXPECT_TRUE(p.isPolygon());
    for (const auto& v : verticesOf(above, 0, perQuad)) {
        EXPECT_TRUE(sameColour(v, brown));
        EXPECT_NEAR(v.world.y, 0.0, 1e-2);
        bool atCorner = false;
        for (int k = 0; k < 4; ++k) {
            if (std::fabs(v.world.x - corners[k].x) < 1e-2f &&
                std::fabs(v.world.z - corners[k].z) < 1e-2f) {
                used[k] = true;
                atCorner = true;
            }
        }
        EXPECT_TRUE(atCorner) << v.world.x << "," << v.world.z;
    }
    for (bool corner : used)
        EXPECT_TRUE(corner);
    // Seen from below, the square is culled.
    EXPECT_TRUE(captureFrom(false, 10.0f, [&] { drawCity(drawer); }).empty());
}

TEST_F(CityDraw, CellsTakeTheColourOfTheirType) {
    // Row 0: intersection, two road cells, intersection; row 1: the three zoned kinds and
    // ground. No approach has a light, so intersections draw only their square.
    City& city = load("[Globals] Colours 4 2 2 1 3\n"
                      "[Intersections] 0 0 0 -1 -1 -1 -1 1 3 0 3 -1 9 -1\n"
                      "[Roads] 0 1\n[Zones] 1 0 1 2 1 1 3 2 1\n");
    const CityDrawer drawer(city);
    const Rgb expected[2][4] = {{grey, grey, grey, grey}, {green, blue, yellow, brown}};
    const size_t perQuad = primitivesPerQuad();
    const auto primitives = captureFrom(true, 20.0f, [&] { drawCity(drawer); });
    ASSERT_EQ(primitives.size(), 8 * perQuad);
    // Column by column, and row by row within a column.
    for (size_t cell = 0; cell < 8; ++cell) {
        const auto vertices = verticesOf(primitives, cell * perQuad, perQuad);
        const Vec3 centre = centreOf(vertices);
        // The 4 x 2 city spans x from -12 to 12 and z from -6 to 6 in cells of 6. Cell 5 has its
        // centre at (3, 0, 3), so col = floor(15 / 6) = 2 and row = floor(9 / 6) = 1, which
        // matches 5 / 2 and 5 % 2 and is expected to be yellow.
        const int col = static_cast<int>(std::floor((centre.x + 12.0f) / 6.0f));
        const int row = static_cast<int>(std::floor((centre.z + 6.0f) / 6.0f));
        EXPECT_EQ(col, static_cast<int>(cell / 2));
        EXPECT_EQ(row, static_cast<int>(cell % 2));
        for (const auto& v : vertices)
            EXPECT_TRUE(sameColour(v, expected[row][col])) << col << "," << row;
    }
}

TEST_F(CityDraw, PixelsShowTheZoneColoursUntextured) {
    City& city = load("[Globals] Colours 4 2 2 1 3\n"
                      "[Intersections] 0 0 0 -1 -1 -1 -1 1 3 0 -1 -1 -1 -1\n"
                      "[Roads] 0 1\n[Zones] 1 0 1 2 1 1 3 2 1\n");
    const CityDrawer drawer(city);
    // A white texture left bound must not show: the city draws with texture 0.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // With GL_REPLACE a sampled texel takes the place of the vertex colour, so if this texture
    // were applied the pixels would read white instead of the zone colours.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // The 24 x 12 city fills an 800 x 400 strip of the window seen from above.
    glViewport(0, 0, 800, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One cell of 6 units becomes 200 pixels each way, so the sample points below fall in the
    // middle of the cells, away from their edges.
    glOrtho(-12, 12, -6, 6, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCity(drawer);
    glFinish();

    const Rgb expected[2][4] = {{grey, grey, grey, grey}, {green, blue, yellow, brown}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Row 0 lies at -z, the top of the picture.
            const int x = col * 200 + 100;
            // glReadPixels counts rows from the bottom, so row 0 is read at y = 300 and row 1 at y
            // = 100.
            const int y = 400 - (row * 200 + 100);
            unsigned char pixel[3] = {0, 0, 0};
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
            const Rgb& c = expected[row][col];
            // A tolerance of 2 steps out of 255 allows for rounding to the framebuffer's depth:
            // brown's red of 0.47 is 119.85.
            EXPECT_NEAR(pixel[0], c.r * 255, 2) << col << "," << row;
            EXPECT_NEAR(pixel[1], c.g * 255, 2) << col << "," << row;
            EXPECT_NEAR(pixel[2], c.b * 255, 2) << col << "," << row;
        }
    }
    glDeleteTextures(1, &texture);
}

// Rotation about +y by degrees, as glRotatef applies it.
Vec3 rotateY(const Vec3& p, float degrees) {
    // A turn of 90 degrees takes (1, 0, 0) to (0, 0, -1).
    const float a = degrees * static_cast<float>(M_PI) / 180.0f;
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}

TEST_F(CityDraw, LightsStandAtTheCornersTurnedPerSlot) {
    // Slot 0 Red, 1 Green, 2 Amber, 3 Red.
    City& city = load("[Globals] Lights 1 1 1 0 0 [Intersections] 0 0 0 0 1 2 0 [Roads] [Zones]");
    const CityDrawer drawer(city);
    TrafficLight reference(Red);
    // One light drawn by itself, with no placement, is the pattern the four lights in the city are
    // compared with after turning and moving it.
    const auto lone =
        captureFrom(true, 10.0f, [&] { TrafficLightDrawer::draw(reference, DisplayOptions()); });
    ASSERT_FALSE(lone.empty());

    const size_t perQuad = primitivesPerQuad();
    const auto primitives = captureFrom(true, 10.0f, [&] { drawCity(drawer); });
    // Every light must give as many primitives as the lone one, whatever its state, since the
    // blocks below are found by steps of lone.size().
    ASSERT_EQ(primitives.size(), perQuad + 4 * lone.size());
    for (const auto& v : verticesOf(primitives, 0, perQuad))
        EXPECT_TRUE(sameColour(v, grey));

    // Listed in the order the lights are drawn, slot 0 last, because entry k is matched with the
    // k-th block of primitives after the ground square.
    const struct {
        int slot;
        Vec3 corner; // in the cell, whose corner is the city position (-3, 0, -3)
        float degrees;
    } places[4] = {{1, {6, 0.001f, 0}, 0},
                   {2, {0, 0.001f, 0}, 90},
                   {3, {0, 0.001f, 6}, 180},
                   {0, {6, 0.001f, 6}, 270}};
    const Vec3 cityCorner(-3, 0, -3);
    const Intersection* intersection = city.graph().get(0);
    for (int k = 0; k < 4; ++k) {
        bool litShown = false;
        const auto state = intersection->signalState(places[k].slot);
        const Rgb lit = state == Red     ? Rgb{1, 0, 0}
                        : state == Green ? Rgb{0, 1, 0}
                                         : Rgb{1, 0.5f, 0};
        for (size_t i = 0; i < lone.size(); ++i) {
            const auto& drawn = primitives[perQuad + k * lone.size() + i];
            ASSERT_EQ(drawn.vertices.size(), lone[i].vertices.size());
            for (size_t j = 0; j < drawn.vertices.size(); ++j) {
                // Turn first, then move. For slot 2 a lone vertex (1, y, 0) turns to (0, y, -1)
                // and ends at (-3, y + 0.001, -4).
                const Vec3 want = rotateY(lone[i].vertices[j].world, places[k].degrees) +
                                  places[k].corner + cityCorner;
                const Vec3 got = drawn.vertices[j].world;
                EXPECT_NEAR(got.x, want.x, 5e-3) << "slot " << places[k].slot;
                EXPECT_NEAR(got.y, want.y, 5e-3) << "slot " << places[k].slot;
                EXPECT_NEAR(got.z, want.z, 5e-3) << "slot " << places[k].slot;
                // The lone light is red while these differ in state, so colours are not compared
                // vertex by vertex; it is enough that the lit colour of the slot's state appears
                // somewhere in its block.
                litShown = litShown || sameColour(drawn.vertices[j], lit);
            }
        }
        EXPECT_TRUE(litShown) << "slot " << places[k].slot;
    }
}

TEST_F(CityDraw, DrawingLeavesTheLightsAsTheyAre) {
    City& city = load("[Globals] Still 1 1 1 0 0 [Intersections] 0 0 0 0 1 -1 -1 [Roads] [Zones]");
    const Intersection* intersection = city.graph().get(0);
    const CityDrawer drawer(city);
    setFeedbackView(20.0f);
    // A drawing that also advanced the lights would lower the remaining times checked below.
    for (int frame = 0; frame < 3; ++frame)
        captureFeedback([&] { drawCity(drawer); });
    EXPECT_EQ(intersection->light(0)->remainingMs(), 8500);
    EXPECT_EQ(intersection->light(1)->remainingMs(), 7000);
}

TEST_F(CityDraw, BuildingsFollowTheCellsInFileOrder) {
    City& city = load("[Globals] Built 2 1 0 0 0 [Intersections] [Roads] [Zones]");
    // The first building stands in the right-hand cell and the second in the left-hand one, so
    // drawing them column by column instead of in file order would put green first and fail.
    const std::string path =
        files_.dir().write("test.gcity", "[Globals] 2 [Buildings] 3 1 0 1 1 1 1 0 0 1 2 1");
    MessageList messages;
    ASSERT_TRUE(city.loadBuildings(path.c_str(), messages));
    const CityDrawer drawer(city);
    const size_t perQuad = primitivesPerQuad();
    const auto primitives = captureFrom(true, 20.0f, [&] { drawCity(drawer); });
    ASSERT_GT(primitives.size(), 2 * perQuad);
    // The two ground cells first, then the yellow building's faces, then the green one's.
    int stage = 0;
    for (size_t i = 0; i < primitives.size(); ++i) {
        const FeedbackVertex& v = primitives[i].vertices[0];
        if (i < 2 * perQuad) {
            EXPECT_TRUE(sameColour(v, brown));
            continue;
        }
        // Only the first vertex of each primitive is looked at, and faces in neither colour just
        // have to lie above the ground.
        EXPECT_GT(v.world.y, 0.0f);
        if (sameColour(v, yellow)) {
            EXPECT_EQ(stage, 0) << "yellow after green";
            EXPECT_GT(v.world.x, 0.0f);
        } else if (sameColour(v, green)) {
            stage = 1;
            EXPECT_LT(v.world.x, 0.0f);
        }
    }
    // The stage moves to 1 at the first green face, so this also fails if no green face was drawn.
    EXPECT_EQ(stage, 1);
}

} // namespace
