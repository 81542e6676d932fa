// The framebuffer functions are core since GL 3.0; their prototypes come from glext.h.
#define GL_GLEXT_PROTOTYPES
#include "app/GlyphAtlas.h"

#include <algorithm>

#include <GL/freeglut.h>

#include "view/GlContext.h"

namespace {
constexpr int firstGlyph = 32; // space
constexpr int lastGlyph = 126; // tilde
// Both ends count: 126 - 32 + 1 = 95 glyphs, so cells 8 pixels wide make an atlas 760 pixels wide.
constexpr int glyphCount = lastGlyph - firstGlyph + 1;
#ifdef __EMSCRIPTEN__
// The browser's GL samples alpha textures as black and knows no sized alpha format: the
// canvas goes as white with its alpha, which the current colour modulates as it would the
// alpha texture's.
constexpr GLint texelFormat = GL_LUMINANCE_ALPHA;
constexpr GLint texelInternalFormat = GL_LUMINANCE_ALPHA;
#else
constexpr GLint texelFormat = GL_ALPHA;
constexpr GLint texelInternalFormat = GL_ALPHA8;
#endif

// The cast keeps bytes from 128 up positive where char is signed; they fall above the range and
// are left to the toolkit.
bool printable(char c) {
    const int code = static_cast<unsigned char>(c);
    return code >= firstGlyph && code <= lastGlyph;
}
} // namespace

GlyphAtlas::GlyphAtlas(void* font, int cellWidth, int cellHeight, int below)
    : font_(font), cellWidth_(cellWidth), cellHeight_(cellHeight), below_(below) {}

// GL calls need a current context, so once it is gone the texture name is simply dropped. The name
// is also 0 until the first canvas is drawn.
GlyphAtlas::~GlyphAtlas() {
    if (texture_ && glContextCurrent())
        glDeleteTextures(1, &texture_);
}

// Puts back the caller's framebuffer binding, attributes and matrices before it returns. An
// incomplete framebuffer gives false and leaves glyphs_ at full size but all zero.
bool GlyphAtlas::build() {
    // The toolkit draws each glyph once into a framebuffer of its own, which is read back:
    // the atlas holds exactly the pixels its bitmaps set.
    const int w = cellWidth_ * glyphCount;
    const int h = cellHeight_;
    GLint savedFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    GLuint framebuffer = 0;
    GLuint colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glyphs_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (complete) {
        // The attribute stack covers the viewport, colours and enables, but neither the matrix
        // contents nor the client's pixel storage, which are therefore pushed and popped
        // separately below.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // A raster position takes on the current colour when it is set, so white must come before
        // the loop. glColor3f sets alpha to 1, so set pixels read back as 255 and cleared ones as
        // 0.
        glColor3f(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < glyphCount; ++i) {
            // Raising the baseline by below_ keeps the descenders inside the framebuffer. With
            // cells 8 wide, 'A' (65) is glyph 33 and starts at column 264.
            glRasterPos2i(i * cellWidth_, below_);
            glutBitmapCharacter(font_, firstGlyph + i);
        }
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // Rows must be packed without padding to match glyphs_. With the default alignment of 4,
        // cells 9 wide would make rows of 855 bytes take 856 and overrun the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, glyphs_.data());
        glPopClientAttrib();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

// A failed build leaves a buffer of zeros, which is emptied here so that callers can tell failure
// from blank glyphs.
const std::vector<GLubyte>& GlyphAtlas::glyphs() {
    if (!prepare())
        glyphs_.clear();
    return glyphs_;
}

int GlyphAtlas::atlasWidth() const {
    return cellWidth_ * glyphCount;
}

// Setting tried_ keeps prepare from capturing over these glyphs later. After a rejected size it
// also means no capture is attempted, and draw uses the toolkit's bitmaps for every character.
bool GlyphAtlas::useGlyphs(const std::vector<GLubyte>& alpha, int width, int height) {
    tried_ = true;
    built_ = width == atlasWidth() && height == cellHeight_ &&
             alpha.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    glyphs_ = built_ ? alpha : std::vector<GLubyte>();
    return built_;
}

// The pointer is into canvas_ or texels_, so it holds only until the next paint or conversion. In
// the two-byte form, canvas byte i lands at 2i + 1, after a white 255 at 2i.
const GLubyte* GlyphAtlas::texels() {
    if (texelFormat == GL_ALPHA)
        return canvas_.data();
    texels_.resize(canvas_.size() * 2);
    for (size_t i = 0; i < canvas_.size(); ++i) {
        texels_[2 * i] = 255;
        texels_[2 * i + 1] = canvas_[i];
    }
    return texels_.data();
}

// Needs canvasWidth_ and canvasHeight_ already set to the box around these same lines: the writes
// below are not bounds-checked and rely on every cell lying inside it.
void GlyphAtlas::paint(const std::vector<OverlayLine>& lines, int left, int bottom) {
    canvas_.assign(static_cast<size_t>(canvasWidth_) * static_cast<size_t>(canvasHeight_), 0);
    const size_t atlasWidth = static_cast<size_t>(cellWidth_) * glyphCount;
    for (const OverlayLine& line : lines) {
        const int x0 = line.x - left;
        // For baselines 50 and 65 with below_ 3, bottom is 47, so the lines' cells start at canvas
        // rows 0 and 15.
        const int y0 = line.y - below_ - bottom;
        for (size_t i = 0; i < line.text.size(); ++i) {
            const char c = line.text[i];
            if (!printable(c) || c == ' ')
                continue;
            const size_t glyph = static_cast<size_t>(static_cast<unsigned char>(c) - firstGlyph);
            const int x = x0 + static_cast<int>(i) * cellWidth_;
            for (int row = 0; row < cellHeight_; ++row) {
                const GLubyte* from =
                    &glyphs_[static_cast<size_t>(row) * atlasWidth + glyph * cellWidth_];
                GLubyte* to = &canvas_[static_cast<size_t>(y0 + row) * canvasWidth_ + x];
                // Combining with OR instead of copying keeps the pixels of an earlier line where
                // cells overlap, as successive bitmaps would.
                for (int col = 0; col < cellWidth_; ++col)
                    to[col] |= from[col];
            }
        }
    }
}

// One attempt only: a failure is remembered too, so the framebuffer work is not repeated at each
// draw.
bool GlyphAtlas::prepare() {
    if (!tried_) {
        tried_ = true;
        built_ = build();
    }
    return built_;
}

// The position advances past skipped characters as well, so an unprintable one lands in its own
// column beside those from the canvas.
void GlyphAtlas::drawBitmaps(const std::vector<OverlayLine>& lines, bool unprintableOnly) const {
    for (const OverlayLine& line : lines) {
        int x = line.x;
        for (char c : line.text) {
            if (!unprintableOnly || !printable(c)) {
                glRasterPos2i(x, line.y);
                glutBitmapCharacter(font_, static_cast<unsigned char>(c));
            }
            x += cellWidth_;
        }
    }
}

void GlyphAtlas::drawCanvas(int left, int bottom, int right, int top, bool resized) {
    const int w = right - left;
    const int h = top - bottom;
    // A texel per pixel, sampled at pixel centres; the alpha test keeps the pixels that
    // the bitmaps set, in the current colour.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The quad winds counter-clockwise, which the start state's culling of front faces would
    // remove. Fill mode is forced likewise, since line mode would leave only the quad's outline.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    if (!texture_)
        glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The canvas rows are tightly packed and start at the first byte, so unpack settings left by
    // other code must not apply.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (resized) {
        // The default minifying filter expects mipmaps, without which the texture would be
        // incomplete and not sampled. These parameters stay with the texture object, so the later
        // updates need not repeat them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, texelInternalFormat, w, h, 0, texelFormat, GL_UNSIGNED_BYTE,
                     texels());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, texelFormat, GL_UNSIGNED_BYTE, texels());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    // The canvas holds only 0 or 255, multiplied by the current colour's alpha; with an opaque
    // colour, set pixels pass at 1 and the rest fail at 0.
    glAlphaFunc(GL_GREATER, 0.5f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(left, top);
    glEnd();
    glPopClientAttrib();
    glPopAttrib();
}

// Measures the box around all lines, paints them into a canvas of that size, sends it as one quad,
// then adds the unprintable characters on top.
void GlyphAtlas::draw(const std::vector<OverlayLine>& lines) {
    if (!prepare()) {
        drawBitmaps(lines, false);
        return;
    }
    if (lines.empty())
        return;

    // The cells of all the lines, from the lowest left corner to the highest right one.
    int left = lines.front().x;
    int right = left;
    int bottom = lines.front().y - below_;
    int top = bottom;
    for (const OverlayLine& line : lines) {
        left = std::min(left, line.x);
        // Every character counts for a cell, printable or not: 10 characters at x 5 with cells 8
        // wide reach to 85.
        right = std::max(right, line.x + cellWidth_ * static_cast<int>(line.text.size()));
        bottom = std::min(bottom, line.y - below_);
        top = std::max(top, line.y - below_ + cellHeight_);
    }
    const int w = right - left;
    const int h = top - bottom;
    // Lines with only empty texts at one x give no width. Returning before the canvas size is
    // recorded keeps it equal to the texture's.
    if (w <= 0 || h <= 0)
        return;
    // Compared before the old size is overwritten. The size starts at 0 x 0, so the first draw
    // counts as resized and allocates the texture before any partial update.
    const bool resized = w != canvasWidth_ || h != canvasHeight_;
    canvasWidth_ = w;
    canvasHeight_ = h;
    paint(lines, left, bottom);
    drawCanvas(left, bottom, right, top, resized);
    // Anything else the font holds is the toolkit's to draw.
    drawBitmaps(lines, true);
}
