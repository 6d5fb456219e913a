// The fixed captions, keys, places and cursors of the concrete modes, keyed
// by their classes.
#include "container/mode_handler.h"
#include "container/mode_measure_distance.h"
#include "container/mode_measure_square.h"
#include "container/mode_quick_info.h"
#include "container/standard_modes.h"
#include "container/texts.h"

namespace orvix {
namespace {

using namespace container_texts;
// Each row follows the field order of TModeConstants: zoom in has image 348, shortcut 73, group 20
// and order 10. The key is a function pointer rather than the class reference itself, because that
// reference is a function-local static created at run time, which a constexpr table could not
// hold. Only the quick-info row makes its enabled state depend on the container.
constexpr TModeConstants Constants[] = {
    {&ModeClassOf<TContainerModeQuickInfo>, QuickInfoCaption, QuickInfoLongCaption, QuickInfoHint, 344, true, 81,
     10, 10, crHint},
    {&ModeClassOf<TContainerModeZoomIn>, ZoomInCaption, ZoomInLongCaption, ZoomInHint, 348, false, 73, 20, 10,
     crZoomIn},
    {&ModeClassOf<TContainerModeZoomOut>, ZoomOutCaption, ZoomOutLongCaption, ZoomOutHint, 349, false, 79, 20, 20,
     crZoomOut},
    {&ModeClassOf<TContainerModePan>, PanCaption, PanLongCaption, PanHint, 351, false, 80, 20, 30, crPan},
    {&ModeClassOf<TContainerModeMeasureDistance>, MeasureDistanceCaption, MeasureDistanceLongCaption,
     MeasureDistanceHint, 354, false, 77, 30, 10, crMeasureDistance},
    {&ModeClassOf<TContainerModeMeasureSquare>, MeasureSquareCaption, MeasureSquareLongCaption, MeasureSquareHint,
     355, false, 83, 30, 20, crMeasureSquare},
};

}  // namespace

const TModeConstants* FindModeConstants(const TModeClass& Class) {
  // Compares addresses, not names, which works because ModeClassOf returns the same instance on
  // every call for a class.
  for (const TModeConstants& c : Constants)
    if (&c.Class() == &Class) return &c;
  return nullptr;
}

}  // namespace orvix
