// A rendering context without a visible window, for programs that draw pictures instead of
// showing them: a pbuffer of EGL on Mesa's surfaceless platform, which needs no display at
// all, or, where EGL cannot give one, a hidden toolkit window on the X display. The
// toolkit itself (freeglut, whose shapes and bitmap fonts the drawing uses) is initialised
// whenever an X display can be opened, since it cannot start without one.
#pragma once

#include <string>

class OffscreenContext {
  public:
    enum Kind { NoContext, Surfaceless, HiddenWindow };

    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes a double-buffered RGB context with a depth buffer, width x height pixels, and
    // makes it current, preferring the surfaceless platform unless preferWindow is set.
    // False, with the reason in error, when neither way works.
    bool create(int width, int height, std::string& error, bool preferWindow = false);

    Kind kind() const { return kind_; }
    // The toolkit is initialised: its shapes, fonts and queries may be called.
    bool toolkitReady() const { return toolkitReady_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    bool createSurfaceless(std::string& error);
    bool createHiddenWindow(std::string& error);
    void initToolkit();

    Kind kind_ = NoContext;
    bool toolkitReady_ = false;
    int width_ = 0;
    int height_ = 0;
    int window_ = 0;
    void* display_ = nullptr; // EGLDisplay
    void* surface_ = nullptr; // EGLSurface
    void* context_ = nullptr; // EGLContext
};
