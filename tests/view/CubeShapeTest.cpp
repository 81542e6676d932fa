// The toolkit-free cube against the toolkit's own: the same primitives in feedback mode
// and the same pixels, solid and wire, at the edges the traffic lights use.
#include <vector>

#include "support/GlTest.h"
#include "view/CubeShape.h"
#include "view/Picture.h"

namespace {
// Starts both matrices from identity, so repeated calls do not pile up rotations. The unequal
// scale makes swapped axes show. At the largest edge, 1.301, the scaled half diagonal is about
// 1.14, inside the smallest limit of 1.2, so nothing is clipped.
void view() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.5, 1.5, -1.2, 1.2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30.0f, 1.0f, 1.0f, 0.0f);
    glRotatef(20.0f, 0.0f, 0.0f, 1.0f);
    glScalef(1.0f, 0.8f, 1.2f);
}

std::vector<float> flat(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<float> out;
    for (const FeedbackPrimitive& p : primitives) {
        // A reset token only marks a line where the stipple restarts; folding it into the plain
        // line token lets lines issued in different groupings compare equal.
        out.push_back(static_cast<float>(p.token == GL_LINE_RESET_TOKEN ? GL_LINE_TOKEN : p.token));
        for (const FeedbackVertex& v : p.vertices)
            out.insert(out.end(), {v.window.x, v.window.y, v.window.z, v.r, v.g, v.b});
    }
    return out;
}

Picture drawn(void (*draw)(float), float edge) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view();
    glColor3f(0.2f, 0.6f, 0.9f);
    draw(edge);
    return Picture::readFramebuffer(800, 600);
}

// The toolkit's cubes take a double, so these wrappers give them the signature that drawn expects.
void toolkitSolid(float edge) {
    glutSolidCube(edge);
}
void toolkitWire(float edge) {
    glutWireCube(edge);
}
} // namespace

class CubeShapeTest : public GlTest {};

TEST_F(CubeShapeTest, SameAsTheToolkitsCubeInFeedbackAndInPixels) {
    // Culling also applies in feedback mode and would drop the faces turned away.
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    for (const float edge : {1.0f, 1.001f, 1.3f, 1.301f}) {
        SCOPED_TRACE(edge);
        view();
        const auto ours = flat(captureFeedback([&] { CubeShape::solid(edge); }));
        view();
        const auto theirs = flat(captureFeedback([&] { glutSolidCube(edge); }));
        // Twelve triangles of one token and three vertices with six values each: 12 * 19 = 228.
        EXPECT_EQ(ours.size(), 12u * (1 + 3 * 6));
        EXPECT_EQ(ours, theirs);
        view();
        const auto oursWire = flat(captureFeedback([&] { CubeShape::wire(edge); }));
        view();
        const auto theirsWire = flat(captureFeedback([&] { glutWireCube(edge); }));
        // Six faces with four sides each, so every cube edge is drawn twice: 24 * 13 = 312.
        EXPECT_EQ(oursWire.size(), 24u * (1 + 2 * 6));
        EXPECT_EQ(oursWire, theirsWire);

        EXPECT_EQ(drawn(CubeShape::solid, edge).rgb(), drawn(toolkitSolid, edge).rgb());
        EXPECT_EQ(drawn(CubeShape::wire, edge).rgb(), drawn(toolkitWire, edge).rgb());
    }
}
