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
    // Captures the font's glyphs now, outside the frames, as the first lines drawn would:
    // the capture reads back the framebuffer it binds and the pixels the toolkit drew.
    // Needs a current rendering context.
    void prepareGlyphs();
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
    // The text drawn since the last begin, in order: what the overlay shows in words.
    const std::vector<OverlayLine>& textDrawn() const { return textDrawn_; }

    // Where the toolkit has no bitmap fonts (the browser), the 8 x 13 font's glyphs come
    // from this image (gfx/), and all the text of a frame goes through the glyph atlas at
    // end, over the rest of the overlay.
    static constexpr const char* fontImageFile = "font-8x13.tga";
    void useFontImage(const TgaImage& image);

  private:
    void makeAtlas();
    void drawImageAsQuad(int x, int y, const TgaImage& image);
    const float textColour_[3] = {1.0f, 1.0f, 1.0f};
    std::unique_ptr<GlyphAtlas> atlas_; // of the 8 x 13 font, made on first use
    std::vector<OverlayLine> textDrawn_;
    bool fontFromImage_ = false;
    unsigned imageTexture_ = 0;               // drawImage's, where there are no raster images
    const TgaImage* imageUploaded_ = nullptr; // into imageTexture_
};
