// A framebuffer object with one colour and one depth buffer of the same size and sample
// count, renderbuffers or textures to sample: where a picture is drawn or kept away from
// the window. Needs a current rendering context with framebuffer objects.
#pragma once

#include <cstdint>

class RenderTarget {
  public:
    struct Formats {
        uint32_t colour = 0;   // a sized colour format, e.g. GL_RGBA8
        uint32_t depth = 0;    // a sized depth format; GL_DEPTH24_STENCIL8 attaches as both
        int samples = 0;       // 0: one sample per pixel
        bool textures = false; // colour and depth as textures (one sample), to be sampled
    };

    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the target (again) at width x height; false, with nothing made, where the
    // driver cannot make it complete (out of memory, a format it refuses). Leaves no
    // framebuffer or renderbuffer bound.
    bool make(int width, int height, const Formats& formats);
    void release();

    bool made() const { return framebuffer_ != 0; }
    uint32_t framebuffer() const { return framebuffer_; }
    const Formats& formats() const { return formats_; }
    // The textures, with Formats::textures.
    uint32_t colour() const { return colour_; }
    uint32_t depth() const { return depth_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    Formats formats_;
    uint32_t framebuffer_ = 0;
    uint32_t colour_ = 0;
    uint32_t depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};
