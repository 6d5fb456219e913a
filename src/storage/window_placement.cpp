#include "storage/window_placement.h"

#include "storage/prop_words.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvix {

QString FormatFourNumbers(const std::array<int, 4>& values) {
  return QStringLiteral("%1,%2,%3,%4").arg(values[0]).arg(values[1]).arg(values[2]).arg(values[3]);
}

std::array<int, 4> ParseFourNumbers(const QString& text) {
  static const QString delimiters = QStringLiteral(", ");
  std::array<int, 4> values{};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const int value = GetWord(i + 1, text, delimiters).toInt(&ok);
    values[i] = ok ? value : 0;
  }
  return values;
}

QRect NormalRect(const TWindowPlacement& placement) {
  const auto& e = placement.NormPos;
  // In 64 bits: a damaged placement may span more than an int holds, and is
  // then no placement at all.
  const int64_t width = int64_t(e[2]) - e[0], height = int64_t(e[3]) - e[1];
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()) return {};
  return QRect(QPoint(e[0], e[1]), QSize(int(std::max<int64_t>(width, 0)), int(std::max<int64_t>(height, 0))));
}

std::array<int, 4> RectEdges(const QRect& rect) {
  const auto edge = [](int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return {rect.left(), rect.top(), edge(int64_t(rect.left()) + rect.width()), edge(int64_t(rect.top()) + rect.height())};
}

TDefaultWindowReference ReferenceOf(TDefaultWindowPos pos) {
  return static_cast<TDefaultWindowReference>(static_cast<int>(pos) / 9);
}

QRect DefaultWindowRect(TDefaultWindowPos pos, const QRect& reference, int width, int height) {
  enum Suffix { Center, Left, LeftTop, LeftBottom, Top, Right, RightTop, RightBottom, Bottom };
  const int suffix = static_cast<int>(pos) % 9;
  const int refLeft = reference.left();
  const int refTop = reference.top();
  const int refRight = reference.left() + reference.width();
  const int refBottom = reference.top() + reference.height();

  int left = (refLeft + refRight - width) / 2;
  if (suffix == Left || suffix == LeftTop || suffix == LeftBottom) left = refLeft;
  if (suffix == Right || suffix == RightTop || suffix == RightBottom) left = refRight - width;

  int top = (refTop + refBottom - height) / 2;
  if (suffix == LeftBottom || suffix == RightBottom || suffix == Bottom) top = refBottom - height;
  if (suffix == LeftTop || suffix == Top || suffix == RightTop) top = refTop;
  return QRect(left, top, width, height);
}

namespace {

// Squared distance between two rectangles; 0 when they overlap.
// Edges far apart differ by more than an int holds, and its square by more
// than a long long.
double Distance2(const QRect& a, const QRect& b) {
  const double dx = double(std::max({0LL, 0LL + b.left() - a.right(), 0LL + a.left() - b.right()}));
  const double dy = double(std::max({0LL, 0LL + b.top() - a.bottom(), 0LL + a.top() - b.bottom()}));
  return dx * dx + dy * dy;
}

// Start and length of a span of Length moved into [Lo, Lo + Room).
std::pair<int, int> FitSpan(int start, int length, int lo, int room) {
  length = std::min(length, room);
  start = std::clamp(start, lo, lo + room - length);
  return {start, length};
}

}  // namespace

QRect BringOntoScreens(const QRect& rect, const QList<QRect>& screens) {
  if (screens.isEmpty()) return rect;
  // No window is larger than all screens together: a damaged size would
  // otherwise ask for a window surface of any size.
  QRect all;
  for (const QRect& screen : screens) all |= screen;
  const QRect sized(rect.topLeft(), rect.size().boundedTo(all.size()));
  // Not QRect::intersects: its arithmetic overflows for edges near the
  // ends of the int range.
  for (const QRect& screen : screens)
    if (Distance2(sized, screen) == 0) return sized;
  const QRect* nearest = &screens.front();
  double best = std::numeric_limits<double>::infinity();
  for (const QRect& screen : screens) {
    const double d = Distance2(sized, screen);
    if (d < best) {
      best = d;
      nearest = &screen;
    }
  }
  return FitInto(sized, *nearest);
}

QRect FitInto(const QRect& rect, const QRect& area) {
  const auto [left, width] = FitSpan(rect.left(), rect.width(), area.left(), area.width());
  const auto [top, height] = FitSpan(rect.top(), rect.height(), area.top(), area.height());
  return QRect(left, top, width, height);
}

}  // namespace orvix
