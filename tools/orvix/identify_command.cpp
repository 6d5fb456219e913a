// orvix identify: the quick-information text the viewer shows for a click at
// a flat point, for checking a packed map's object texts from a script; and
// with --measure the distance and area of a figure as the viewer shows them.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp1251.h"
#include "base/file_stream.h"
#include "container/measure_values.h"
#include "document/data_resource.h"
#include "document/map_crs_record.h"
#include "document/map_viewer_data.h"
#include "document/quick_info.h"
#include "tools/orvix/command_fail.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/identify_texts.h"
#include "tools/orvix/map_input.h"
#include "tools/orvix/terminal_text.h"
#include "viewer/earth_texts.h"
#include "viewer/map_earth.h"

namespace orvix::tool {
namespace {

namespace texts = identify_texts;

struct TIdentifyArgs {
  std::string Map;
  std::string Scale;
  std::optional<std::string> Layer;
  std::optional<std::string> Password;  // a locked map answers only with it
  std::vector<std::string> Point;  // empty: points come from standard input
  bool Measure = false;            // Point holds the figure's X Y pairs
};

template <class... A>
int Fail(int status, const char* format, A... args) {
  return CommandFail("identify", status, format, args...);
}

// The whole of `s` as a finite number, in the C locale's notation.
std::optional<double> ParseNumber(const std::string& s) {
  double v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ParseLayerNumber(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end || v < 0) return std::nullopt;
  return v;
}

// Returns the exit status on a bad command line, nothing when `args` is complete.
std::optional<int> ParseArgs(const std::vector<std::string>& argv, TIdentifyArgs& args) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--scale" || a == "--layer" || a == "--password") {
      if (i + 1 >= argv.size()) return Fail(2, texts::kMissingValue, a.c_str());
      (a == "--scale" ? args.Scale : a == "--layer" ? args.Layer.emplace() : args.Password.emplace()) = argv[++i];
    } else if (a == "--measure") {
      args.Measure = true;
    } else if (a.size() > 1 && a[0] == '-' && !ParseNumber(a)) {
      return Fail(2, texts::kUnknownOption, a.c_str());
    } else {
      positional.push_back(a);
    }
  }
  const bool figure = args.Measure && positional.size() >= 5 && positional.size() % 2 == 1 && !args.Layer;
  const bool click = !args.Measure && !args.Scale.empty() && (positional.size() == 1 || positional.size() == 3);
  if (!figure && !click) return Fail(2, "%s", texts::kUsage);
  args.Map = positional[0];
  args.Point.assign(positional.begin() + 1, positional.end());
  return std::nullopt;
}

// One answer is one output line: line breaks inside object texts become
// spaces, and other control characters (C0, DEL and the C1 range, which
// terminals obey) are written out, so that a map cannot send the terminal
// escape sequences.
void PrintAnswer(std::string line) {
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  std::fputs(ForTerminal(line).c_str(), stdout);
  std::fputc('\n', stdout);
}

struct TQuery {
  const TMapViewerData& Document;
  int Layer;
  double Scale;
  void Answer(double x, double y) const { PrintAnswer(QuickInfoText(Document, Layer, TFlatPoint{x, y}, Scale)); }
};

int AnswerOne(const TQuery& query, const std::vector<std::string>& point) {
  const auto x = ParseNumber(point[0]), y = ParseNumber(point[1]);
  if (!x) return Fail(1, texts::kBadNumber, point[0].c_str());
  if (!y) return Fail(1, texts::kBadNumber, point[1].c_str());
  query.Answer(*x, *y);
  return 0;
}

// One "X Y" pair per line; a blank line gets an empty answer so that answers
// stay beside their lines. The first bad line stops the run.
int AnswerLines(const TQuery& query) {
  std::string line;
  for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string xs, ys, extra;
    fields >> xs >> ys >> extra;
    if (xs.empty()) {
      std::fputc('\n', stdout);
      continue;
    }
    const auto x = ParseNumber(xs), y = ParseNumber(ys);
    if (!x || !y || !extra.empty()) {
      std::fflush(stdout);
      return Fail(1, texts::kBadLine, number, line.c_str());
    }
    query.Answer(*x, *y);
  }
  return 0;
}

// The figure as the measuring modes see it: the points clicked, the last one
// where the pointer is. Both modes' texts, on the ellipsoid and in the plane.
int AnswerMeasure(const TIdentifyArgs& args, const TMapViewerData& document) {
  std::vector<TFlatPoint> points;
  for (size_t i = 0; i + 1 < args.Point.size(); i += 2) {
    const auto x = ParseNumber(args.Point[i]), y = ParseNumber(args.Point[i + 1]);
    if (!x) return Fail(1, texts::kBadNumber, args.Point[i].c_str());
    if (!y) return Fail(1, texts::kBadNumber, args.Point[i + 1].c_str());
    points.push_back({*x, *y});
  }
  const std::span<const TFlatPoint> tracked(points.data(), points.size() - 1);
  const TFlatPoint& current = points.back();
  const std::unique_ptr<TMapEarth> earth = TMapEarth::ForMap(ReadMapCrs(args.Map).Crs, document.CoordinateUnits);
  const TMeasureUnits units{document.CoordinateUnits, document.DisplayUnits};
  const TDistanceMeasure line = MeasureDistance(tracked, current);
  const TSquareMeasure ring = MeasureSquare(tracked, current);
  const bool marked = earth != nullptr;
  if (earth) {
    std::printf("%s\n", DistanceStatusText(units, line.Length, line.Last.LastLength, earth->MeasurePolyline(points), marked)
                            .toStdString().c_str());
    std::printf("%s\n", SquareStatusText(units, ring.Square, ring.Perimeter, earth->MeasurePolygon(points), marked)
                            .toStdString().c_str());
  }
  std::printf("%s\n", DistanceStatusText(units, line.Length, line.Last.LastLength, std::nullopt, marked).toStdString().c_str());
  std::printf("%s\n", SquareStatusText(units, ring.Square, ring.Perimeter, std::nullopt, marked).toStdString().c_str());
  return 0;
}

}  // namespace

int RunIdentify(const std::vector<std::string>& argv) {
  TIdentifyArgs args;
  if (auto status = ParseArgs(argv, args)) return *status;
  if (args.Measure) {
    TMapViewerData document;
    try {
      LoadUnlockedMap(args.Map, args.Password, "identify", document);
    } catch (const std::exception& e) {
      return Fail(1, "%s", ForConsole(e.what()).c_str());
    }
    return AnswerMeasure(args, document);
  }
  const auto scale = ParseNumber(args.Scale);
  if (!scale || *scale <= 0) return Fail(1, texts::kBadScale, args.Scale.c_str());
  std::optional<int> layer = -1;
  if (args.Layer) layer = ParseLayerNumber(*args.Layer);
  if (!layer) return Fail(1, texts::kBadLayer, args.Layer->c_str());
  TMapViewerData document;
  try {
    LoadUnlockedMap(args.Map, args.Password, "identify", document);
  } catch (const std::exception& e) {
    return Fail(1, "%s", ForConsole(e.what()).c_str());
  }
  if (*layer >= document.LayerCount())
    return Fail(1, texts::kLayerOutOfRange, *layer, document.LayerCount(), document.LayerCount() - 1);
  const TQuery query{document, *layer, *scale};
  return args.Point.empty() ? AnswerLines(query) : AnswerOne(query, args.Point);
}

}  // namespace orvix::tool
