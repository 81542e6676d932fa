// What one frame of the world is drawn from, computed before anything is drawn: the
// camera's viewing matrix, the window's projection, the eye, the planes of the viewing
// volume built from those two matrices, and the display options. The drawing reads it and
// only writes the rendering state.
#pragma once

#include "city/Grid.h"
#include "city/Vec3.h"
#include "view/DisplayOptions.h"
#include "view/Frustum.h"
#include "view/Matrix4.h"

class Camera;

struct FrameView {
    static constexpr double fieldOfViewDegrees = 45.0; // vertical
    static constexpr double nearPlane = 0.1;
    static constexpr double farPlane = cellSize * 800.0;

    Matrix4 view;       // world to eye
    Matrix4 projection; // eye to clip
    Vec3 eye;           // world coordinates
    Frustum frustum;    // world coordinates
    DisplayOptions options;
    int width = 0; // the window, in pixels
    int height = 0;

    // The length in pixels on screen of one unit at unit distance from the eye.
    float pixelsPerUnit() const { return projection.at(1, 1) * static_cast<float>(height) * 0.5f; }

    // The view of camera in a window of width by height pixels (a height of 0 counts as 1).
    static FrameView of(const Camera& camera, int width, int height, const DisplayOptions& options);
    // The perspective of a window of width by height pixels.
    static Matrix4 projectionFor(int width, int height);

    // Writes both matrices, the polygon mode and the smoothing into the rendering state;
    // the modelview matrix is current afterwards.
    void load() const;
};
