#pragma once
// Reading the source files of `orvix pack`: only regular files, their size
// checked before anything is read, and every file read remembered so that
// the output can never replace one of them.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvix::tool {

// A file as the system knows it, whatever path names it.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// The whole of a regular file of at most `maxBytes` bytes. EManifestError
// naming the file when it is not a regular file, is larger, or cannot be read.
std::string ReadInputFile(const std::filesystem::path& file, size_t maxBytes = size_t(-1));

// Remembers `file` as an input that another reader (GDAL, the map reader)
// opens; EManifestError naming it when it exists but is not a regular file,
// checked without opening it, since opening a FIFO waits for a writer. A
// missing file is left to the reader to report.
void RememberInputFile(const std::filesystem::path& file);

// Remembers a file a reader has opened, when it exists (a file GDAL opened
// beside a source, such as a Shapefile's .dbf).
void RememberOpenedFile(const std::filesystem::path& file);

// Every file read or remembered in this process.
const std::vector<TFileIdentity>& InputFilesRead();

// The identity of an existing file (following links), none when it does not exist.
std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& file);

}  // namespace orvix::tool
