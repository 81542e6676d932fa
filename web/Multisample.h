// Antialiasing in the page: WebGL has no smoothed lines or polygons, so while it is on the
// frame is drawn into a multisampled framebuffer of the canvas's size and resolved onto
// the canvas. Needs the page's WebGL 2 context.
#pragma once

#include "view/RenderTarget.h"

class Multisample {
  public:
    static constexpr int samples = 4;

    Multisample() = default;
    Multisample(const Multisample&) = delete;
    Multisample& operator=(const Multisample&) = delete;

    // Makes the multisampled framebuffer (again, at a new size) and binds it for drawing;
    // false, with the canvas bound, where it cannot be made.
    bool begin(int width, int height);
    // Resolves what was drawn onto the canvas and binds the canvas again; nothing when
    // begin did not bind.
    void resolve();
    bool drawing() const { return drawing_; }
    // Where the frame is drawn while drawing.
    const RenderTarget& target() const { return target_; }

  private:
    RenderTarget target_;
    bool drawing_ = false;
};
