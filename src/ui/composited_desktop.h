#pragma once
// Whether the desktop composites windows, so that a translucent top-level
// window shows what lies below it.

namespace orvix {

bool DesktopComposites();

}  // namespace orvix
