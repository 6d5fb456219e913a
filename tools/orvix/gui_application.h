#pragma once
// Measuring fonts and playing pictures need Qt's GUI application; the tool
// makes one on first use, without a display unless the caller asked for one.

namespace orvix::tool {

void EnsureGuiApplication();

}  // namespace orvix::tool
