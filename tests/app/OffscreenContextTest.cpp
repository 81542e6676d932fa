#include <cstdlib>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/OffscreenContext.h"
#include "view/Picture.h"

namespace {
// Clears to a colour, draws a green square over the bottom-left quarter and reads back.
Picture drawSquare(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 1.0f, 0.0f);
    glRecti(0, 0, width / 2, height / 2);
    glFinish();
    return Picture::readFramebuffer(width, height);
}
} // namespace

// Each way of making the context draws into a buffer of the asked size that reads back.
TEST(OffscreenContext, DrawsIntoABufferOfTheAskedSizeSurfacelessOrInAHiddenWindow) {
    for (const bool preferWindow : {false, true}) {
        SCOPED_TRACE(preferWindow ? "hidden window" : "surfaceless");
        OffscreenContext context;
        std::string error;
        ASSERT_TRUE(context.create(96, 64, error, preferWindow)) << error;
        EXPECT_EQ(context.kind(),
                  preferWindow ? OffscreenContext::HiddenWindow : OffscreenContext::Surfaceless);
        // The tests run with an X display, where the toolkit always starts.
        EXPECT_TRUE(context.toolkitReady());
        const Picture picture = drawSquare(96, 64);
        ASSERT_EQ(picture.width(), 96);
        EXPECT_EQ(picture.at(0, 63), (Picture::Pixel{0, 255, 0}));
        EXPECT_EQ(picture.at(47, 32), (Picture::Pixel{0, 255, 0}));
        EXPECT_EQ(picture.at(48, 63), (Picture::Pixel{0, 0, 255}));
        EXPECT_EQ(picture.at(95, 0), (Picture::Pixel{0, 0, 255}));
    }
}

TEST(OffscreenContext, WithoutAnXDisplayIsSurfacelessAndLeavesTheToolkitAlone) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    OffscreenContext context;
    std::string error;
    const bool created = context.create(32, 32, error);
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_TRUE(created) << error;
    EXPECT_EQ(context.kind(), OffscreenContext::Surfaceless);
    EXPECT_FALSE(context.toolkitReady());
    EXPECT_EQ(drawSquare(32, 32).at(0, 31), (Picture::Pixel{0, 255, 0}));

    OffscreenContext none;
    EXPECT_FALSE(none.create(0, 10, error));
    EXPECT_EQ(none.kind(), OffscreenContext::NoContext);
}
