// A set of files that replaces its earlier version whole or not at all, for the programs
// that write several files that belong together: each file goes to a temporary name in its
// own folder, and only when every one of them is complete are they renamed into place. On
// a failure the earlier files stay as they were and no temporary file is left; those of a
// run that was killed are removed by the next (see city/FileWrite.h).
//
//     FileSet files("ardevon-citygen");
//     if (!files.add(base + ".city", city) || !files.add(base + ".gcity", buildings) ||
//         !files.commit())
//         return 1; // the reason is on standard error
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FileSet {
  public:
    // program names the writer in the messages, one line per problem on standard error.
    explicit FileSet(std::string program);
    // Removes the temporary files of a set that was not committed.
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes the bytes to a temporary file beside path, to be renamed to path by commit().
    bool add(const std::string& path, const void* data, size_t size);
    bool add(const std::string& path, const std::string& text) {
        return add(path, text.data(), text.size());
    }
    // Renames every file into place. When one cannot be, those renamed before it get their
    // earlier contents back (or are removed when they had none).
    bool commit();

  private:
    struct Entry {
        std::string path;
        std::string temporary;
        std::string earlier; // a second name for the file that stood at path, empty for none
        bool existed;        // a file stood at path before commit()
    };

    bool fail(const std::string& path, int error) const;
    bool keepEarlier(Entry& entry) const;
    void discard();

    std::string program_;
    std::vector<Entry> entries_;
};
