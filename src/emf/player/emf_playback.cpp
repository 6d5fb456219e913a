// Record dispatch of the playback engine.

#include "emf/player/emf_playback.h"

#include "emf/player/stock_objects.h"

#include <algorithm>

namespace orvix::emf {

TEmfPlayback::TEmfPlayback(QPainter& painter, const TEmfPicture& picture, const QRectF& target,
                           const TEmfPlayOptions& options)
    : FPainter(&painter), FPicture(picture), FList(picture.List()), FOptions(options), FClip(painter, target) {
  FObjects.resize(std::max<std::size_t>(picture.Header().Handles, 1));
  FDc.Pen = &StockPen(gdi::BlackPen);
  FDc.Brush = &StockBrush(gdi::WhiteBrush);
  FDc.Font = &StockFont(gdi::SystemFont);
  InitialTransform(target);
  UpdateTransform();
  ApplyPainterState();
}

void TEmfPlayback::ApplyPainterState() {
  FPaint.Attach(*FPainter);
  FClip.Attach(*FPainter);
  FPainter->setRenderHint(QPainter::Antialiasing, FOptions.Antialias);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  FPainter->setRenderHint(QPainter::TextAntialiasing, FOptions.Antialias);
}

void TEmfPlayback::Attach(QPainter& painter) {
  FPainter = &painter;
  ApplyPainterState();
  if (FDc.HasClip || FDc.HasMeta) ApplyClip();
}

bool TEmfPlayback::Run(TClock::time_point deadline) {
  // The clock is read every few records: a record costs far less than a slice.
  constexpr unsigned kRecordsPerClockRead = 16;
  const std::uint32_t count = std::uint32_t(FList.Ops.size());
  unsigned untilClock = kRecordsPerClockRead;
  while (FNext < count) {
    if (FCull) StartSpan();
    const std::uint32_t i = FNext++;
    const TEmfOp& op = FList.Ops[i];
    if (FCulling && FCull->Cullable(i) && !Visible(i))
      PassOver(op);
    else
      Execute(op);
    if (--untilClock == 0) {
      untilClock = kRecordsPerClockRead;
      if (deadline != TClock::time_point::max() && TClock::now() >= deadline) break;
    }
  }
  return FNext >= count;
}

void TEmfPlayback::Execute(const TEmfOp& op) {
  const std::int32_t* a = Ints(op);
  switch (op.Type) {
    case rec::SetMapMode: SetMapMode(std::uint32_t(a[0])); break;
    case rec::SetWindowExtEx:
      if (FDc.MapMode >= gdi::MmIsotropic && a[0] != 0 && a[1] != 0) {
        FDc.WinExtX = a[0], FDc.WinExtY = a[1];
        FixIsotropic();
        UpdateTransform();
      }
      break;
    case rec::SetViewportExtEx:
      if (FDc.MapMode >= gdi::MmIsotropic && a[0] != 0 && a[1] != 0) {
        FDc.VpExtX = a[0], FDc.VpExtY = a[1];
        FixIsotropic();
        UpdateTransform();
      }
      break;
    case rec::ScaleWindowExtEx:
    case rec::ScaleViewportExtEx:
      if (FDc.MapMode >= gdi::MmIsotropic && a[1] != 0 && a[3] != 0) {
        double& x = op.Type == rec::ScaleWindowExtEx ? FDc.WinExtX : FDc.VpExtX;
        double& y = op.Type == rec::ScaleWindowExtEx ? FDc.WinExtY : FDc.VpExtY;
        double nx = std::trunc(x * a[0] / a[1]), ny = std::trunc(y * a[2] / a[3]);
        if (nx != 0 && ny != 0) x = nx, y = ny;
        FixIsotropic();
        UpdateTransform();
      }
      break;
    case rec::SetWindowOrgEx: FDc.WinOrgX = a[0], FDc.WinOrgY = a[1], UpdateTransform(); break;
    case rec::SetViewportOrgEx: FDc.VpOrgX = a[0], FDc.VpOrgY = a[1], UpdateTransform(); break;
    case rec::SetBrushOrgEx: FDc.BrushOrigin = QPoint(a[0], a[1]), FPaint.BrushChanged(); break;
    case rec::SetWorldTransform: ModifyWorld(FList.XForms[op.Arg], gdi::MwtSet); break;
    case rec::ModifyWorldTransform: ModifyWorld(FList.XForms[op.Arg], op.Count); break;
    case rec::SetBkMode: FDc.BkMode = std::uint32_t(a[0]), FPaint.BrushChanged(), FPaint.PenChanged(); break;
    case rec::SetBkColor: FDc.BkColor = std::uint32_t(a[0]), FPaint.BrushChanged(), FPaint.PenChanged(); break;
    case rec::SetTextColor: FDc.TextColor = std::uint32_t(a[0]), FPaint.BrushChanged(); break;
    case rec::SetPolyFillMode: FDc.PolyFillMode = std::uint32_t(a[0]); break;
    case rec::SetRop2: FDc.Rop2 = std::uint32_t(a[0]); break;
    case rec::SetStretchBltMode: FDc.StretchMode = std::uint32_t(a[0]); break;
    case rec::SetTextAlign: FDc.TextAlign = std::uint32_t(a[0]); break;
    case rec::SetArcDirection: FDc.ArcDirection = std::uint32_t(a[0]); break;
    case rec::SetMiterLimit: FDc.MiterLimit = FList.XForms[op.Arg].M11, FPaint.PenChanged(); break;
    case rec::MoveToEx:
      FDc.Position = QPointF(a[0], a[1]);
      if (FPath.Recording()) FPath.MoveTo(ToDevice(a[0], a[1]));
      break;
    case rec::LineTo: LineTo(a); break;
    case rec::SaveDC: SaveDC(); break;
    case rec::RestoreDC: RestoreDC(a[0]); break;
    case rec::CreatePen:
    case rec::ExtCreatePen:
    case rec::CreateBrushIndirect:
    case rec::CreateMonoBrush:
    case rec::CreateDIBPatternBrushPt:
    case rec::ExtCreateFontIndirectW: CreateObject(FList.Objects[op.Arg]); break;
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
    case rec::AngleArc: AngleArc(FList.XForms[op.Arg]); break;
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
      if (FDc.HasClip) {
        FDc.Meta = FDc.HasMeta ? FDc.Meta.intersected(FDc.Clip) : FDc.Clip;
        FDc.HasMeta = true;
      }
      FDc.HasClip = false;
      ApplyClip();
      break;
    case rec::FillRgn:
    case rec::FrameRgn:
    case rec::InvertRgn:
    case rec::PaintRgn: RegionOp(op); break;
    case rec::ExtTextOutW: ExtTextOut(FList.Texts[op.Arg]); break;
    case rec::BitBlt:
    case rec::StretchBlt:
    case rec::MaskBlt:
    case rec::StretchDIBits:
    case rec::SetDIBitsToDevice:
    case rec::AlphaBlend:
    case rec::TransparentBlt: Blt(op); break;
    case rec::GradientFill: GradientFill(FList.Gradients[op.Arg]); break;
    default: break;
  }
}

void TEmfPlayback::SaveDC() { FSaved.Save(FDc); }

void TEmfPlayback::RestoreDC(std::int32_t which) {
  if (!FSaved.Restore(which, FDc)) return;
  UpdateTransform();
  ApplyClip();
}

}  // namespace orvix::emf
