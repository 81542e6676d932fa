// Writing a file whole: the bytes go to a temporary file beside it, reach the disk, and only
// then take the file's name, so that a reader finds the earlier file or the new one, never
// a part; a link standing at the name is replaced, never written through. Temporaries are
// named ".<name>.tmp-<pid>-<random>", so that those of a writer that was killed are known
// and removed by the next writer of the same file.
#pragma once

#include <cstddef>
#include <string>

// Makes and opens a new temporary file beside path (mode as a new file's, umask applied);
// its descriptor, or -1 with errno set. Removes the temporaries of path that writers no
// longer running have left first.
int createTemporaryBeside(const std::string& path, std::string& temporary);
// Removes the temporary files beside path whose writer is no longer running.
void removeStaleTemporaries(const std::string& path);
// Writes size bytes to a new temporary beside path (named in temporary) and to the disk,
// for the caller to rename into place; 0, or the system's reason with nothing left behind.
int writeTemporaryBeside(const std::string& path, const void* data, size_t size,
                         std::string& temporary);
// Writes size bytes to path as described above. On failure the earlier file at path stays,
// no temporary is left, and error says "cannot write <path>: <the system's reason>".
bool writeFileWhole(const std::string& path, const void* data, size_t size, std::string& error);
// The characters of text that are safe in a file name of its own: letters, digits, - and _;
// everything else (a slash, a dot, a blank) is left out, so that the name cannot leave the
// folder it is made in nor hide there.
std::string safeFileName(const std::string& text);
