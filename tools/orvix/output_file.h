#pragma once
// The outputs of the tool: written under a unique temporary name in the
// output's folder and renamed over the output only when complete, so a
// failed or killed command never leaves a half-written file under the
// output's name, two commands writing the same output do not mix their
// bytes, and no file that happens to be called OUTPUT.part is disturbed.

#include <filesystem>
#include <memory>
#include <vector>

#include "base/stream.h"
#include "tools/orvix/input_file.h"

namespace orvix::tool {

// An output that takes its name only when complete; whoever fills it
// writes to Temporary().
class TPendingOutput {
public:
  // Refuses (EManifestError) an output that exists but is not a regular
  // file, such as a device, a FIFO or a folder, one that is the same file as
  // one of `inputs`, and a read-only one unless `replaceReadOnly`; creates
  // the empty temporary file.
  TPendingOutput(const std::filesystem::path& output, const std::vector<TFileIdentity>& inputs,
                 bool replaceReadOnly = false);
  // Removes the temporary file unless Commit succeeded.
  ~TPendingOutput();
  TPendingOutput(const TPendingOutput&) = delete;
  TPendingOutput& operator=(const TPendingOutput&) = delete;

  const std::filesystem::path& Temporary() const { return FTemporary; }
  // Gives the temporary file the mode of the output it replaces, or that of
  // a new file (executable when asked), and renames it over the output.
  void Commit(bool executable);

private:
  std::filesystem::path FOutput;
  std::filesystem::path FTemporary;
  bool FReplaceReadOnly = false;
  bool FCommitted = false;
};

// A pending output written through a stream.
class TOutputFile {
public:
  TOutputFile(const std::filesystem::path& output, const std::vector<TFileIdentity>& inputs,
              bool replaceReadOnly = false);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  TStream& Stream();
  // Closes the stream (its write error when the file could not be
  // completed) and commits the output.
  void Commit(bool executable);

private:
  TPendingOutput FFile;
  struct TWriter;
  std::unique_ptr<TWriter> FWriter;  // closed before FFile goes
};

}  // namespace orvix::tool
