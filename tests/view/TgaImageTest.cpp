#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "view/TgaImage.h"

namespace {
using Bytes = std::vector<uint8_t>;

// An 18-byte header followed by payload.
std::string tga(int type, int width, int height, int depth, const Bytes& payload) {
    std::string file(18, '\0');
    file[2] = static_cast<char>(type);
    file[12] = static_cast<char>(width & 0xFF);
    file[13] = static_cast<char>((width >> 8) & 0xFF);
    file[14] = static_cast<char>(height & 0xFF);
    file[15] = static_cast<char>((height >> 8) & 0xFF);
    file[16] = static_cast<char>(depth);
    file.append(payload.begin(), payload.end());
    return file;
}

Bytes pixelsOf(const TgaImage& image, size_t bytes) {
    return image.pixels() ? Bytes(image.pixels(), image.pixels() + bytes) : Bytes();
}

// The image every case starts from: 2 x 1 pixels of 24 bits.
const Bytes startPixels = {1, 2, 3, 4, 5, 6};
const std::string startFile = tga(2, 2, 1, 24, {3, 2, 1, 6, 5, 4});

enum class After {
    Loaded,     // the file's own pixels, width, height, depth and format
    Unchanged,  // the start image exactly
    HeaderOnly, // the file's width, height and depth over the start image's pixels
    NoPixels,   // the file's width, height and depth, no pixels
};

struct TgaCase {
    const char* what;
    std::string contents; // empty with missing: no file at all
    bool missing;
    int code;
    After after;
    int width, height, depth, format;
    Bytes pixels; // for Loaded
};

int16_t word(int value) {
    return static_cast<int16_t>(value);
}
} // namespace

TEST(TgaImage, LoadsOrRefusesEachFileAndLeavesTheImageAsItsCodeSays) {
    const int lum = TgaImage::formatLuminance, rgb = TgaImage::formatRgb,
              rgba = TgaImage::formatRgba;
    const Bytes sixBgr = {10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91};
    const std::vector<TgaCase> cases = {
        {"missing file", "", true, TGA_CANNOT_OPEN, After::Unchanged, 0, 0, 0, 0, {}},
        {"empty file", "", false, TGA_BAD_TYPE, After::Unchanged, 0, 0, 0, 0, {}},
        {"colour-mapped",
         tga(1, 1, 1, 8, {7}),
         false,
         TGA_BAD_TYPE,
         After::Unchanged,
         0,
         0,
         0,
         0,
         {}},
        {"run-length encoded",
         tga(10, 1, 1, 24, {1, 2, 3}),
         false,
         TGA_BAD_TYPE,
         After::Unchanged,
         0,
         0,
         0,
         0,
         {}},
        {"depth 15",
         tga(2, 5, 7, 15, Bytes(70)),
         false,
         TGA_BAD_DEPTH,
         After::HeaderOnly,
         5,
         7,
         15,
         rgb,
         {}},
        {"8-bit black and white",
         tga(3, 3, 1, 8, {9, 128, 255}),
         false,
         TGA_OK,
         After::Loaded,
         3,
         1,
         8,
         lum,
         {9, 128, 255}},
        {"8-bit true colour",
         tga(2, 1, 2, 8, {4, 5}),
         false,
         TGA_OK,
         After::Loaded,
         1,
         2,
         8,
         lum,
         {4, 5}},
        // Rows of 9 bytes, kept in file order.
        {"24-bit",
         tga(2, 3, 2, 24, sixBgr),
         false,
         TGA_OK,
         After::Loaded,
         3,
         2,
         24,
         rgb,
         {30, 20, 10, 60, 50, 40, 90, 80, 70, 31, 21, 11, 61, 51, 41, 91, 81, 71}},
        {"24-bit black and white type",
         tga(3, 1, 1, 24, {10, 20, 30}),
         false,
         TGA_OK,
         After::Loaded,
         1,
         1,
         24,
         rgb,
         {30, 20, 10}},
        {"32-bit",
         tga(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8}),
         false,
         TGA_OK,
         After::Loaded,
         2,
         1,
         32,
         rgba,
         {3, 2, 1, 4, 7, 6, 5, 8}},
        // 0x7FFF, 0x8000, 0x001F, 0x5294 little-endian.
        {"16-bit",
         tga(2, 4, 1, 16, {0xFF, 0x7F, 0x00, 0x80, 0x1F, 0x00, 0x94, 0x52}),
         false,
         TGA_OK,
         After::Loaded,
         4,
         1,
         16,
         rgb,
         {248, 248, 248, 0, 0, 0, 0, 0, 248, 160, 160, 160}},
        {"24-bit one byte short",
         tga(2, 2, 2, 24, Bytes(11)),
         false,
         TGA_BAD_SIZE,
         After::NoPixels,
         2,
         2,
         24,
         0,
         {}},
        {"16-bit one byte short",
         tga(2, 3, 1, 16, Bytes(5)),
         false,
         TGA_BAD_SIZE,
         After::NoPixels,
         3,
         1,
         16,
         0,
         {}},
        {"header cut short",
         tga(2, 1, 1, 8, {}).substr(0, 17),
         false,
         TGA_BAD_SIZE,
         After::NoPixels,
         1,
         1,
         8,
         0,
         {}},
        {"zero width",
         tga(2, 0, 4, 24, Bytes(12)),
         false,
         TGA_BAD_SIZE,
         After::NoPixels,
         0,
         4,
         24,
         0,
         {}},
        {"negative height",
         tga(2, 1, 0xFFFF, 8, Bytes(4)),
         false,
         TGA_BAD_SIZE,
         After::NoPixels,
         1,
         -1,
         8,
         0,
         {}},
        {"huge header on a tiny file",
         tga(2, 0x7FFF, 0x7FFF, 32, Bytes(4)),
         false,
         TGA_BAD_SIZE,
         After::NoPixels,
         0x7FFF,
         0x7FFF,
         32,
         0,
         {}},
    };

    ScratchDir dir;
    const std::string start = dir.write("start.tga", startFile);
    for (size_t i = 0; i < cases.size(); ++i) {
        const TgaCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string path =
            c.missing ? dir.file("absent.tga") : dir.write(std::to_string(i) + ".tga", c.contents);
        TgaImage image;
        ASSERT_EQ(image.load(start.c_str()), TGA_OK);
        ASSERT_EQ(pixelsOf(image, startPixels.size()), startPixels);

        EXPECT_EQ(image.load(path.c_str()), c.code);
        if (!c.missing) {
            // The same bytes from memory give the same result and the same pixels.
            TgaImage fromBytes;
            EXPECT_EQ(fromBytes.loadBytes(reinterpret_cast<const uint8_t*>(c.contents.data()),
                                          c.contents.size()),
                      c.code);
            if (c.after == After::Loaded) {
                EXPECT_EQ(pixelsOf(fromBytes, c.pixels.size()), c.pixels);
            }
        }
        switch (c.after) {
        case After::Loaded:
            EXPECT_EQ(image.width(), word(c.width));
            EXPECT_EQ(image.height(), word(c.height));
            EXPECT_EQ(image.bitsPerPixel(), c.depth);
            EXPECT_EQ(image.format(), c.format);
            EXPECT_EQ(pixelsOf(image, c.pixels.size()), c.pixels);
            EXPECT_TRUE(image.pixelsMatch());
            break;
        case After::Unchanged:
            EXPECT_EQ(image.width(), 2);
            EXPECT_EQ(image.height(), 1);
            EXPECT_EQ(image.bitsPerPixel(), 24);
            EXPECT_EQ(image.format(), rgb);
            EXPECT_EQ(pixelsOf(image, startPixels.size()), startPixels);
            EXPECT_TRUE(image.pixelsMatch());
            break;
        case After::HeaderOnly:
            EXPECT_EQ(image.width(), word(c.width));
            EXPECT_EQ(image.height(), word(c.height));
            EXPECT_EQ(image.bitsPerPixel(), c.depth);
            EXPECT_EQ(pixelsOf(image, startPixels.size()), startPixels);
            // The kept pixels no longer fit the announced size.
            EXPECT_FALSE(image.pixelsMatch());
            break;
        case After::NoPixels:
            EXPECT_EQ(image.width(), word(c.width));
            EXPECT_EQ(image.height(), word(c.height));
            EXPECT_EQ(image.bitsPerPixel(), c.depth);
            EXPECT_EQ(image.pixels(), nullptr);
            EXPECT_FALSE(image.pixelsMatch());
            break;
        }
    }
}

// A FIFO would block the open until a writer comes: it and a folder are refused unread,
// and the image keeps what it held.
TEST(TgaImage, OnlyRegularFilesAreRead) {
    ScratchDir dir;
    const std::string fifo = dir.file("fifo.tga");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder.tga");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    TgaImage image;
    ASSERT_EQ(image.load(dir.write("start.tga", startFile).c_str()), TGA_OK);
    for (const std::string& path : {fifo, folder}) {
        EXPECT_EQ(image.load(path.c_str()), TGA_CANNOT_OPEN) << path;
        EXPECT_EQ(pixelsOf(image, startPixels.size()), startPixels);
    }
}

// Why a load failed, for the message that names the image: the system's reason, or what in
// the file is not read; nothing after a load that worked.
TEST(TgaImage, AFailedLoadSaysWhy) {
    ScratchDir dir;
    const struct {
        std::string path;
        int code;
        const char* why;
    } cases[] = {
        {dir.file("absent.tga"), TGA_CANNOT_OPEN, "No such file or directory"},
        {dir.path(), TGA_CANNOT_OPEN, "not a regular file"},
        {dir.write("rle.tga", tga(10, 2, 1, 24, Bytes(6))), TGA_BAD_TYPE,
         "type 10 is no uncompressed TGA image (2 or 3)"},
        {dir.write("depth.tga", tga(2, 2, 1, 15, Bytes(4))), TGA_BAD_DEPTH,
         "15 bits per pixel, not 8, 16, 24 or 32"},
        {dir.write("flat.tga", tga(2, 0, 1, 24, {})), TGA_BAD_SIZE, "size 0 x 1"},
        {dir.write("short.tga", tga(2, 2, 2, 24, Bytes(11))), TGA_BAD_SIZE,
         "shorter than its 2 x 2 pixels"},
        {dir.write("good.tga", startFile), TGA_OK, ""},
    };
    TgaImage image;
    for (const auto& c : cases) {
        EXPECT_EQ(image.load(c.path.c_str()), c.code) << c.path;
        EXPECT_EQ(image.failure(), c.why) << c.path;
    }
}

// Each load releases the buffer before it (the leak checker of the sanitizer build sees
// any that is not), and only the last file's pixels remain.
TEST(TgaImage, SixLoadsIntoOneImageHoldOnlyTheLast) {
    ScratchDir dir;
    const std::vector<std::string> files = {
        tga(2, 2, 2, 24, Bytes(12, 1)), tga(3, 5, 1, 8, Bytes(5, 2)),
        tga(2, 1, 3, 32, Bytes(12, 3)), tga(2, 2, 1, 16, {0xFF, 0x7F, 0xFF, 0x7F}),
        tga(2, 4, 4, 24, Bytes(48, 5)), tga(2, 1, 1, 32, {6, 7, 8, 9})};
    TgaImage image;
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_EQ(image.load(dir.write(std::to_string(i) + ".tga", files[i]).c_str()), TGA_OK);
    EXPECT_EQ(image.width(), 1);
    EXPECT_EQ(image.height(), 1);
    EXPECT_EQ(image.format(), TgaImage::formatRgba);
    EXPECT_EQ(pixelsOf(image, 4), (Bytes{8, 7, 6, 9}));
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// Caps the address space of this process at what it uses now plus extraMiB.
void limitAddressSpace(long extraMiB) {
    long usedKiB = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmSize: %ld kB", &usedKiB) == 1)
                break;
        std::fclose(status);
    }
    const rlim_t limit = static_cast<rlim_t>(usedKiB + extraMiB * 1024) * 1024;
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_AS, &cap);
}
} // namespace

// A header announcing 32767 x 32767 pixels of 32 bits (4 GiB) on a file of a few bytes is
// refused before any buffer is asked for: with the address space capped at 1 GiB more, a
// loader that asked first would fail for want of memory instead.
TEST(TgaImageDeathTest, HostileHeaderIsRefusedBeforeAnyBufferIsObtained) {
    if (addressSanitizer)
        GTEST_SKIP() << "the sanitizer reserves address space beyond any cap";
    ScratchDir dir;
    const std::string path = dir.write("hostile.tga", tga(2, 0x7FFF, 0x7FFF, 32, Bytes(4)));
    EXPECT_EXIT(
        {
            limitAddressSpace(1024);
            TgaImage image;
            _exit(image.load(path.c_str()));
        },
        ::testing::ExitedWithCode(TGA_BAD_SIZE), "");
}

using TgaImageUpload = GlTest;

// A 3 x 2 RGB image has rows of 9 bytes: with the default unpack alignment of 4 its
// second row would be read from the wrong place and one byte beyond the buffer.
TEST_F(TgaImageUpload, TexturedQuadShowsTheImageColoursWhateverTheCurrentColour) {
    ScratchDir dir;
    // File order B, G, R; bottom row first.
    const Bytes bgr = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 255, 255, 0, 0, 0};
    TgaImage image;
    ASSERT_EQ(image.load(dir.write("face.tga", tga(2, 3, 2, 24, bgr)).c_str()), TGA_OK);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    EXPECT_TRUE(image.upload(texture));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    GLint wrapS = 0, wrapT = 0, minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(minFilter, GL_LINEAR);

    // One texel per 100 x 100 pixels.
    glViewport(0, 0, 300, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.2f, 0.2f, 0.2f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glFinish();

    const uint8_t expected[2][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                       {{255, 255, 255}, {255, 255, 0}, {0, 0, 0}}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            uint8_t rgba[4] = {};
            glReadPixels(col * 100 + 50, row * 100 + 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(rgba[k], expected[row][col][k], 3)
                    << "texel " << col << "," << row << " channel " << k;
        }
    }
    glDeleteTextures(1, &texture);
}

TEST_F(TgaImageUpload, ImageWithoutFittingPixelsDefinesNoTexture) {
    ScratchDir dir;
    TgaImage image;
    ASSERT_EQ(image.load(dir.write("ok.tga", tga(2, 1, 1, 24, {1, 2, 3})).c_str()), TGA_OK);
    // Depth refused: the header's 64 x 64 no longer matches the one pixel kept.
    ASSERT_EQ(image.load(dir.write("bad.tga", tga(2, 64, 64, 15, {})).c_str()), TGA_BAD_DEPTH);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    EXPECT_FALSE(image.upload(texture));
    TgaImage empty;
    EXPECT_FALSE(empty.upload(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
    glDeleteTextures(1, &texture);
}
