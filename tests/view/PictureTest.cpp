/*
 * Checks pictures in three ways: a PNG round trip, refused writes and reads, and a read of the
 * framebuffer. The first two tests work on a small generated picture and files in a scratch
 * directory. The last draws a known square through the GL fixture and compares single pixels
 * around its corner.
 */
#include <string>

#include <GL/gl.h>

#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "view/Picture.h"

namespace {
// A 3 x 2 picture with a different colour in every pixel.
Picture sample() {
    Picture picture(3, 2);
    // The 18 bytes run from 7 to 17 * 13 + 7 = 228, so none wraps or repeats, and a swapped
    // channel, pixel or row would show.
    for (size_t i = 0; i < picture.rgb().size(); ++i)
        picture.rgb()[i] = static_cast<uint8_t>(i * 13 + 7);
    return picture;
}
} // namespace

TEST(Picture, WritesPngThatReadsBackWithTheSameSizeAndPixelsAndTheSameBytesEachTime) {
    ScratchDir dir;
    const Picture picture = sample();
    std::string error;
    ASSERT_TRUE(picture.writePng(dir.file("a.png"), error)) << error;
    ASSERT_TRUE(picture.writePng(dir.file("b.png"), error)) << error;
    const std::string bytes = ScratchDir::read(dir.file("a.png"));
    // Byte 0 of the PNG signature is not a letter, so the name starts at byte 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes, ScratchDir::read(dir.file("b.png")));

    Picture back;
    ASSERT_TRUE(back.readPng(dir.file("a.png"), error)) << error;
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.rgb(), picture.rgb());
    // Pixel (2, 1) is the last: its bytes start at (1 * 3 + 2) * 3 = 15.
    EXPECT_EQ(back.at(2, 1),
              (Picture::Pixel{uint8_t(15 * 13 + 7), uint8_t(16 * 13 + 7), uint8_t(17 * 13 + 7)}));
}

TEST(Picture, RefusesWhatItCannotWriteOrReadWithOneLineAndLeavesNoFile) {
    ScratchDir dir;
    std::string error;
    EXPECT_FALSE(sample().writePng(dir.file("missing/a.png"), error));
    EXPECT_NE(error.find("missing/a.png"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(Picture().writePng(dir.file("empty.png"), error));
    EXPECT_TRUE(ScratchDir::read(dir.file("empty.png")).empty());

    Picture picture = sample();
    const std::string notPng = dir.write("text.png", "not a picture at all");
    EXPECT_FALSE(picture.readPng(notPng, error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    // A PNG cut short is refused, and the picture keeps what it had.
    ASSERT_TRUE(sample().writePng(dir.file("whole.png"), error)) << error;
    const std::string whole = ScratchDir::read(dir.file("whole.png"));
    // Half the file still holds the whole signature, so this read gets further than the text
    // file's.
    const std::string cut = dir.write("cut.png", whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(picture.readPng(cut, error));
    EXPECT_EQ(picture.rgb(), sample().rgb());
}

class PictureGl : public GlTest {};

TEST_F(PictureGl, ReadsTheFramebufferWithTheTopRowFirst) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A red square over the bottom-left 10 x 10 pixels of the 800 x 600 window.
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix, so one unit is one pixel only if both matrices start
    // as identity.
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glColor3f(1.0f, 0.0f, 0.0f);
    glRecti(0, 0, 10, 10);
    const Picture picture = Picture::readFramebuffer(800, 600);
    ASSERT_EQ(picture.width(), 800);
    ASSERT_EQ(picture.height(), 600);
    const Picture::Pixel red{255, 0, 0};
    const Picture::Pixel blue{0, 0, 255};
    // GL row 0 is picture row 599, so the square fills rows 590 to 599 and columns 0 to 9; the
    // blue probes at (10, 599) and (0, 589) lie just outside.
    EXPECT_EQ(picture.at(0, 599), red);
    EXPECT_EQ(picture.at(9, 590), red);
    EXPECT_EQ(picture.at(10, 599), blue);
    EXPECT_EQ(picture.at(0, 589), blue);
    EXPECT_EQ(picture.at(0, 0), blue);
    EXPECT_TRUE(Picture::readFramebuffer(0, 600).empty());
}
