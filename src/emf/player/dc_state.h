#pragma once
// The device-context state that records change during playback, kept as GDI
// keeps it so that SAVEDC/RESTOREDC can copy it whole.

#include "emf/emf_display_list.h"
#include "emf/emf_records.h"

#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace orvix::emf {

// One saved or current state of the playback device context.
struct TDcState {
  // Logical-to-page (world) transform and the page-to-device mapping.
  std::uint32_t MapMode = gdi::MmText;
  double WinOrgX = 0, WinOrgY = 0, WinExtX = 1, WinExtY = 1;
  double VpOrgX = 0, VpOrgY = 0, VpExtX = 1, VpExtY = 1;
  QTransform World;

  // Selected objects; never null (stock objects stand in).
  const TEmfPen* Pen = nullptr;
  const TEmfBrush* Brush = nullptr;
  const TEmfFont* Font = nullptr;

  QPointF Position;  // current position, logical units
  std::uint32_t TextAlign = 0;
  std::uint32_t TextColor = 0x000000;
  std::uint32_t BkColor = 0xFFFFFF;
  std::uint32_t BkMode = gdi::Opaque;
  std::uint32_t Rop2 = 13;  // R2_COPYPEN
  std::uint32_t PolyFillMode = gdi::Alternate;
  std::uint32_t ArcDirection = gdi::CounterClockwise;
  std::uint32_t StretchMode = 1;
  double MiterLimit = 10;
  QPoint BrushOrigin;

  // Clip region in target pixels; HasClip false means unclipped.
  bool HasClip = false;
  QRegion Clip;
  // Meta region (SETMETARGN), intersected with every clip.
  bool HasMeta = false;
  QRegion Meta;
};

// The states SAVEDC keeps for RESTOREDC, as a bounded stack.
class TSavedStates {
 public:
  void Save(const TDcState& dc);
  // Puts the state `which` names into `dc` (negative: counted back from the
  // last save; positive: its level, 1 the first save) and drops it and those
  // saved after it; false when there is no such state.
  bool Restore(std::int32_t which, TDcState& dc);

 private:
  std::vector<TDcState> FStates;
};

}  // namespace orvix::emf
