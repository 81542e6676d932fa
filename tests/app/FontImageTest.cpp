// The font image builds without bitmap fonts draw their text from (the web page), against
// the toolkit's own font: the shipped image holds exactly its glyphs, and an overlay that
// takes its glyphs from the image shows the toolkit's pixels for the same text.
#include <string>
#include <vector>

#include "app/GlyphAtlas.h"
#include "app/Overlay.h"
#include "support/GlTest.h"
#include "view/TgaImage.h"

namespace {

void loadShippedFont(TgaImage& image) {
    const std::string path = std::string(ARDEVON_SOURCE_DIR) + "/gfx/" + Overlay::fontImageFile;
    ASSERT_EQ(image.load(path.c_str()), TGA_OK) << path;
}
} // namespace

using FontImageTest = GlTest;

TEST_F(FontImageTest, ShippedImageHoldsTheToolkitsGlyphs) {
    TgaImage image;
    loadShippedFont(image);
    GlyphAtlas atlas(GLUT_BITMAP_8_BY_13, 8, 16, 3);
    const std::vector<GLubyte>& glyphs = atlas.glyphs();
    ASSERT_FALSE(glyphs.empty());
    ASSERT_EQ(image.width(), atlas.atlasWidth());
    ASSERT_EQ(image.height(), 16);
    ASSERT_EQ(image.bitsPerPixel(), 8);
    const std::vector<GLubyte> shipped(image.pixels(),
                                       image.pixels() + image.width() * image.height());
    // Remade by ardevon-fontgen when the toolkit's font changes.
    EXPECT_TRUE(shipped == glyphs);
    int set = 0;
    for (GLubyte a : glyphs)
        set += a == 255;
    EXPECT_GT(set, 500); // the glyphs are there, not an empty picture
}

TEST_F(FontImageTest, GlyphsThatDoNotFitTheCellsAreRefused) {
    GlyphAtlas atlas(GLUT_BITMAP_8_BY_13, 8, 16, 3);
    const int w = atlas.atlasWidth();
    const struct {
        int width, height;
        size_t size;
        bool taken;
    } cases[] = {
        {w, 16, static_cast<size_t>(w) * 16, true},
        {w - 8, 16, static_cast<size_t>(w - 8) * 16, false}, // a glyph short
        {w, 13, static_cast<size_t>(w) * 13, false},         // cells too low
        {w, 16, static_cast<size_t>(w) * 16 - 1, false},     // pixels short of the size
    };
    for (const auto& c : cases) {
        EXPECT_EQ(atlas.useGlyphs(std::vector<GLubyte>(c.size, 255), c.width, c.height), c.taken)
            << c.width << "x" << c.height;
        EXPECT_EQ(atlas.glyphs().empty(), !c.taken);
    }
}

TEST_F(FontImageTest, TextFromTheImageHasTheToolkitsPixels) {
    TgaImage image;
    loadShippedFont(image);
    std::string all;
    for (int c = 32; c <= 126; ++c)
        all += static_cast<char>(c);
    const std::vector<OverlayLine> lines = {
        {5, 5, all.substr(0, 48)},
        {6, 21, all.substr(48)},
        {0, 580, "Camera : Third person"},
        {536, 75, "60 s: speed green, stopped red"},
    };
    const auto draw = [&](Overlay& overlay) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        overlay.begin(800, 600);
        overlay.drawText(lines[0], GLUT_BITMAP_8_BY_13);
        overlay.drawLines({lines[1], lines[2]});
        overlay.drawText(lines[3], GLUT_BITMAP_8_BY_13);
        overlay.end();
        return readBackBuffer(800, 600);
    };
    Overlay toolkit;
    const auto expected = draw(toolkit);
    Overlay fromImage;
    fromImage.useFontImage(image);
    const auto drawn = draw(fromImage);
    EXPECT_TRUE(drawn == expected);
    // Both overlays report the same text, in the order it was drawn.
    ASSERT_EQ(fromImage.textDrawn().size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(fromImage.textDrawn()[i].text, lines[i].text);
        EXPECT_EQ(toolkit.textDrawn()[i].text, lines[i].text);
    }
    // An image that is not the font's leaves the text out rather than drawing garbage.
    Overlay refused;
    refused.useFontImage(TgaImage());
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto blank = readBackBuffer(800, 600);
    EXPECT_TRUE(draw(refused) == blank);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
