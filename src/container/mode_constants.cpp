// The table of the concrete modes (see mode_table.h).
#include "container/mode_table.h"

#include "container/mode_measure_distance.h"
#include "container/mode_measure_square.h"
#include "container/mode_quick_info.h"
#include "container/standard_modes.h"
#include "container/texts.h"

namespace orvix {
namespace {

using namespace container_texts;
// Rows hold the address of ModeClassOf, not the class reference itself, because calling that
// function is not a constant expression and the table is constexpr. Group and order are separate
// from the number: zoom in, zoom out and pan share group 20 with orders 10, 20 and 30.
constexpr TModeConstants kConstants[] = {
    {1, &ModeClassOf<TContainerModeQuickInfo>, kQuickInfoCaption, kQuickInfoLongCaption, kQuickInfoHint,
     mode_images::kQuickInfo, true, Qt::Key_Q, 10, 10, crHint},
    {2, &ModeClassOf<TContainerModeZoomIn>, kZoomInCaption, kZoomInLongCaption, kZoomInHint, mode_images::kZoomIn,
     false, Qt::Key_I, 20, 10, crZoomIn},
    {3, &ModeClassOf<TContainerModeZoomOut>, kZoomOutCaption, kZoomOutLongCaption, kZoomOutHint,
     mode_images::kZoomOut, false, Qt::Key_O, 20, 20, crZoomOut},
    {4, &ModeClassOf<TContainerModePan>, kPanCaption, kPanLongCaption, kPanHint, mode_images::kPan, false, Qt::Key_P,
     20, 30, crPan},
    {5, &ModeClassOf<TContainerModeMeasureDistance>, kMeasureDistanceCaption, kMeasureDistanceLongCaption,
     kMeasureDistanceHint, mode_images::kMeasureDistance, false, Qt::Key_M, 30, 10, crMeasureDistance},
    {6, &ModeClassOf<TContainerModeMeasureSquare>, kMeasureSquareCaption, kMeasureSquareLongCaption,
     kMeasureSquareHint, mode_images::kMeasureSquare, false, Qt::Key_S, 30, 20, crMeasureSquare},
};

// Row 0 must carry number 1 and row 5 number 6, and the row count must equal kStandardModeCount,
// so a row added without raising that constant stops the build.
constexpr bool NumberedInOrder() {
  for (size_t i = 0; i < std::size(kConstants); ++i)
    if (kConstants[i].Number != static_cast<int>(i) + 1) return false;
  return std::size(kConstants) == kStandardModeCount;
}
static_assert(NumberedInOrder(), "a mode's number is its place in the table");

}  // namespace

std::span<const TModeConstants> StandardModes() { return kConstants; }

const TModeConstants* FindModeConstants(const TModeClass& modeClass) {
  // Compares addresses, not names, which works because ModeClassOf keeps one instance per class.
  for (const TModeConstants& c : kConstants)
    if (&c.Class() == &modeClass) return &c;
  return nullptr;
}

}  // namespace orvix
