// Draws a picture kept in a colour and a depth texture back into the bound framebuffer,
// colour and depth, pixel for pixel, by one triangle over the whole viewport: for a
// multisampled framebuffer, which a copy cannot fill. Needs an OpenGL ES 3.0 (WebGL 2)
// context, with the state every frame starts from (depth test GL_LEQUAL, culling on).
#pragma once

#include <cstdint>

class PictureRestore {
  public:
    PictureRestore() = default;
    ~PictureRestore();
    PictureRestore(const PictureRestore&) = delete;
    PictureRestore& operator=(const PictureRestore&) = delete;

    // Builds the program once; false where it cannot (the log says why).
    bool ready();
    // Nothing unless ready.
    void draw(uint32_t colourTexture, uint32_t depthTexture);

  private:
    uint32_t program_ = 0;
    uint32_t corners_ = 0; // the triangle's, an array buffer
    bool failed_ = false;
};
