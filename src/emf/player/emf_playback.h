#pragma once
// The playback engine behind play(): walks the display list once, keeping a
// GDI-like device context and drawing in the painter's coordinates (the
// "device"). Internal to the player library.

#include "emf/emf_picture.h"
#include "emf/player/clip_state.h"
#include "emf/player/dc_state.h"
#include "emf/player/emf_player.h"
#include "emf/player/font_cache.h"
#include "emf/player/path_builder.h"
#include "emf/player/pen_brush_cache.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <chrono>
#include <cmath>
#include <vector>

namespace orvix::emf {

// Plays one picture, in one go or in steps onto a painter given for each.
class TEmfPlayback {
 public:
  using TClock = std::chrono::steady_clock;

  TEmfPlayback(QPainter& painter, const TEmfPicture& picture, const QRectF& target, const TEmfPlayOptions& options);
  // Draws only the records that can paint inside `area` (painter
  // coordinates); the others are passed over, keeping their effect on the
  // current position.
  void CullTo(const QRectF& area);
  // Plays records until the picture ends (true) or `deadline` passes.
  bool Run(TClock::time_point deadline = TClock::time_point::max());
  // Goes on onto `painter`, a fresh painter on the same device: the state
  // the picture set is given to it again.
  void Attach(QPainter& painter);

 private:
  // An entry of the object table: what a handle currently names.
  struct TSlot {
    TEmfObject::Kind Kind = TEmfObject::Kind::Other;
    const void* Object = nullptr;  // TEmfPen, TEmfBrush or TEmfFont in the list
  };

  void Execute(const TEmfOp& op);
  // Culling (emf_playback_cull.cpp): the drawing records of the span that
  // starts at the next record which meet the area, and the position a record
  // passed over leaves behind.
  void StartSpan();
  bool Visible(std::uint32_t op);
  void PassOver(const TEmfOp& op);
  void ApplyPainterState();
  // Integer arguments of an op; meaningful only for ops that have them, whose
  // Arg the decoder set inside the pool.
  const std::int32_t* Ints(const TEmfOp& op) const {
    return op.Arg < FList.Ints.size() ? FList.Ints.data() + op.Arg : nullptr;
  }

  // Mapping (playback_mapping.cpp).
  void InitialTransform(const QRectF& target);
  void SetMapMode(std::uint32_t mode);
  void FixIsotropic();
  void UpdateTransform();
  QPoint ToDevice(const TEmfPoint& p) const;
  QPoint ToDevice(double x, double y) const;
  // The device pixels of a box record's corners (a[0..3]) in either order,
  // right and bottom edges excluded as GDI excludes them.
  QRect DeviceBox(const std::int32_t* a) const;
  QRect DeviceBox(const TEmfRect& r) const;
  // Length of a logical distance along x and y after mapping (for pen widths, fonts).
  double ScaleX() const;
  double ScaleY() const;
  bool AxisAligned() const { return FToDevice.type() <= QTransform::TxScale; }

  // Saved states (emf_playback.cpp), the object table (playback_objects.cpp)
  // and the world transform (playback_mapping.cpp).
  void SaveDC();
  void RestoreDC(std::int32_t which);
  void CreateObject(const TEmfObject& object);
  void SelectObject(std::uint32_t handle);
  void DeleteObject(std::uint32_t handle);
  void ModifyWorld(const TEmfXForm& x, std::uint32_t mode);

  // Pen, brush and mix mode of the DC on the painter (the cache), and the
  // drawing primitives every shape goes through (playback_paint.cpp).
  bool PreparePen() { return FPaint.PreparePen(ScaleX()); }
  bool PrepareBrush() { return FPaint.PrepareBrush(); }
  void ApplyRop() { FPaint.ApplyRop(); }
  QColor Color(std::uint32_t colorRef) const { return DcColor(FDc, colorRef); }
  QImage BitmapImage(const TEmfBitmap& bitmap, bool monoFromDc) const { return FPaint.BitmapImage(bitmap, monoFromDc); }
  void DrawShape(const QPainterPath& devicePath, bool fill, bool stroke);
  void DrawPolygon(const QPolygon& polygon, bool fill, bool stroke);
  void DrawPolyline(const QPolygon& polyline);
  void StrokeGaps(const QPainterPath& path);

  // Shapes and lines (playback_shapes.cpp).
  void Polygon(const TEmfOp& op);
  void Polyline(const TEmfOp& op, bool fromPosition);
  void PolyBezier(const TEmfOp& op, bool fromPosition);
  void PolyPoly(const TEmfOp& op, bool closed);
  void PolyDraw(const TEmfOp& op);
  void LineTo(const std::int32_t* a);
  void BoxShape(const TEmfOp& op);
  // Draws an ellipse of a few pixels pixel for pixel as GDI does; false when
  // the box is too large or the pen needs the general path.
  bool SmallEllipse(const QRect& box);
  void ArcShape(const TEmfOp& op);
  // The rectangle a curved box shape (ellipse, rounded corners, arcs) is
  // traced on, in painter coordinates, for a device box.
  QRectF CurveBox(const QRect& box);
  void AngleArc(const TEmfXForm& a);
  void SetPixel(const std::int32_t* a);
  QPointF Start() const;  // current position in painter coordinates
  const QPolygon& Mapped(const TEmfPoint* points, std::size_t count);

  // Path records (playback_path.cpp); TPathBuilder collects the path.
  void PathOp(const TEmfOp& op);
  // Adds a shape to the open path. `continueFigure` joins it to the open
  // figure; `closed` says the shape ends its figure (polygons, boxes).
  void AddToPath(const QPainterPath& devicePath, bool continueFigure, bool closed = false) {
    FPath.Add(devicePath, continueFigure, closed);
  }

  // Clipping and regions (playback_clip.cpp); TClipState sets the clip on
  // the painter and combines regions.
  void ClipRect(const std::int32_t* a, bool intersect);
  void OffsetClip(const std::int32_t* a);
  void SelectClipRegion(const TEmfOp& op);
  void CombineClip(const QRegion& region, std::uint32_t mode) { FClip.Combine(FDc, region, mode); }
  void ApplyClip() { FClip.Apply(FDc); }
  void RegionOp(const TEmfOp& op);
  QRegion DeviceRegion(const TEmfRegion& region) const;
  QRegion PathRegion(const QPainterPath& path) const { return FClip.PathRegion(path, FDc.PolyFillMode); }
  // The brush a region record names by its handle; null when it paints nothing.
  const TEmfBrush* HandleBrush(std::uint32_t handle) const;

  // Text (playback_text.cpp); TFontCache makes the fonts.
  struct TTextLayout;
  void ExtTextOut(const TEmfText& text);
  // The opaquing and clipping rectangle.
  void TextBox(const TEmfText& text);
  void TextAdvances(const TEmfText& text, double advanceScale, TTextLayout& layout) const;
  double BaselineAngle() const;  // degrees, counter-clockwise on screen
  // Puts the painter into the text's frame at its reference point.
  void EnterTextFrame(QPointF reference, bool advanced, double angle);
  // `outside`: the painter's transform before the text frame.
  void AddTextToPath(const TTextLayout& layout, const QTransform& outside);
  void PaintText(const TTextLayout& layout);
  void DrawGlyphs(const TTextLayout& layout);
  // Underline and strikeout of the selected font along a placed string.
  void Decorate(const QFontMetricsF& metrics, QPointF baseline, double width);
  // Moves the current position to the end of the string (TA_UPDATECP).
  void MovePastText(QPointF reference, double angle, double width);
  // Makes the fonts for the selected font at the current scale.
  void UseFont() { FFonts.Use(*FDc.Font, ScaleX(), ScaleY(), std::abs(FPage.m22())); }

  // Bitmaps and gradients (playback_bitmaps.cpp).
  void Blt(const TEmfOp& op);
  void GradientFill(const TEmfGradient& gradient);

  QPainter* FPainter;
  const TEmfPicture& FPicture;
  const TEmfDisplayList& FList;
  TEmfPlayOptions FOptions;

  TDcState FDc;
  TSavedStates FSaved;
  std::vector<TSlot> FObjects;

  QTransform FInit;      // picture device pixels -> painter coordinates
  QTransform FPage;      // page (after world) -> picture device pixels
  QTransform FToDevice;  // logical -> painter coordinates

  // The parts that keep the playback's other state, one kind each.
  TPathBuilder FPath;                     // the path between BEGINPATH and ENDPATH
  TPenBrushCache FPaint{FDc, FList};      // the DC's pen, brush and mix mode on the painter
  TClipState FClip;                       // the picture's clip over the caller's
  TFontCache FFonts{FOptions.Antialias};  // Qt fonts for the selected font

  // Pixels that shaded triangles may still compute in this play: a picture
  // of many huge triangles must not stall drawing.
  std::int64_t FGradientBudget = std::int64_t(1) << 26;

  // Reused point buffer.
  QPolygon FBuffer;

  // Where playback stands and what culling leaves in.
  std::uint32_t FNext = 0;           // next record to play
  const TEmfCullIndex* FCull = nullptr;  // null: every record plays
  QRectF FArea;
  std::size_t FSpan = 0;             // span holding FNext
  std::uint32_t FSpanEnd = 0;        // first record after it
  bool FCulling = false;             // this span is culled
  std::vector<std::uint32_t> FVisible;
  std::size_t FNextVisible = 0;
};

}  // namespace orvix::emf
