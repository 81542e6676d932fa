// The printable glyphs of one of the toolkit's bitmap fonts, captured once from the
// toolkit's own drawing, so that many lines of text reach the driver as one picture (a
// texture on one quad) instead of a bitmap per character, with the toolkit's pixels: a
// software renderer spends far more on each primitive than on each pixel. Needs a current
// rendering context to build, draw and release; one atlas serves one context.
#pragma once

#include <vector>

#include <GL/gl.h>

#include "app/OverlayLine.h"

class GlyphAtlas {
  public:
    // A fixed-width font: every glyph advances cellWidth pixels and lies within the cell
    // from `below` pixels under the baseline to cellHeight - below - 1 above it.
    GlyphAtlas(void* font, int cellWidth, int cellHeight, int below);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The lines in the current colour, in a projection of one unit per window pixel, as
    // the toolkit draws them from raster positions at their baselines; characters outside
    // the printable range are drawn by the toolkit itself. Builds the atlas on first use and
    // falls back to the toolkit's bitmaps where it cannot be built.
    void draw(const std::vector<OverlayLine>& lines);

    // The glyphs, alpha, glyph i's cell at columns i * cellWidth, bottom row first: what
    // the toolkit draws, captured on first use; empty where that cannot be done.
    const std::vector<GLubyte>& glyphs();
    int atlasWidth() const;
    // Takes the glyphs from elsewhere (a font file, where the toolkit has no bitmap fonts)
    // instead of capturing them; false, keeping none, when the size does not fit the cells.
    bool useGlyphs(const std::vector<GLubyte>& alpha, int width, int height);

  private:
    // Builds the atlas unless tried before; true when it is there.
    bool prepare();
    bool build();
    // The toolkit's own bitmaps: every character, or those outside the printable range.
    void drawBitmaps(const std::vector<OverlayLine>& lines, bool unprintableOnly) const;
    // The canvas as a texture on the quad from (left, bottom) to (right, top).
    void drawCanvas(int left, int bottom, int right, int top, bool resized);
    // The lines' printable characters painted into canvas_, which covers the cells from
    // (left, bottom), canvasWidth_ x canvasHeight_ pixels.
    void paint(const std::vector<OverlayLine>& lines, int left, int bottom);

    void* font_;
    int cellWidth_;
    int cellHeight_;
    int below_;
    bool tried_ = false;
    bool built_ = false;
    // Alpha, glyph i's cell at columns i * cellWidth_, bottom row first.
    std::vector<GLubyte> glyphs_;
    std::vector<GLubyte> canvas_; // alpha of the lines drawn last, bottom row first
    std::vector<GLubyte> texels_; // the canvas as sent, where it cannot go as alpha
    const GLubyte* texels();
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    GLuint texture_ = 0; // the canvas, sized to it
};
