// ardevon-sim on the shipped cities, under the junction rules of the first design
// (--design-junctions), writes byte for byte the traces it wrote before the simulation
// moved out of the drawing; under the lane rules (--junction-rules lane), those it wrote
// while they were the default: short runs whose SHA-256 sums are kept here.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

struct TraceRun {
    const char* city;
    const char* vehicles;
    const char* frames;
    bool referenceScan;
    const char* sha256;
    bool lane = false; // the lane rules rather than the design's
};

void PrintTo(const TraceRun& run, std::ostream* os) {
    *os << run.city << " " << run.vehicles << " vehicles " << run.frames << " frames"
        << (run.referenceScan ? " reference scan" : "") << (run.lane ? " lane rules" : "");
}

// The SHA-256 of a file, by the system's sha256sum; empty when it cannot be run.
std::string sha256Of(const std::string& path) {
    const std::string command = "sha256sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    char sum[65] = {};
    const bool read = std::fscanf(pipe, "%64s", sum) == 1;
    pclose(pipe);
    return read ? sum : "";
}

class TraceChecksum : public ::testing::TestWithParam<TraceRun> {};

TEST_P(TraceChecksum, TraceIsTheOneKept) {
    const TraceRun& run = GetParam();
    ScratchDir dir;
    const std::string trace = dir.file("trace.csv");
    RunOptions options;
    options.args = {run.city, "--vehicles", run.vehicles, "--frames", run.frames, "--trace", trace};
    if (run.lane) {
        options.args.push_back("--junction-rules");
        options.args.push_back("lane");
    } else {
        options.args.push_back("--design-junctions");
    }
    if (run.referenceScan)
        options.args.push_back("--reference-scan");
    options.withDisplay = false;
    const ProgramResult result =
        runProgram(binaryDir() + "/ardevon-sim", sourceDir(), options, 120000);
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(sha256Of(trace), run.sha256);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCities, TraceChecksum,
    ::testing::Values(
        TraceRun{"small", "50", "300", false,
                 "a32861addb4f8c0691fa0da0a3f48113d5dbc65f1b403a2bfabce06161618171"},
        TraceRun{"small", "50", "300", true,
                 "a32861addb4f8c0691fa0da0a3f48113d5dbc65f1b403a2bfabce06161618171"},
        TraceRun{"medium", "300", "200", false,
                 "e85bdba7fb3260a97c3ab04e900f718198a2c3a67572d39e4f2e8e9d368e32ec"},
        TraceRun{"big", "1", "300", false,
                 "21bb31254c422e8ea819aebff89e50229a14ecfcb22ac7bf396702d01a9def60"},
        TraceRun{"big", "300", "200", false,
                 "c62578cd816989563fd14fb4c6babd13f2d5f13b3bbfae8ba2ff04a7b5f32f34"},
        TraceRun{"small", "50", "300", false,
                 "3c5b446dfad12a53a303c986517758eba59a1b9ae30144f46fd9bc669b2dad75", true},
        TraceRun{"small", "50", "300", true,
                 "3c5b446dfad12a53a303c986517758eba59a1b9ae30144f46fd9bc669b2dad75", true},
        TraceRun{"medium", "300", "200", false,
                 "469ab0e415f9eb46c93d58605598ff94bb13eb42aa8e425c46dbb8fe4c325272", true}),
    [](const ::testing::TestParamInfo<TraceRun>& info) {
        return std::string(info.param.city) + "_" + info.param.vehicles +
               (info.param.referenceScan ? "_reference" : "") + (info.param.lane ? "_lane" : "");
    });

} // namespace
