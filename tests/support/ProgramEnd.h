// How a run of the program ends when the user ends it (Esc, the window closed): by itself
// with status 0, the log opened and closed, the credits last on the console.
#pragma once

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

// Waits for the program to exit, then checks: status 0; the log's first line
// "Ardevon -- Log Init..." and last line "-- Closing Log..."; standard output ending in
// the credits, an empty line then two lines of text, with a line end after the last.
// how names what ended the run, for the messages.
::testing::AssertionResult endedWithCredits(ProgramRun& run, const std::string& how);
