// A hidden freeglut window, created once per test program, for tests that need a real
// rendering context; and feedback-mode capture of what a drawing call emits.
#pragma once

#include <functional>
#include <vector>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "city/Vec3.h"
#include "view/Frustum.h"

// Creates the hidden window on first use (800 x 600) and makes its context current.
void ensureGlWindow();

// Puts the context back into the program's start-up rendering state, with identity
// matrices, texture 0 bound and the viewport over the whole window.
void resetGlState();

class GlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureGlWindow(); }
    void SetUp() override { resetGlState(); }
};

struct FeedbackVertex {
    Vec3 window; // window x, y and depth as feedback reports them
    float r, g, b, a;
    Vec3 world; // window coordinates mapped back through the feedback view (see below)
};

struct FeedbackPrimitive {
    GLenum token; // GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN, GL_POINT_TOKEN, ...
    std::vector<FeedbackVertex> vertices;
    bool isPolygon() const { return token == GL_POLYGON_TOKEN; }
    bool isLine() const { return token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN; }
};

// Sets a viewport of 1000 x 1000 pixels and an orthographic projection over the cube
// [-range, range]^3 with identity modelview, so that feedback vertices map back to world
// coordinates (FeedbackVertex::world) to within range / 1e4 or so.
void setFeedbackView(float range);

// The viewing volume of the projection and modelview matrices now current, read back from
// the context (the program builds its frustum from its own matrices).
Frustum frustumOfCurrentMatrices();

// Runs draw in GL_FEEDBACK mode (GL_3D_COLOR) and parses what it emitted. Primitives are
// after culling and clipping, so culled faces do not appear.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

// The back buffer's colours from (0, 0), RGB, bottom row first, after what was drawn ends.
std::vector<unsigned char> readBackBuffer(int width, int height);

struct PixelDifference {
    int changed = 0; // pixels with any channel off at all
    int beyond = 0;  // pixels with a channel off by more than the tolerance
};

// Compares two pictures of the same size as readBackBuffer gives them.
PixelDifference comparePixels(const std::vector<unsigned char>& a,
                              const std::vector<unsigned char>& b, int levelTolerance = 0);
