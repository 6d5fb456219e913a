/*
 * Answers stock indices with references to function-local statics, which are built on the first
 * call and live until the program ends, so callers share them and never own them. Pens and fonts
 * are chosen by a switch, brushes by position in an array. An index that matches nothing gives the
 * black pen, the white brush or the System font.
 */
#include "emf/player/stock_objects.h"

#include "emf/emf_records.h"

namespace orvix::emf {

namespace {

TEmfPen Pen(std::uint32_t style, std::uint32_t color) {
  TEmfPen p;
  p.Style = style;
  p.Color = color;
  return p;
}

TEmfBrush Brush(std::uint32_t style, std::uint32_t color) {
  TEmfBrush b;
  b.Style = style;
  b.Color = color;
  return b;
}

TEmfFont Font(std::int32_t height, std::int32_t weight, const char16_t* face, std::uint8_t pitch) {
  TEmfFont f;
  f.Height = height;
  f.Weight = weight;
  f.FaceName = face;
  f.PitchAndFamily = pitch;
  return f;
}

}  // namespace

const TEmfPen& StockPen(std::uint32_t index) {
  static const TEmfPen white = Pen(gdi::PsSolid, 0xFFFFFF), black = Pen(gdi::PsSolid, 0), null = Pen(gdi::PsNull, 0);
  switch (index) {
    case gdi::WhitePen: return white;
    case gdi::NullPen: return null;
    default: return black;
  }
}

const TEmfBrush& StockBrush(std::uint32_t index) {
  // The order must follow the stock brush indices: an index up to gdi::NullBrush is itself the
  // array position, so moving an entry changes what every picture gets for it.
  static const TEmfBrush brushes[] = {
      Brush(gdi::BsSolid, 0xFFFFFF), Brush(gdi::BsSolid, 0xC0C0C0), Brush(gdi::BsSolid, 0x808080),
      Brush(gdi::BsSolid, 0x404040), Brush(gdi::BsSolid, 0x000000), Brush(gdi::BsNull, 0)};
  if (index <= gdi::NullBrush) return brushes[index];
  if (index == gdi::DcBrush) return brushes[gdi::WhiteBrush];
  return brushes[gdi::WhiteBrush];
}

const TEmfFont& StockFont(std::uint32_t index) {
  static const TEmfFont system = Font(16, 700, u"System", 0x22), fixed = Font(16, 400, u"Courier New", 0x31),
                        gui = Font(-11, 400, u"Tahoma", 0x22), ansiVar = Font(12, 400, u"Arial", 0x22);
  switch (index) {
    case gdi::OemFixedFont:
    case gdi::AnsiFixedFont:
    case gdi::SystemFixedFont: return fixed;
    case gdi::AnsiVarFont: return ansiVar;
    case gdi::DefaultGuiFont: return gui;
    default: return system;
  }
}

}  // namespace orvix::emf
