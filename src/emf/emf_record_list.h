// The record table: one line per record type the program keeps, naming its
// argument family, its decoder, the TEmfPlayback member that plays it and how
// the cull index treats it (emf_record_table.h says what the columns mean).
// Records not listed are skipped when read.
//
//   ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull)
//   ORVIX_EMF_RECORD_AS(Name, StoredAs, Decode)  -- decoded into ops of StoredAs
//
// No include guard: each use defines the macros it needs and includes the
// list; the list undefines both.

#ifndef ORVIX_EMF_RECORD
#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull)
#endif
#ifndef ORVIX_EMF_RECORD_AS
// An empty default lets a use define only the macro it cares about. The family lookup and the
// state change table define just ORVIX_EMF_RECORD, so the lines of this second kind vanish there;
// without the default they would be left as stray tokens and fail to compile. As a result
// Polygon16 has no TRecordFamily, and asking for TRecordArgs<rec::Polygon16> is a compile error:
// code that handles stored ops must name Polygon. Because the list ends by undefining both macros,
// a definition serves one inclusion only, and the next use starts from these defaults again.
#define ORVIX_EMF_RECORD_AS(Name, StoredAs, Decode)
#endif

// Mapping.
ORVIX_EMF_RECORD(SetMapMode, TEmfValueArgs, DecodeFields, SetMapMode, Remaps)
ORVIX_EMF_RECORD(SetWindowExtEx, TEmfPointArgs, DecodeFields, SetWindowExt, Remaps)
ORVIX_EMF_RECORD(SetViewportExtEx, TEmfPointArgs, DecodeFields, SetViewportExt, Remaps)
ORVIX_EMF_RECORD(ScaleWindowExtEx, TEmfScaleArgs, DecodeFields, ScaleWindowExt, Remaps)
ORVIX_EMF_RECORD(ScaleViewportExtEx, TEmfScaleArgs, DecodeFields, ScaleViewportExt, Remaps)
ORVIX_EMF_RECORD(SetWindowOrgEx, TEmfPointArgs, DecodeFields, SetWindowOrg, Remaps)
ORVIX_EMF_RECORD(SetViewportOrgEx, TEmfPointArgs, DecodeFields, SetViewportOrg, Remaps)
ORVIX_EMF_RECORD(SetWorldTransform, TEmfWorldArgs, DecodeTransform, ModifyWorld, Remaps)
ORVIX_EMF_RECORD(ModifyWorldTransform, TEmfWorldArgs, DecodeTransform, ModifyWorld, Remaps)

// Device context state.
ORVIX_EMF_RECORD(SetBkMode, TEmfValueArgs, DecodeFields, SetBkMode, Plays)
ORVIX_EMF_RECORD(SetBkColor, TEmfValueArgs, DecodeFields, SetBkColor, Plays)
ORVIX_EMF_RECORD(SetTextColor, TEmfValueArgs, DecodeFields, SetTextColor, Plays)
ORVIX_EMF_RECORD(SetPolyFillMode, TEmfValueArgs, DecodeFields, SetPolyFillMode, Plays)
ORVIX_EMF_RECORD(SetRop2, TEmfValueArgs, DecodeFields, SetRop2, Plays)
ORVIX_EMF_RECORD(SetStretchBltMode, TEmfValueArgs, DecodeFields, SetStretchBltMode, Plays)
ORVIX_EMF_RECORD(SetTextAlign, TEmfValueArgs, DecodeFields, SetTextAlign, Plays)
ORVIX_EMF_RECORD(SetArcDirection, TEmfValueArgs, DecodeFields, SetArcDirection, Plays)
ORVIX_EMF_RECORD(SetMiterLimit, TEmfMiterArgs, DecodeMiterLimit, SetMiterLimit, Plays)
ORVIX_EMF_RECORD(SetBrushOrgEx, TEmfPointArgs, DecodeFields, SetBrushOrg, Plays)
ORVIX_EMF_RECORD(MoveToEx, TEmfPointArgs, DecodeFields, MoveTo, Plays)
ORVIX_EMF_RECORD(SaveDC, TEmfNoArgs, DecodeNoArgs, SaveDC, Plays)
ORVIX_EMF_RECORD(RestoreDC, TEmfRestoreArgs, DecodeFields, RestoreDC, Remaps)

// Objects.
ORVIX_EMF_RECORD(CreatePen, TEmfObject, DecodeCreatePen, CreateObject, Plays)
ORVIX_EMF_RECORD(ExtCreatePen, TEmfObject, DecodeExtCreatePen, CreateObject, Plays)
ORVIX_EMF_RECORD(CreateBrushIndirect, TEmfObject, DecodeCreateBrush, CreateObject, Plays)
ORVIX_EMF_RECORD(CreateMonoBrush, TEmfObject, DecodePatternBrush, CreateObject, Plays)
ORVIX_EMF_RECORD(CreateDIBPatternBrushPt, TEmfObject, DecodePatternBrush, CreateObject, Plays)
ORVIX_EMF_RECORD(ExtCreateFontIndirectW, TEmfObject, DecodeCreateFont, CreateObject, Plays)
ORVIX_EMF_RECORD(SelectObject, TEmfHandleArgs, DecodeObjectHandle, SelectObject, Plays)
ORVIX_EMF_RECORD(DeleteObject, TEmfHandleArgs, DecodeObjectHandle, DeleteObject, Plays)

// Lines and shapes.
ORVIX_EMF_RECORD(Polygon, TEmfPointSpan, DecodePoly, Polygon, Pen)
ORVIX_EMF_RECORD(Polyline, TEmfPointSpan, DecodePoly, Polyline, Pen)
ORVIX_EMF_RECORD(PolylineTo, TEmfPointSpan, DecodePoly, PolylineTo, PenFromPosition)
ORVIX_EMF_RECORD(PolyBezier, TEmfPointSpan, DecodePoly, PolyBezier, Pen)
ORVIX_EMF_RECORD(PolyBezierTo, TEmfPointSpan, DecodePoly, PolyBezierTo, PenFromPosition)
ORVIX_EMF_RECORD(PolyPolygon, TEmfPolyPolyArgs, DecodePolyPoly, PolyPolygon, Pen)
ORVIX_EMF_RECORD(PolyPolyline, TEmfPolyPolyArgs, DecodePolyPoly, PolyPolyline, Pen)
ORVIX_EMF_RECORD(PolyDraw, TEmfPolyDrawArgs, DecodePolyDraw, PolyDraw, Plays)
ORVIX_EMF_RECORD_AS(Polygon16, Polygon, DecodePoly)
ORVIX_EMF_RECORD_AS(Polyline16, Polyline, DecodePoly)
ORVIX_EMF_RECORD_AS(PolylineTo16, PolylineTo, DecodePoly)
ORVIX_EMF_RECORD_AS(PolyBezier16, PolyBezier, DecodePoly)
ORVIX_EMF_RECORD_AS(PolyBezierTo16, PolyBezierTo, DecodePoly)
ORVIX_EMF_RECORD_AS(PolyPolygon16, PolyPolygon, DecodePolyPoly)
ORVIX_EMF_RECORD_AS(PolyPolyline16, PolyPolyline, DecodePolyPoly)
ORVIX_EMF_RECORD_AS(PolyDraw16, PolyDraw, DecodePolyDraw)
ORVIX_EMF_RECORD(LineTo, TEmfPointArgs, DecodeFields, LineTo, PenFromPosition)
ORVIX_EMF_RECORD(Rectangle, TEmfRectArgs, DecodeFields, Rectangle, Pen)
ORVIX_EMF_RECORD(Ellipse, TEmfRectArgs, DecodeFields, Ellipse, Pen)
ORVIX_EMF_RECORD(RoundRect, TEmfRoundRectArgs, DecodeFields, RoundRect, Pen)
ORVIX_EMF_RECORD(Arc, TEmfArcArgs, DecodeFields, ArcShape, Pen)
ORVIX_EMF_RECORD(Chord, TEmfArcArgs, DecodeFields, ArcShape, Pen)
ORVIX_EMF_RECORD(Pie, TEmfArcArgs, DecodeFields, ArcShape, Pen)
ORVIX_EMF_RECORD(ArcTo, TEmfArcArgs, DecodeFields, ArcShape, Plays)
ORVIX_EMF_RECORD(AngleArc, TEmfAngleArcArgs, DecodeFields, AngleArc, Plays)
ORVIX_EMF_RECORD(SetPixelV, TEmfPixelArgs, DecodeFields, SetPixel, Exact)

// Paths.
ORVIX_EMF_RECORD(BeginPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(EndPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(AbortPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(CloseFigure, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(FillPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(StrokePath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(StrokeAndFillPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(FlattenPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(WidenPath, TEmfNoArgs, DecodeNoArgs, PathOp, Plays)
ORVIX_EMF_RECORD(SelectClipPath, TEmfValueArgs, DecodeFields, SelectClipPath, Plays)

// Clipping and regions.
ORVIX_EMF_RECORD(IntersectClipRect, TEmfRectArgs, DecodeFields, IntersectClipRect, Plays)
ORVIX_EMF_RECORD(ExcludeClipRect, TEmfRectArgs, DecodeFields, ExcludeClipRect, Plays)
ORVIX_EMF_RECORD(OffsetClipRgn, TEmfPointArgs, DecodeFields, OffsetClipRgn, Plays)
ORVIX_EMF_RECORD(ExtSelectClipRgn, TEmfClipRegionArgs, DecodeClipRegion, SelectClipRegion, Plays)
ORVIX_EMF_RECORD(SetMetaRgn, TEmfNoArgs, DecodeNoArgs, SetMetaRgn, Plays)
ORVIX_EMF_RECORD(FillRgn, TEmfPaintRegionArgs, DecodePaintRegion, RegionOp, Plays)
ORVIX_EMF_RECORD(FrameRgn, TEmfPaintRegionArgs, DecodePaintRegion, RegionOp, Plays)
ORVIX_EMF_RECORD(InvertRgn, TEmfPaintRegionArgs, DecodePaintRegion, RegionOp, Plays)
ORVIX_EMF_RECORD(PaintRgn, TEmfPaintRegionArgs, DecodePaintRegion, RegionOp, Plays)

// Text.
ORVIX_EMF_RECORD(ExtTextOutW, TEmfText, DecodeExtTextOut, ExtTextOut, Text)
ORVIX_EMF_RECORD_AS(ExtTextOutA, ExtTextOutW, DecodeExtTextOut)
ORVIX_EMF_RECORD_AS(PolyTextOutW, ExtTextOutW, DecodePolyTextOut)
ORVIX_EMF_RECORD_AS(PolyTextOutA, ExtTextOutW, DecodePolyTextOut)

// Bitmaps and gradients. SETDIBITSTODEVICE's extent is in device pixels, which
// the cull index does not bound.
ORVIX_EMF_RECORD(BitBlt, TEmfBlt, DecodeBitBlt, Blt, Exact)
ORVIX_EMF_RECORD(StretchBlt, TEmfBlt, DecodeBitBlt, Blt, Exact)
ORVIX_EMF_RECORD(MaskBlt, TEmfBlt, DecodeBitBlt, Blt, Exact)
ORVIX_EMF_RECORD(PlgBlt, TEmfBlt, DecodePlgBlt, PlgBlt, Exact)
ORVIX_EMF_RECORD(AlphaBlend, TEmfBlt, DecodeBitBlt, Blt, Exact)
ORVIX_EMF_RECORD(TransparentBlt, TEmfBlt, DecodeBitBlt, Blt, Exact)
ORVIX_EMF_RECORD(StretchDIBits, TEmfBlt, DecodeStretchDIBits, Blt, Exact)
ORVIX_EMF_RECORD(SetDIBitsToDevice, TEmfBlt, DecodeSetDIBitsToDevice, Blt, Plays)
ORVIX_EMF_RECORD(GradientFill, TEmfGradient, DecodeGradientFill, GradientFill, Plays)

#undef ORVIX_EMF_RECORD
#undef ORVIX_EMF_RECORD_AS
