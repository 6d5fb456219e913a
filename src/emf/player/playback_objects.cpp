// The object table: creation fills a handle, selection points the DC at the
// object, deletion empties the handle (a selected object stays in use, as GDI
// refuses to delete it).

#include "emf/player/emf_playback.h"
#include "emf/player/stock_objects.h"

namespace orvix::emf {

// The slot points into FList's arrays and copies nothing, so those arrays must stay in place while
// handles or the DC refer to them. A handle already in use is simply pointed at the new object.
void TEmfPlayback::CreateObject(const TEmfObject& object) {
  if (object.Handle >= FObjects.size()) return;
  TSlot& slot = FObjects[object.Handle];
  slot.Kind = object.Type;
  switch (object.Type) {
    case TEmfObject::Kind::Pen: slot.Object = &FList.Pens[object.Index]; break;
    case TEmfObject::Kind::Brush: slot.Object = &FList.Brushes[object.Index]; break;
    case TEmfObject::Kind::Font: slot.Object = &FList.Fonts[object.Index]; break;
    // Other kinds occupy the handle without an object; SelectObject passes over them, so the null
    // pointer never reaches the DC.
    default: slot.Object = nullptr; break;
  }
}

void TEmfPlayback::SelectObject(const TEmfHandleArgs& a) {
  const std::uint32_t handle = a.Handle;
  if (handle & gdi::StockFlag) {
    const std::uint32_t index = handle & ~gdi::StockFlag;
    // Stock indices outside the ranges tested here and below leave the selection as it was.
    if (index <= gdi::NullBrush || index == gdi::DcBrush) {
      FDc.Brush = &StockBrush(index);
      // The paint cache must hear of each new brush or pen; a font needs no such notice.
      FPaint.BrushChanged();
    } else if ((index >= gdi::WhitePen && index <= gdi::NullPen) || index == gdi::DcPen) {
      FDc.Pen = &StockPen(index);
      FPaint.PenChanged();
    } else if (index >= gdi::OemFixedFont && index <= gdi::DefaultGuiFont && index != gdi::DefaultPalette) {
      FDc.Font = &StockFont(index);
    }
    return;
  }
  if (handle >= FObjects.size()) return;
  const TSlot& slot = FObjects[handle];
  switch (slot.Kind) {
    case TEmfObject::Kind::Pen:
      FDc.Pen = static_cast<const TEmfPen*>(slot.Object);
      FPaint.PenChanged();
      break;
    case TEmfObject::Kind::Brush:
      FDc.Brush = static_cast<const TEmfBrush*>(slot.Object);
      FPaint.BrushChanged();
      break;
    case TEmfObject::Kind::Font: FDc.Font = static_cast<const TEmfFont*>(slot.Object); break;
    default: break;
  }
}

void TEmfPlayback::DeleteObject(const TEmfHandleArgs& a) {
  const std::uint32_t handle = a.Handle;
  if ((handle & gdi::StockFlag) || handle >= FObjects.size()) return;
  // Only the slot is cleared. The DC holds the object's own address in FList, not the slot's, so a
  // selected pen, brush or font remains usable.
  FObjects[handle] = {};
}

}  // namespace orvix::emf
