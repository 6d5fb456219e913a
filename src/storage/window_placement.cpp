#include "storage/window_placement.h"

#include "storage/prop_words.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvix {

QString FormatFourNumbers(const std::array<int, 4>& Values) {
  return QStringLiteral("%1,%2,%3,%4").arg(Values[0]).arg(Values[1]).arg(Values[2]).arg(Values[3]);
}

std::array<int, 4> ParseFourNumbers(const QString& Text) {
  static const QString delimiters = QStringLiteral(", ");
  std::array<int, 4> values{};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const int value = GetWord(i + 1, Text, delimiters).toInt(&ok);
    values[i] = ok ? value : 0;
  }
  return values;
}

QRect NormalRect(const TWindowPlacement& Placement) {
  const auto& e = Placement.NormPos;
  // In 64 bits: a damaged placement may span more than an int holds, and is
  // then no placement at all.
  const int64_t width = int64_t(e[2]) - e[0], height = int64_t(e[3]) - e[1];
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()) return {};
  return QRect(QPoint(e[0], e[1]), QSize(int(std::max<int64_t>(width, 0)), int(std::max<int64_t>(height, 0))));
}

std::array<int, 4> RectEdges(const QRect& Rect) {
  const auto edge = [](int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return {Rect.left(), Rect.top(), edge(int64_t(Rect.left()) + Rect.width()), edge(int64_t(Rect.top()) + Rect.height())};
}

TDefaultWindowReference ReferenceOf(TDefaultWindowPos Pos) {
  return static_cast<TDefaultWindowReference>(static_cast<int>(Pos) / 9);
}

QRect DefaultWindowRect(TDefaultWindowPos Pos, const QRect& Reference, int Width, int Height) {
  enum Suffix { Center, Left, LeftTop, LeftBottom, Top, Right, RightTop, RightBottom, Bottom };
  const int suffix = static_cast<int>(Pos) % 9;
  const int refLeft = Reference.left();
  const int refTop = Reference.top();
  const int refRight = Reference.left() + Reference.width();
  const int refBottom = Reference.top() + Reference.height();

  int left = (refLeft + refRight - Width) / 2;
  if (suffix == Left || suffix == LeftTop || suffix == LeftBottom) left = refLeft;
  if (suffix == Right || suffix == RightTop || suffix == RightBottom) left = refRight - Width;

  int top = (refTop + refBottom - Height) / 2;
  if (suffix == LeftBottom || suffix == RightBottom || suffix == Bottom) top = refBottom - Height;
  if (suffix == LeftTop || suffix == Top || suffix == RightTop) top = refTop;
  return QRect(left, top, Width, Height);
}

namespace {

// Squared distance between two rectangles; 0 when they overlap.
// Edges far apart differ by more than an int holds, and its square by more
// than a long long.
double Distance2(const QRect& A, const QRect& B) {
  const double dx = double(std::max({0LL, 0LL + B.left() - A.right(), 0LL + A.left() - B.right()}));
  const double dy = double(std::max({0LL, 0LL + B.top() - A.bottom(), 0LL + A.top() - B.bottom()}));
  return dx * dx + dy * dy;
}

// Start and length of a span of Length moved into [Lo, Lo + Room).
std::pair<int, int> FitSpan(int Start, int Length, int Lo, int Room) {
  Length = std::min(Length, Room);
  Start = std::clamp(Start, Lo, Lo + Room - Length);
  return {Start, Length};
}

}  // namespace

QRect BringOntoScreens(const QRect& Rect, const QList<QRect>& Screens) {
  if (Screens.isEmpty()) return Rect;
  // No window is larger than all screens together: a damaged size would
  // otherwise ask for a window surface of any size.
  QRect all;
  for (const QRect& screen : Screens) all |= screen;
  const QRect sized(Rect.topLeft(), Rect.size().boundedTo(all.size()));
  // Not QRect::intersects: its arithmetic overflows for edges near the
  // ends of the int range.
  for (const QRect& screen : Screens)
    if (Distance2(sized, screen) == 0) return sized;
  const QRect* nearest = &Screens.front();
  double best = std::numeric_limits<double>::infinity();
  for (const QRect& screen : Screens) {
    const double d = Distance2(sized, screen);
    if (d < best) {
      best = d;
      nearest = &screen;
    }
  }
  return FitInto(sized, *nearest);
}

QRect FitInto(const QRect& Rect, const QRect& Area) {
  const auto [left, width] = FitSpan(Rect.left(), Rect.width(), Area.left(), Area.width());
  const auto [top, height] = FitSpan(Rect.top(), Rect.height(), Area.top(), Area.height());
  return QRect(left, top, width, height);
}

}  // namespace orvix
