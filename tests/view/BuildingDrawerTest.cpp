/*
 * Checks a building's box as OpenGL hands it back in feedback mode: the order, corners, colour,
 * normals and culling of its faces, its outline and the drawn count. The fixture puts a building
 * at a known place, the tests adjust options and GL state and capture a draw, and in the geometry
 * tests an Unprojector turns the captured window coordinates back into world positions. Helpers
 * then sort the polygons by the box plane they lie in. An Unprojector has to be made while the
 * matrices used for the draw are in force.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <GL/glu.h>

#include "city/Building.h"
#include "city/Zone.h"
#include "support/GlTest.h"
#include "view/BuildingDrawer.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"

namespace {
// The values index all[] in faceOf, the corner table and the expected lit colours, and follow the
// order in which the faces are emitted. Reordering them means reordering those tables too.
// NotAFace stays last, since the loops run over the six values before it.
enum FaceName { Bottom, Top, NearZ, FarX, FarZ, NearX, NotAFace };

// The box of a building sized (1, 2, 1) cells, from its position.
constexpr float lowX = 1, highX = 5, lowY = 0.02f, highY = 12, lowZ = 1, highZ = 5;

// Maps feedback vertices back through the matrices that were current at capture.
struct Unprojector {
    // Copies taken by the constructor, so later matrix changes do not reach an existing object. A
    // new view needs a new Unprojector.
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    Unprojector() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    Vec3 operator()(const FeedbackVertex& v) const {
        GLdouble x, y, z;
        gluUnProject(v.window.x, v.window.y, v.window.z, modelview, projection, viewport, &x, &y,
                     &z);
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
};

// The tolerance takes up rounding from the trip to window coordinates and back, yet stays below
// the 0.005 by which the outline is set off, so an outline corner at x 5.005 does not pass for a
// box corner at x 5.
bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// Which face of the box at position p a polygon lies in.
FaceName faceOf(const FeedbackPrimitive& polygon, const Unprojector& toWorld, const Vec3& p) {
    // Each plane starts as a candidate and is struck out by the first vertex off it. A bottom
    // triangle with x 1, 5, 5 and z 1, 1, 5 loses the four sides and the top, while y 0.02 keeps
    // Bottom.
    bool all[6] = {true, true, true, true, true, true};
    for (const auto& fv : polygon.vertices) {
        const Vec3 v = toWorld(fv) - p;
        all[Bottom] = all[Bottom] && near(v.y, lowY);
        all[Top] = all[Top] && near(v.y, highY);
        all[NearZ] = all[NearZ] && near(v.z, lowZ);
        all[FarX] = all[FarX] && near(v.x, highX);
        all[FarZ] = all[FarZ] && near(v.z, highZ);
        all[NearX] = all[NearX] && near(v.x, lowX);
    }
    for (int f = 0; f < 6; ++f)
        if (all[f])
            return static_cast<FaceName>(f);
    return NotAFace;
}

// The faces in the order they were emitted, a face split into several polygons once.
std::vector<FaceName> facesOf(const std::vector<FeedbackPrimitive>& primitives,
                              const Unprojector& toWorld, const Vec3& p) {
    std::vector<FaceName> faces;
    for (const auto& primitive : primitives) {
        if (!primitive.isPolygon())
            continue;
        const FaceName f = faceOf(primitive, toWorld, p);
        // Merges neighbours alone: a face that came back after another one would be listed twice
        // and break the comparison with the expected order.
        if (faces.empty() || faces.back() != f)
            faces.push_back(f);
    }
    return faces;
}

// The polygons of each face in emission order, one group per face.
std::vector<std::vector<const FeedbackPrimitive*>>
polygonsByFace(const std::vector<FeedbackPrimitive>& primitives, const Unprojector& toWorld,
               const Vec3& p) {
    // The groups point into primitives, so that vector has to outlive them unchanged.
    std::vector<std::vector<const FeedbackPrimitive*>> groups;
    FaceName last = NotAFace;
    for (const auto& primitive : primitives) {
        if (!primitive.isPolygon())
            continue;
        const FaceName f = faceOf(primitive, toWorld, p);
        // The test for empty is needed because last starts as NotAFace: a first polygon in no face
        // would otherwise open no group, and back() would be called on an empty vector.
        if (groups.empty() || f != last)
            groups.emplace_back();
        groups.back().push_back(&primitive);
        last = f;
    }
    return groups;
}

// Index of the corner at v, or -1.
int cornerIndex(const Vec3& v, const Vec3* corners) {
    for (int i = 0; i < 8; ++i)
        if (near(v.x, corners[i].x) && near(v.y, corners[i].y) && near(v.z, corners[i].z))
            return i;
    // The -1 lands in the set of seen corners and makes its comparison with the expected four
    // fail.
    return -1;
}

// Returns copies rather than pointers, so a caller may pass the temporary from captureFeedback
// directly.
std::vector<FeedbackPrimitive> linesOf(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<FeedbackPrimitive> lines;
    for (const auto& primitive : primitives)
        if (primitive.isLine())
            lines.push_back(primitive);
    return lines;
}

class BuildingDraw : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        building.placeOnGrid(3, 4, {-30, 0, -30});
        building.setSize(1, 2, 1);
        drawer = std::make_unique<BuildingDrawer>(building);
        setFeedbackView(20.0f);
    }
    // Draws the building with no frustum.
    void draw() const {
        DrawCounters counters;
        drawer->draw(nullptr, options, counters);
    }

    // Declared before drawer and so destroyed after it, as drawer is built from this object.
    Building building{static_cast<int32_t>(ZoneType::Zone2)};
    std::unique_ptr<BuildingDrawer> drawer;
    DisplayOptions options;
    // Where placeOnGrid(3, 4) puts the building with cells of 6 units: -30 + 3 * 6 = -12 and -30 +
    // 4 * 6 = -6.
    const Vec3 position{-12, 0, -6};
};
} // namespace

TEST_F(BuildingDraw, FacesComeInOrderWithTheirCornersColourAndNormals) {
    options.outlines = false;
    glDisable(GL_CULL_FACE);
    const Unprojector toWorld;
    const auto primitives = captureFeedback([&] { draw(); });
    EXPECT_EQ(facesOf(primitives, toWorld, position),
              (std::vector<FaceName>{Bottom, Top, NearZ, FarX, FarZ, NearX}));
    // Each face covers its four corners, whether it comes as one quad or two triangles.
    const int cornersOf[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const auto faces = polygonsByFace(primitives, toWorld, position);
    // Six groups mean that no face was interrupted by another; the assertion also keeps faces[f]
    // in range.
    ASSERT_EQ(faces.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        std::set<int> expected(cornersOf[f], cornersOf[f] + 4), seen;
        for (const FeedbackPrimitive* p : faces[f]) {
            for (const auto& fv : p->vertices) {
                seen.insert(cornerIndex(toWorld(fv) - position, building.corners()));
                EXPECT_FLOAT_EQ(fv.r, 0.05f);
                EXPECT_FLOAT_EQ(fv.g, 0.05f);
                EXPECT_FLOAT_EQ(fv.b, 0.75f);
            }
        }
        EXPECT_EQ(seen, expected) << "face " << f;
    }

    // Lit from a direction L with no ambient light, each face's colour is its own
    // colour times n.L: only outward normals give the three lit faces these values.
    const GLfloat direction[4] = {1, 2, 3, 0}, white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    // GL transforms the position by the modelview matrix current at this call, and a w of 0 makes
    // it a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // Makes the material follow glColor; without it lighting would use the default material and
    // the zone colour would be lost.
    glEnable(GL_COLOR_MATERIAL);
    const auto lit = captureFeedback([&] { draw(); });
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    const auto litFaces = polygonsByFace(lit, toWorld, position);
    ASSERT_EQ(litFaces.size(), 6u);
    const float root14 = std::sqrt(14.0f);
    // The direction (1, 2, 3) has length root 14, so the top gets 0.75 * 2 / 3.742 = 0.40, FarX
    // 0.20 and FarZ 0.60. The opposite faces have a negative n.L, which GL clamps to 0.
    const float expectedBlue[6] = {0, 0.75f * 2 / root14, 0, 0.75f / root14, 0.75f * 3 / root14, 0};
    for (int f = 0; f < 6; ++f)
        EXPECT_NEAR(litFaces[f][0]->vertices[0].b, expectedBlue[f], 0.01) << "face " << f;
}

TEST_F(BuildingDraw, OnlyFacesTurnedToTheViewerShowFromOutside) {
    struct ViewCase {
        Vec3 from; // direction from the box's centre to the eye
        std::vector<FaceName> faces;
    };
    // The bottom shows only from inside: it passes from above, where the top hides it,
    // and is culled from below.
    const ViewCase cases[] = {
        {{1, 1, 1}, {Bottom, Top, FarX, FarZ}},
        {{-1, 1, -1}, {Bottom, Top, NearZ, NearX}},
        {{-1, -1, -1}, {NearZ, NearX}},
        {{1, -1, 1}, {FarX, FarZ}},
    };
    options.outlines = false;
    const Vec3 centre = position + Vec3(3, 6, 3);
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from.x << " " << c.from.y << " " << c.from.z);
        // gluLookAt multiplies onto the current matrix, so without this reset each case would add
        // to the view before it.
        glLoadIdentity();
        // The eye is about 1.7 units from the centre, inside the box: c.from counts as a
        // direction, which is what decides the facing under a parallel projection.
        const Vec3 eye = centre + c.from;
        gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
        const Unprojector toWorld;
        const auto primitives = captureFeedback([&] { draw(); });
        EXPECT_EQ(facesOf(primitives, toWorld, position), c.faces);
    }
}

TEST_F(BuildingDraw, OutlineEdgesStandJustOutsideTheBox) {
    glDisable(GL_CULL_FACE);
    const Unprojector toWorld;
    const auto lines = linesOf(captureFeedback([&] { draw(); }));
    ASSERT_EQ(lines.size(), 12u);
    // The outline stands 0.005 outside the four sides. Its lower edge is lifted from 0.02 to
    // 0.025, and its upper edge is level with the top.
    const float x0 = lowX - 0.005f, x1 = highX + 0.005f, z0 = lowZ - 0.005f, z1 = highZ + 0.005f;
    const float b = 0.025f, t = highY;
    const Vec3 o[8] = {{x0, b, z0}, {x1, b, z0}, {x1, b, z1}, {x0, b, z1},
                       {x0, t, z0}, {x1, t, z0}, {x1, t, z1}, {x0, t, z1}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 4}};
    for (int e = 0; e < 12; ++e) {
        for (int k = 0; k < 2; ++k) {
            const auto& fv = lines[e].vertices[k];
            const Vec3 v = toWorld(fv) - position;
            const Vec3& want = o[edges[e][k]];
            EXPECT_TRUE(near(v.x, want.x) && near(v.y, want.y) && near(v.z, want.z))
                << "edge " << e << " vertex " << k << ": " << v.x << " " << v.y << " " << v.z;
            // No component is below zero, so a zero sum means black.
            EXPECT_EQ(fv.r + fv.g + fv.b, 0.0f) << "edge " << e;
        }
    }
    // Read after the draw, so this checks the line width left in the GL state.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}

TEST_F(BuildingDraw, EachTypeHasTheColourOfItsZonedLand) {
    struct ColourCase {
        int32_t type;
        float r, g, b;
    };
    // Type 7 has no colour of its own and takes the current one.
    const ColourCase cases[] = {{static_cast<int32_t>(ZoneType::Zone1), 0.05f, 0.75f, 0.05f},
                                {static_cast<int32_t>(ZoneType::Zone2), 0.05f, 0.05f, 0.75f},
                                {static_cast<int32_t>(ZoneType::Zone3), 0.75f, 0.75f, 0.05f},
                                {7, 0.3f, 0.6f, 0.9f}};
    options.outlines = false;
    glDisable(GL_CULL_FACE);
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.type);
        Building b(c.type);
        b.setSize(1, 1, 1);
        const BuildingDrawer colourDrawer(b);
        // Set again for each case, because a draw may change the current colour. Type 7 comes last
        // and would otherwise inherit the colour of the case before it.
        glColor3f(0.3f, 0.6f, 0.9f);
        DrawCounters counters;
        const auto primitives =
            captureFeedback([&] { colourDrawer.draw(nullptr, options, counters); });
        ASSERT_FALSE(primitives.empty());
        for (const auto& p : primitives) {
            EXPECT_NEAR(p.vertices[0].r, c.r, 1e-6);
            EXPECT_NEAR(p.vertices[0].g, c.g, 1e-6);
            EXPECT_NEAR(p.vertices[0].b, c.b, 1e-6);
        }
    }
}

TEST_F(BuildingDraw, CullingCountingAndOutlinesFollowTheViewAndModes) {
    // drawn is what the counter should report, the two flags are what GL should hand back. They
    // part when no frustum is given: the building at column 30 counts as drawn, yet GL clips it
    // away.
    struct DrawCase {
        const char* name;
        int col;         // grid column in the city at (-30, 0, -30); the view spans x +-20
        bool useFrustum; // false: no frustum, nothing culled
        GLenum mode;
        bool outlines;
        int drawn;
        bool facesShow, outlineShows;
    };
    const DrawCase cases[] = {
        {"in view", 3, true, GL_FILL, true, 1, true, true},
        {"no frustum counts it drawn", 30, false, GL_FILL, true, 1, false, false},
        {"out of view", 30, true, GL_FILL, true, 0, false, false},
        // The corner lies left of the view, the box reaches into it.
        {"corner outside, box inside", 1, true, GL_FILL, true, 1, true, true},
        {"line mode leaves the outline out", 3, true, GL_LINE, true, 1, true, false},
        {"outlines off", 3, true, GL_FILL, false, 1, true, false},
    };
    glDisable(GL_CULL_FACE);
    const Frustum frustum = frustumOfCurrentMatrices();
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCounters counters;
        options.outlines = c.outlines;
        // Set together with glPolygonMode below, so that the drawer's options and the GL state
        // describe the same mode.
        options.filled = c.mode == GL_FILL;
        // Column 1 gives x = -30 + 6 = -24 and a box from -23 to -19, which crosses the view's
        // edge at -20. Column 30 gives x = 150, far outside.
        building.placeOnGrid(c.col, 4, {-30, 0, -30});
        glPolygonMode(GL_FRONT_AND_BACK, c.mode);
        const auto primitives = captureFeedback(
            [&] { drawer->draw(c.useFrustum ? &frustum : nullptr, options, counters); });
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        EXPECT_EQ(counters.buildings, c.drawn);
        // Sorted by colour and not by primitive type, because in line mode the faces come back as
        // lines too. Zone2 faces have blue 0.75, the outline 0.
        size_t black = 0, coloured = 0;
        for (const auto& p : primitives)
            (p.vertices[0].b == 0.0f ? black : coloured) += 1;
        EXPECT_EQ(coloured > 0, c.facesShow);
        EXPECT_EQ(black > 0, c.outlineShows);
    }
}
