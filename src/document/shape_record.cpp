#include "document/shape_record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/errors.h"
#include "document/texts.h"

namespace orvix {

EInvalidShapeType::EInvalidShapeType() : EShapeException(document_texts::kInvalidShapeType) {}

namespace {

// Placement new applies the struct's default initializers, and the kind code is stored afterwards
// because T{} resets KindWord. Kind 5 has code 3, so its word becomes 0x30000000; the low 28 bits
// start as zero.
template <class T>
T* NewRecord(TLocalHeap* heap, uint8_t kind) {
  T* shape = new (HeapAlloc(heap, sizeof(T))) T{};
  shape->KindWord = ShapeKindCode(kind) << 28;
  return shape;
}

// The heap hands out zeroed memory from calloc, in which arrays of these
// implicit-lifetime types exist without construction.
template <class T>
T* NewArray(TLocalHeap* heap, int32_t count) {
  // The size is computed in ptrdiff_t rather than int32_t: on a 64-bit build 300,000,000 doubles
  // give 2,400,000,000 bytes, which 32 signed bits could not hold. A count of 0 or less gives null
  // instead of an empty block.
  return count > 0 ? static_cast<T*>(HeapAlloc(heap, ptrdiff_t(sizeof(T)) * count)) : nullptr;
}

void AllocValues(TLocalHeap* heap, TZMValues& v, int32_t n) {
  v.Z = NewArray<double>(heap, n);
  v.M = NewArray<double>(heap, n);
}
void AllocValues(TLocalHeap* heap, TMValues& v, int32_t n) { v.M = NewArray<double>(heap, n); }

// Both counts are raised to 1 before anything is allocated, so Points and Parts are requested with
// a positive size and Parts[0] exists.
template <class T>
T* NewPoly(TLocalHeap* heap, uint8_t kind, int32_t numPoints, int32_t numParts) {
  numPoints = std::max(numPoints, 1);
  numParts = std::max(numParts, 1);
  T* shape = NewRecord<T>(heap, kind);
  shape->NumParts = numParts;
  shape->Parts = NewArray<int32_t>(heap, numParts);
  shape->NumPoints = numPoints;
  shape->Points = NewArray<TFlatPoint>(heap, numPoints);
  // Plain poly records have no Z or M part. For the others, overload resolution picks the
  // AllocValues that matches the record's second base, TZMValues or TMValues.
  if constexpr (!std::is_same_v<T, TPolyShape>) AllocValues(heap, *shape, numPoints);
  // A single part must hold all points. With several parts the counts stay zero, and the caller
  // has to fill them in.
  if (numParts == 1) shape->Parts[0] = numPoints;
  return shape;
}

template <class T>
T* NewMultiPoint(TLocalHeap* heap, uint8_t kind, int32_t numPoints) {
  numPoints = std::max(numPoints, 0);
  T* shape = NewRecord<T>(heap, kind);
  shape->NumPoints = numPoints;
  shape->Points = NewArray<TFlatPoint>(heap, numPoints);
  if constexpr (!std::is_same_v<T, TMultiPointShape>) AllocValues(heap, *shape, numPoints);
  return shape;
}

void CopyArray(void* target, const void* source, size_t bytes) {
  // memcpy must not be given null pointers, even for zero bytes. A missing source leaves the
  // target as allocated, that is, zeroed.
  if (bytes > 0 && target && source) std::memcpy(target, source, bytes);
}

// n must not be negative: size_t(n) would turn -1 into an enormous byte count. CloneShape clamps
// it before calling.
void CopyValues(TZMValues& to, const TZMValues& from, int32_t n) {
  to.ZMin = from.ZMin, to.ZMax = from.ZMax, to.MMin = from.MMin, to.MMax = from.MMax;
  CopyArray(to.Z, from.Z, sizeof(double) * size_t(n));
  CopyArray(to.M, from.M, sizeof(double) * size_t(n));
}
void CopyValues(TMValues& to, const TMValues& from, int32_t n) {
  to.MMin = from.MMin, to.MMax = from.MMax;
  CopyArray(to.M, from.M, sizeof(double) * size_t(n));
}

// A zero size is tested first, so an empty array equals another whether its pointer is null or
// not. With bytes to compare, a null pointer equals only another null pointer.
bool SameBytes(const void* a, const void* b, size_t bytes) {
  if (bytes == 0) return true;
  if (!a || !b) return a == b;
  return std::memcmp(a, b, bytes) == 0;
}

// Each 16-byte comparison spans a Min and the Max declared right after it, so these pairs must
// stay adjacent in the struct.
bool SameValues(const TZMValues* a, const TZMValues* b, int32_t n) {
  const size_t bytes = sizeof(double) * size_t(std::max(n, 0));
  return SameBytes(&a->ZMin, &b->ZMin, 16) && SameBytes(&a->MMin, &b->MMin, 16) && SameBytes(a->Z, b->Z, bytes) &&
         SameBytes(a->M, b->M, bytes);
}
bool SameValues(const TMValues* a, const TMValues* b, int32_t n) {
  return SameBytes(&a->MMin, &b->MMin, 16) && SameBytes(a->M, b->M, sizeof(double) * size_t(std::max(n, 0)));
}

}  // namespace

// The base kind is tested, so kinds 11 and 21 pass as well as 1; their structs derive from
// TPointShape.
const TPointShape* AsPointShape(const TShapeRecord* shape) {
  return shape && shape->BaseKind() == skPoint ? static_cast<const TPointShape*>(shape) : nullptr;
}
const TPointSetShape* AsPointSetShape(const TShapeRecord* shape) {
  const uint8_t base = shape ? shape->BaseKind() : 0;
  return base == skPolyLine || base == skPolygon || base == skMultiPoint ? static_cast<const TPointSetShape*>(shape)
                                                                         : nullptr;
}
const TPolyShape* AsPolyShape(const TShapeRecord* shape) {
  const uint8_t base = shape ? shape->BaseKind() : 0;
  return base == skPolyLine || base == skPolygon ? static_cast<const TPolyShape*>(shape) : nullptr;
}
// The mutable overloads reuse the const ones. The inner static_cast selects the const overload;
// without it the function would call itself endlessly.
TPointShape* AsPointShape(TShapeRecord* shape) {
  return const_cast<TPointShape*>(AsPointShape(static_cast<const TShapeRecord*>(shape)));
}
TPointSetShape* AsPointSetShape(TShapeRecord* shape) {
  return const_cast<TPointSetShape*>(AsPointSetShape(static_cast<const TShapeRecord*>(shape)));
}
TPolyShape* AsPolyShape(TShapeRecord* shape) {
  return const_cast<TPolyShape*>(AsPolyShape(static_cast<const TShapeRecord*>(shape)));
}

// The cast must go through the concrete record type: TZMValues is a second base, at an offset that
// depends on the struct before it. Kind 11 gives null, since its Z and M are plain fields rather
// than ranges and arrays.
const TZMValues* ZMValuesOf(const TShapeRecord* shape) {
  if (!shape) return nullptr;
  switch (shape->Kind()) {
    case skPolyLineZ: case skPolygonZ: return static_cast<const TPolyZShape*>(shape);
    case skMultiPointZ: return static_cast<const TMultiPointZShape*>(shape);
    default: return nullptr;
  }
}
const TMValues* MValuesOf(const TShapeRecord* shape) {
  if (!shape) return nullptr;
  switch (shape->Kind()) {
    case skPolyLineM: case skPolygonM: return static_cast<const TPolyMShape*>(shape);
    case skMultiPointM: return static_cast<const TMultiPointMShape*>(shape);
    default: return nullptr;
  }
}
TZMValues* ZMValuesOf(TShapeRecord* shape) {
  return const_cast<TZMValues*>(ZMValuesOf(static_cast<const TShapeRecord*>(shape)));
}
TMValues* MValuesOf(TShapeRecord* shape) {
  return const_cast<TMValues*>(MValuesOf(static_cast<const TShapeRecord*>(shape)));
}

TShapeRecord* NewNullShape(TLocalHeap* heap) { return NewRecord<TShapeRecord>(heap, skNull); }
TPointShape* NewPointShape(TLocalHeap* heap) { return NewRecord<TPointShape>(heap, skPoint); }
TPointZShape* NewPointZShape(TLocalHeap* heap) { return NewRecord<TPointZShape>(heap, skPointZ); }
TPointMShape* NewPointMShape(TLocalHeap* heap) { return NewRecord<TPointMShape>(heap, skPointM); }

TPolyShape* NewPolyLineShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts) {
  return NewPoly<TPolyShape>(heap, skPolyLine, numPoints, numParts);
}
TPolyShape* NewPolygonShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts) {
  return NewPoly<TPolyShape>(heap, skPolygon, numPoints, numParts);
}
TPolyZShape* NewPolyLineZShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts) {
  return NewPoly<TPolyZShape>(heap, skPolyLineZ, numPoints, numParts);
}
TPolyZShape* NewPolygonZShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts) {
  return NewPoly<TPolyZShape>(heap, skPolygonZ, numPoints, numParts);
}
TPolyMShape* NewPolyLineMShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts) {
  return NewPoly<TPolyMShape>(heap, skPolyLineM, numPoints, numParts);
}
TPolyMShape* NewPolygonMShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts) {
  return NewPoly<TPolyMShape>(heap, skPolygonM, numPoints, numParts);
}
TMultiPointShape* NewMultiPointShape(TLocalHeap* heap, int32_t numPoints) {
  return NewMultiPoint<TMultiPointShape>(heap, skMultiPoint, numPoints);
}
TMultiPointZShape* NewMultiPointZShape(TLocalHeap* heap, int32_t numPoints) {
  return NewMultiPoint<TMultiPointZShape>(heap, skMultiPointZ, numPoints);
}
TMultiPointMShape* NewMultiPointMShape(TLocalHeap* heap, int32_t numPoints) {
  return NewMultiPoint<TMultiPointMShape>(heap, skMultiPointM, numPoints);
}

// The kind is matched in full, without the 7-bit mask of ShapeKindCode, so 0x85 throws here
// although its low bits are 5. Point and null kinds ignore both counts, and multipoints ignore
// numParts.
TShapeRecord* NewShape(TLocalHeap* heap, int32_t numPoints, int32_t numParts, uint32_t kind) {
  switch (kind) {
    case skNull: return NewNullShape(heap);
    case skPoint: return NewPointShape(heap);
    case skPointZ: return NewPointZShape(heap);
    case skPointM: return NewPointMShape(heap);
    case skPolyLine: return NewPolyLineShape(heap, numPoints, numParts);
    case skPolygon: return NewPolygonShape(heap, numPoints, numParts);
    case skPolyLineZ: return NewPolyLineZShape(heap, numPoints, numParts);
    case skPolygonZ: return NewPolygonZShape(heap, numPoints, numParts);
    case skPolyLineM: return NewPolyLineMShape(heap, numPoints, numParts);
    case skPolygonM: return NewPolygonMShape(heap, numPoints, numParts);
    case skMultiPoint: return NewMultiPointShape(heap, numPoints);
    case skMultiPointZ: return NewMultiPointZShape(heap, numPoints);
    case skMultiPointM: return NewMultiPointMShape(heap, numPoints);
    default: throw EInvalidShapeType();
  }
}

TShapeRecord* CloneShape(TLocalHeap* heap, const TShapeRecord* shape) {
  if (!shape) return nullptr;
  const uint32_t code = shape->KindWord >> 28;
  // ShapeKindOf maps codes 0xD to 0xF to 0, so without this check such a record would be cloned as
  // a Null shape.
  if (code >= 0xD) throw EInvalidShapeType();
  const uint8_t kind = shape->Kind();
  const TPointSetShape* set = AsPointSetShape(shape);
  const TPolyShape* poly = AsPolyShape(shape);
  TShapeRecord* copy = NewShape(heap, set ? set->NumPoints : 0, poly ? poly->NumParts : 0, kind);
  switch (kind) {
    // Point records hold no pointers, so plain struct assignment is a complete copy.
    case skPoint: *static_cast<TPointShape*>(copy) = *static_cast<const TPointShape*>(shape); break;
    case skPointZ: *static_cast<TPointZShape*>(copy) = *static_cast<const TPointZShape*>(shape); break;
    case skPointM: *static_cast<TPointMShape*>(copy) = *static_cast<const TPointMShape*>(shape); break;
    default: break;
  }
  if (set) {
    // The copy's counts are the constructor's (at least 1 for poly kinds), so
    // only as many elements as both records hold are copied.
    TPointSetShape* to = AsPointSetShape(copy);
    // Fields are copied one by one because assigning the whole struct would replace the copy's
    // array pointers with the source's, and both records would then share arrays.
    to->Bounds = set->Bounds;
    // For a polygon with 0 points the copy has NumPoints 1, min(1, 0) is 0, and its one point
    // stays zeroed.
    CopyArray(to->Points, set->Points, sizeof(TFlatPoint) * size_t(std::min(to->NumPoints, std::max(set->NumPoints, 0))));
    if (poly) {
      TPolyShape* toPoly = AsPolyShape(copy);
      CopyArray(toPoly->Parts, poly->Parts, sizeof(int32_t) * size_t(std::min(toPoly->NumParts, std::max(poly->NumParts, 0))));
    }
    const int32_t n = std::min(to->NumPoints, std::max(set->NumPoints, 0));
    // The copy has the same kind as the source, so its Z/M view is non-null whenever the source's
    // is.
    if (const TZMValues* v = ZMValuesOf(shape)) CopyValues(*ZMValuesOf(copy), *v, n);
    if (const TMValues* v = MValuesOf(shape)) CopyValues(*MValuesOf(copy), *v, n);
  }
  // NewShape set only the top 4 bits; this also carries over the low 28.
  copy->KindWord = shape->KindWord;
  copy->Reserved1 = shape->Reserved1;
  copy->Reserved2 = shape->Reserved2;
  return copy;
}

bool SameShape(const TShapeRecord* a, const TShapeRecord* b) {
  if (!a || !b) return a == b;
  // Equal kind words mean equal kinds, so every typed view taken of b below is of the same family
  // as that of a.
  if (a->KindWord != b->KindWord || a->Reserved1 != b->Reserved1 || a->Reserved2 != b->Reserved2) return false;
  switch (a->Kind()) {
    // The sizes cover consecutive doubles starting at X: two for X and Y, four with Z and M, three
    // with M alone. Comparing bytes makes 0.0 and -0.0 differ, while NaNs with identical bits are
    // equal.
    case skPoint: return SameBytes(&AsPointShape(a)->X, &AsPointShape(b)->X, 16);
    case skPointZ: return SameBytes(&AsPointShape(a)->X, &AsPointShape(b)->X, 32);
    case skPointM: return SameBytes(&AsPointShape(a)->X, &AsPointShape(b)->X, 24);
    default: break;
  }
  const TPointSetShape* sa = AsPointSetShape(a);
  const TPointSetShape* sb = AsPointSetShape(b);
  if (!sa) return true;  // Null shapes: the header is all there is
  if (sa->NumPoints != sb->NumPoints || !SameBytes(&sa->Bounds, &sb->Bounds, sizeof sa->Bounds)) return false;
  // Equal negative counts reach this line and are compared as empty arrays.
  const int32_t n = std::max(sa->NumPoints, 0);
  if (!SameBytes(sa->Points, sb->Points, sizeof(TFlatPoint) * size_t(n))) return false;
  if (const TPolyShape* pa = AsPolyShape(a)) {
    const TPolyShape* pb = AsPolyShape(b);
    if (pa->NumParts != pb->NumParts || !SameBytes(pa->Parts, pb->Parts, sizeof(int32_t) * size_t(std::max(pa->NumParts, 0))))
      return false;
  }
  if (const TZMValues* v = ZMValuesOf(a)) return SameValues(v, ZMValuesOf(b), n);
  if (const TMValues* v = MValuesOf(a)) return SameValues(v, MValuesOf(b), n);
  return true;
}

}  // namespace orvix
