/*
 * Checks how cameras respond to movement calls, how a CameraSet steps through its cameras, and
 * what apply and draw do to GL. The first tests need no GL: they compare eye, centre and up, or
 * the set's current pointer. The CameraGl tests read back the modelview matrix or capture the
 * marker in feedback mode, and also check the state that draw leaves behind.
 */
#include <cmath>
#include <initializer_list>

#include <GL/glu.h>

#include "support/GlTest.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/FreeCamera.h"
#include "view/IsoCamera.h"
#include "view/ThirdPersonCamera.h"

namespace {
void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(Camera, FixedCameraIgnoresEveryMovement) {
    Camera camera(1, "Fixed 1");
    camera.set(-120, 60, 120, 0, 6, 0, 0, 1, 0);
    camera.strafe(5);
    camera.forward(-5);
    camera.drag(10, 40, 30, 0, 100);
    for (int key : {KeyLeft, KeyUp, KeyRight, KeyDown})
        camera.special(key, 3);
    camera.update();
    // Compared exactly, without a tolerance: a camera that ignores movement has no arithmetic that
    // could round.
    EXPECT_EQ(camera.eye(), Vec3(-120, 60, 120));
    EXPECT_EQ(camera.centre(), Vec3(0, 6, 0));
    EXPECT_EQ(camera.up(), Vec3(0, 1, 0));
}

// The set as start-up fills it: each camera added becomes current, so "Free" is current.
class StartupCameras : public ::testing::Test {
  protected:
    // The order of adding differs from the cameras' numbers (7, 5, 1, 2, 3, 6, 4), so the stepping
    // test can tell the two apart.
    void SetUp() override {
        for (Camera* camera : std::initializer_list<Camera*>{&third, &iso, &fixed1, &fixed2,
                                                             &fixed3, &fixed4, &free}) {
            set.add(camera);
            EXPECT_EQ(set.current(), camera);
        }
    }
    ThirdPersonCamera third{7, "Third person", nullptr};
    IsoCamera iso{5, "Iso"};
    Camera fixed1{1, "Fixed 1"}, fixed2{2, "Fixed 2"}, fixed3{3, "Fixed 3"}, fixed4{6, "Fixed 4"};
    FreeCamera free{4, "Free"};
    // Declared after the cameras and so destroyed before them, as it is given pointers to them.
    CameraSet set;
};

TEST_F(StartupCameras, NextStepsInAddOrderAndWrapsFromTheLast) {
    const char* expected[] = {"Third person", "Iso",     "Fixed 1", "Fixed 2",
                              "Fixed 3",      "Fixed 4", "Free",    "Third person"};
    EXPECT_STREQ(set.current()->name(), "Free");
    for (const char* name : expected) {
        // The first step already wraps, from Free as the last added to Third person. Eight steps
        // go round all seven cameras and wrap a second time.
        set.next();
        EXPECT_STREQ(set.current()->name(), name);
    }
}

TEST(CameraSet, NextOnEmptyAndSingleSets) {
    CameraSet empty;
    // With no camera there is nothing to step to, so current() stays null; updateAll on the empty
    // set just has to return.
    empty.next();
    EXPECT_EQ(empty.current(), nullptr);
    empty.updateAll();

    Camera only(4, "Free");
    CameraSet single;
    single.add(&only);
    single.next();
    EXPECT_EQ(single.current(), &only);
}

using CameraGl = GlTest;

TEST_F(CameraGl, ApplyLooksFromTheEyeAtTheCentre) {
    Camera camera(1, "Fixed 1");
    camera.set(-120, 60, 120, 0, 6, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    // Starting from the identity, the matrix read back holds the effect of apply alone.
    glLoadIdentity();
    camera.apply();
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // GL stores matrices by column, so a row's factors lie four apart and m[12] to m[14] hold the
    // translation.
    const auto toEye = [&](double x, double y, double z) {
        return Vec3(static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]),
                    static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]),
                    static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]));
    };
    // The eye is 60 - 6 = 54 above the centre, which gives a distance of about 178.1. The view
    // looks down -z, so the centre lands at z = -178.1.
    const float distance = std::sqrt(120.0f * 120 + 54 * 54 + 120 * 120);
    expectVec(toEye(-120, 60, 120), {0, 0, 0}, 1e-3f);
    expectVec(toEye(0, 6, 0), {0, 0, -distance}, 1e-3f);
    // World up stays in the upper half of the view.
    EXPECT_GT(toEye(0, 7, 0).y, toEye(0, 6, 0).y);
}

TEST_F(CameraGl, MarkerIsALineToTheCentreAndASphereAtTheEyeInTheKindsColour) {
    Camera fixed(1, "Fixed 1");
    FreeCamera free(4, "Free");
    IsoCamera iso(5, "Iso");
    ThirdPersonCamera third(7, "Third person", nullptr);
    const struct {
        Camera* camera;
        float r, g, b;
    } cases[] = {{&fixed, 1, 0, 0}, {&free, 1, 1, 1}, {&iso, 1, 0, 1}, {&third, 0.4f, 0.9f, 0.2f}};

    setFeedbackView(10.0f);
    glDisable(GL_CULL_FACE);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera->name());
        c.camera->set(2, 1, -3, 5, 1, -3, 0, 1, 0);
        // Bound anew for each case, so that the zero binding found after the draw can only come
        // from the draw itself.
        glBindTexture(GL_TEXTURE_2D, texture);
        const auto primitives = captureFeedback([&] { c.camera->draw(nullptr); });
        // Guards the access to primitives[0] and shows that more than the line was drawn.
        ASSERT_GT(primitives.size(), 10u);
        ASSERT_TRUE(primitives[0].isLine());
        expectVec(primitives[0].vertices[0].world, {2, 1, -3}, 0.01f);
        expectVec(primitives[0].vertices[1].world, {5, 1, -3}, 0.01f);
        for (const auto& primitive : primitives) {
            EXPECT_TRUE(primitive.isLine());
            for (const auto& v : primitive.vertices) {
                EXPECT_FLOAT_EQ(v.r, c.r);
                EXPECT_FLOAT_EQ(v.g, c.g);
                EXPECT_FLOAT_EQ(v.b, c.b);
            }
        }
        // Starts at 1 to skip the line; the other vertices lie on a sphere of radius 0.5 round the
        // eye.
        for (size_t i = 1; i < primitives.size(); ++i)
            for (const auto& v : primitives[i].vertices)
                EXPECT_NEAR((v.world - Vec3(2, 1, -3)).length(), 0.5f, 0.01f);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // Indices 0, 5, 10 and 15 are the diagonal, so this expects the identity: the marker's own
        // transform must not leak into what is drawn next.
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    glDeleteTextures(1, &texture);
}
