#pragma once
// orvix render MAP --print: the page the viewer prints, into a PDF file.

#include <string>
#include <vector>

namespace orvix::tool {

int RunRenderPrint(const std::vector<std::string>& args);

}  // namespace orvix::tool
