/*
 * Creates and deletes a framebuffer object with its colour and depth buffers, either as textures
 * or as renderbuffers. make() first releases what the object held, then builds, attaches and
 * checks the new buffers, and falls back to the empty state when the check fails. The destructor
 * releases too, so the context must be current then if anything was made.
 */
#define GL_GLEXT_PROTOTYPES
#include "view/RenderTarget.h"

#include <initializer_list>

#include <GL/gl.h>
#include <GL/glext.h>

RenderTarget::~RenderTarget() {
    release();
}

// formats_ must still describe the existing buffers here, as it decides which delete call fits
// them. That is why make() releases before it stores the new formats.
void RenderTarget::release() {
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    for (GLuint* buffer : {&colour_, &depth_}) {
        if (*buffer == 0)
            continue;
        if (formats_.textures)
            glDeleteTextures(1, buffer);
        else
            glDeleteRenderbuffers(1, buffer);
    }
    // Zero names make a second release() harmless, such as the destructor's after an explicit one.
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

namespace {
// A packed depth and stencil format needs the combined attachment point.
GLenum depthAttachmentOf(GLenum format) {
    return format == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

// Read texel by texel (texelFetch): no filtering, one level.
void makeTexture(GLuint texture, GLenum format, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // This storage is immutable, so a new size needs new textures, which make() generates each
    // time.
    glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}
} // namespace

bool RenderTarget::make(int width, int height, const Formats& formats) {
    release();
    formats_ = formats;
    glGenFramebuffers(1, &framebuffer_);
    // `samples` plays no part for textures, which are made with one sample.
    if (formats.textures) {
        glGenTextures(1, &colour_);
        glGenTextures(1, &depth_);
        makeTexture(colour_, formats.colour, width, height);
        makeTexture(depth_, formats.depth, width, height);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, depthAttachmentOf(formats.depth), GL_TEXTURE_2D,
                               depth_, 0);
    } else {
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, formats.samples, formats.colour, width,
                                         height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, formats.samples, formats.depth, width,
                                         height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachmentOf(formats.depth), GL_RENDERBUFFER,
                                  depth_);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Binds the default framebuffer, whatever was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    // Set only on success, so an object that is not made has size 0 x 0.
    width_ = width;
    height_ = height;
    return true;
}
