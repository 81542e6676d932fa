/*
 * Brackets one frame: begin points drawing at the multisampled target, and resolve copies its
 * color to the canvas.
 */
#include "web/Multisample.h"

#include <GLES3/gl3.h>

namespace {
// The canvas has no alpha: resolving by a blit needs the same format on both sides.
constexpr RenderTarget::Formats multisampled = {GL_RGB8, GL_DEPTH_COMPONENT24,
                                                Multisample::samples};
} // namespace

bool Multisample::begin(int width, int height) {
    // At an unchanged size the existing target is only bound again.
    if ((width != target_.width() || height != target_.height() || !target_.made()) &&
        !target_.make(width, height, multisampled))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    drawing_ = true;
    return true;
}

void Multisample::resolve() {
    if (!drawing_)
        return;
    const int w = target_.width(), h = target_.height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source requires identical rectangles, so this cannot scale.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failing begin leaves this flag alone; clearing it here stops the next resolve from
    // blitting an old frame.
    drawing_ = false;
}
