// The tables of a sweep, made from its plan and the records of the runs that finished:
// runs.csv (one row per run, in the plan's order, so the same bytes however the runs were
// spread), timing.csv (the wall times) and summary.csv (mean and spread over the seeds of
// each city, rule set and density); and the series the fundamental diagram draws.
#pragma once

#include <string>
#include <vector>

#include "tools/common/KeyValueRecord.h"
#include "tools/sweep/SweepRun.h"

// Mean, sample standard deviation, least and most of some values; n 0 for none.
struct SpreadStat {
    int n = 0;
    double mean = 0.0;
    double sd = 0.0;
    double min = 0.0;
    double max = 0.0;

    static SpreadStat of(const std::vector<double>& values);
};

struct DiagramPoint {
    double density = 0.0;
    SpreadStat flow;
    SpreadStat speed;
};

// One line of the diagram: a city under a rule set, its points by rising density.
struct DiagramSeries {
    std::string city;
    std::string rules;
    std::vector<DiagramPoint> points;
};

class SweepTables {
  public:
    // records[i] belongs to runs[i]; finished[i] false for a run that has no record yet.
    SweepTables(const std::vector<SweepRun>& runs, const std::vector<KeyValueRecord>& records,
                const std::vector<bool>& finished);

    std::string runsCsv() const;
    std::string timingCsv() const;
    std::string summaryCsv() const;
    std::vector<DiagramSeries> series() const;

    size_t finishedCount() const;
    size_t failedCount() const;

  private:
    struct Group {
        std::vector<size_t> runs; // indices, in the plan's order
    };
    // Runs of one city, rule set and density, in the order the plan first names them.
    std::vector<Group> groups() const;
    bool ok(size_t i) const;
    std::string value(size_t i, const std::string& key) const;
    SpreadStat stat(const Group& group, const std::string& key) const;

    const std::vector<SweepRun>& runs_;
    const std::vector<KeyValueRecord>& records_;
    const std::vector<bool>& finished_;
};
