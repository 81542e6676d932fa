#define GL_GLEXT_PROTOTYPES
#include "view/KeptPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>

#include "view/FrameView.h"

namespace {
constexpr int framebufferVersion = 3; // the first core version with framebuffer objects

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

bool framebuffersOffered() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return (version && std::atoi(version) >= framebufferVersion) ||
           hasExtension("GL_ARB_framebuffer_object");
}

// A copy of depth needs the same format on both sides: the window's, by its bits.
GLenum depthFormatOfWindow() {
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (depthBits == 16)
        return GL_DEPTH_COMPONENT16;
    if (depthBits == 24)
        return stencilBits == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    if (depthBits == 32)
        return GL_DEPTH_COMPONENT32;
    return 0;
}

void clearErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}
} // namespace

bool KeptPicture::Key::operator==(const Key& other) const {
    return std::memcmp(modelview, other.modelview, sizeof modelview) == 0 &&
           std::memcmp(projection, other.projection, sizeof projection) == 0 &&
           std::memcmp(viewport, other.viewport, sizeof viewport) == 0 && filled == other.filled &&
           outlines == other.outlines && antialiasing == other.antialiasing &&
           camera == other.camera;
}

KeptPicture::Key KeptPicture::Key::of(const FrameView& view, const void* camera) {
    Key key;
    std::memcpy(key.modelview, view.view.data(), sizeof key.modelview);
    std::memcpy(key.projection, view.projection.data(), sizeof key.projection);
    key.viewport[2] = view.width;
    key.viewport[3] = view.height;
    key.filled = view.options.filled;
    key.outlines = view.options.outlines;
    key.antialiasing = view.options.antialiasing;
    key.camera = camera;
    return key;
}

KeptPicture::KeptPicture(int width, int height) {
    if (!framebuffersOffered())
        return;
    depthFormat_ = depthFormatOfWindow();
    available_ = depthFormat_ != 0;
    if (available_)
        warmUp(std::max(width, 1), std::max(height, 1));
}

// Both copies once, before the first frame draws anything: the software renderer compiles
// its copying code on first use, which would otherwise hold up the first frame of a still
// view (for a hundred milliseconds and more on a busy machine). A driver that refuses them
// (formats that do not match) is found here, once: the frames' copies use the same
// formats.
void KeptPicture::warmUp(int width, int height) {
    clearErrors();
    if (!makeTarget(width, height))
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    if (glGetError() != GL_NO_ERROR) {
        dropTarget();
        available_ = false;
    }
}

KeptPicture::~KeptPicture() {
    dropTarget();
}

void KeptPicture::setEnabled(bool on) {
    enabled_ = on;
}

void KeptPicture::forget() {
    kept_ = false;
    seen_ = false;
}

KeptPicture::Use KeptPicture::begin(const Key& key) {
    if (!available_ || !enabled_)
        return DrawWhole;
    if (kept_ && key == keptKey_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const int* v = key.viewport;
        glBlitFramebuffer(0, 0, width_, height_, v[0], v[1], v[0] + v[2], v[1] + v[3],
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++restores_;
        return Restored;
    }
    kept_ = false;
    // A view is kept once it has held still for a frame: a moving one pays nothing.
    const bool still = seen_ && key == lastKey_;
    lastKey_ = key;
    seen_ = true;
    return still ? Keep : DrawWhole;
}

void KeptPicture::keep(int32_t counted) {
    const int* v = lastKey_.viewport;
    if (!available_ || !enabled_ || v[2] <= 0 || v[3] <= 0)
        return;
    if ((v[2] != width_ || v[3] != height_) && !makeTarget(v[2], v[3]))
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(v[0], v[1], v[0] + v[2], v[1] + v[3], 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    keptKey_ = lastKey_;
    kept_ = true;
    counted_ = counted;
    ++renewals_;
}

// A target the driver cannot make (out of memory at a new window size) is incomplete: the
// frames are then drawn whole.
bool KeptPicture::makeTarget(int width, int height) {
    dropTarget();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    const GLenum attachment =
        depthFormat_ == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        dropTarget();
        available_ = false;
        forget();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void KeptPicture::dropTarget() {
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0)
        glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0)
        glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
    kept_ = false;
}
