// Draws the fundamental diagram with gnuplot: flow and mean speed against density, one
// line per city and rule set, each point the mean over the seeds with a bar from the
// least to the most. The picture is written beside its final name and renamed into place
// when gnuplot has made it whole. gnuplot may be started ahead, while the runs go, so that
// the picture at the end costs only its drawing.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "tools/sweep/SweepTables.h"

class DiagramPlot {
  public:
    static constexpr const char* fileName = "fundamental-diagram.png";

    // The gnuplot script and its data for a picture at output.
    static std::string script(const std::vector<DiagramSeries>& series, const std::string& data,
                              const std::string& output);
    static std::string data(const std::vector<DiagramSeries>& series);

    DiagramPlot() = default;
    DiagramPlot(const DiagramPlot&) = delete;
    DiagramPlot& operator=(const DiagramPlot&) = delete;
    ~DiagramPlot(); // ends a gnuplot started and never used

    // Starts gnuplot and readies its picture terminal (libraries, fonts), reading its
    // commands from a pipe. Nothing is said when it fails: draw starts it again and tells.
    void start();

    // Draws into pngPath. False with one line in *error: gnuplot missing or failing.
    bool draw(const std::vector<DiagramSeries>& series, const std::string& pngPath,
              std::string* error);

  private:
    static std::string terminal(); // gnuplot's lines choosing the picture's terminal

    bool started() const { return pid_ > 0; }
    bool send(const std::string& text);
    int finish(); // closes gnuplot's input and waits; its wait status
    void removeWork();
    std::string lastError() const;

    pid_t pid_ = -1;
    int input_ = -1;         // gnuplot's standard input
    std::string work_;       // a temporary folder for the data and gnuplot's errors
    std::string startError_; // why the last start failed
};
