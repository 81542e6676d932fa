#include "view/GlContext.h"

#include <EGL/egl.h>
#include <GL/glx.h>

bool glContextCurrent() {
    // A window's context is GLX's; an offscreen one may be EGL's.
    return glXGetCurrentContext() != nullptr || eglGetCurrentContext() != EGL_NO_CONTEXT;
}
