// The object table: creation fills a handle, selection points the DC at the
// object, deletion empties the handle (a selected object stays in use, as GDI
// refuses to delete it).

#include "emf/player/emf_playback.h"
#include "emf/player/stock_objects.h"

namespace orvix::emf {

void TEmfPlayback::CreateObject(const TEmfObject& object) {
  if (object.Handle >= objects_.size()) return;
  TSlot& slot = objects_[object.Handle];
  slot.Kind = object.Type;
  switch (object.Type) {
    case TEmfObject::Kind::Pen: slot.Object = &list_.Pens[object.Index]; break;
    case TEmfObject::Kind::Brush: slot.Object = &list_.Brushes[object.Index]; break;
    case TEmfObject::Kind::Font: slot.Object = &list_.Fonts[object.Index]; break;
    default: slot.Object = nullptr; break;
  }
}

void TEmfPlayback::SelectObject(std::uint32_t handle) {
  if (handle & gdi::StockFlag) {
    const std::uint32_t index = handle & ~gdi::StockFlag;
    if (index <= gdi::NullBrush || index == gdi::DcBrush) {
      dc_.Brush = &StockBrush(index);
      brushDirty_ = true;
    } else if ((index >= gdi::WhitePen && index <= gdi::NullPen) || index == gdi::DcPen) {
      dc_.Pen = &StockPen(index);
      penDirty_ = true;
    } else if (index >= gdi::OemFixedFont && index <= gdi::DefaultGuiFont && index != gdi::DefaultPalette) {
      dc_.Font = &StockFont(index);
    }
    return;
  }
  if (handle >= objects_.size()) return;
  const TSlot& slot = objects_[handle];
  switch (slot.Kind) {
    case TEmfObject::Kind::Pen:
      dc_.Pen = static_cast<const TEmfPen*>(slot.Object);
      penDirty_ = true;
      break;
    case TEmfObject::Kind::Brush:
      dc_.Brush = static_cast<const TEmfBrush*>(slot.Object);
      brushDirty_ = true;
      break;
    case TEmfObject::Kind::Font: dc_.Font = static_cast<const TEmfFont*>(slot.Object); break;
    default: break;
  }
}

void TEmfPlayback::DeleteObject(std::uint32_t handle) {
  if ((handle & gdi::StockFlag) || handle >= objects_.size()) return;
  objects_[handle] = {};
}

}  // namespace orvix::emf
