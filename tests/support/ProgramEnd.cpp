/*
 * Waits for the program's end, then checks exit status, log and console in that order, returning
 * at the first failure with the text that shows it. The wait comes first because the log and the
 * credits are complete only once the program has exited.
 */
#include "support/ProgramEnd.h"

#include <string>
#include <vector>

#include "support/TextLines.h"

::testing::AssertionResult endedWithCredits(ProgramRun& run, const std::string& how) {
    if (!run.finish())
        return ::testing::AssertionFailure() << "still running after " << how;
    if (run.exitStatus() != 0)
        return ::testing::AssertionFailure()
               << "exit status " << run.exitStatus() << " after " << how << "\n"
               << run.err();
    const std::vector<std::string> log = linesOf(run.log());
    if (log.empty() || log.front() != "Ardevon -- Log Init..." || log.back() != "-- Closing Log...")
        return ::testing::AssertionFailure() << "the log is not opened and closed:\n" << run.log();
    const std::string out = run.out();
    const std::vector<std::string> lines = linesOf(out);
    const size_t n = lines.size();
    // n < 3 must be tested first: n is unsigned, so with two lines n - 3 would wrap round to a
    // huge index.
    if (n < 3 || !lines[n - 3].empty() || lines[n - 2].empty() || lines[n - 1].empty() ||
        out.back() != '\n')
        return ::testing::AssertionFailure()
               << "the console does not end in an empty line and two credit lines:\n"
               << out;
    return ::testing::AssertionSuccess();
}
