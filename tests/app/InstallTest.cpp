// cmake --install into a scratch prefix, then the installed programs run from a folder
// that has no maps/ or gfx/: they find the shipped cities and images in share/ardevon.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

// Installs once, then runs the programs out of that one prefix. The working folders are separate
// scratch folders, so a city or image that was not made there can only come from the installed
// share folder.
TEST(Install, InstalledProgramsRunFromAnotherFolder) {
    ScratchDir prefix;
    RunOptions install;
    install.args = {"--install", binaryDir(), "--prefix", prefix.path()};
    install.withDisplay = false;
    const ProgramResult installed =
        runProgram(ARDEVON_CMAKE_COMMAND, prefix.path(), install, 60000);
    // An assertion rather than an expectation, because each later step runs a program from this
    // prefix.
    ASSERT_EQ(installed.exitStatus, 0) << installed.out << installed.err;
    // A sample of the installed data, with both city file types; the medium city used further down
    // is not in the list.
    for (const char* file :
         {"bin/ardevon", "bin/ardevon-sim", "bin/ardevon-sweep", "bin/ardevon-check",
          "bin/ardevon-citygen", "bin/ardevon-skygen", "bin/ardevon-render",
          "share/ardevon/maps/small.city", "share/ardevon/maps/big.gcity",
          "share/ardevon/gfx/opengl.tga", "share/ardevon/gfx/sbox_top.tga"})
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix.file(file))) << file;

    ScratchDir elsewhere;
    RunOptions sim;
    sim.args = {"small", "--vehicles", "5", "--frames", "30"};
    sim.withDisplay = false;
    const ProgramResult simRun = runProgram(prefix.file("bin/ardevon-sim"), elsewhere.path(), sim);
    EXPECT_EQ(simRun.exitStatus, 0) << simRun.err;
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the city line.
    EXPECT_EQ(simRun.out.rfind("city: small\n", 0), 0u) << simRun.out;

    // The sweep finds the installed ardevon-sim beside it.
    RunOptions sweep;
    sweep.args = {"small", "--vehicles", "5", "--seeds", "1", "--frames", "30", "--out", "out"};
    sweep.withDisplay = false;
    const ProgramResult sweepRun =
        runProgram(prefix.file("bin/ardevon-sweep"), elsewhere.path(), sweep, 60000);
    EXPECT_EQ(sweepRun.exitStatus, 0) << sweepRun.err;
    // The leading newline ties the match to the start of a row below the first line. The relative
    // --out puts the folder under the working folder, not under the prefix.
    EXPECT_NE(ScratchDir::read(elsewhere.file("out/runs.csv")).find("\nsmall,170,default,"),
              std::string::npos);

    RunOptions check;
    // No file of this name was made in the working folder, so the check passes only if the shipped
    // city is found.
    check.args = {"medium"};
    check.withDisplay = false;
    const ProgramResult checkRun =
        runProgram(prefix.file("bin/ardevon-check"), elsewhere.path(), check);
    EXPECT_EQ(checkRun.exitStatus, 0) << checkRun.out << checkRun.err;

    // A maps/ of one's own, made by the installed generator: ardevon still finds the
    // shipped cities by name.
    ScratchDir own;
    RunOptions generate;
    generate.args = {"--width", "12", "--height", "10", "--seed", "1", "--name", "mine"};
    generate.withDisplay = false;
    const ProgramResult generated =
        runProgram(prefix.file("bin/ardevon-citygen"), own.path(), generate);
    ASSERT_EQ(generated.exitStatus, 0) << generated.err;
    // Only the arguments are replaced; the options still say that no display is needed.
    check.args = {"mine"};
    const ProgramResult ownCheck = runProgram(prefix.file("bin/ardevon-check"), own.path(), check);
    EXPECT_EQ(ownCheck.exitStatus, 0) << ownCheck.out << ownCheck.err;
    // One name exists only in the working folder's own maps and the other only among the shipped
    // ones. Running both from the same folder shows that having a maps/ there does not hide the
    // installed cities.
    for (const char* city : {"mine", "medium"}) {
        RunOptions program;
        program.args = {city, "--window", "--quiet"};
        ProgramRun shipped(prefix.file("bin/ardevon"), own.path(), program);
        ASSERT_TRUE(shipped.start()) << shipped.error();
        ASSERT_TRUE(shipped.waitForWindow()) << shipped.out() << shipped.err();
        // Escape is sent only once the help hint has been printed, so the key reaches a program
        // that has finished starting.
        ASSERT_TRUE(shipped.waitForOutput("Type h for help !"));
        ASSERT_TRUE(shipped.key("Escape"));
        ASSERT_TRUE(shipped.finish());
        EXPECT_EQ(shipped.exitStatus(), 0) << city << ": " << shipped.out() << shipped.err();
        // The log is searched as well as the exit status, so a file that could not be opened is
        // reported even if the run ends with 0.
        EXPECT_EQ(shipped.log().find("Cannot open"), std::string::npos) << city << shipped.log();
    }

    RunOptions render;
    // Frames are numbered from 0, so a single frame gives the file small-000000.png.
    render.args = {"small", "--frames", "1", "--size", "64x48", "--out", "pictures"};
    const ProgramResult rendered =
        runProgram(prefix.file("bin/ardevon-render"), elsewhere.path(), render, 60000);
    EXPECT_EQ(rendered.exitStatus, 0) << rendered.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere.file("pictures/small-000000.png")));

    RunOptions options;
    options.args = {"small", "--window", "--quiet"};
    // By now this folder holds the sweep's and the renderer's output, but still no maps/ or gfx/,
    // so the city and the images must come from the prefix.
    ProgramRun run(prefix.file("bin/ardevon"), elsewhere.path(), options);
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    ASSERT_TRUE(run.waitForOutput("Type h for help !"));
    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.exitStatus(), 0) << run.err();
    // The city and every image were found; the log stays in the working folder.
    EXPECT_EQ(run.log(), "Ardevon -- Log Init...\n-- Closing Log...\n");
    // --quiet: no link matrix between the banner and the credits.
    EXPECT_EQ(run.out().find("|"), std::string::npos) << run.out();
}

} // namespace
