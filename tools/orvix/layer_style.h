#pragma once
// How a layer's objects look, as the manifest's "style" describes it.
//
// Sizes are pixels of the whole map shown 1000 pixels across. Pictures scale
// with the map, so markers and labels grow when the user zooms in; lines are
// one screen pixel whatever the zoom unless their width is given in map units.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "emf/writer/emf_writer.h"

namespace orvix::tool {

enum class TStrokeUnits { Screen, Map };

struct TLayerStyle {
  std::optional<emf::TEmfColor> Stroke = emf::TEmfColor{0, 0, 0};  // none: no outline
  double StrokeWidth = 0;                      // pixels; only map widths above 1 are drawn wider
  TStrokeUnits StrokeUnits = TStrokeUnits::Screen;
  emf::TEmfPenStyle Dash = emf::TEmfPenStyle::Solid;
  std::optional<emf::TEmfColor> Fill;           // none: areas not filled
  std::optional<emf::TEmfHatch> Hatch;          // fill as a hatch in the fill colour
  emf::TEmfMarker Marker = emf::TEmfMarker::Circle;
  double MarkerSize = 6;
  emf::TEmfColor LabelColor{0, 0, 0};
  double FontSize = 11;
  // Arial's widths, and fitted to the pixel grid close to them at label
  // sizes, with letters that keep their shapes there (Arial's stand-in
  // widens or narrows words by up to 5% and blurs Cyrillic letters at 9 px).
  std::string Font = "DejaVu Sans Condensed";
  bool Bold = false;
  std::optional<emf::TEmfColor> Halo;  // a rim around label letters
  double HaloWidth = 1.5;
};

// A class of objects: those whose field equals Value, or lies in [Min, Max).
struct TStyleClass {
  std::optional<std::string> Value;
  std::optional<double> Min, Max;
};

struct TLayerLook {
  std::vector<TLayerStyle> Styles{TLayerStyle()};  // [0]: objects of no class; [i + 1]: class i
  std::string ClassField;
  std::vector<TStyleClass> Classes;
  bool Labels = false;
  std::string LabelTemplate;  // empty: the object's text
  std::string LabelPriority;  // numeric field; higher values are placed first
  std::string LabelSize;      // numeric field: each label's font size in pixels, where above 0
  std::string LabelAngle;     // numeric field: each label's angle, degrees anticlockwise
  int LabelRank = 0;          // layers of lower rank place their labels first; then upper layers first
  bool UnlabelledMarkers = true;  // false: with labels, a point is drawn only where its label is placed
  std::optional<double> Opacity;
};

// Parses a "style" object; EManifestError naming `at` for wrong values.
TLayerLook ParseLayerLook(const nlohmann::json& style, const std::string& at);

}  // namespace orvix::tool
