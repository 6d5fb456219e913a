#pragma once
// The frame of the viewer's modal dialogs: a title and a close button. Without
// CustomizeWindowHint window managers add minimise and maximise buttons,
// which a modal prompt has no use for.

#include <Qt>

namespace orvix {

inline constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// Fixed-size ones say so too, for the platforms that draw the frame by it.
inline constexpr Qt::WindowFlags kFixedDialogFrame = kDialogFrame | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace orvix
