// The real program with its sky box and buildings: the log of missing face images, the
// shipped sky above the horizon, and the information block's count of drawn buildings.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "support/GlTest.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/TextLines.h"
#include "view/CityFraming.h"
#include "view/TgaImage.h"

namespace {
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
// How long a change may take to show on the screen.
constexpr int screenMs = 15000;

// Three buildings in the middle of the tiny city, all in the free camera's first view.
constexpr const char* threeBuildings = "[Globals] 3 [Buildings]\n"
                                       "1 2 0 1 1 1\n"
                                       "2 2 2 1 2 1\n"
                                       "3 1 2 1 1 1\n";

// Which pixels of a band of the window a line of bitmap text lights, drawn in white with
// the program's font at (x, baseline) in window pixels; rendered in this process's own
// hidden window, the way the program's overlay draws it.
struct TextBand {
    int x, baseline, width;
    static constexpr int below = 3, above = 11; // the font's descent and ascent, with margin
    int height() const { return below + above; }
};

std::vector<bool> renderedText(const TextBand& band, const std::string& text) {
    resetGlState();
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glRasterPos2i(band.x, band.baseline);
    for (char c : text)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
    glFinish();
    std::vector<uint8_t> rgba(static_cast<size_t>(band.width * band.height()) * 4);
    glReadPixels(band.x, band.baseline - TextBand::below, band.width, band.height(), GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    std::vector<bool> lit(static_cast<size_t>(band.width * band.height()));
    for (size_t i = 0; i < lit.size(); ++i)
        lit[i] = rgba[i * 4] == 255 && rgba[i * 4 + 1] == 255 && rgba[i * 4 + 2] == 255;
    return lit;
}

// The same band of a screenshot, whose rows run from the top.
std::vector<bool> screenText(const RgbImage& image, const TextBand& band) {
    std::vector<bool> lit(static_cast<size_t>(band.width * band.height()));
    for (int row = 0; row < band.height(); ++row) {
        const int y = image.height - 1 - (band.baseline - TextBand::below + row);
        for (int col = 0; col < band.width; ++col) {
            const auto p = image.at(band.x + col, y);
            lit[static_cast<size_t>(row * band.width + col)] =
                p.r == 255 && p.g == 255 && p.b == 255;
        }
    }
    return lit;
}

// The information block's line "Display buildings : d/c" as the window shows it: the
// drawn count d from 0 to created whose rendering matches, or -1 for none.
int drawnBuildingsShown(const RgbImage& image, int created) {
    if (image.width != windowWidth || image.height != windowHeight)
        return -1;
    // Third line under the title: 15 pixels from the top, 25 down, then one line of 15.
    const TextBand band{5, windowHeight - 15 - 25 - 15, 8 * 26};
    const std::vector<bool> shown = screenText(image, band);
    for (int drawn = 0; drawn <= created; ++drawn) {
        const std::string text =
            "Display buildings : " + std::to_string(drawn) + "/" + std::to_string(created);
        if (renderedText(band, text) == shown)
            return drawn;
    }
    return -1;
}
} // namespace

TEST(SkyAndBuildingsEndToEnd, MissingOrUnreadableFacesAreSaidInLoadOrderAndTheRunGoesOn) {
    ScratchDir dir;
    writeMaps(dir, "tiny", tinyCity, tinyBuildings);
    dir.write("gfx/opengl.tga", tgaFile(128, 64, 32, Rgba{255, 255, 255, 128}));
    // One face present but run-length encoded (type 10), which is not read.
    std::string encoded = tgaFile(8, 8, 24, Rgba{0, 0, 255, 255});
    encoded[2] = 10;
    dir.write("gfx/sbox_top.tga", encoded);
    RunOptions options;
    options.args = {"tiny"};
    ProgramRun run(ardevonPath(), dir.path(), options);
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    // The window opens before the scene is built: the faces are said once the last of them
    // has been tried, however long the building takes.
    ASSERT_TRUE(run.waitForLog("sbox_back.tga", screenMs)) << run.log() << run.err();
    // A few frames later it still runs.
    bool captured = false;
    run.waitForCapture([](const RgbImage&) { return true; }, &captured, screenMs);
    EXPECT_TRUE(captured);
    EXPECT_TRUE(run.running());

    const std::vector<std::string> log = linesOf(run.log());
    const std::vector<std::string> expected = {
        "Unable to load \"gfx/sbox_bottom.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_right.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_left.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_top.tga\" image : error 1 (type 10 is no uncompressed TGA image "
        "(2 or 3))",
        "Unable to load \"gfx/sbox_front.tga\" image : error 0 (No such file or directory)",
        "Unable to load \"gfx/sbox_back.tga\" image : error 0 (No such file or directory)",
    };
    std::vector<std::string> imageLines;
    for (const std::string& line : log)
        if (line.find("Unable to load") == 0)
            imageLines.push_back(line);
    EXPECT_EQ(imageLines, expected);
    // The console says the same.
    for (const std::string& line : expected)
        EXPECT_NE(run.err().find(line + "\n"), std::string::npos) << line << "\n" << run.err();

    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.exitStatus(), 0);
}

// The free camera starts on the line from the city's centre through (0, 12, 18), as far out
// as the framing of the 5 x 5 grid puts it, looking at the centre with a vertical field of
// 45 degrees: over the city it sees the back face of the sky box at z = -1200, which spans
// x from -1200 to 1200 and y from -300 to 900. Each pixel there shows the shipped image at
// the point its ray meets that face.
TEST(SkyAndBuildingsEndToEnd, ShippedSkyShowsAboveTheHorizonFromTheFreeCamera) {
    ScratchDir dir;
    writeMaps(dir, "tiny", tinyCity, tinyBuildings);
    const std::filesystem::path shipped = std::filesystem::path(sourceDir()) / "gfx";
    ASSERT_TRUE(std::filesystem::exists(shipped / "sbox_back.tga"));
    std::filesystem::copy(shipped, std::filesystem::path(dir.path()) / "gfx");
    TgaImage back;
    ASSERT_EQ(back.load((shipped / "sbox_back.tga").c_str()), TGA_OK);
    ASSERT_GE(back.bitsPerPixel(), 24);
    const int bytes = back.bitsPerPixel() / 8;

    // Bilinear lookup with clamped edges, as the texture is filtered.
    auto texel = [&](float s, float t, int channel) {
        const float u = s * back.width() - 0.5f, v = t * back.height() - 0.5f;
        const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
        const float fu = u - i, fv = v - j;
        auto at = [&](int x, int y) {
            x = std::min(std::max(x, 0), back.width() - 1);
            y = std::min(std::max(y, 0), back.height() - 1);
            return static_cast<float>(back.pixels()[(y * back.width() + x) * bytes + channel]);
        };
        return (at(i, j) * (1 - fu) + at(i + 1, j) * fu) * (1 - fv) +
               (at(i, j + 1) * (1 - fu) + at(i + 1, j + 1) * fu) * fv;
    };

    RunOptions options;
    options.args = {"tiny"};
    ProgramRun run(ardevonPath(), dir.path(), options);
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    // tiny's lights fail the city check; its notice at the top goes at the first key, here
    // one that does nothing else.
    ASSERT_TRUE(run.key("k"));

    const float tanHalf = std::tan(22.5f * static_cast<float>(M_PI) / 180.0f);
    const float aspect = static_cast<float>(windowWidth) / windowHeight;
    const Vec3 centre(0.0f, 0.0f, 0.0f);
    const Vec3 eye = CityFraming(5, 5).framed(Vec3(0.0f, 12.0f, 18.0f), centre);
    const Vec3 forward = (centre - eye).normalised();
    const Vec3 right = forward.cross(Vec3(0.0f, 1.0f, 0.0f)).normalised();
    const Vec3 up = right.cross(forward);
    // Points of the upper half, across the width, whose rays pass over the city's far edge
    // (z = -15) higher than its buildings and then meet the back face. The blocks of text
    // at the top and bottom are off by default.
    struct Sample {
        int x, y; // window pixels, y from the top
        float expected[3];
    };
    constexpr float farEdge = -15.0f;
    constexpr float overTheCity = 12.0f;
    std::vector<Sample> samples;
    for (int y = 10; y < windowHeight / 2; y += 20) {
        for (int x = 20; x < windowWidth; x += 60) {
            const float ndcX = (2.0f * (x + 0.5f) / windowWidth - 1) * tanHalf * aspect;
            const float ndcY = (1 - 2.0f * (y + 0.5f) / windowHeight) * tanHalf;
            const Vec3 ray = forward + right * ndcX + up * ndcY;
            const Vec3 at = eye + ray * ((-1200.0f - eye.z) / ray.z);
            const float overEdge = eye.y + ray.y * ((farEdge - eye.z) / ray.z);
            if (overEdge < overTheCity || at.y < -300.0f || at.y > 900.0f ||
                std::fabs(at.x) > 1200.0f)
                continue;
            const float s = (at.x + 1200) / 2400, t = (at.y + 300) / 1200;
            samples.push_back({x, y, {texel(s, t, 0), texel(s, t, 1), texel(s, t, 2)}});
        }
    }
    ASSERT_GE(samples.size(), 20u);
    int matching = 0;
    run.waitForCapture(
        [&](const RgbImage& shot) {
            if (shot.width != windowWidth || shot.height != windowHeight)
                return false;
            matching = 0;
            for (const Sample& sample : samples) {
                const auto p = shot.at(sample.x, sample.y);
                const float got[3] = {float(p.r), float(p.g), float(p.b)};
                bool close = true;
                for (int k = 0; k < 3; ++k)
                    close = close && std::fabs(got[k] - sample.expected[k]) <= 8;
                matching += close;
            }
            return matching == static_cast<int>(samples.size());
        },
        nullptr, screenMs);
    EXPECT_EQ(matching, static_cast<int>(samples.size()));
    if (matching != static_cast<int>(samples.size()))
        run.screenshot(dir.file("sky.png"));
    // The sky shown, every image was tried: none was refused.
    EXPECT_EQ(run.log().find("Unable to load"), std::string::npos) << run.log();

    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish());
}

TEST(SkyAndBuildingsEndToEnd, InformationBlockCountsDrawnBuildingsOutOfCreatedOnes) {
    ensureGlWindow(); // for rendering the expected lines
    ScratchDir dir;
    writeMaps(dir, "tiny", tinyCity, threeBuildings);
    writeImages(dir);
    RunOptions options;
    options.args = {"tiny"};
    ProgramRun run(ardevonPath(), dir.path(), options);
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    ASSERT_TRUE(run.key("i"));

    int shown = -1;
    run.waitForCapture(
        [&](const RgbImage& image) {
            shown = drawnBuildingsShown(image, 3);
            return shown == 3;
        },
        nullptr, screenMs);
    EXPECT_EQ(shown, 3);

    // Half a turn of the free camera: 314 pixels of drag at 100 pixels per radian. The
    // city then lies behind the camera.
    const int y = windowHeight / 2;
    ASSERT_TRUE(run.drag(10, y, 10 + 314, y, 16));
    run.waitForCapture(
        [&](const RgbImage& image) {
            shown = drawnBuildingsShown(image, 3);
            return shown == 0;
        },
        nullptr, screenMs);
    EXPECT_EQ(shown, 0);

    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish());
}
