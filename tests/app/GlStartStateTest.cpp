// The start-up rendering state and the viewport and projection that follow the window's
// size, read back from a real rendering context.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "app/GlStartState.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
#include "support/GlTest.h"
#include "view/Camera.h"
#include "view/FrameView.h"

namespace {

// Adds nothing to GlTest; the empty subclass only gives these tests a suite name of their own.
class Window : public GlTest {};

// The projection is read back column by column: p[0] and p[5] are the x and y scales, p[10] and
// p[14] the depth terms. The size passes through the scene, so the frame uses the height that
// reshapeView stored, not the one the case passed in.
TEST_F(Window, ReshapeKeepsAFortyFiveDegreeProjectionForAnyWindowSize) {
    struct Case {
        int width, height;
        double aspect;
        int viewportHeight;
    };
    const Case cases[] = {
        {1024, 512, 2.0, 512},
        {640, 480, 640.0 / 480.0, 480},
        {800, 0, 800.0, 1}, // a height of 0 counts as 1
    };
    // The y scale of a perspective projection is the cotangent of half the field of view: 1 /
    // tan(22.5 degrees) = 2.41421.
    const double focal = 1.0 / std::tan(45.0 / 2.0 * M_PI / 180.0);
    const double nearPlane = 0.1, farPlane = 4800.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Leave other matrices current and non-identity, as a frame would.
        glMatrixMode(GL_MODELVIEW);
        // This offset and the scale below must be gone after load(). If it multiplied onto the
        // current matrices instead of replacing them, the leftovers would show in p[5] and in the
        // modelview elements.
        glTranslatef(1, 2, 3);
        glMatrixMode(GL_PROJECTION);
        glScalef(3, 3, 3);

        SceneState scene;
        reshapeView(scene, c.width, c.height);
        EXPECT_EQ(scene.windowWidth, c.width);
        EXPECT_EQ(scene.windowHeight, c.viewportHeight);
        // The frame writes the projection of that size with the camera's view.
        const Camera camera(1, "Fixed 1");
        FrameView::of(camera, scene.windowWidth, scene.windowHeight, DisplayOptions()).load();

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.viewportHeight);

        GLdouble p[16];
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        ASSERT_TRUE(std::isfinite(p[0]));
        EXPECT_NEAR(p[5], focal, 1e-5);
        // p[0] is the focal value divided by the aspect, so this quotient gives the aspect back:
        // 2.41421 / 1.20711 = 2 for 1024 x 512. The tolerance grows with the aspect, to 0.08 for
        // 800.
        EXPECT_NEAR(p[5] / p[0], c.aspect, 1e-4 * c.aspect);
        // 4800.1 / -4799.9 is about -1.00004, so the tolerance has to stay below 4e-5 to tell this
        // far plane from an infinite one.
        EXPECT_NEAR(p[10], (farPlane + nearPlane) / (nearPlane - farPlane), 1e-5);
        EXPECT_NEAR(p[14], 2 * farPlane * nearPlane / (nearPlane - farPlane), 1e-5);
        // The -1 copies -z into w, which makes the later division a perspective one; an
        // orthographic matrix has 0 here.
        EXPECT_EQ(p[11], -1.0);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const Matrix4 view = camera.viewMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], view.m[i]) << "modelview element " << i;
    }
}

// Several of the wanted values are also GL's defaults, such as smooth shading and filled polygons.
// Setting the opposites first means that a call dropped from initGlState fails here instead of
// passing by luck.
TEST_F(Window, InitialStateIsTheOneEveryDrawingAssumes) {
    // Start from the opposite of each setting.
    glClearColor(1, 1, 1, 1);
    glShadeModel(GL_FLAT);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);

    std::ostringstream driverInfo;
    initGlState(driverInfo);
    const std::string out = driverInfo.str();

    // Vendor, renderer and version, one line each.
    const std::string expected =
        std::string(reinterpret_cast<const char*>(glGetString(GL_VENDOR))) + "\n" +
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + "\n" +
        reinterpret_cast<const char*>(glGetString(GL_VERSION)) + "\n";
    // Comparing the whole text also shows that nothing besides the three lines is written.
    EXPECT_EQ(out, expected);

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (float channel : clear)
        EXPECT_EQ(channel, 0.0f);
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // GL_POLYGON_MODE returns two values, front then back, so it needs an array; reading it into
    // the single value would write past it.
    GLint polygonModes[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    EXPECT_EQ(polygonModes[0], GL_FILL);
    EXPECT_EQ(polygonModes[1], GL_FILL);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    // Front faces are the ones dropped, so a surface shows only from the side whose winding counts
    // as back.
    EXPECT_EQ(value, GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // GL keeps an error until it is asked for, so this covers the calls made above as well as
    // initGlState.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
