#include <algorithm>
#include <cstring>
#include <string>

#include "support/GlTest.h"
#include "view/SceneObject.h"

using SceneObjectDraw = GlTest;

TEST_F(SceneObjectDraw, MarkerLinesAndLettersStartAtTheTips) {
    SceneObject object(0, "");
    object.setPosition(10, 0, 5);
    setFeedbackView(20.0f);
    glDisable(GL_CULL_FACE);
    const auto primitives = captureFeedback([&] { object.draw(nullptr); });
    ASSERT_GE(primitives.size(), 4u);
    // The three axis lines come first, each from its tip to the position.
    const float expectedTips[3][3] = {{11, 0, 5}, {10, 1, 5}, {10, 0, 6}};
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        const auto& line = primitives[axis];
        ASSERT_TRUE(line.isLine());
        EXPECT_NEAR(line.vertices[0].world.x, expectedTips[axis][0], 0.01);
        EXPECT_NEAR(line.vertices[0].world.y, expectedTips[axis][1], 0.01);
        EXPECT_NEAR(line.vertices[0].world.z, expectedTips[axis][2], 0.01);
        EXPECT_NEAR(line.vertices[1].world.x, 10, 0.01);
        EXPECT_FLOAT_EQ(line.vertices[0].r, colours[axis][0]);
        EXPECT_FLOAT_EQ(line.vertices[0].g, colours[axis][1]);
        EXPECT_FLOAT_EQ(line.vertices[0].b, colours[axis][2]);
    }
    // Every stroke of the letters lies near its tip, in the tip's colour, and each letter
    // starts at its tip: none reaches left of it, and x and z stand on its height.
    float lowest[3] = {1e9f, 1e9f, 1e9f};
    float leftmost[3] = {1e9f, 1e9f, 1e9f};
    for (size_t i = 3; i < primitives.size(); ++i) {
        for (const auto& v : primitives[i].vertices) {
            int axis = v.r == 1 ? 0 : v.g == 1 ? 1 : 2;
            EXPECT_NEAR(v.world.x, expectedTips[axis][0], 0.2);
            EXPECT_NEAR(v.world.y, expectedTips[axis][1], 0.2);
            EXPECT_NEAR(v.world.z, expectedTips[axis][2], 0.01);
            lowest[axis] = std::min(lowest[axis], v.world.y);
            leftmost[axis] = std::min(leftmost[axis], v.world.x);
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_GE(leftmost[axis], expectedTips[axis][0] - 0.005f) << "letter " << axis;
    EXPECT_NEAR(lowest[0], expectedTips[0][1], 0.005);
    EXPECT_NEAR(lowest[2], expectedTips[2][1], 0.005);

    // Drawing, once more, leaves the modelview matrix as it was and the colour blue.
    object.draw(nullptr);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 1.0f);
}

TEST(SceneObject, StoresNameAndIdAndStartsPlainAtOrigin) {
    const std::string name31(31, 'n');
    const SceneObject full(3, name31.c_str());
    EXPECT_STREQ(full.name(), name31.c_str());
    EXPECT_EQ(full.id(), 3);
    EXPECT_EQ(full.kind(), KindPlain);
    EXPECT_EQ(full.position(), Vec3(0, 0, 0));

    const SceneObject empty;
    EXPECT_STREQ(empty.name(), "");
    EXPECT_EQ(empty.id(), 0);

    const std::string name40(40, 'm');
    const SceneObject cut(0, name40.c_str());
    EXPECT_EQ(std::string(cut.name()), std::string(31, 'm'));
}
