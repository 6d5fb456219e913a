#pragma once
// A window's placement as it is stored: the values "Flags", "ShowCmd",
// "MinMaxPos" and "NormPos", their text forms, the default rectangle of a
// window that has no stored placement, and bringing a placement back onto the
// screens that exist now.

#include <QList>
#include <QRect>
#include <QString>

#include <array>

namespace orvix {

// Show commands of a stored placement.
enum class TShowCmd : int {
  Hide = 0,
  ShowNormal = 1,
  ShowMinimized = 2,
  ShowMaximized = 3,
  Minimize = 6,
};

// Placement flag: the window returns maximised when it is restored from minimised.
inline constexpr int kRestoreToMaximizedFlag = 2;

// A window's placement in stored form. Rectangles are left, top, right,
// bottom with the right and bottom edges outside the window.
struct TWindowPlacement {
  int Flags = 0;
  int ShowCmd = static_cast<int>(TShowCmd::ShowNormal);
  // Qt keeps no minimised or maximised position; -1 marks them unset.
  std::array<int, 4> MinMaxPos{-1, -1, -1, -1};
  std::array<int, 4> NormPos{0, 0, 0, 0};
};

// "a,b,c,d".
QString FormatFourNumbers(const std::array<int, 4>& values);
// Words 1 to 4 of Text, words being separated by any run of commas and blanks;
// a word that is not a number, or a missing one, gives 0.
std::array<int, 4> ParseFourNumbers(const QString& text);

// The normal rectangle of a placement as a Qt rectangle, and back.
QRect NormalRect(const TWindowPlacement& placement);
std::array<int, 4> RectEdges(const QRect& rect);

// Where a window with no stored position goes: a reference rectangle (the
// group) and the window's place in it (the suffix). Values are group × 9 +
// suffix, in the order below.
enum class TDefaultWindowPos {
  dwpMainFormCenter, dwpMainFormLeft, dwpMainFormLeftTop, dwpMainFormLeftBottom, dwpMainFormTop,
  dwpMainFormRight, dwpMainFormRightTop, dwpMainFormRightBottom, dwpMainFormBottom,
  dwpLastFormCenter, dwpLastFormLeft, dwpLastFormLeftTop, dwpLastFormLeftBottom, dwpLastFormTop,
  dwpLastFormRight, dwpLastFormRightTop, dwpLastFormRightBottom, dwpLastFormBottom,
  dwpDesktopCenter, dwpDesktopLeft, dwpDesktopLeftTop, dwpDesktopLeftBottom, dwpDesktopTop,
  dwpDesktopRight, dwpDesktopRightTop, dwpDesktopRightBottom, dwpDesktopBottom,
  dwpWorkAreaCenter, dwpWorkAreaLeft, dwpWorkAreaLeftTop, dwpWorkAreaLeftBottom, dwpWorkAreaTop,
  dwpWorkAreaRight, dwpWorkAreaRightTop, dwpWorkAreaRightBottom, dwpWorkAreaBottom,
};

// The reference rectangle a default position is relative to.
enum class TDefaultWindowReference { MainForm, LastForm, Desktop, WorkArea };
TDefaultWindowReference ReferenceOf(TDefaultWindowPos pos);

// A Width × Height rectangle placed in Reference as Pos says.
QRect DefaultWindowRect(TDefaultWindowPos pos, const QRect& reference, int width, int height);

// Rect, no larger than all Screens together, when it overlaps one of them;
// otherwise moved (and shrunk where it is larger) into the screen nearest to
// it. Unchanged when there are no screens.
QRect BringOntoScreens(const QRect& rect, const QList<QRect>& screens);

// Rect moved, and shrunk where it is larger, to lie inside Area.
QRect FitInto(const QRect& rect, const QRect& area);

}  // namespace orvix
