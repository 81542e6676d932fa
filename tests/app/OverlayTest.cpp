/*
 * Checks the Overlay class against real GL output: the state that begin and end switch, and the
 * text and images drawn between them. Feedback capture gives positions and colours of single
 * primitives, while reading pixels back shows blending, row order and whether two ways of drawing
 * text agree. Drawing calls sit between begin and end, because the tests' positions are window
 * pixels only under the projection that begin sets. The last test needs no GL and checks only how
 * OverlayLine::format builds its text.
 */
#include <string>
#include <vector>

#include "AppTestData.h"
#include "app/Overlay.h"
#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "view/TgaImage.h"

namespace {
// The order is that of the columns in the table of cases below, which is indexed in step with this
// array.
const GLenum capabilities[] = {GL_DEPTH_TEST, GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST,
                               GL_LIGHTING};

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// GL returns the matrix column by column, so the elements 12 and 13 are the x and y translation.
std::vector<float> matrix(GLenum which) {
    std::vector<float> m(16);
    glGetFloatv(which, m.data());
    return m;
}

// Keeps the drawing order, so that the first entry is the first character drawn.
std::vector<FeedbackPrimitive> withToken(const std::vector<FeedbackPrimitive>& all, GLenum token) {
    std::vector<FeedbackPrimitive> found;
    for (const auto& p : all)
        if (p.token == token)
            found.push_back(p);
    return found;
}
} // namespace

using OverlayTest = GlTest;

TEST_F(OverlayTest, BeginSwitchesToWindowPixelsAndEndRestoresTheState) {
    // Which of depth test, texturing, blending, scissor test and lighting are on.
    const std::vector<std::vector<bool>> cases = {
        {true, true, false, false, false}, // the start-up state
        {true, true, true, false, false},  // antialiasing on
        {false, false, false, false, false},
        {true, true, true, true, true},
    };
    for (const auto& enabled : cases) {
        for (int i = 0; i < 5; ++i)
            setEnabled(capabilities[i], enabled[i]);
        // Both matrices are made different from identity and from the overlay's own, so that a
        // matrix not restored by end would show.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1, 2, 3);
        const auto projection = matrix(GL_PROJECTION_MATRIX);
        const auto modelview = matrix(GL_MODELVIEW_MATRIX);

        Overlay overlay;
        overlay.begin(800, 600);
        for (GLenum capability : capabilities)
            EXPECT_FALSE(glIsEnabled(capability)) << capability;
        // An orthographic projection of 800 x 600 pixels: x = 0 maps to -1 and x = 800 to 800 *
        // 2/800 - 1 = 1. The -1 in element 10 belongs to a depth range from -1 to 1.
        const auto ortho = matrix(GL_PROJECTION_MATRIX);
        EXPECT_FLOAT_EQ(ortho[0], 2.0f / 800.0f);
        EXPECT_FLOAT_EQ(ortho[5], 2.0f / 600.0f);
        EXPECT_FLOAT_EQ(ortho[10], -1.0f);
        EXPECT_FLOAT_EQ(ortho[12], -1.0f);
        EXPECT_FLOAT_EQ(ortho[13], -1.0f);
        const auto inside = matrix(GL_MODELVIEW_MATRIX);
        // In a 4 x 4 matrix the diagonal is at 0, 5, 10 and 15, the multiples of 5.
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(inside[i], i % 5 == 0 ? 1.0f : 0.0f);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);

        overlay.end();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(glIsEnabled(capabilities[i]) == GL_TRUE, enabled[i]) << capabilities[i];
        // Compared without tolerance: the saved matrices must come back with the very same values,
        // not be rebuilt approximately.
        EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        // GL keeps an error until it is asked for, so this one query also catches an unbalanced
        // matrix or attribute pop from earlier in the pass.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(OverlayTest, TextStartsAtItsPositionInWhiteOneBitmapPerCharacter) {
    struct Case {
        int x, y;
        std::string text;
        size_t characters;
    };
    // The last text would end at 5 + 1500 * 8 = 12005, far beyond the 800 pixel window, and still
    // must give one bitmap for each character.
    const Case cases[] = {
        {733, 585, "30 fps", 6},
        {5, 5, "Camera : Free", 13},
        {5, 300, std::string(1500, 'w'), 1500}, // as long as it is
    };
    Overlay overlay;
    for (const Case& c : cases) {
        // Red is set first, so the white found below must come from the overlay and not from the
        // colour that happened to be current.
        glColor3f(1, 0, 0);
        overlay.begin(800, 600);
        const auto bitmaps =
            withToken(captureFeedback([&] {
                          overlay.drawText({c.x, c.y, c.text}, GLUT_BITMAP_8_BY_13);
                      }),
                      GL_BITMAP_TOKEN);
        overlay.end();
        // Stops the test on a wrong count, since front() and bitmaps[1] below need at least two
        // entries.
        ASSERT_EQ(bitmaps.size(), c.characters) << c.text;
        const auto& first = bitmaps.front().vertices[0];
        EXPECT_FLOAT_EQ(first.window.x, static_cast<float>(c.x));
        EXPECT_FLOAT_EQ(first.window.y, static_cast<float>(c.y));
        EXPECT_FLOAT_EQ(first.r, 1.0f);
        EXPECT_FLOAT_EQ(first.g, 1.0f);
        EXPECT_FLOAT_EQ(first.b, 1.0f);
        // The 8-pixel font advances the raster position by 8 per character.
        EXPECT_FLOAT_EQ(bitmaps[1].vertices[0].window.x, static_cast<float>(c.x + 8));
    }

    overlay.begin(800, 600);
    // The capture is not filtered by token here: an empty text must draw nothing of any kind.
    const auto nothing = captureFeedback([&] {
        overlay.drawText({5, 5, ""}, GLUT_BITMAP_8_BY_13);
    });
    overlay.end();
    EXPECT_TRUE(nothing.empty());
}

namespace {
// Distinct colours per pixel, so that a row read from the wrong offset shows.
Rgba gradient(int x, int y) {
    // For the 3 x 2 image used below red is 40, 100, 160 and blue 200, 150, 100 from left to
    // right, and green is 30 or 130 by row. Blue would wrap below zero from x = 5 on.
    return Rgba{static_cast<uint8_t>(40 + 60 * x), static_cast<uint8_t>(30 + 100 * y),
                static_cast<uint8_t>(200 - 50 * x), 255};
}

// The channels are int so that a failed expectation prints numbers instead of characters.
struct Pixel {
    int r, g, b;
};

// Counts y upwards from the bottom of the window, as GL does. It reads the back buffer, where the
// frame stays because the test does not swap, and leaves the read buffer and pack alignment
// changed.
Pixel readPixel(int x, int y) {
    unsigned char rgb[3] = {0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}
} // namespace

TEST_F(OverlayTest, ImagesKeepTheirRowsAndOnly32BitOnesBlend) {
    ScratchDir dir;
    TgaImage halfRed, rows, missing, stale;
    ASSERT_EQ(halfRed.load(dir.write("red.tga", tgaFile(4, 2, 32, Rgba{255, 0, 0, 128})).c_str()),
              TGA_OK);
    // A refused depth keeps the earlier 4 x 2 pixels but takes the rejected file's 64 x 64.
    ASSERT_EQ(stale.load(dir.file("red.tga").c_str()), TGA_OK);
    ASSERT_EQ(stale.load(dir.write("deep.tga", tgaFile(64, 64, 15, Rgba{0, 255, 0, 255})).c_str()),
              TGA_BAD_DEPTH);
    // Three RGB pixels make rows of 9 bytes, which a 4-byte row alignment would misread.
    ASSERT_EQ(rows.load(dir.write("rows.tga", tgaFile(3, 2, 24, gradient)).c_str()), TGA_OK);
    EXPECT_NE(missing.load(dir.file("none.tga").c_str()), TGA_OK);

    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Overlay overlay;
    overlay.begin(800, 600);
    overlay.drawImage(10, 10, halfRed);
    // Blending must be off again after the 32-bit image, while the blend function it chose stays
    // set and can be queried.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    overlay.drawImage(30, 10, rows);
    // Neither image loaded properly, so both calls must draw nothing; the loop over x = 50 and 70
    // checks that the background is still there.
    overlay.drawImage(50, 10, missing);
    overlay.drawImage(70, 10, stale);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // 4 is GL's default. The tightly packed 9-byte rows need another alignment, which must not
    // leak into later uploads.
    EXPECT_EQ(alignment, 4);
    overlay.end();
    glFinish();

    // Alpha 128 / 255 is about 0.502, so red over the blue background gives 255 * 0.502 = 128 red
    // and 127 blue. The margin of 2 allows for rounding in the renderer.
    const Pixel blended = readPixel(11, 11);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_EQ(blended.g, 0);
    EXPECT_NEAR(blended.b, 127, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Pixel p = readPixel(30 + x, 10 + y);
            // Row 0 of the gradient must land on window row 10 and row 1 on row 11; an image drawn
            // upside down would swap the greens 30 and 130.
            const Rgba expected = gradient(x, y);
            EXPECT_EQ(p.r, expected.r) << x << "," << y;
            EXPECT_EQ(p.g, expected.g) << x << "," << y;
            EXPECT_EQ(p.b, expected.b) << x << "," << y;
        }
    }
    for (const int x : {50, 70}) {
        const Pixel untouched = readPixel(x, 10);
        EXPECT_EQ(untouched.r, 0) << x;
        EXPECT_EQ(untouched.b, 255) << x;
    }
}

TEST_F(OverlayTest, LinesAtOnceHaveTheSamePixelsAsTextOneBitmapAtATime) {
    // Every printable character, on lines at even and odd positions, one reaching past
    // the right edge, over a background that is not black.
    std::string all;
    for (int c = 32; c <= 126; ++c)
        all += static_cast<char>(c);
    // The 95 characters are split into 48 and 47. The last line needs 13 * 8 = 104 pixels from x =
    // 790, so it is cut at the right edge and both ways must cut it alike.
    const std::vector<OverlayLine> lines = {
        {5, 5, all.substr(0, 48)},
        {6, 21, all.substr(48)},
        {0, 580, "Mean speed : 1.25 cells/s"},
        {536, 75, "60 s: speed green, stopped red"},
        {790, 300, "past the edge"},
    };
    // Bitmaps ignore the polygon mode but textured quads would become outlines in GL_LINE, so the
    // result must not depend on the mode the caller had set.
    for (const GLenum mode : {GL_FILL, GL_LINE}) {
        glPolygonMode(GL_FRONT_AND_BACK, mode);
        Overlay overlay;
        // Both ways start from the same cleared background and state, so that a difference can
        // only come from how the text is drawn.
        const auto draw = [&](bool atOnce) {
            glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            overlay.begin(800, 600);
            if (atOnce) {
                overlay.drawLines(lines);
            } else {
                for (const OverlayLine& l : lines)
                    overlay.drawText(l, GLUT_BITMAP_8_BY_13);
            }
            overlay.end();
            return readBackBuffer(800, 600);
        };
        const auto oneByOne = draw(false);
        const auto atOnce = draw(true);
        // Guards the comparison below, which two pictures without any text would also pass. The
        // step of 3 goes from one RGB pixel to the next.
        int white = 0;
        for (size_t i = 0; i < oneByOne.size(); i += 3)
            white += oneByOne[i] == 255 && oneByOne[i + 1] == 255 && oneByOne[i + 2] == 255;
        EXPECT_GT(white, 1000);
        EXPECT_TRUE(oneByOne == atOnce) << "polygon mode " << mode;
        // Drawn again from the atlas already made, and with the state left as it was.
        EXPECT_TRUE(draw(true) == oneByOne);
        GLint polygonMode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], static_cast<GLint>(mode));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        // Starts at -1 so that a query that writes nothing cannot pass for the expected 0.
        GLint texture = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        EXPECT_EQ(texture, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The overlay's formatter keeps every character of what it formats, however long.
TEST(OverlayLineFormat, KeepsTheWholeTextAtItsPlace) {
    // Long enough to show a fixed-size buffer cutting the text: with "|12345" the result must have
    // 1506 characters.
    const std::string long1500(1500, 'w');
    // In the last case 12.25 is exact in binary, so rounding to one decimal is a tie, which goes
    // to the even digit: 12.2 and not 12.3.
    struct Case {
        OverlayLine line;
        std::string text;
    } cases[] = {
        {OverlayLine::format(5, 7, "Camera : %s", "Free"), "Camera : Free"},
        {OverlayLine::format(0, 0, "%d fps", 30), "30 fps"},
        {OverlayLine::format(1, 2, "%s|%d", long1500.c_str(), 12345), long1500 + "|12345"},
        {OverlayLine::format(3, 4, "%s", ""), ""},
        {OverlayLine::format(3, 4, "At lights : %.1f%%", 12.25), "At lights : 12.2%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line.text, c.text);
        EXPECT_EQ(c.line.text.size(), c.text.size());
    }
    EXPECT_EQ(cases[0].line.x, 5);
    EXPECT_EQ(cases[0].line.y, 7);
}
