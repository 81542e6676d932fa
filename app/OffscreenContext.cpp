/*
 * Makes a GL context current for drawing without a visible window. create readies the toolkit if
 * it can, then tries a pbuffer on EGL's surfaceless display and a hidden toolkit window, in the
 * order that preferWindow asks for. An attempt sets kind_ only when it has succeeded, so kind_
 * tells create whether a way worked and tells the destructor what to release. A failed EGL attempt
 * takes down its own surface, context and display before it returns.
 */
#include "app/OffscreenContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dlfcn.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>

namespace {
constexpr const char* toolkitProgramName = "ardevon";
constexpr EGLint windowDepthBits = 32;

// True when an X display can be opened: the toolkit ends the process when it cannot.
bool xDisplayAvailable() {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset, and no connection is tried.
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    // The connection was only a probe; glutInit opens its own.
    XCloseDisplay(display);
    return true;
}
// Mesa's software driver stays loaded to the end of the process: terminating the display
// would unload it with allocations it never frees, which a leak checker can then not
// attribute to it.
void keepDriverLoaded() {
    // The full path is tried first, then the bare name, which the loader looks up on its search
    // path. When neither loads, the function returns quietly and the EGL steps go on.
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            return;
    }
}

// EGL lists deeper colour buffers first, but the pictures must be those of a window's
// 8-bit visual: exactly 8 bits per colour and no alpha, no multisampling, and the 32-bit
// depth buffer that the toolkit's window gets here, or else the first 8-bit one.
EGLConfig pickConfig(EGLDisplay display, const EGLint* attributes) {
    // The first call passes no array and only counts the matches, so that the second can fill a
    // vector of that size.
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count < 1)
        return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(display, attributes, configs.data(), count, &count))
        return nullptr;
    EGLConfig best = nullptr;
    // The lowest possible score is 0, so starting at -1 lets the first 8-bit configuration in even
    // when it meets none of the wishes.
    int bestScore = -1;
    for (EGLint i = 0; i < count; ++i) {
        const auto value = [&](EGLint attribute) {
            EGLint v = 0;
            eglGetConfigAttrib(display, configs[static_cast<size_t>(i)], attribute, &v);
            return v;
        };
        if (value(EGL_RED_SIZE) != 8 || value(EGL_GREEN_SIZE) != 8 || value(EGL_BLUE_SIZE) != 8)
            continue;
        // No multisampling weighs 2 and the other wishes 1 each, 5 at best. A configuration
        // without alpha, samples or stencil but with a 24-bit depth buffer gets 1 + 2 + 0 + 1 = 4,
        // and loses to the same one with 32 bits.
        const int score = (value(EGL_ALPHA_SIZE) == 0) + (value(EGL_SAMPLES) == 0) * 2 +
                          (value(EGL_DEPTH_SIZE) == windowDepthBits) +
                          (value(EGL_STENCIL_SIZE) == 0);
        // Strictly greater, so that among equal scores the one EGL lists first stays.
        if (score > bestScore) {
            best = configs[static_cast<size_t>(i)];
            bestScore = score;
        }
    }
    return best;
}
} // namespace

OffscreenContext::~OffscreenContext() {
    if (kind_ == Surfaceless) {
        EGLDisplay display = static_cast<EGLDisplay>(display_);
        // Released before the destroy calls, since EGL puts off destroying a surface or context
        // that is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(display, static_cast<EGLSurface>(surface_));
        eglDestroyContext(display, static_cast<EGLContext>(context_));
        eglTerminate(display);
    } else if (kind_ == HiddenWindow && window_ != 0) {
        glutDestroyWindow(window_);
    }
}

bool OffscreenContext::create(int width, int height, std::string& error, bool preferWindow) {
    // A second success would overwrite the handles that the destructor needs. After a failed
    // create, kind_ is still NoContext and another try is allowed.
    if (kind_ != NoContext) {
        error = "the context exists already";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "the picture size must be positive";
        return false;
    }
    width_ = width;
    height_ = height;
    initToolkit();
    std::string surfacelessError;
    if (!preferWindow && createSurfaceless(surfacelessError))
        return true;
    std::string windowError;
    if (createHiddenWindow(windowError))
        return true;
    // With preferWindow the surfaceless way has not been tried yet; without it, it has already
    // failed and its reason is in surfacelessError.
    if (preferWindow)
        createSurfaceless(surfacelessError);
    if (kind_ != NoContext)
        return true;
    error = surfacelessError + "; " + windowError;
    return false;
}

void OffscreenContext::initToolkit() {
    // The toolkit starts once per process.
    if (glutGet(GLUT_INIT_STATE)) {
        // A toolkit started elsewhere in the process counts as ready too, without probing the
        // display again.
        toolkitReady_ = true;
        return;
    }
    if (!xDisplayAvailable())
        return;
    int argc = 1;
    // glutInit takes its arguments as writable strings, so the constant name is copied into a
    // local array. The list ends with a null, as main's does.
    char name[32];
    std::snprintf(name, sizeof name, "%s", toolkitProgramName);
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    toolkitReady_ = true;
}

namespace {
// Mesa's surfaceless display, started; EGL_NO_DISPLAY with the reason when there is none.
EGLDisplay surfacelessDisplay(std::string& error) {
    // Asked without a display, EGL lists the client extensions, or returns null where it does not
    // support that query. The platform must be found there before its display can be requested.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL offers no surfaceless platform";
        return EGL_NO_DISPLAY;
    }
    // An extension's function is looked up at run time, as the EGL library need not export it for
    // linking.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL cannot open a platform display";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL's surfaceless display does not start";
        return EGL_NO_DISPLAY;
    }
    return display;
}
} // namespace

bool OffscreenContext::createSurfaceless(std::string& error) {
    keepDriverLoaded();
    EGLDisplay display = surfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY)
        return false;
    // Desktop GL, compatibility profile: the drawing is fixed-function.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    const EGLint pbufferAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    // Each step runs only when those before it succeeded. The desktop API is bound first because
    // eglCreateContext makes a context of the API bound at that moment.
    if (!eglBindAPI(EGL_OPENGL_API) || !(config = pickConfig(display, configAttributes))) {
        error = "EGL has no 8-bit desktop GL configuration with a pbuffer";
    } else if ((surface = eglCreatePbufferSurface(display, config, pbufferAttributes)) ==
               EGL_NO_SURFACE) {
        error = "EGL cannot make a pbuffer of that size";
    } else if ((context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes)) ==
               EGL_NO_CONTEXT) {
        error = "EGL cannot make a compatibility GL context";
    } else if (!eglMakeCurrent(display, surface, surface, context)) {
        error = "EGL cannot make its context current";
    } else {
        // The members take the handles only here, with everything made and current; until then the
        // locals own them and the code below the chain releases them.
        kind_ = Surfaceless;
        display_ = display;
        surface_ = surface;
        context_ = context;
        return true;
    }
    // Both handles start as their EGL_NO_ values, so a failure at any step destroys just what was
    // made.
    if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
    eglTerminate(display);
    return false;
}

bool OffscreenContext::createHiddenWindow(std::string& error) {
    if (!toolkitReady_) {
        error = "no X display for a hidden window";
        return false;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width_, height_);
    window_ = glutCreateWindow(toolkitProgramName);
    if (window_ == 0) {
        error = "the toolkit cannot make a window";
        return false;
    }
    // freeglut stops with an error when it has to redraw a window without a display callback, so
    // an empty one is set.
    glutDisplayFunc([] {});
    glutHideWindow();
    // One pass of the event loop lets the toolkit handle what is pending for the new window, since
    // create does not enter the main loop.
    glutMainLoopEvent();
    kind_ = HiddenWindow;
    return true;
}
