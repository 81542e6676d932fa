/*
 * Keeps one hidden window for the test program and reads back what drawing produces, as feedback
 * primitives or as pixels. The GL calls need the context that ensureGlWindow makes current;
 * resetGlState calls it itself. For feedback, setFeedbackView stores its range and captureFeedback
 * uses it through readVertex to undo the projection, so world coordinates are right only if draw
 * leaves that view alone.
 */
#include "support/GlTest.h"

#include <algorithm>
#include <cstdlib>

#include <dlfcn.h>

namespace {
int window = 0;
float feedbackRange = 1.0f;
constexpr int feedbackViewport = 1000;
} // namespace

namespace {
// The software driver is unloaded before the leak checker runs at exit, which leaves its
// allocations without a module name to suppress. Keeping it loaded lets tests/lsan.supp
// name it.
void keepDriverLoaded() {
    const char* drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"};
    for (const char* driver : drivers) {
        // RTLD_NODELETE keeps the module mapped even after its handles are closed, so the handle
        // is not stored. If neither name opens, the tests go on without it.
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            return;
    }
}
} // namespace

void ensureGlWindow() {
    // GLUT numbers windows from 1, so 0 means none yet. Later calls only make the window current,
    // since glutInit must not run twice.
    if (window != 0) {
        glutSetWindow(window);
        return;
    }
    keepDriverLoaded();
    int argc = 1;
    char name[] = "ardevon-tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    window = glutCreateWindow("ardevon-tests");
    // freeglut stops the program when it has to draw a window that has no display callback.
    glutDisplayFunc([] {});
    glutHideWindow();
    // One pass over the waiting events; glutMainLoop would not return to the test.
    glutMainLoopEvent();
}

void resetGlState() {
    ensureGlWindow();
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Modelview comes last so that it is the current matrix mode when a test starts.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_SCISSOR_TEST);
    glColor4f(1, 1, 1, 1);
    glLineWidth(1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Clears errors left by an earlier test. Each call returns one error flag, hence the loop.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void setFeedbackView(float range) {
    feedbackRange = range;
    // May be larger than the 800 x 600 window, as feedback mode draws no pixels. With range 50 one
    // unit of window x is 0.1 in world x.
    glViewport(0, 0, feedbackViewport, feedbackViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-range, range, -range, range, -range, range);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

namespace {
// A GL_3D_COLOR vertex is seven values: x, y, depth and four colour channels. i moves past them,
// to the next vertex or token.
FeedbackVertex readVertex(const std::vector<GLfloat>& buffer, size_t& i) {
    FeedbackVertex v;
    v.window = {buffer[i], buffer[i + 1], buffer[i + 2]};
    v.r = buffer[i + 3];
    v.g = buffer[i + 4];
    v.b = buffer[i + 5];
    v.a = buffer[i + 6];
    i += 7;
    // With range 50, window x 750 gives (750 - 500) / 500 * 50 = 25, and depth 0.25 gives -(0.5 -
    // 1) * 50 = 25.
    const float half = feedbackViewport * 0.5f;
    // glOrtho maps eye z = -range to depth 0 and +range to depth 1 reversed (z_ndc = -z/r).
    v.world = {(v.window.x - half) / half * feedbackRange,
               (v.window.y - half) / half * feedbackRange,
               -(v.window.z * 2.0f - 1.0f) * feedbackRange};
    return v;
}
} // namespace

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    // About four million values. A triangle takes 23 (token, count, three vertices), so over
    // 180,000 fit.
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of values written, negative if the buffer was too
    // small.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> primitives;
    if (used < 0) {
        ADD_FAILURE() << "feedback buffer overflow";
        return primitives;
    }
    size_t i = 0;
    const size_t end = static_cast<size_t>(used);
    while (i < end) {
        const GLenum token = static_cast<GLenum>(buffer[i++]);
        FeedbackPrimitive p{token, {}};
        switch (token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            p.vertices.push_back(readVertex(buffer, i));
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            p.vertices.push_back(readVertex(buffer, i));
            p.vertices.push_back(readVertex(buffer, i));
            break;
        case GL_POLYGON_TOKEN: {
            // Polygons carry their own vertex count, which clipping can raise: a triangle may come
            // back with four or more vertices.
            const int n = static_cast<int>(buffer[i++]);
            for (int k = 0; k < n; ++k)
                p.vertices.push_back(readVertex(buffer, i));
            break;
        }
        // The marker's value is skipped, but the primitive is still listed, with no vertices.
        case GL_PASS_THROUGH_TOKEN:
            ++i;
            break;
        // The length of an unknown token is unknown too, so parsing cannot go on; the primitives
        // read so far are returned.
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            return primitives;
        }
        primitives.push_back(std::move(p));
    }
    return primitives;
}

Frustum frustumOfCurrentMatrices() {
    float projection[16];
    float modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    Frustum frustum;
    frustum.extractFrom(projection, modelview);
    return frustum;
}

std::vector<unsigned char> readBackBuffer(int width, int height) {
    glFinish();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    // Rows without padding, as the buffer is sized. With an alignment of 4, a row of 5 pixels
    // would take 16 bytes instead of 15 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

PixelDifference comparePixels(const std::vector<unsigned char>& a,
                              const std::vector<unsigned char>& b, int levelTolerance) {
    EXPECT_EQ(a.size(), b.size());
    PixelDifference d;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        // The largest channel difference decides, so a pixel counts once: (10, 20, 30) against
        // (12, 20, 25) gives 5, which is changed, and beyond a tolerance of 4.
        int worst = 0;
        for (size_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(a[i + k] - b[i + k]));
        d.changed += worst > 0;
        d.beyond += worst > levelTolerance;
    }
    return d;
}
