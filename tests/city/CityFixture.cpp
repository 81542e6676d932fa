#include "CityFixture.h"

#include <gtest/gtest.h>

#include "app/Log.h"

LoadOutcome CityFiles::load(City& city, const std::string& text) const {
    return loadPath(city, dir_.write("test.city", text));
}

LoadOutcome CityFiles::loadPath(City& city, const std::string& path) const {
    const std::string logPath = dir_.file("log.txt");
    EXPECT_TRUE(openLogAt(logPath.c_str()));
    ::testing::internal::CaptureStdout();
    const bool ok = city.load(path.c_str());
    const std::string output = ::testing::internal::GetCapturedStdout();
    closeLog();

    std::string log = ScratchDir::read(logPath);
    const size_t firstEnd = log.find('\n');
    log = firstEnd == std::string::npos ? "" : log.substr(firstEnd + 1);
    const std::string closing = "-- Closing Log...\n";
    if (log.size() >= closing.size() &&
        log.compare(log.size() - closing.size(), closing.size(), closing) == 0)
        log.erase(log.size() - closing.size());
    std::string shown;
    size_t from = 0;
    for (size_t at = log.find(path); at != std::string::npos; at = log.find(path, from)) {
        shown.append(log, from, at - from).append("P");
        from = at + path.size();
    }
    shown.append(log, from, std::string::npos);
    return {ok, shown, output};
}
