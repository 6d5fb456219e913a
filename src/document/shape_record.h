#pragma once
// Shape records: the vector geometry of map objects, with kinds numbered as in
// the Shapefile format, carved out of a TLocalHeap that owns them.
//
// Every record starts with the kind word (kind code in its top 4 bits) and two
// reserved words; the kind decides which of the structs below it is. Arrays
// are pointers into the same heap. Part arrays hold the NUMBER of points of
// each part (not start indexes); polygon parts are closed implicitly.

#include <cstdint>
#include <optional>

#include "base/errors.h"
#include "base/stream.h"
#include "document/local_heap.h"
#include "geometry/flat_types.h"

namespace orvix {

// Base of the shape record errors.
class EShapeException : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

// A shape kind outside the table of kinds.
class EInvalidShapeType : public EShapeException {
public:
  EInvalidShapeType();
};

// Exists for completeness of the family; nothing on the viewer's path raises it.
class EInvalidPolygonType : public EInvalidShapeType {
public:
  using EInvalidShapeType::EInvalidShapeType;
};

// Shapefile kind numbers.
inline constexpr uint8_t skNull = 0;
inline constexpr uint8_t skPoint = 1;
inline constexpr uint8_t skPolyLine = 3;
inline constexpr uint8_t skPolygon = 5;
inline constexpr uint8_t skMultiPoint = 8;
inline constexpr uint8_t skPointZ = 11;
inline constexpr uint8_t skPolyLineZ = 13;
inline constexpr uint8_t skPolygonZ = 15;
inline constexpr uint8_t skMultiPointZ = 18;
inline constexpr uint8_t skPointM = 21;
inline constexpr uint8_t skPolyLineM = 23;
inline constexpr uint8_t skPolygonM = 25;
inline constexpr uint8_t skMultiPointM = 28;

// Base kind (1, 3, 5, 8) of a kind number, 0 for others; low 7 bits count.
constexpr uint8_t ShapeBaseKind(uint32_t kind) {
  switch (kind & 0x7F) {
    case 1: case 11: case 21: return 1;
    case 3: case 13: case 23: return 3;
    case 5: case 15: case 25: return 5;
    case 8: case 18: case 28: return 8;
    default: return 0;
  }
}
constexpr bool IsPolygonKind(uint32_t kind) {
  const uint32_t k = kind & 0xFF;
  return k == 5 || k == 15 || k == 25;
}
constexpr bool IsPolylineKind(uint32_t kind) {
  const uint32_t k = kind & 0xFF;
  return k == 3 || k == 13 || k == 23;
}
constexpr bool HasZValues(uint32_t kind) {
  const uint32_t k = kind & 0xFF;
  return k == 11 || k == 13 || k == 15 || k == 18;
}
constexpr bool HasZOrMValues(uint32_t kind) {
  const uint32_t k = kind & 0xFF;
  return HasZValues(k) || k == 21 || k == 23 || k == 25 || k == 28;
}
// Kinds with M values but no Z values (21, 23, 25, 28).
constexpr bool HasOnlyMValues(uint32_t kind) { return HasZOrMValues(kind) && !HasZValues(kind); }

// The 4-bit code of a kind number (low 7 bits), 0 for numbers outside the table.
constexpr uint32_t ShapeKindCode(uint32_t kind) {
  switch (kind & 0x7F) {
    case 1: return 0x1;
    case 3: return 0x2;
    case 5: return 0x3;
    case 8: return 0x4;
    case 11: return 0x5;
    case 13: return 0x6;
    case 15: return 0x7;
    case 18: return 0x8;
    case 21: return 0x9;
    case 23: return 0xA;
    case 25: return 0xB;
    case 28: return 0xC;
    default: return 0;
  }
}
// Kind number of a record's kind word (top 4 bits), 0 for codes 0 and 0xD..0xF.
constexpr uint8_t ShapeKindOf(uint32_t kindWord) {
  constexpr uint8_t kinds[16] = {0, 1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 0, 0, 0};
  return kinds[kindWord >> 28];
}
constexpr uint8_t ShapeBaseKindOf(uint32_t kindWord) { return ShapeBaseKind(ShapeKindOf(kindWord)); }

// Header shared by every record; on its own it is the Null shape.
struct TShapeRecord {
  uint32_t KindWord = 0;
  uint32_t Reserved1 = 0;
  uint32_t Reserved2 = 0;
  uint8_t Kind() const { return ShapeKindOf(KindWord); }
  uint8_t BaseKind() const { return ShapeBaseKindOf(KindWord); }
};

// Kinds 1 (and the start of 11 and 21).
struct TPointShape : TShapeRecord {
  double X = 0;
  double Y = 0;
};
struct TPointZShape : TPointShape {  // kind 11
  double Z = 0;
  double M = 0;
};
struct TPointMShape : TPointShape {  // kind 21
  double M = 0;
};

// The common start of the multipoint and poly kinds.
struct TPointSetShape : TShapeRecord {
  TFlatRect Bounds;  // as stored; not necessarily the points' bounds
  int32_t NumPoints = 0;
  TFlatPoint* Points = nullptr;
};
struct TMultiPointShape : TPointSetShape {};  // kind 8 (and the start of 18, 28)
struct TPolyShape : TPointSetShape {          // kinds 3, 5 (and the start of 13, 15, 23, 25)
  int32_t NumParts = 0;
  int32_t* Parts = nullptr;  // point count of each part
};

// Z and M ranges and arrays of the Z kinds, M only of the M kinds.
struct TZMValues {
  double ZMin = 0, ZMax = 0;
  double* Z = nullptr;
  double MMin = 0, MMax = 0;
  double* M = nullptr;
};
struct TMValues {
  double MMin = 0, MMax = 0;
  double* M = nullptr;
};
struct TPolyZShape : TPolyShape, TZMValues {};                // kinds 13, 15
struct TPolyMShape : TPolyShape, TMValues {};                 // kinds 23, 25
struct TMultiPointZShape : TMultiPointShape, TZMValues {};    // kind 18
struct TMultiPointMShape : TMultiPointShape, TMValues {};     // kind 28

// Typed views of a record, null when the record is not of that family.
const TPointShape* AsPointShape(const TShapeRecord* shape);
const TPointSetShape* AsPointSetShape(const TShapeRecord* shape);
const TPolyShape* AsPolyShape(const TShapeRecord* shape);
TPointShape* AsPointShape(TShapeRecord* shape);
TPointSetShape* AsPointSetShape(TShapeRecord* shape);
TPolyShape* AsPolyShape(TShapeRecord* shape);
// The Z part of kinds 11.. with Z values, the M part of kinds with only M values.
TZMValues* ZMValuesOf(TShapeRecord* shape);
TMValues* MValuesOf(TShapeRecord* shape);
const TZMValues* ZMValuesOf(const TShapeRecord* shape);
const TMValues* MValuesOf(const TShapeRecord* shape);

// Constructors: allocate the record and its zeroed arrays in `heap` (or, with
// a null heap, from the general memory manager, then owned by the caller).
TShapeRecord* NewNullShape(TLocalHeap* heap);
TPointShape* NewPointShape(TLocalHeap* heap);
TPointZShape* NewPointZShape(TLocalHeap* heap);
TPointMShape* NewPointMShape(TLocalHeap* heap);
// Counts of 0 or less become 1; with one part, Parts[0] = numPoints.
TPolyShape* NewPolyLineShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts);
TPolyShape* NewPolygonShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts);
TPolyZShape* NewPolyLineZShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts);
TPolyZShape* NewPolygonZShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts);
TPolyMShape* NewPolyLineMShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts);
TPolyMShape* NewPolygonMShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts);
// A count of 0 allocates no arrays; a negative count is taken as 0, so that no
// record ever carries a negative count.
TMultiPointShape* NewMultiPointShape(TLocalHeap* heap, int32_t numPoints);
TMultiPointZShape* NewMultiPointZShape(TLocalHeap* heap, int32_t numPoints);
TMultiPointMShape* NewMultiPointMShape(TLocalHeap* heap, int32_t numPoints);
// The constructor of `kind`; EInvalidShapeType for numbers outside the table.
TShapeRecord* NewShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts, uint32_t kind);

// Deep copy into `heap` (header words included); null gives null.
TShapeRecord* CloneShape(TLocalHeap* heap, const TShapeRecord* shape);

// Reads one shape as stored in a packed map layer; null for a kind byte
// outside the table (nothing more is read then). Arrays are read in bounded
// steps and a stream that ends inside them raises the read error.
TShapeRecord* ReadShape(TStream& stream, TLocalHeap* heap);
// What a reader that only counts learns of a shape: its kind and counts as
// ReadShape would keep them (points have one point and no parts).
struct TShapeOutline {
  uint8_t Kind = skNull;
  int32_t NumPoints = 0;
  int32_t NumParts = 0;
};
// Reads one shape as ReadShape does, with the same checks and errors, but
// passes over its arrays instead of keeping them; none for a kind byte
// outside the table.
std::optional<TShapeOutline> SkimShape(TStream& stream);
// Writes what ReadShape reads; a null shape is written as the kind byte 0.
void WriteShape(TStream& stream, const TShapeRecord* shape);

// Same kind, header words, counts, bounds, ranges and array contents (bit for bit).
bool SameShape(const TShapeRecord* a, const TShapeRecord* b);

}  // namespace orvix
