// The program under the sanitizers keeps its leak check to the end of a window run with
// the mouse used: what the X, input and GL libraries keep is suppressed by module name
// (tests/lsan.supp), and anything our code leaks still fails the run.
#include <string>

#include <gtest/gtest.h>

#include "AppTestData.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

TEST(LeakCheckEndToEnd, AWindowRunWithTheMouseUsedEndsCleanWithTheLeakCheckOn) {
    ScratchDir dir;
    writeMaps(dir, "tiny", tinyCity, tinyBuildings);
    writeImages(dir);
    RunOptions options;
    options.args = {"tiny", "--vehicles", "3"};
    options.leakCheck = true;
    ProgramRun run(ardevonPath(), dir.path(), options);
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(run.waitForWindow()) << run.out() << run.err();
    bool drawn = false;
    run.waitForCapture([](const RgbImage&) { return true; }, &drawn);
    ASSERT_TRUE(drawn);
    // Drags on two cameras, a press and release in place, and keys.
    ASSERT_TRUE(run.drag(320, 240, 400, 260));
    ASSERT_TRUE(run.key("c c"));
    ASSERT_TRUE(run.drag(300, 300, 300, 200));
    ASSERT_TRUE(run.drag(100, 100, 100, 100, 1));
    ASSERT_TRUE(run.key("Escape"));
    ASSERT_TRUE(run.finish()) << "still running after Esc";
    EXPECT_EQ(run.exitStatus(), 0) << run.err();
    EXPECT_EQ(run.err().find("LeakSanitizer"), std::string::npos) << run.err();
}
