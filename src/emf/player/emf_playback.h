#pragma once
// The playback engine behind play(): walks the display list once, keeping a
// GDI-like device context and drawing in the painter's coordinates (the
// "device"). Internal to the player library.

#include "emf/emf_picture.h"
#include "emf/player/clip_state.h"
#include "emf/player/dc_state.h"
#include "emf/player/emf_player.h"
#include "emf/player/font_cache.h"
#include "emf/player/grey_text.h"
#include "emf/player/path_builder.h"
#include "emf/player/pen_brush_cache.h"
#include "emf/player/shared_points.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace orvix::emf {

// Small ellipses drawn once per size and colours, as their pixels on a
// transparent image (playback_ellipse.cpp).
class TEllipseSprites {
 public:
  struct TKey {
    int Width = 0, Height = 0;
    bool Fill = false, Stroke = false;
    QRgb Brush = 0, Pen = 0;
    bool operator==(const TKey& o) const;
  };
  const QImage& Get(const TKey& key);

 private:
  static constexpr std::size_t kMaxSprites = 64;
  std::vector<std::pair<TKey, QImage>> FSprites;
  std::size_t FLast = 0;
};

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

  // Record dispatch (emf_playback.cpp): one step per record type, from the
  // record table.
  using TStep = void (*)(TEmfPlayback&, const TEmfOp&);
  using TStepTable = std::array<TStep, rec::kMaxType + 1>;
  static const TStepTable& Steps();
  template <typename TArgs, auto Step>
  static void Play(TEmfPlayback& playback, const TEmfOp& op);

  // The current position after `op`, played or passed over, as the records'
  // table (emf_record_effects.h) says.
  void FollowPosition(const TEmfOp& op);
  void PassOver(const TEmfOp& op);
  // Culling (emf_playback_cull.cpp): the drawing records of the span that
  // starts at the next record which meet the area.
  void StartSpan();
  bool Visible(std::uint32_t op);
  void ApplyPainterState();

  // Record steps, named in the step column of emf_record_list.h.
  // Mapping (playback_mapping.cpp).
  void SetMapMode(const TEmfValueArgs& a);
  void SetWindowExt(const TEmfPointArgs& a);
  void SetViewportExt(const TEmfPointArgs& a);
  void ScaleWindowExt(const TEmfScaleArgs& a);
  void ScaleViewportExt(const TEmfScaleArgs& a);
  void SetWindowOrg(const TEmfPointArgs& a);
  void SetViewportOrg(const TEmfPointArgs& a);
  void ModifyWorld(const TEmfWorldArgs& a);
  // State (playback_state.cpp).
  void SetBkMode(const TEmfValueArgs& a);
  void SetBkColor(const TEmfValueArgs& a);
  void SetTextColor(const TEmfValueArgs& a);
  void SetPolyFillMode(const TEmfValueArgs& a);
  void SetRop2(const TEmfValueArgs& a);
  void SetStretchBltMode(const TEmfValueArgs& a);
  void SetTextAlign(const TEmfValueArgs& a);
  void SetArcDirection(const TEmfValueArgs& a);
  void SetMiterLimit(const TEmfMiterArgs& a);
  void SetBrushOrg(const TEmfPointArgs& a);
  void MoveTo(const TEmfPointArgs& a);
  void SaveDC();
  void RestoreDC(const TEmfRestoreArgs& a);
  void IntersectClipRect(const TEmfRectArgs& a);
  void ExcludeClipRect(const TEmfRectArgs& a);
  void OffsetClipRgn(const TEmfPointArgs& a);
  void SetMetaRgn();
  // Objects (playback_objects.cpp).
  void CreateObject(const TEmfObject& object);
  void SelectObject(const TEmfHandleArgs& a);
  void DeleteObject(const TEmfHandleArgs& a);
  // Lines and shapes (playback_shapes.cpp).
  void Polygon(const TEmfPointSpan& s);
  void Polyline(const TEmfPointSpan& s);
  void PolylineTo(const TEmfPointSpan& s);
  void PolyBezier(const TEmfPointSpan& s);
  void PolyBezierTo(const TEmfPointSpan& s);
  void PolyPolygon(const TEmfPolyPolyArgs& p);
  void PolyPolyline(const TEmfPolyPolyArgs& p);
  void PolyDraw(const TEmfPolyDrawArgs& d);
  void LineTo(const TEmfPointArgs& a);
  void Rectangle(const TEmfRectArgs& a);
  void Ellipse(const TEmfRectArgs& a);
  void RoundRect(const TEmfRoundRectArgs& a);
  void ArcShape(std::uint32_t type, const TEmfArcArgs& a);
  void AngleArc(const TEmfAngleArcArgs& a);
  void SetPixel(const TEmfPixelArgs& a);
  // Paths (playback_path.cpp), regions (playback_clip.cpp), text (playback_text.cpp).
  void PathOp(std::uint32_t type);
  bool DrawGlyphBands();
  void SelectClipPath(const TEmfValueArgs& mode);
  void SelectClipRegion(std::uint32_t type, const TEmfClipRegionArgs& args);
  void RegionOp(std::uint32_t type, const TEmfPaintRegionArgs& args);
  void ExtTextOut(const TEmfText& text);
  // Bitmaps and gradients (playback_bitmaps.cpp).
  void Blt(std::uint32_t type, const TEmfBlt& blt);
  void PlgBlt(const TEmfBlt& blt);
  void GradientFill(const TEmfGradient& gradient);
  // The parts of a transfer: the destination's far corner, a fill when
  // there is no source, and for a source its rectangle, its image (opaque,
  // keyed or masked as the record asks), the raster operation and the
  // placement onto the destination.
  QPoint BltFarCorner(std::uint32_t type, const TEmfBlt& b, const QPoint& origin) const;
  void FillWithoutSource(std::uint32_t rop, const QRect& dest);
  // Restores the painter saved for a transfer and forgets what it held.
  void EndTransfer(bool drewImage);
  bool DrawSource(std::uint32_t type, const TEmfBlt& b, const QRect& dest, bool destMirroredX, bool destMirroredY);
  QRectF BltSourceRect(std::uint32_t type, const TEmfBlt& b) const;
  QImage BltSourceImage(std::uint32_t type, const TEmfBlt& b) const;
  void UseSourceRop(std::uint32_t rop);
  void PlaceImage(std::uint32_t type, const TEmfBlt& b, QImage image, QRectF source, const QRect& dest);

  // Mapping (playback_mapping.cpp).
  void InitialTransform(const QRectF& target);
  void SetExtent(double& x, double& y, const TEmfPoint& to);
  void ScaleExtent(double& x, double& y, const TEmfScaleArgs& a);
  void FixIsotropic();
  void UpdateTransform();
  QPoint ToDevice(const TEmfPoint& p) const;
  QPoint ToDevice(double x, double y) const;
  // The device pixels of a box record's corners in either order, right and
  // bottom edges excluded as GDI excludes them.
  QRect DeviceBox(const TEmfRect& r) const;
  // Length of a logical distance along x and y after mapping (for pen widths, fonts).
  double ScaleX() const;
  double ScaleY() const;
  bool AxisAligned() const { return FToDevice.type() <= QTransform::TxScale; }

  // Pen, brush and mix mode of the DC on the painter (the cache), and the
  // drawing primitives every shape goes through (playback_paint.cpp).
  bool PreparePen() { return FPaint.PreparePen(ScaleX()); }
  QColor Color(std::uint32_t colorRef) const { return DcColor(FDc, colorRef); }
  void DrawShape(const QPainterPath& devicePath, bool fill, bool stroke);
  void DrawPolygon(const QPolygon& polygon, bool fill, bool stroke);
  void DrawPolyline(const QPolygon& polyline);
  void StrokeGaps(const QPainterPath& path);
  // A figure (painter coordinates) with the runs of points far outside the
  // area shortened, for a play into part of the target: the same pixels
  // there for fewer points. The pen and brush are prepared.
  const QPolygon& NearArea(const QPolygon& figure, bool stroke);

  // Shapes and lines (playback_shapes.cpp).
  void Bezier(const TEmfPointSpan& s, bool fromPosition);
  void PolyPoly(const TEmfPolyPolyArgs& p, bool closed);
  void BoxShape(std::uint32_t type, const TEmfRect& box, const TEmfSize& corner);
  // Draws an ellipse of a few pixels pixel for pixel as GDI does; false when
  // the box is too large or the pen needs the general path.
  bool SmallEllipse(const QRect& box);
  // The rectangle a curved box shape (ellipse, rounded corners, arcs) is
  // traced on, in painter coordinates, for a device box.
  QRectF CurveBox(const QRect& box);
  QPointF Start() const;  // current position in painter coordinates
  const QPolygon& Mapped(const TEmfPoint* points, std::size_t count);
  void MapInto(QPolygon& out, const TEmfPoint* points, std::size_t count) const;
  // Whether the record being played reaches past the rows of the area.
  bool ReachesPastArea() const;

  // Clipping and regions (playback_clip.cpp); TClipState sets the clip on
  // the painter and combines regions.
  void ClipRect(const TEmfRect& box, bool intersect);
  void OffsetClip(const TEmfPoint& offset);
  QRegion DeviceRegion(const TEmfRegion& region) const;
  QRegion PathRegion(const QPainterPath& path) const { return FClip.PathRegion(path, FDc.PolyFillMode); }
  // The brush a region record names by its handle; null when it paints nothing.
  const TEmfBrush* HandleBrush(std::uint32_t handle) const;

  // Text (playback_text.cpp); TFontCache makes the fonts.
  struct TTextLayout;
  // The opaquing and clipping rectangle.
  void TextBox(const TEmfText& text);
  void TextAdvances(const TEmfText& text, double advanceScale, TTextLayout& layout) const;
  double BaselineAngle() const;  // degrees, counter-clockwise on screen
  // Puts the painter into the text's frame at its reference point.
  void EnterTextFrame(QPointF reference, bool advanced, double angle);
  // `outside`: the painter's transform before the text frame.
  void AddTextToPath(const TTextLayout& layout, const QTransform& outside);
  void PaintText(const TTextLayout& layout);
  void DrawGlyphs(QPainter& painter, const TTextLayout& layout) const;
  // Underline and strikeout of the selected font along a placed string.
  void Decorate(const QFontMetricsF& metrics, QPointF baseline, double width);
  // Moves the current position to the end of the string (TA_UPDATECP).
  void MovePastText(QPointF reference, double angle, double width);
  // Makes the fonts for the selected font at the current scale.
  void UseFont() { FFonts.Use(*FDc.Font, ScaleX(), ScaleY()); }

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
  TGreyText FGreyText;                    // smoothed glyphs blended as GDI blends them
  TEllipseSprites FSprites;               // small ellipses ready to lay down

  // Pixels that shaded triangles may still compute in this play: a picture
  // of many huge triangles must not stall drawing.
  std::int64_t FGradientBudget = std::int64_t(1) << 26;

  // Reused point buffers: points mapped, and a figure near the area.
  QPolygon FBuffer;
  QPolygon FNear;

  // Where playback stands and what culling leaves in.
  std::uint32_t FNext = 0;           // next record to play
  const TEmfCullIndex* FCull = nullptr;  // null: every record plays
  QRectF FArea;
  std::size_t FSpan = 0;             // span holding FNext
  std::uint32_t FSpanEnd = 0;        // first record after it
  bool FCulling = false;             // this span is culled
  bool FTestEach = false;            // by testing each box against FQuery
  TEmfBox FQuery;
  std::vector<std::uint32_t> FVisible;
  std::size_t FNextVisible = 0;
};

}  // namespace orvix::emf
