/*
 * Reads a sweep's plan, records and finished flags side by side by run index, so the three vectors
 * must have the same length, and they must outlive the object because it keeps only references.
 * ok() and the finished flags sort runs into good, failed and not yet done. The per-run tables
 * copy the records' figures as text, while the summary and the diagram go through groups() and
 * stat(), which parse that text and pass the numbers to SpreadStat::of.
 */
#include "tools/sweep/SweepTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tools/sweep/CsvText.h"

namespace {

// The record's figures that runs.csv carries, in its columns' order after the run's own.
// Figures a record does not have (made by a runner that does not count them) stay empty.
const std::vector<std::string> figureColumns = {"mean_speed",
                                                "flow",
                                                "stopped_pct",
                                                "stopped_at_lights_pct",
                                                "stopped_behind_pct",
                                                "yielding_pct",
                                                "waiting_for_room_pct",
                                                "frozen_vehicles",
                                                "turns_chosen_again",
                                                "last_resort_moves",
                                                "overlap_pair_frames",
                                                "road_overlap_pair_frames",
                                                "junction_overlap_pair_frames",
                                                "overlap_episodes",
                                                "longest_overlap_frames"};

// The figures summary.csv gives as mean and spread.
const std::vector<std::string> summaryFigures = {"mean_speed", "flow", "stopped_pct",
                                                 "frozen_vehicles", "overlap_pair_frames"};

// Six decimals for any size, so 12.5 becomes "12.500000"; snprintf cuts a text longer than 31
// characters instead of overrunning the buffer.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The whole text must be one finite number: "12.5" passes, while "12.5x", "nan" and "inf" do not.
// *value may be written even when the result is false, so use it only after true.
bool parseNumber(const std::string& text, double* value) {
    // Without this an empty text would pass as 0, since strtod stops at once on the terminating
    // null.
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(*value);
}

} // namespace

SpreadStat SpreadStat::of(const std::vector<double>& values) {
    SpreadStat s;
    s.n = static_cast<int>(values.size());
    if (values.empty())
        return s;
    double sum = 0.0;
    // Starting from the first value and not from 0 keeps the least of all-positive values from
    // staying at 0.
    s.min = s.max = values.front();
    for (double v : values) {
        sum += v;
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
    }
    s.mean = sum / s.n;
    // A single value keeps sd at 0, as n - 1 would divide by zero. For 2, 4 and 6 the mean is 4,
    // the squares add up to 8 and sd is sqrt(8 / 2) = 2.
    if (s.n > 1) {
        double squares = 0.0;
        for (double v : values)
            squares += (v - s.mean) * (v - s.mean);
        s.sd = std::sqrt(squares / (s.n - 1));
    }
    return s;
}

SweepTables::SweepTables(const std::vector<SweepRun>& runs,
                         const std::vector<KeyValueRecord>& records,
                         const std::vector<bool>& finished)
    : runs_(runs), records_(records), finished_(finished) {}

// An unfinished run is not ok, yet it has not failed either, so callers counting failures must
// test finished_ as well.
bool SweepTables::ok(size_t i) const {
    return finished_[i] && value(i, "status") == "ok";
}

// A missing key and an empty value look the same to callers; both end as an empty cell.
std::string SweepTables::value(size_t i, const std::string& key) const {
    const std::string* found = records_[i].find(key);
    return found ? *found : std::string();
}

size_t SweepTables::finishedCount() const {
    return static_cast<size_t>(std::count(finished_.begin(), finished_.end(), true));
}

// Any finished run whose status is not exactly "ok" counts, including one whose record has no
// status.
size_t SweepTables::failedCount() const {
    size_t failed = 0;
    for (size_t i = 0; i < runs_.size(); ++i)
        failed += finished_[i] && !ok(i) ? 1 : 0;
    return failed;
}

// Each row must match the header's order: eight columns of the run's own, the figures, then the
// reason.
std::string SweepTables::runsCsv() const {
    std::vector<std::string> header = {"city",     "road_cells", "rules",  "density",
                                       "vehicles", "seed",       "frames", "status"};
    header.insert(header.end(), figureColumns.begin(), figureColumns.end());
    header.push_back("reason");
    std::string text = CsvText::row(header);
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (!finished_[i])
            continue;
        const SweepRun& run = runs_[i];
        const bool good = ok(i);
        // The vehicle count of a good run comes from its record, while a failed run falls back on
        // the planned number.
        std::vector<std::string> row = {run.city,
                                        std::to_string(run.roadCells),
                                        run.rules,
                                        run.density,
                                        good ? value(i, "vehicles") : std::to_string(run.vehicles),
                                        std::to_string(run.seed),
                                        std::to_string(run.frames),
                                        good ? "ok" : "failed"};
        // A failed run's figures stay blank even if its record holds some, but the cells are still
        // added so that the reason stays in its column.
        for (const std::string& key : figureColumns)
            row.push_back(good ? value(i, key) : "");
        row.push_back(good ? "" : value(i, "reason"));
        text += CsvText::row(row);
    }
    return text;
}

// Unlike runsCsv, this gives the planned vehicle count for good runs too, and fills in the wall
// times of failed runs when their records have them.
std::string SweepTables::timingCsv() const {
    std::string text = CsvText::row({"city", "rules", "density", "vehicles", "seed", "frames",
                                     "status", "wall_s", "wall_ms_per_frame"});
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (!finished_[i])
            continue;
        const SweepRun& run = runs_[i];
        text += CsvText::row({run.city, run.rules, run.density, std::to_string(run.vehicles),
                              std::to_string(run.seed), std::to_string(run.frames),
                              ok(i) ? "ok" : "failed", value(i, "wall_s"),
                              value(i, "wall_ms_per_frame")});
    }
    return text;
}

// The map only finds a group's index; the vector keeps the order of first appearance. Runs with
// keys A, B, A give the groups {0, 2} and {1}. Density is compared as text, so "0.1" and "0.10"
// are separate groups, and unfinished runs are included.
std::vector<SweepTables::Group> SweepTables::groups() const {
    std::vector<Group> groups;
    std::map<std::vector<std::string>, size_t> byKey;
    for (size_t i = 0; i < runs_.size(); ++i) {
        const std::vector<std::string> key = {runs_[i].city, runs_[i].rules, runs_[i].density};
        const auto found = byKey.find(key);
        if (found == byKey.end()) {
            // The size before the push is the index the new group is about to get.
            byKey[key] = groups.size();
            groups.push_back({{i}});
        } else {
            groups[found->second].runs.push_back(i);
        }
    }
    return groups;
}

// Runs that are not ok or lack a readable figure are left out, so n can be smaller than the number
// of good runs.
SpreadStat SweepTables::stat(const Group& group, const std::string& key) const {
    std::vector<double> values;
    for (size_t i : group.runs) {
        double v = 0.0;
        if (ok(i) && parseNumber(value(i, key), &v))
            values.push_back(v);
    }
    return SpreadStat::of(values);
}

std::string SweepTables::summaryCsv() const {
    std::vector<std::string> header = {"city",     "road_cells", "rules", "density",
                                       "vehicles", "runs",       "failed"};
    // The bare name heads the mean; this order must match that of the four values written for each
    // figure below.
    for (const std::string& figure : summaryFigures)
        for (const char* part : {"", "_sd", "_min", "_max"})
            header.push_back(figure + part);
    std::string text = CsvText::row(header);
    for (const Group& group : groups()) {
        // A group is created with one run in it, so front() exists. Road cells and vehicles are
        // not part of the key and are taken from this first run.
        const SweepRun& first = runs_[group.runs.front()];
        int good = 0, failed = 0;
        for (size_t i : group.runs) {
            good += ok(i) ? 1 : 0;
            failed += finished_[i] && !ok(i) ? 1 : 0;
        }
        // A group with nothing finished gets no row, but one whose runs all failed keeps its row
        // with blank figures.
        if (good + failed == 0)
            continue;
        std::vector<std::string> row = {first.city,
                                        std::to_string(first.roadCells),
                                        first.rules,
                                        first.density,
                                        std::to_string(first.vehicles),
                                        std::to_string(good),
                                        std::to_string(failed)};
        for (const std::string& figure : summaryFigures) {
            const SpreadStat s = stat(group, figure);
            for (double v : {s.mean, s.sd, s.min, s.max})
                row.push_back(s.n > 0 ? number(v) : "");
        }
        text += CsvText::row(row);
    }
    return text;
}

std::vector<DiagramSeries> SweepTables::series() const {
    std::vector<DiagramSeries> lines;
    std::map<std::pair<std::string, std::string>, size_t> byKey;
    for (const Group& group : groups()) {
        const SweepRun& first = runs_[group.runs.front()];
        DiagramPoint point;
        point.flow = stat(group, "flow");
        point.speed = stat(group, "mean_speed");
        // A point needs a flow and a numeric density to be placed; its speed may still have n 0.
        if (point.flow.n == 0 || !parseNumber(first.density, &point.density))
            continue;
        const auto key = std::make_pair(first.city, first.rules);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            // An index stays valid when lines grows, where a pointer to an element might not.
            found = byKey.emplace(key, lines.size()).first;
            lines.push_back({first.city, first.rules, {}});
        }
        lines[found->second].points.push_back(point);
    }
    // Sorted by number, so 9 comes before 10 as it would not in text; points of equal density keep
    // the plan's order.
    for (DiagramSeries& line : lines)
        std::stable_sort(
            line.points.begin(), line.points.end(),
            [](const DiagramPoint& a, const DiagramPoint& b) { return a.density < b.density; });
    return lines;
}
