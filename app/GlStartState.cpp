/*
 * Reports the driver's strings and sets the fixed-function state, both needing a current context.
 */
#include "app/GlStartState.h"

#include <GL/gl.h>

namespace {
const char* driverString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // Streaming a null char pointer is undefined, so a failed query gives an empty line.
    return text ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

void initGlState(std::ostream& driverInfo) {
    driverInfo << driverString(GL_VENDOR) << '\n';
    driverInfo << driverString(GL_RENDERER) << '\n';
    driverInfo << driverString(GL_VERSION) << '\n';
    driverInfo.flush();
    setGlStartState();
}

void setGlStartState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Counter-clockwise faces are front by default, so visible geometry must wind clockwise on
    // screen.
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
}
