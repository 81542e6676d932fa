// The folder a sweep writes into: plan.csv, the tables and the picture at the top, and one
// record per run under runs/, each named by the plan. Every file is written to a temporary
// name and renamed into place when whole, so what stands under these names is complete.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/common/KeyValueRecord.h"
#include "tools/sweep/SweepRun.h"

class SweepFolder {
  public:
    static constexpr const char* runsFolder = "runs";
    static constexpr int frameMs = 33; // every sweep runs at the frame timer's cap

    explicit SweepFolder(std::string path);

    // Makes the folder and runs/ when missing, checks that both can be written and turns
    // the path absolute. False with one line in *error naming the problem.
    bool prepare(std::string* error);
    // An existing sweep's folder, for collecting; false when it has no plan.
    bool open(std::string* error);

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string resultPath(const SweepRun& run) const;

    // The record at the run's result path; false when there is none or it is no record.
    bool readRecord(const SweepRun& run, KeyValueRecord& record) const;
    // Whether the record is this run's, made by the settings the plan gives it.
    static bool isRecordOf(const SweepRun& run, const KeyValueRecord& record);
    static bool isFinishedWell(const KeyValueRecord& record);

    // Puts a record of the sweep's own at the run's result path, whole or not at all,
    // without a message: a record that cannot be written is kept in the tables all the same.
    bool writeRecord(const SweepRun& run, const std::string& text) const;

    // Temporary files left under runs/ by runs that were stopped while writing.
    void removeTemporaries() const;

    // Writes each (name, text) under the folder, all or none; false when one cannot be
    // written, the reason printed as one line.
    bool write(const std::vector<std::pair<std::string, std::string>>& files) const;

  private:
    std::string path_;
};
