// The two generators replace their set of files whole or not at all: a run that fails on
// any file of the set leaves the earlier set exactly as it was and no file of its own
// behind, and a run that succeeds leaves just the new set.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Generator {
    const char* program;
    const char* arguments; // before --out
    std::vector<std::string> files;
};

const Generator generators[] = {
    {"ardevon-citygen",
     "--width 64 --height 64 --seed 12 --name town",
     {"town.city", "town.gcity"}},
    {"ardevon-skygen",
     "",
     {"sbox_back.tga", "sbox_front.tga", "sbox_left.tga", "sbox_right.tga", "sbox_bottom.tga",
      "sbox_top.tga", "opengl.tga"}},
};

void PrintTo(const Generator& g, std::ostream* os) {
    *os << g.program;
}

// Runs the generator into dir/out through the shell, after the shell command prefix;
// standard output and error go to dir/output.txt.
int run(const Generator& g, const ScratchDir& dir, const std::string& prefix = "") {
    const std::string command = "bash -c \"" + prefix + "exec '" + binaryDir() + "/" + g.program +
                                "' " + g.arguments + " --out '" + dir.file("out") + "'\" > '" +
                                dir.file("output.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string earlier(const std::string& name) {
    return "the earlier " + name + "\n";
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class GeneratedSet : public ::testing::TestWithParam<Generator> {
  protected:
    // dir/out holding an earlier set, every file with its own text.
    void SetUp() override {
        for (const std::string& name : GetParam().files)
            dir.write("out/" + name, earlier(name));
    }

    // Every file but `except` still holds its earlier text, and the folder holds the set
    // and nothing else.
    void expectEarlierSet(const std::string& except = "") {
        std::set<std::string> expected;
        for (const std::string& name : GetParam().files) {
            expected.insert(name);
            if (name != except) {
                EXPECT_EQ(ScratchDir::read(dir.file("out/" + name)), earlier(name)) << name;
            }
        }
        EXPECT_EQ(namesIn(dir.file("out")), expected);
    }

    ScratchDir dir;
};

TEST_P(GeneratedSet, ReplacesTheWholeSet) {
    ASSERT_EQ(run(GetParam(), dir), 0) << ScratchDir::read(dir.file("output.txt"));
    std::set<std::string> expected;
    for (const std::string& name : GetParam().files) {
        expected.insert(name);
        const std::string text = ScratchDir::read(dir.file("out/" + name));
        EXPECT_NE(text, earlier(name)) << name;
        EXPECT_GT(text.size(), 18u) << name; // more than a TGA header
    }
    EXPECT_EQ(namesIn(dir.file("out")), expected);
}

// A directory stands where the second file goes: the first file is complete by then, yet
// the pair must not be split.
TEST_P(GeneratedSet, KeepsTheEarlierSetWhenALaterFileCannotBePlaced) {
    const std::string second = GetParam().files[1];
    fs::remove(dir.file("out/" + second));
    dir.write("out/" + second + "/inside", "a file in the way\n");

    EXPECT_EQ(run(GetParam(), dir), 1);
    const std::string output = ScratchDir::read(dir.file("output.txt"));
    EXPECT_NE(output.find(std::string(GetParam().program) + ": cannot write " +
                          dir.file("out/" + second)),
              std::string::npos)
        << output;
    EXPECT_TRUE(fs::is_directory(dir.file("out/" + second)));
    EXPECT_EQ(ScratchDir::read(dir.file("out/" + second + "/inside")), "a file in the way\n");
    expectEarlierSet(second);
}

// Writing fails part way through a file, as on a full disk: here the file size limit (with
// its signal ignored, so that the write itself reports the failure).
TEST_P(GeneratedSet, KeepsTheEarlierSetWhenAWriteFails) {
    EXPECT_EQ(run(GetParam(), dir, "trap '' XFSZ; ulimit -f 8; "), 1);
    const std::string output = ScratchDir::read(dir.file("output.txt"));
    EXPECT_NE(output.find("File too large"), std::string::npos) << output;
    expectEarlierSet();
}

// A run killed at a given byte of its output (the file size limit, its signal not ignored)
// leaves the earlier set; the next run removes what the killed one left and writes the set.
TEST_P(GeneratedSet, AKilledRunLeavesTheEarlierSetAndTheNextRunCleansUp) {
    for (const char* kilobytes : {"1", "8"}) {
        const int status = run(GetParam(), dir, std::string("ulimit -f ") + kilobytes + "; ");
        EXPECT_NE(status, 0) << kilobytes;
        for (const std::string& name : GetParam().files)
            EXPECT_EQ(ScratchDir::read(dir.file("out/" + name)), earlier(name)) << name;
    }
    ASSERT_EQ(run(GetParam(), dir), 0) << ScratchDir::read(dir.file("output.txt"));
    const std::set<std::string> expected(GetParam().files.begin(), GetParam().files.end());
    EXPECT_EQ(namesIn(dir.file("out")), expected);
}

// A link at a name of the set is replaced by the new file; what it points to stays as it is.
TEST_P(GeneratedSet, WritesNoFileThroughALink) {
    const std::string first = GetParam().files[0];
    const std::string victim = dir.write("victim.txt", "not to be touched\n");
    fs::remove(dir.file("out/" + first));
    fs::create_symlink(victim, dir.file("out/" + first));
    ASSERT_EQ(run(GetParam(), dir), 0) << ScratchDir::read(dir.file("output.txt"));
    EXPECT_EQ(ScratchDir::read(victim), "not to be touched\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("out/" + first))));
    EXPECT_GT(ScratchDir::read(dir.file("out/" + first)).size(), 18u);
}

INSTANTIATE_TEST_SUITE_P(Generators, GeneratedSet, ::testing::ValuesIn(generators),
                         [](const ::testing::TestParamInfo<Generator>& info) {
                             return std::string(info.param.program == std::string("ardevon-citygen")
                                                    ? "Citygen"
                                                    : "Skygen");
                         });

} // namespace
