// The frame computes its view, its display options and its state in C++ and only writes
// GL: nothing drawn in a frame asks GL for state, a string or an error. The test program
// stands in front of GL's query functions (they bind to these definitions, which hand
// on to the driver's) and counts the calls made while frames are drawn.
#include <dlfcn.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
#include "view/Camera.h"
#include "view/CameraSet.h"

namespace {
// Whether calls are counted now, and how many were made meanwhile.
bool counting = false;
int reads = 0;

// The driver's function of that name, the next definition after this program's.
template <typename Function> Function driversOwn(const char* name) {
    Function f = nullptr;
    void* const symbol = dlsym(RTLD_NEXT, name);
    static_assert(sizeof f == sizeof symbol, "a function pointer");
    __builtin_memcpy(&f, &symbol, sizeof f);
    return f;
}

void counted() {
    if (counting)
        ++reads;
}
} // namespace

extern "C" {
void glGetIntegerv(GLenum name, GLint* values) {
    static const auto own = driversOwn<void (*)(GLenum, GLint*)>("glGetIntegerv");
    counted();
    own(name, values);
}
void glGetFloatv(GLenum name, GLfloat* values) {
    static const auto own = driversOwn<void (*)(GLenum, GLfloat*)>("glGetFloatv");
    counted();
    own(name, values);
}
void glGetDoublev(GLenum name, GLdouble* values) {
    static const auto own = driversOwn<void (*)(GLenum, GLdouble*)>("glGetDoublev");
    counted();
    own(name, values);
}
void glGetBooleanv(GLenum name, GLboolean* values) {
    static const auto own = driversOwn<void (*)(GLenum, GLboolean*)>("glGetBooleanv");
    counted();
    own(name, values);
}
GLboolean glIsEnabled(GLenum capability) {
    static const auto own = driversOwn<GLboolean (*)(GLenum)>("glIsEnabled");
    counted();
    return own(capability);
}
GLenum glGetError() {
    static const auto own = driversOwn<GLenum (*)()>("glGetError");
    counted();
    return own();
}
const GLubyte* glGetString(GLenum name) {
    static const auto own = driversOwn<const GLubyte* (*)(GLenum)>("glGetString");
    counted();
    return own(name);
}
}

namespace {

using FrameReadsNoGl = SceneFixture;

// The counter sees the calls made from the program's own code.
TEST_F(FrameReadsNoGl, TheCountSeesAQuery) {
    reads = 0;
    counting = true;
    GLint unpack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    const bool depth = glIsEnabled(GL_DEPTH_TEST);
    counting = false;
    EXPECT_EQ(reads, 2);
    EXPECT_GT(unpack, 0);
    (void)depth;
}

// Every state a frame draws differently in, the overlay's blocks shown, a view that holds
// still (its picture kept, then restored) and one that moves, a step asked while paused.
TEST_F(FrameReadsNoGl, NoFrameQueriesGl) {
    build(tinyCity, tinyBuildings, true);
    reshapeView(scene, 800, 600);
    setFrameMs(40);
    struct Case {
        const char* what;
        bool filled;
        bool outlines;
        bool overlays;
        bool paused;
        int cameraSteps; // how many times the camera key is pressed first
    } const cases[] = {
        {"start", true, true, false, false, 0},
        {"every block of the overlay", true, true, true, false, 0},
        {"lines", false, true, true, false, 0},
        {"no outlines", true, false, false, false, 0},
        {"still view, kept and restored", true, true, true, true, 0},
        {"the next camera, paused", true, true, false, true, 1},
        {"the third camera on", true, true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.display.filled = c.filled;
        scene.display.outlines = c.outlines;
        scene.showInfo = scene.showHelp = scene.showFps = scene.showStats = c.overlays;
        scene.paused = c.paused;
        for (int i = 0; i < c.cameraSteps; ++i)
            scene.cameraSet->next();
        reads = 0;
        counting = true;
        for (int frame = 0; frame < 4; ++frame)
            drawFrame(scene);
        scene.clock.stepOnce(true);
        drawFrame(scene);
        counting = false;
        EXPECT_EQ(reads, 0);
    }
}

} // namespace
