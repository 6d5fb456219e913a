// Record dispatch of the playback engine.

#include "emf/player/emf_playback.h"

#include "emf/player/stock_objects.h"

#include <QPaintEngine>

#include <algorithm>

namespace orvix::emf {

namespace {

// Deeper SAVEDC nesting than this is a damaged or hostile picture.
constexpr std::size_t kMaxSavedStates = 4096;

}  // namespace

TEmfPlayback::TEmfPlayback(QPainter& painter, const TEmfPicture& picture, const QRectF& target,
                           const TEmfPlayOptions& options)
    : painter_(&painter), picture_(picture), list_(picture.List()), options_(options) {
  objects_.resize(std::max<std::size_t>(picture.Header().Handles, 1));
  dc_.Pen = &StockPen(gdi::BlackPen);
  dc_.Brush = &StockBrush(gdi::WhiteBrush);
  dc_.Font = &StockFont(gdi::SystemFont);
  InitialTransform(target);
  UpdateTransform();
  InitRegionBound(target);
  ApplyPainterState();
}

void TEmfPlayback::ApplyPainterState() {
  rasterOps_ = painter_->paintEngine() && painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  callerClipped_ = painter_->hasClipping();
  if (callerClipped_) callerClip_ = painter_->clipPath();
  painter_->setRenderHint(QPainter::Antialiasing, options_.Antialias);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, options_.Antialias);
}

void TEmfPlayback::Attach(QPainter& painter) {
  painter_ = &painter;
  ApplyPainterState();
  // What the old painter held is gone with it.
  painterPen_ = painterBrush_ = 0;
  appliedRop_ = ~0u;
  penDirty_ = brushDirty_ = true;
  if (dc_.HasClip || dc_.HasMeta) ApplyClip();
}

bool TEmfPlayback::Run(TClock::time_point deadline) {
  // The clock is read every few records: a record costs far less than a slice.
  constexpr unsigned kRecordsPerClockRead = 16;
  const std::uint32_t count = std::uint32_t(list_.Ops.size());
  unsigned untilClock = kRecordsPerClockRead;
  while (next_ < count) {
    if (cull_) StartSpan();
    const std::uint32_t i = next_++;
    const TEmfOp& op = list_.Ops[i];
    if (culling_ && cull_->Cullable(i) && !Visible(i))
      PassOver(op);
    else
      Execute(op);
    if (--untilClock == 0) {
      untilClock = kRecordsPerClockRead;
      if (deadline != TClock::time_point::max() && TClock::now() >= deadline) break;
    }
  }
  return next_ >= count;
}

void TEmfPlayback::Execute(const TEmfOp& op) {
  const std::int32_t* a = Ints(op);
  switch (op.Type) {
    case rec::SetMapMode: SetMapMode(std::uint32_t(a[0])); break;
    case rec::SetWindowExtEx:
      if (dc_.MapMode >= gdi::MmIsotropic && a[0] != 0 && a[1] != 0) {
        dc_.WinExtX = a[0], dc_.WinExtY = a[1];
        FixIsotropic();
        UpdateTransform();
      }
      break;
    case rec::SetViewportExtEx:
      if (dc_.MapMode >= gdi::MmIsotropic && a[0] != 0 && a[1] != 0) {
        dc_.VpExtX = a[0], dc_.VpExtY = a[1];
        FixIsotropic();
        UpdateTransform();
      }
      break;
    case rec::ScaleWindowExtEx:
    case rec::ScaleViewportExtEx:
      if (dc_.MapMode >= gdi::MmIsotropic && a[1] != 0 && a[3] != 0) {
        double& x = op.Type == rec::ScaleWindowExtEx ? dc_.WinExtX : dc_.VpExtX;
        double& y = op.Type == rec::ScaleWindowExtEx ? dc_.WinExtY : dc_.VpExtY;
        double nx = std::trunc(x * a[0] / a[1]), ny = std::trunc(y * a[2] / a[3]);
        if (nx != 0 && ny != 0) x = nx, y = ny;
        FixIsotropic();
        UpdateTransform();
      }
      break;
    case rec::SetWindowOrgEx: dc_.WinOrgX = a[0], dc_.WinOrgY = a[1], UpdateTransform(); break;
    case rec::SetViewportOrgEx: dc_.VpOrgX = a[0], dc_.VpOrgY = a[1], UpdateTransform(); break;
    case rec::SetBrushOrgEx: dc_.BrushOrigin = QPoint(a[0], a[1]), brushDirty_ = true; break;
    case rec::SetWorldTransform: ModifyWorld(list_.XForms[op.Arg], gdi::MwtSet); break;
    case rec::ModifyWorldTransform: ModifyWorld(list_.XForms[op.Arg], op.Count); break;
    case rec::SetBkMode: dc_.BkMode = std::uint32_t(a[0]), brushDirty_ = penDirty_ = true; break;
    case rec::SetBkColor: dc_.BkColor = std::uint32_t(a[0]), brushDirty_ = penDirty_ = true; break;
    case rec::SetTextColor: dc_.TextColor = std::uint32_t(a[0]), brushDirty_ = true; break;
    case rec::SetPolyFillMode: dc_.PolyFillMode = std::uint32_t(a[0]); break;
    case rec::SetRop2: dc_.Rop2 = std::uint32_t(a[0]); break;
    case rec::SetStretchBltMode: dc_.StretchMode = std::uint32_t(a[0]); break;
    case rec::SetTextAlign: dc_.TextAlign = std::uint32_t(a[0]); break;
    case rec::SetArcDirection: dc_.ArcDirection = std::uint32_t(a[0]); break;
    case rec::SetMiterLimit: dc_.MiterLimit = list_.XForms[op.Arg].M11, penDirty_ = true; break;
    case rec::MoveToEx:
      dc_.Position = QPointF(a[0], a[1]);
      if (inPath_) path_.moveTo(ToDevice(a[0], a[1])), figureOpen_ = true;
      break;
    case rec::LineTo: LineTo(a); break;
    case rec::SaveDC: SaveDC(); break;
    case rec::RestoreDC: RestoreDC(a[0]); break;
    case rec::CreatePen:
    case rec::ExtCreatePen:
    case rec::CreateBrushIndirect:
    case rec::CreateMonoBrush:
    case rec::CreateDIBPatternBrushPt:
    case rec::ExtCreateFontIndirectW: CreateObject(list_.Objects[op.Arg]); break;
    case rec::SelectObject: SelectObject(op.Arg); break;
    case rec::DeleteObject: DeleteObject(op.Arg); break;
    case rec::Polygon: Polygon(op); break;
    case rec::Polyline: Polyline(op, false); break;
    case rec::PolylineTo: Polyline(op, true); break;
    case rec::PolyBezier: PolyBezier(op, false); break;
    case rec::PolyBezierTo: PolyBezier(op, true); break;
    case rec::PolyPolygon: PolyPoly(op, true); break;
    case rec::PolyPolyline: PolyPoly(op, false); break;
    case rec::PolyDraw: PolyDraw(op); break;
    case rec::Rectangle:
    case rec::Ellipse:
    case rec::RoundRect: BoxShape(op); break;
    case rec::Arc:
    case rec::ArcTo:
    case rec::Chord:
    case rec::Pie: ArcShape(op); break;
    case rec::AngleArc: AngleArc(list_.XForms[op.Arg]); break;
    case rec::SetPixelV: SetPixel(a); break;
    case rec::BeginPath:
    case rec::EndPath:
    case rec::CloseFigure:
    case rec::FillPath:
    case rec::StrokePath:
    case rec::StrokeAndFillPath:
    case rec::FlattenPath:
    case rec::WidenPath:
    case rec::AbortPath:
    case rec::SelectClipPath: PathOp(op); break;
    case rec::IntersectClipRect: ClipRect(a, true); break;
    case rec::ExcludeClipRect: ClipRect(a, false); break;
    case rec::OffsetClipRgn: OffsetClip(a); break;
    case rec::ExtSelectClipRgn: SelectClipRegion(op); break;
    case rec::SetMetaRgn:
      if (dc_.HasClip) {
        dc_.Meta = dc_.HasMeta ? dc_.Meta.intersected(dc_.Clip) : dc_.Clip;
        dc_.HasMeta = true;
      }
      dc_.HasClip = false;
      ApplyClip();
      break;
    case rec::FillRgn:
    case rec::FrameRgn:
    case rec::InvertRgn:
    case rec::PaintRgn: RegionOp(op); break;
    case rec::ExtTextOutW: ExtTextOut(list_.Texts[op.Arg]); break;
    case rec::BitBlt:
    case rec::StretchBlt:
    case rec::MaskBlt:
    case rec::StretchDIBits:
    case rec::SetDIBitsToDevice:
    case rec::AlphaBlend:
    case rec::TransparentBlt: Blt(op); break;
    case rec::GradientFill: GradientFill(list_.Gradients[op.Arg]); break;
    default: break;
  }
}

void TEmfPlayback::SaveDC() {
  if (saved_.size() >= kMaxSavedStates) return;
  saved_.push_back(dc_);
}

void TEmfPlayback::RestoreDC(std::int32_t which) {
  // Negative: relative to the current depth; positive: absolute level (1 = first save).
  std::int64_t level = which < 0 ? std::int64_t(saved_.size()) + which : std::int64_t(which) - 1;
  if (level < 0 || level >= std::int64_t(saved_.size())) return;
  dc_ = saved_[std::size_t(level)];
  saved_.resize(std::size_t(level));
  UpdateTransform();
  ApplyClip();
}

}  // namespace orvix::emf
