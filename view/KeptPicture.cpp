#define GL_GLEXT_PROTOTYPES
#include "view/KeptPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>

#include "view/FrameView.h"

namespace {
constexpr int framebufferVersion = 3; // the first version with framebuffer objects, GL and ES
constexpr const char* esPrefix = "OpenGL ES "; // how OpenGL ES and WebGL name their versions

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

bool openGlEs() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, esPrefix, std::strlen(esPrefix)) == 0;
}

bool framebuffersOffered() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (openGlEs())
        version += std::strlen(esPrefix);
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

// A window of 24 depth bits may keep them packed with stencil bits it was not asked for
// (a browser's canvas does, and reports none): the other format of 24 bits, or 0. Tried
// first with OpenGL ES (WebGL), where the refused copy is logged by the browser.
GLenum otherDepthFormatOf(GLenum format) {
    if (format == GL_DEPTH_COMPONENT24)
        return GL_DEPTH24_STENCIL8;
    if (format == GL_DEPTH24_STENCIL8)
        return GL_DEPTH_COMPONENT24;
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
    formats_.colour = GL_RGBA8;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const GLenum window = depthFormatOfWindow();
    const GLenum other = otherDepthFormatOf(window);
    const bool otherFirst = openGlEs() && other != 0;
    for (GLenum depth : {otherFirst ? other : window, otherFirst ? window : other}) {
        if (depth == 0)
            break;
        formats_.depth = depth;
        available_ = warmUp(width, height);
        if (available_)
            break;
    }
    // Multisampled frames (the page's antialiasing) have their picture drawn back by a
    // program of OpenGL ES 3.0, built now so that the frames query nothing.
    if (available_ && openGlEs())
        restore_.ready();
}

// Both copies once, before the first frame draws anything: the software renderer compiles
// its copying code on first use, which would otherwise hold up the first frame of a still
// view (for a hundred milliseconds and more on a busy machine). A driver that refuses them
// (formats that do not match) is found here, once: the frames' copies use the same
// formats.
bool KeptPicture::warmUp(int width, int height) {
    clearErrors();
    if (!makeTarget(width, height))
        return false;
    const int w = target_.width(), h = target_.height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    if (glGetError() == GL_NO_ERROR)
        return true;
    dropTarget();
    return false;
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
    if (kept_ && key == keptKey_ && keptResolved_ == multisampled()) {
        if (keptResolved_) {
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer());
            restore_.draw(resolved_.colour(), resolved_.depth());
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer());
            const int* v = key.viewport;
            glBlitFramebuffer(0, 0, target_.width(), target_.height(), v[0], v[1], v[0] + v[2],
                              v[1] + v[3], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer());
        }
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
    if (multisampled()) {
        if (!keepResolved())
            return;
    } else {
        if ((v[2] != target_.width() || v[3] != target_.height()) && !makeTarget(v[2], v[3]))
            return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer());
        glBlitFramebuffer(v[0], v[1], v[0] + v[2], v[1] + v[3], 0, 0, v[2], v[3],
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer());
    }
    keptResolved_ = multisampled();
    keptKey_ = lastKey_;
    kept_ = true;
    counted_ = counted;
    ++renewals_;
}

// The frame's framebuffer resolved into textures of the same formats (a resolving copy
// needs them); false, with nothing kept, where they or the drawing back cannot be made.
bool KeptPicture::keepResolved() {
    const RenderTarget::Formats& drawn = frame_->formats();
    const int w = frame_->width(), h = frame_->height();
    if (w != resolved_.width() || h != resolved_.height() || !resolved_.made()) {
        RenderTarget::Formats formats;
        formats.colour = drawn.colour;
        formats.depth = drawn.depth;
        formats.textures = true;
        if (!resolved_.make(w, h, formats))
            return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->framebuffer());
    return restore_.ready();
}

// A target the driver cannot make (out of memory at a new window size) is incomplete: the
// frames are then drawn whole.
bool KeptPicture::makeTarget(int width, int height) {
    kept_ = false;
    if (target_.make(width, height, formats_))
        return true;
    available_ = false;
    forget();
    return false;
}

void KeptPicture::dropTarget() {
    target_.release();
    kept_ = false;
}
