/*
 * Builds a frame's values from a camera without touching GL, then load writes them out. The order
 * in of matters, because the planes are extracted from both finished matrices.
 */
#include "view/FrameView.h"

#include <initializer_list>

#include <GL/gl.h>

#include "view/Camera.h"

Matrix4 FrameView::projectionFor(int width, int height) {
    // With height 0 the aspect would divide by zero; an 800 by 0 window gets aspect 800 instead.
    if (height == 0)
        height = 1;
    return Matrix4::perspective(fieldOfViewDegrees, static_cast<double>(width) / height, nearPlane,
                                farPlane);
}

FrameView FrameView::of(const Camera& camera, int width, int height,
                        const DisplayOptions& options) {
    FrameView frame;
    frame.view = camera.viewMatrix();
    frame.projection = projectionFor(width, height);
    frame.eye = camera.eye();
    frame.frustum.extractFrom(frame.projection.data(), frame.view.data());
    frame.options = options;
    frame.width = width;
    // The same substitution as in projectionFor, so pixelsPerUnit works with the height the
    // projection used.
    frame.height = height == 0 ? 1 : height;
    return frame;
}

void FrameView::load() const {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    glPolygonMode(GL_FRONT_AND_BACK, options.filled ? GL_FILL : GL_LINE);
    // Disabled explicitly too, since GL state outlives the frame.
    for (GLenum capability : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_BLEND}) {
        if (options.antialiasing)
            glEnable(capability);
        else
            glDisable(capability);
    }
}
