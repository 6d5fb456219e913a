#pragma once
// The output of `orvix pack`: written under a unique temporary name in the
// output's folder and renamed over the output only when complete, so a
// failed or killed pack never leaves a half-written file under the output's
// name nor disturbs a file that happens to be called OUTPUT.part.

#include <filesystem>
#include <memory>
#include <vector>

#include "document/stream.h"
#include "tools/orvix/input_file.h"

namespace orvix::tool {

class TOutputFile {
public:
  // Refuses (EManifestError) an output that exists but is not a regular
  // file, such as a device, a FIFO or a folder, and one that is the same
  // file as one of `inputs`.
  TOutputFile(const std::filesystem::path& output, const std::vector<TFileIdentity>& inputs);
  // Removes the temporary file unless Commit succeeded.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  TStream& Stream();
  // Closes the temporary file, gives it the usual permissions (executable
  // when asked) and renames it over the output.
  void Commit(bool executable);

private:
  std::filesystem::path FOutput;
  std::filesystem::path FTemporary;
  struct TWriter;
  std::unique_ptr<TWriter> FWriter;
  bool FCommitted = false;
};

}  // namespace orvix::tool
