// Draws the on-screen information in window pixels (origin bottom left): enters and
// leaves a pixel-exact orthographic view, draws bitmap text and images.
#pragma once

#include <memory>
#include <vector>

#include "app/OverlayLine.h"

class GlyphAtlas;
class TgaImage;

class Overlay {
  public:
    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Saves and disables depth test, texturing, blending, scissor test and lighting, and
    // pushes a projection of one unit per pixel of a window of width by height pixels with
    // an identity modelview.
    void begin(int width, int height);
    // Pops both matrices and enables again what begin found enabled.
    void end();
    // The line's text from its place; font is a toolkit bitmap font.
    void drawText(const OverlayLine& line, void* font);
    // Many lines of the 8 x 13 font at once, with the same pixels as drawText gives them
    // one by one but sent to the driver as one batch.
    void drawLines(const std::vector<OverlayLine>& lines);
    // The image with its lower-left corner at (x, y), blended by its alpha when it has
    // 32 bits per pixel; nothing for an image without pixels, or whose pixels do not
    // fill its width and height (after a refused load).
    void drawImage(int x, int y, const TgaImage& image);

  private:
    const float textColour_[3] = {1.0f, 1.0f, 1.0f};
    std::unique_ptr<GlyphAtlas> atlas_; // of the 8 x 13 font, made on first use
};
