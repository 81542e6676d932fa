#include <GL/glu.h>

#include "support/GlTest.h"
#include "view/Camera.h"
#include "view/FrameView.h"
#include "view/Matrix4.h"

namespace {
void expectMatrixNear(const float* ours, const float* gl, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ours[i], gl[i], tolerance) << "element " << i;
}

float current(GLenum matrix, int i) {
    float m[16];
    glGetFloatv(matrix, m);
    return m[i];
}
} // namespace

using FrameViewGl = GlTest;

// The matrices the frame computes are those GLU would have put on the stacks.
TEST_F(FrameViewGl, ViewingMatricesMatchGluLookAt) {
    struct Case {
        Vec3 eye, centre, up;
    } cases[] = {
        {{0, 12, 30}, {0, 12, 0}, {0, 1, 0}},         // the free camera at start
        {{-120, 60, 120}, {0, 6, 0}, {0, 1, 0}},      // a fixed camera
        {{0, 30, 18}, {0, 0, 0}, {0, 1, 0}},          // the iso camera
        {{3, 1.5f, -7}, {2.5f, 1.2f, -4}, {0, 1, 0}}, // behind a vehicle
        {{5, 5, 5}, {0, 0, 0}, {0.2f, 1, 0.3f}},      // an up not square to the view
        {{0, 0, 0}, {0, 1, 0.5f}, {0, 0, 1}},         // a camera as constructed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eye.x << "," << c.eye.y << "," << c.eye.z);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, c.up.x, c.up.y,
                  c.up.z);
        float glu[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, glu);
        expectMatrixNear(Matrix4::lookAt(c.eye, c.centre, c.up).data(), glu, 1e-4f);
    }
}

TEST_F(FrameViewGl, PerspectiveMatchesGluPerspective) {
    struct Case {
        double degrees, aspect, near, far;
    } cases[] = {{45.0, 640.0 / 480.0, 0.1, 4800.0},
                 {45.0, 800.0 / 600.0, 0.1, 4800.0},
                 {90.0, 1.0, 1.0, 100.0},
                 {30.0, 0.5, 2.0, 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, aspect " << c.aspect);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(c.degrees, c.aspect, c.near, c.far);
        float glu[16];
        glGetFloatv(GL_PROJECTION_MATRIX, glu);
        expectMatrixNear(Matrix4::perspective(c.degrees, c.aspect, c.near, c.far).data(), glu,
                         1e-5f);
    }
    glMatrixMode(GL_MODELVIEW);
}

// The frame's value holds the camera's eye and the frustum of exactly the matrices it
// writes; writing it sets both matrices and the polygon mode.
TEST_F(FrameViewGl, LoadWritesTheMatricesAndPolygonModeItsFrustumWasBuiltFrom) {
    Camera camera(1, "Fixed 1");
    camera.set(-120, 60, 120, 0, 6, 0, 0, 1, 0);
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "lines");
        DisplayOptions options;
        options.filled = filled;
        const FrameView view = FrameView::of(camera, 640, 480, options);
        EXPECT_EQ(view.eye, camera.eye());
        view.load();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(current(GL_MODELVIEW_MATRIX, i), view.view.m[i]);
            EXPECT_EQ(current(GL_PROJECTION_MATRIX, i), view.projection.m[i]);
        }
        GLint mode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], filled ? GL_FILL : GL_LINE);
        GLint matrixMode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        EXPECT_EQ(matrixMode, GL_MODELVIEW);
        const Frustum readBack = frustumOfCurrentMatrices();
        for (int p = 0; p < 6; ++p)
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(view.frustum.plane(p)[i], readBack.plane(p)[i]);
        // The centre is in view, the eye's back is not.
        EXPECT_TRUE(view.frustum.cubeVisible(0, 6, 0, 0.1f));
        EXPECT_FALSE(view.frustum.cubeVisible(-240, 114, 240, 0.1f));
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST(FrameViewProjection, AZeroHeightWindowCountsAsOnePixelHigh) {
    const Matrix4 flat = FrameView::projectionFor(640, 0);
    const Matrix4 oneHigh = FrameView::projectionFor(640, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(flat.m[i], oneHigh.m[i]);
    EXPECT_GT(flat.m[5], 0.0f);
}
