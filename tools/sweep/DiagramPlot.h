// Draws the fundamental diagram with gnuplot: flow and mean speed against density, one
// line per city and rule set, each point the mean over the seeds with a bar from the
// least to the most. The picture is written beside its final name and renamed into place
// when gnuplot has made it whole.
#pragma once

#include <string>
#include <vector>

#include "tools/sweep/SweepTables.h"

class DiagramPlot {
  public:
    static constexpr const char* fileName = "fundamental-diagram.png";

    // The gnuplot script and its data for a picture at output.
    static std::string script(const std::vector<DiagramSeries>& series, const std::string& data,
                              const std::string& output);
    static std::string data(const std::vector<DiagramSeries>& series);

    // Draws into pngPath. False with one line in *error: gnuplot missing or failing.
    static bool draw(const std::vector<DiagramSeries>& series, const std::string& pngPath,
                     std::string* error);
};
