// The fixed-function and toolkit entry points the program calls that the browser's GL
// emulation and GLUT do not have, or get wrong, given as the browser can give them:
// attribute stacks for the state the emulation keeps, a viewing transformation that
// multiplies the current matrix, and the toolkit's window options where a page decides.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten/html5.h>

#include "view/GlContext.h"

namespace {
// The capabilities the attribute groups the program pushes hold, as far as the emulation
// keeps them (texturing follows the texture coordinates there, not an enable).
constexpr GLenum savedCapabilities[] = {
    GL_ALPHA_TEST, GL_BLEND,    GL_CULL_FACE,    GL_DEPTH_TEST,
    GL_FOG,        GL_LIGHTING, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL};
constexpr int capabilityCount = sizeof savedCapabilities / sizeof savedCapabilities[0];

struct Attributes {
    GLboolean enabled[capabilityCount];
    GLint texture2d;
    GLint cullFaceMode;
    GLint blendSource, blendDestination;
};

constexpr GLenum pixelStoreNames[] = {GL_UNPACK_ALIGNMENT, GL_PACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH,
                                      GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS};
constexpr int pixelStoreCount = sizeof pixelStoreNames / sizeof pixelStoreNames[0];

struct ClientAttributes {
    GLint pixelStore[pixelStoreCount];
};

// The toolkit's and GL's own stacks are per context; the page has one.
std::vector<Attributes> attributeStack;
std::vector<ClientAttributes> clientAttributeStack;
} // namespace

bool glContextCurrent() {
    return emscripten_webgl_get_current_context() != 0;
}

extern "C" {

// The toolkit's fonts are named by the address of these; the browser's toolkit has none to
// draw (the overlay takes its glyphs from an image there).
void* glutBitmap8By13 = nullptr;
void* glutStrokeMonoRoman = nullptr;

// Every group pushes the same saved state: what the program's pushes change of it.
void glPushAttrib(GLbitfield) {
    Attributes a{};
    for (int i = 0; i < capabilityCount; ++i)
        a.enabled[i] = glIsEnabled(savedCapabilities[i]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &a.texture2d);
    glGetIntegerv(GL_CULL_FACE_MODE, &a.cullFaceMode);
    glGetIntegerv(GL_BLEND_SRC_RGB, &a.blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &a.blendDestination);
    attributeStack.push_back(a);
}

void glPopAttrib() {
    if (attributeStack.empty())
        return;
    const Attributes a = attributeStack.back();
    attributeStack.pop_back();
    for (int i = 0; i < capabilityCount; ++i) {
        if (a.enabled[i])
            glEnable(savedCapabilities[i]);
        else
            glDisable(savedCapabilities[i]);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(a.texture2d));
    glCullFace(static_cast<GLenum>(a.cullFaceMode));
    glBlendFunc(static_cast<GLenum>(a.blendSource), static_cast<GLenum>(a.blendDestination));
}

void glPushClientAttrib(GLbitfield) {
    ClientAttributes a{};
    for (int i = 0; i < pixelStoreCount; ++i)
        glGetIntegerv(pixelStoreNames[i], &a.pixelStore[i]);
    clientAttributeStack.push_back(a);
}

void glPopClientAttrib() {
    if (clientAttributeStack.empty())
        return;
    const ClientAttributes a = clientAttributeStack.back();
    clientAttributeStack.pop_back();
    for (int i = 0; i < pixelStoreCount; ++i)
        glPixelStorei(pixelStoreNames[i], a.pixelStore[i]);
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
