// What ardevon-render writes: only inside --out, whatever the city's name in its file; a
// frame whole or not at all, the earlier frame kept when a write fails or the run is
// killed at a given byte; never through a link; and why a write failed.
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

const char* const frame0 = "out/tiny-000000.png";

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class RenderOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        writeMaps(dir, "tiny", tinyCity, tinyBuildings);
        writeImages(dir);
    }

    // Renders two frames of city into dir/out without a display, after the shell command
    // prefix; both streams go through a pipe (which the file size limit leaves alone) to
    // dir/output.txt. The exit status, or 128 + the signal that killed it.
    int render(const std::string& prefix = "", const std::string& city = "tiny") {
        const std::string script =
            dir.write("render.sh", "cd '" + dir.path() + "'\n(unset DISPLAY; " + prefix + "exec '" +
                                       binaryDir() + "/ardevon-render' " + city +
                                       " --vehicles 2 --frames 2 --size 64x48 --out out) 2>&1 |"
                                       " cat > output.txt\nexit ${PIPESTATUS[0]}\n");
        const int status = std::system(("bash '" + script + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const { return ScratchDir::read(dir.file("output.txt")); }

    ScratchDir dir;
};

} // namespace

TEST_F(RenderOutput, NamesFromTheCityFileStayInsideTheFolder) {
    std::string city = tinyCity;
    city.replace(city.find("tiny"), 4, "../../escaped");
    writeMaps(dir, "bad", city, tinyBuildings);
    ASSERT_EQ(render("", "bad"), 0) << output();
    EXPECT_EQ(namesIn(dir.file("out")),
              (std::set<std::string>{"escaped-000000.png", "escaped-000001.png"}));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escaped-000000.png"));

    city.replace(city.find("../../escaped"), 13, "..");
    writeMaps(dir, "dots", city, tinyBuildings);
    ASSERT_EQ(render("", "dots"), 0) << output();
    EXPECT_TRUE(fs::exists(dir.file("out/city-000000.png"))) << output();
}

TEST_F(RenderOutput, ALinkAtAFrameIsReplacedNotWrittenThrough) {
    const std::string victim = dir.write("victim.txt", "not to be touched\n");
    fs::create_directory(dir.file("out"));
    fs::create_symlink(victim, dir.file(frame0));
    ASSERT_EQ(render(), 0) << output();
    EXPECT_EQ(ScratchDir::read(victim), "not to be touched\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(frame0))));
}

// Killed at a given byte of a frame (the file size limit), or refused the write as on a
// full disk (the same limit with its signal ignored): the earlier frame stays whole.
TEST_F(RenderOutput, AFailedOrKilledWriteKeepsTheEarlierFrame) {
    ASSERT_EQ(render(), 0) << output();
    const std::string earlier = ScratchDir::read(dir.file(frame0));
    ASSERT_GT(earlier.size(), 100u);
    dir.write("out/tiny-000001.png", "an earlier frame 1\n");

    EXPECT_EQ(render("ulimit -f 0; "), 128 + SIGXFSZ) << output();
    EXPECT_EQ(ScratchDir::read(dir.file(frame0)), earlier);

    EXPECT_EQ(render("trap '' XFSZ; ulimit -f 0; "), 1);
    EXPECT_NE(output().find("ardevon-render: cannot write out/tiny-000000.png: File too large"),
              std::string::npos)
        << output();
    EXPECT_EQ(ScratchDir::read(dir.file(frame0)), earlier);
    EXPECT_EQ(ScratchDir::read(dir.file("out/tiny-000001.png")), "an earlier frame 1\n");
    // The temporary of the killed run went with the failed one's own.
    EXPECT_EQ(namesIn(dir.file("out")),
              (std::set<std::string>{"tiny-000000.png", "tiny-000001.png"}));
}

// The images it cannot use are named on standard error with the reason, and it goes on.
TEST_F(RenderOutput, SaysWhichImagesAreMissingOrUnreadableAndWhy) {
    fs::remove(dir.file("gfx/sbox_back.tga"));
    std::string odd = ScratchDir::read(dir.file("gfx/opengl.tga"));
    odd[16] = 15; // bits per pixel
    dir.write("gfx/opengl.tga", odd);
    ASSERT_EQ(render(), 0) << output();
    for (const char* line :
         {"Unable to load \"gfx/opengl.tga\" image : error 2 (15 bits per pixel, not 8, 16, 24 or "
          "32)\n",
          "Unable to load \"gfx/sbox_back.tga\" image : error 0 (No such file or directory)\n"})
        EXPECT_NE(output().find(line), std::string::npos) << line << output();
    EXPECT_TRUE(fs::exists(dir.file(frame0)));
}
