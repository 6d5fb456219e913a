// Reading and writing shape records as stored in packed map layers.

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/stream_io.h"
#include "document/shape_record.h"

namespace orvix {
namespace {

// Arrays whose claimed size is small, or fits the reader's budget, are read
// straight into the record. Larger claims without a budget are first read
// into reused buffers that grow only as bytes arrive
// (in steps of at least 64 KB, at most doubling), and the record is allocated
// after they are complete: a damaged count then ends in the read error instead
// of a heap allocation of the claimed size.
constexpr size_t kMinReadStep = 64 * 1024;
constexpr size_t kDirectReadLimit = 64 * 1024;

enum TStage { stPoints, stParts, stZ, stM, stCount };

std::vector<std::byte>& StageBuffer(TStage stage) {
  thread_local std::vector<std::byte> buffers[stCount];
  return buffers[stage];
}

const std::byte* ReadStaged(TStream& stream, TStage stage, size_t bytes) {
  std::vector<std::byte>& buffer = StageBuffer(stage);
  if (bytes <= buffer.size()) {
    if (bytes > 0) ReadStreamBuffer(stream, buffer.data(), bytes);
    return buffer.data();
  }
  size_t done = 0;
  while (done < bytes) {
    const size_t step = std::min(bytes - done, std::max(kMinReadStep, done));
    if (buffer.size() < done + step) buffer.resize(done + step);
    ReadStreamBuffer(stream, buffer.data() + done, step);
    done += step;
  }
  return buffer.data();
}

// A rare huge array should not pin its buffer for the rest of the process.
constexpr size_t kKeptStageBytes = 4 << 20;

// Held while a record goes through the stage buffers; also on errors.
struct TStageRelease {
  ~TStageRelease() {
    for (int stage = 0; stage < stCount; ++stage) {
      std::vector<std::byte>& buffer = StageBuffer(TStage(stage));
      if (buffer.size() > kKeptStageBytes) std::vector<std::byte>().swap(buffer);
    }
  }
};

void CopyArray(void* target, const void* source, size_t bytes) {
  if (bytes > 0 && target && source) std::memcpy(target, source, bytes);
}

// The Z/M part as read, with its arrays still in the stage buffers.
struct TStagedValues {
  double ZMin = 0, ZMax = 0, MMin = 0, MMax = 0;
  const std::byte* Z = nullptr;
  const std::byte* M = nullptr;
};

TStagedValues ReadValues(TStream& stream, bool withZ, size_t n) {
  TStagedValues v;
  if (withZ) {
    v.ZMin = ReadStreamDouble(stream);
    v.ZMax = ReadStreamDouble(stream);
    v.Z = ReadStaged(stream, stZ, sizeof(double) * n);
  }
  v.MMin = ReadStreamDouble(stream);
  v.MMax = ReadStreamDouble(stream);
  v.M = ReadStaged(stream, stM, sizeof(double) * n);
  return v;
}

void StoreValues(TZMValues& to, const TStagedValues& v, size_t n) {
  to.ZMin = v.ZMin, to.ZMax = v.ZMax, to.MMin = v.MMin, to.MMax = v.MMax;
  CopyArray(to.Z, v.Z, sizeof(double) * n);
  CopyArray(to.M, v.M, sizeof(double) * n);
}
void StoreValues(TMValues& to, const TStagedValues& v, size_t n) {
  to.MMin = v.MMin, to.MMax = v.MMax;
  CopyArray(to.M, v.M, sizeof(double) * n);
}

// Bytes of the per-point arrays of a record kind.
template <class T>
size_t ArrayBytes(size_t numPoints) {
  if constexpr (std::is_base_of_v<TZMValues, T>) return numPoints * (sizeof(TFlatPoint) + 2 * sizeof(double));
  else if constexpr (std::is_base_of_v<TMValues, T>) return numPoints * (sizeof(TFlatPoint) + sizeof(double));
  else return numPoints * sizeof(TFlatPoint);
}

void ReadDoubles(TStream& stream, double* target, size_t n) {
  if (n > 0) ReadStreamBuffer(stream, target, sizeof(double) * n);
}

void ReadValuesInto(TStream& stream, TZMValues& v, size_t n) {
  v.ZMin = ReadStreamDouble(stream);
  v.ZMax = ReadStreamDouble(stream);
  ReadDoubles(stream, v.Z, n);
  v.MMin = ReadStreamDouble(stream);
  v.MMax = ReadStreamDouble(stream);
  ReadDoubles(stream, v.M, n);
}
void ReadValuesInto(TStream& stream, TMValues& v, size_t n) {
  v.MMin = ReadStreamDouble(stream);
  v.MMax = ReadStreamDouble(stream);
  ReadDoubles(stream, v.M, n);
}

// Whether a record of `bytes` of arrays is read straight into the heap. Small
// ones always are. A larger one is when a budget has room for all it claims:
// the heap's large blocks come from the system untouched, so a count that
// claims more than the stream holds costs address space, not memory, and a
// big real record is not held twice.
bool ReadsDirectly(const TLocalHeap* heap, size_t bytes) {
  if (bytes <= kDirectReadLimit) return true;
  if (!heap || !heap->Budget) return false;
  return bytes <= heap->Budget->Remaining();
}

// Reads and drops `bytes` bytes; the read error when the stream has fewer.
void SkipBytes(TStream& stream, size_t bytes) {
  std::byte scratch[16 * 1024];
  while (bytes > 0) {
    const size_t step = std::min(sizeof scratch, bytes);
    ReadStreamBuffer(stream, scratch, step);
    bytes -= step;
  }
}

// A record claiming more than the budget has left ends the read either way:
// with the read error when the stream holds less than it claims, else with
// the budget's message. Telling which needs no memory, only reading on.
void RefuseBeyondBudget(TStream& stream, const TLocalHeap* heap, size_t bytes) {
  const TReadBudget* budget = heap ? heap->Budget : nullptr;
  if (!budget) return;
  const size_t remaining = budget->Remaining();
  if (bytes <= remaining) return;
  SkipBytes(stream, remaining + 1);
  budget->Exceeded();
}

// Bounds are a plain read: a short one leaves zeros and the next checked
// read reports the end of the stream.
void ReadBounds(TStream& stream, TFlatRect& bounds) { stream.Read(&bounds, sizeof bounds); }

// Stored bytes of the Z and M part of a kind: ranges and per-point arrays.
size_t ValueBytes(uint8_t kind, size_t numPoints) {
  if (HasZValues(kind)) return 4 * sizeof(double) + 2 * sizeof(double) * numPoints;
  if (HasOnlyMValues(kind)) return 2 * sizeof(double) + sizeof(double) * numPoints;
  return 0;
}

// The counts are taken as ReadPoly and ReadMultiPoint take them.
TShapeOutline SkimPointSet(TStream& stream, uint8_t kind) {
  const bool poly = ShapeBaseKind(kind) != skMultiPoint;
  const size_t numPoints = size_t(std::max(ReadStreamInteger(stream), poly ? 1 : 0));
  const size_t numParts = poly ? size_t(std::max(ReadStreamInteger(stream), 1)) : 0;
  TFlatRect bounds;
  ReadBounds(stream, bounds);
  SkipBytes(stream, sizeof(TFlatPoint) * numPoints + sizeof(int32_t) * numParts + ValueBytes(kind, numPoints));
  return {kind, int32_t(numPoints), int32_t(numParts)};
}

template <class T>
TShapeRecord* ReadPoly(TStream& stream, TLocalHeap* heap, uint8_t kind) {
  // The counts kept in the record (at least 1) decide how much is read.
  const size_t numPoints = size_t(std::max(ReadStreamInteger(stream), 1));
  const size_t numParts = size_t(std::max(ReadStreamInteger(stream), 1));
  TFlatRect bounds;
  ReadBounds(stream, bounds);
  if (ReadsDirectly(heap, ArrayBytes<T>(numPoints) + sizeof(int32_t) * numParts)) {
    T* shape = static_cast<T*>(NewShape(heap, int32_t(numPoints), int32_t(numParts), kind));
    shape->Bounds = bounds;
    ReadStreamBuffer(stream, shape->Points, sizeof(TFlatPoint) * numPoints);
    ReadStreamBuffer(stream, shape->Parts, sizeof(int32_t) * numParts);
    if constexpr (!std::is_same_v<T, TPolyShape>) ReadValuesInto(stream, *shape, numPoints);
    return shape;
  }
  RefuseBeyondBudget(stream, heap, ArrayBytes<T>(numPoints) + sizeof(int32_t) * numParts);
  const TStageRelease release;
  const std::byte* points = ReadStaged(stream, stPoints, sizeof(TFlatPoint) * numPoints);
  const std::byte* parts = ReadStaged(stream, stParts, sizeof(int32_t) * numParts);
  TStagedValues values;
  if constexpr (!std::is_same_v<T, TPolyShape>) values = ReadValues(stream, HasZValues(kind), numPoints);
  T* shape = static_cast<T*>(NewShape(heap, int32_t(numPoints), int32_t(numParts), kind));
  shape->Bounds = bounds;
  CopyArray(shape->Points, points, sizeof(TFlatPoint) * numPoints);
  CopyArray(shape->Parts, parts, sizeof(int32_t) * numParts);
  if constexpr (!std::is_same_v<T, TPolyShape>) StoreValues(*shape, values, numPoints);
  return shape;
}

template <class T>
TShapeRecord* ReadMultiPoint(TStream& stream, TLocalHeap* heap, uint8_t kind) {
  const size_t numPoints = size_t(std::max(ReadStreamInteger(stream), 0));
  TFlatRect bounds;
  ReadBounds(stream, bounds);
  if (ReadsDirectly(heap, ArrayBytes<T>(numPoints))) {
    T* shape = static_cast<T*>(NewShape(heap, int32_t(numPoints), 0, kind));
    shape->Bounds = bounds;
    if (numPoints > 0) ReadStreamBuffer(stream, shape->Points, sizeof(TFlatPoint) * numPoints);
    if constexpr (!std::is_same_v<T, TMultiPointShape>) ReadValuesInto(stream, *shape, numPoints);
    return shape;
  }
  RefuseBeyondBudget(stream, heap, ArrayBytes<T>(numPoints));
  const TStageRelease release;
  const std::byte* points = ReadStaged(stream, stPoints, sizeof(TFlatPoint) * numPoints);
  TStagedValues values;
  if constexpr (!std::is_same_v<T, TMultiPointShape>) values = ReadValues(stream, HasZValues(kind), numPoints);
  T* shape = static_cast<T*>(NewShape(heap, int32_t(numPoints), 0, kind));
  shape->Bounds = bounds;
  CopyArray(shape->Points, points, sizeof(TFlatPoint) * numPoints);
  if constexpr (!std::is_same_v<T, TMultiPointShape>) StoreValues(*shape, values, numPoints);
  return shape;
}

void WriteDoubles(TStream& stream, const double* values, int32_t n) {
  if (n > 0) WriteStreamBuffer(stream, values, sizeof(double) * size_t(n));
}

void WriteValues(TStream& stream, const TZMValues& v, int32_t n) {
  WriteStreamDouble(stream, v.ZMin);
  WriteStreamDouble(stream, v.ZMax);
  WriteDoubles(stream, v.Z, n);
  WriteStreamDouble(stream, v.MMin);
  WriteStreamDouble(stream, v.MMax);
  WriteDoubles(stream, v.M, n);
}
void WriteValues(TStream& stream, const TMValues& v, int32_t n) {
  WriteStreamDouble(stream, v.MMin);
  WriteStreamDouble(stream, v.MMax);
  WriteDoubles(stream, v.M, n);
}

}  // namespace

TShapeRecord* ReadShape(TStream& stream, TLocalHeap* heap) {
  const uint8_t kind = ReadStreamByte(stream);
  switch (kind) {
    case skPoint: {
      TPointShape* s = NewPointShape(heap);
      s->X = ReadStreamDouble(stream);
      s->Y = ReadStreamDouble(stream);
      return s;
    }
    case skPointZ: {
      TPointZShape* s = NewPointZShape(heap);
      s->X = ReadStreamDouble(stream);
      s->Y = ReadStreamDouble(stream);
      s->Z = ReadStreamDouble(stream);
      s->M = ReadStreamDouble(stream);
      return s;
    }
    case skPointM: {
      TPointMShape* s = NewPointMShape(heap);
      s->X = ReadStreamDouble(stream);
      s->Y = ReadStreamDouble(stream);
      s->M = ReadStreamDouble(stream);
      return s;
    }
    case skPolyLine: case skPolygon: return ReadPoly<TPolyShape>(stream, heap, kind);
    case skPolyLineZ: case skPolygonZ: return ReadPoly<TPolyZShape>(stream, heap, kind);
    case skPolyLineM: case skPolygonM: return ReadPoly<TPolyMShape>(stream, heap, kind);
    case skMultiPoint: return ReadMultiPoint<TMultiPointShape>(stream, heap, kind);
    case skMultiPointZ: return ReadMultiPoint<TMultiPointZShape>(stream, heap, kind);
    case skMultiPointM: return ReadMultiPoint<TMultiPointMShape>(stream, heap, kind);
    default: return nullptr;
  }
}

std::optional<TShapeOutline> SkimShape(TStream& stream) {
  const uint8_t kind = ReadStreamByte(stream);
  // The kind numbers ReadShape knows; any other byte reads as no shape.
  if (kind >= 0x80 || ShapeKindCode(kind) == 0) return std::nullopt;
  if (ShapeBaseKind(kind) != skPoint) return SkimPointSet(stream, kind);
  const size_t coordinates = HasZValues(kind) ? 4 : HasOnlyMValues(kind) ? 3 : 2;  // X, Y, then Z and M
  SkipBytes(stream, sizeof(double) * coordinates);
  return TShapeOutline{kind, 1, 0};
}

void WriteShape(TStream& stream, const TShapeRecord* shape) {
  const uint8_t kind = shape ? shape->Kind() : skNull;
  WriteStreamByte(stream, kind);
  if (const TPointShape* p = AsPointShape(shape)) {
    WriteStreamDouble(stream, p->X);
    WriteStreamDouble(stream, p->Y);
    if (kind == skPointZ) WriteStreamDouble(stream, static_cast<const TPointZShape*>(p)->Z);
    if (kind == skPointZ) WriteStreamDouble(stream, static_cast<const TPointZShape*>(p)->M);
    if (kind == skPointM) WriteStreamDouble(stream, static_cast<const TPointMShape*>(p)->M);
    return;
  }
  const TPointSetShape* set = AsPointSetShape(shape);
  if (!set) return;
  const TPolyShape* poly = AsPolyShape(shape);
  const int32_t n = std::max(set->NumPoints, 0);
  WriteStreamInteger(stream, n);
  if (poly) WriteStreamInteger(stream, std::max(poly->NumParts, 0));
  WriteStreamBuffer(stream, &set->Bounds, sizeof set->Bounds);
  if (n > 0) WriteStreamBuffer(stream, set->Points, sizeof(TFlatPoint) * size_t(n));
  if (poly && poly->NumParts > 0) WriteStreamBuffer(stream, poly->Parts, sizeof(int32_t) * size_t(poly->NumParts));
  if (const TZMValues* v = ZMValuesOf(shape)) WriteValues(stream, *v, n);
  if (const TMValues* v = MValuesOf(shape)) WriteValues(stream, *v, n);
}

}  // namespace orvix
