#include "view/GlContext.h"

#include <GL/glx.h>

bool glContextCurrent() {
    return glXGetCurrentContext() != nullptr;
}
