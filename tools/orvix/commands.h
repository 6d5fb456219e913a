#pragma once
// The subcommands of the orvix tool; each returns the process exit status.

#include <string>
#include <vector>

namespace orvix::tool {

int RunPack(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunIdentify(const std::vector<std::string>& args);
int RunExportWeb(const std::vector<std::string>& args);

}  // namespace orvix::tool
