// The fixed-function and toolkit entry points the program calls that the browser's GL
// emulation and GLUT do not have, or get wrong, given as the browser can give them:
// attribute stacks for the state the emulation keeps (from a shadow of it, kept as the
// program sets it), a viewing transformation that multiplies the current matrix, and the
// toolkit's window options where a page decides.
#include "web/BrowserGl.h"

#include <cstdio>
#include <cstdlib>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten/html5.h>

#include "view/GlContext.h"
#include "web/BrowserGlState.h"

namespace {
// GL's entry points take no pointer of their own: as GL's state is the current
// context's, its shadow is the one the page's context was made with.
BrowserGlState* tracked = nullptr;
} // namespace

void trackGlState(BrowserGlState* state) {
    tracked = state;
}

bool glContextCurrent() {
    return emscripten_webgl_get_current_context() != 0;
}

// The emulation's own, under the names the link gives them (--wrap): the program's calls
// come to the __wrap_ functions below, which note what they set.
extern "C" {
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glActiveTexture(GLenum unit);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glCullFace(GLenum mode);
void __real_glBlendFunc(GLenum source, GLenum destination);
void __real_glPixelStorei(GLenum name, GLint value);

void __wrap_glEnable(GLenum cap) {
    if (tracked)
        tracked->enable(cap, true);
    __real_glEnable(cap);
}
void __wrap_glDisable(GLenum cap) {
    if (tracked)
        tracked->enable(cap, false);
    __real_glDisable(cap);
}
void __wrap_glActiveTexture(GLenum unit) {
    if (tracked)
        tracked->activeTexture(unit);
    __real_glActiveTexture(unit);
}
void __wrap_glBindTexture(GLenum target, GLuint texture) {
    if (tracked && target == GL_TEXTURE_2D)
        tracked->bindTexture2d(texture);
    __real_glBindTexture(target, texture);
}
void __wrap_glCullFace(GLenum mode) {
    if (tracked)
        tracked->cullFace(mode);
    __real_glCullFace(mode);
}
void __wrap_glBlendFunc(GLenum source, GLenum destination) {
    if (tracked)
        tracked->blendFunc(source, destination);
    __real_glBlendFunc(source, destination);
}
void __wrap_glPixelStorei(GLenum name, GLint value) {
    if (tracked)
        tracked->pixelStore(name, value);
    __real_glPixelStorei(name, value);
}

// The toolkit's fonts are named by the address of these; the browser's toolkit has none to
// draw (the overlay takes its glyphs from an image there).
void* glutBitmap8By13 = nullptr;
void* glutStrokeMonoRoman = nullptr;

// Every group pushes the same saved state: what the program's pushes change of it.
void glPushAttrib(GLbitfield) {
    if (tracked)
        tracked->pushAttributes();
}

void glPopAttrib() {
    if (!tracked || !tracked->popAttributes())
        return;
    const BrowserGlState::Attributes& a = tracked->attributes();
    for (int i = 0; i < BrowserGlState::capabilityCount; ++i) {
        if (a.enabled[i])
            __real_glEnable(BrowserGlState::capability(i));
        else
            __real_glDisable(BrowserGlState::capability(i));
    }
    __real_glBindTexture(GL_TEXTURE_2D, a.texture2d);
    __real_glCullFace(a.cullFaceMode);
    __real_glBlendFunc(a.blendSource, a.blendDestination);
}

void glPushClientAttrib(GLbitfield) {
    if (tracked)
        tracked->pushClientAttributes();
}

void glPopClientAttrib() {
    if (!tracked || !tracked->popClientAttributes())
        return;
    const BrowserGlState::ClientAttributes& a = tracked->clientAttributes();
    for (int i = 0; i < BrowserGlState::pixelStoreCount; ++i)
        __real_glPixelStorei(BrowserGlState::pixelStoreName(i), a.pixelStore[i]);
}

// The emulation's own leaves the matrix unchanged.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    double f[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    auto normalise = [](double* v) {
        const double length = __builtin_sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0.0)
            for (int i = 0; i < 3; ++i)
                v[i] /= length;
    };
    normalise(f);
    const double up[3] = {upX, upY, upZ};
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                   f[0] * up[1] - f[1] * up[0]};
    normalise(s);
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    const GLfloat m[16] = {static_cast<GLfloat>(s[0]),
                           static_cast<GLfloat>(u[0]),
                           static_cast<GLfloat>(-f[0]),
                           0.0f,
                           static_cast<GLfloat>(s[1]),
                           static_cast<GLfloat>(u[1]),
                           static_cast<GLfloat>(-f[1]),
                           0.0f,
                           static_cast<GLfloat>(s[2]),
                           static_cast<GLfloat>(u[2]),
                           static_cast<GLfloat>(-f[2]),
                           0.0f,
                           0.0f,
                           0.0f,
                           0.0f,
                           1.0f};
    glMultMatrixf(m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

// The browser repeats held keys itself, as the program asks.
void glutSetKeyRepeat(int) {}
void glutIgnoreKeyRepeat(int) {}
// A page is not closed under a running program: nothing to call back or return from.
void glutSetOption(GLenum, int) {}
void glutCloseFunc(void (*)()) {}
// No video modes in a page: full screen is the browser's (its button, F11).
void glutGameModeString(const char*) {}
int glutGameModeGet(GLenum) {
    return 0;
}
int glutEnterGameMode() {
    return 0;
}
void glutLeaveGameMode() {}
}

// Called only by drawings the page does not make (display lists, raster images and bitmap
// text, the markers of the scene objects): the shaders, the glyph atlas and the overlay's
// textured quads draw instead. A call is a fault of the page's set-up, and ends the run.
namespace {
[[noreturn]] void unavailable(const char* name) {
    std::fprintf(stderr, "ardevon: %s is not available in the browser\n", name);
    std::abort();
}
} // namespace

extern "C" {
GLuint glGenLists(GLsizei) {
    unavailable("glGenLists");
}
void glNewList(GLuint, GLenum) {
    unavailable("glNewList");
}
void glEndList() {
    unavailable("glEndList");
}
void glCallList(GLuint) {
    unavailable("glCallList");
}
void glCallLists(GLsizei, GLenum, const GLvoid*) {
    unavailable("glCallLists");
}
void glDeleteLists(GLuint, GLsizei) {
    unavailable("glDeleteLists");
}
GLboolean glIsList(GLuint) {
    unavailable("glIsList");
}
void glRasterPos2i(GLint, GLint) {
    unavailable("glRasterPos2i");
}
void glDrawPixels(GLsizei, GLsizei, GLenum, GLenum, const GLvoid*) {
    unavailable("glDrawPixels");
}
void glutBitmapCharacter(void*, int) {
    unavailable("glutBitmapCharacter");
}
void glutStrokeCharacter(void*, int) {
    unavailable("glutStrokeCharacter");
}
void glutWireSphere(GLdouble, GLint, GLint) {
    unavailable("glutWireSphere");
}
// The page never waits on the toolkit: its loop is the browser's.
void glutMainLoopEvent() {
    unavailable("glutMainLoopEvent");
}
}
