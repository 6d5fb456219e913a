/*
 * Builds shape records of the various kinds and checks that they come through cloning, writing and
 * reading unchanged. In memory a record keeps its kind as a four-bit code at the top of KindWord,
 * while the stream starts with the kind byte itself, so the conversions between the two are
 * checked first. SampleShape fills what NewShape returns, and the round trips pass that through
 * WriteShape, ReadShape and CloneShape and compare with SameShape. Records belong to a TLocalHeap
 * in the test's scope, except in the one test that passes no heap and frees the memory by hand.
 */
#include "document/shape_record.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/errors.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"

namespace orvix {
namespace {

// The kinds with a code of their own apart from 0. A new kind belongs here too, or the code
// inversion and round-trip loops will not cover it.
const uint8_t kAllKinds[] = {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28};

TEST(ShapeKinds, Table) {
  struct Case {
    uint32_t kind, base, code;
    bool polygon, polyline, z, zOrM;
  };
  // Kinds 11 to 18 carry Z and answer true to both value tests, while 21 to 28 carry M alone and
  // answer true only to the last. Kind 15, for instance, has base 5 and code 7.
  const Case cases[] = {
      {0, 0, 0x0, false, false, false, false},   {1, 1, 0x1, false, false, false, false},
      {3, 3, 0x2, false, true, false, false},    {5, 5, 0x3, true, false, false, false},
      {8, 8, 0x4, false, false, false, false},   {11, 1, 0x5, false, false, true, true},
      {13, 3, 0x6, false, true, true, true},     {15, 5, 0x7, true, false, true, true},
      {18, 8, 0x8, false, false, true, true},    {21, 1, 0x9, false, false, false, true},
      {23, 3, 0xA, false, true, false, true},    {25, 5, 0xB, true, false, false, true},
      {28, 8, 0xC, false, false, false, true},   {2, 0, 0x0, false, false, false, false},
      {0x85, 5, 0x3, false, false, false, false},  // top bit ignored by base and code only
      {0x105, 5, 0x3, true, false, false, false},  // polygon test looks at 8 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ShapeBaseKind(c.kind), c.base);
    EXPECT_EQ(ShapeKindCode(c.kind), c.code);
    EXPECT_EQ(IsPolygonKind(c.kind), c.polygon);
    EXPECT_EQ(IsPolylineKind(c.kind), c.polyline);
    EXPECT_EQ(HasZValues(c.kind), c.z);
    EXPECT_EQ(HasZOrMValues(c.kind), c.zOrM);
  }
  // The code sits in the top four bits: kind 15 gives code 7, the word 0x70000000, and from that
  // 15 again.
  for (uint8_t kind : kAllKinds) EXPECT_EQ(ShapeKindOf(ShapeKindCode(kind) << 28), kind);
  // Codes 0 and 13 to 15 stand for no kind and come back as 0 instead of raising.
  for (uint32_t code : {0x0u, 0xDu, 0xEu, 0xFu}) EXPECT_EQ(ShapeKindOf(code << 28), 0);
  EXPECT_EQ(ShapeBaseKindOf(0x7u << 28), 5);
}

TEST(ShapeConstructors, CountsAndArrays) {
  TLocalHeap heap;
  struct Case {
    uint8_t kind;
    int32_t points, parts, wantPoints, wantParts;
  };
  // Line and polygon kinds raise counts below one to one, so -3 points become 1. Multipoints turn
  // negative counts into 0 and may stay empty.
  const Case cases[] = {
      {skPolygon, 5, 1, 5, 1},  {skPolyLine, 0, 0, 1, 1}, {skPolygonZ, -3, 2, 1, 2},
      {skPolyLineM, 4, 3, 4, 3}, {skMultiPoint, 0, 9, 0, 0}, {skMultiPointZ, -2, 0, 0, 0},
      {skMultiPointM, 3, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TShapeRecord* s = NewShape(&heap, c.points, c.parts, c.kind);
    EXPECT_EQ(s->Kind(), c.kind);
    EXPECT_EQ(s->KindWord, ShapeKindCode(c.kind) << 28);
    EXPECT_EQ(s->Reserved1 | s->Reserved2, 0u);
    TPointSetShape* set = AsPointSetShape(s);
    // Stops the test here, since the following checks dereference the pointer.
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->NumPoints, c.wantPoints);
    EXPECT_EQ(set->Points == nullptr, c.wantPoints == 0);
    for (int i = 0; i < set->NumPoints; ++i) EXPECT_EQ(set->Points[i], TFlatPoint{});
    if (TPolyShape* poly = AsPolyShape(s)) {
      EXPECT_EQ(poly->NumParts, c.wantParts);
      // Parts hold point counts, not start indexes. A single part takes in the whole shape, so 5
      // points give Parts[0] = 5; with several parts the split is unknown and the entries start at
      // 0.
      EXPECT_EQ(poly->Parts[0], c.wantParts == 1 ? c.wantPoints : 0);
    }
    // Reading the last element checks that the arrays cover the full point count and start zeroed.
    if (TZMValues* v = ZMValuesOf(s); v && c.wantPoints > 0) {
      EXPECT_TRUE(v->Z && v->M && v->Z[c.wantPoints - 1] == 0);
    }
    if (TMValues* v = MValuesOf(s); v && c.wantPoints > 0) {
      EXPECT_TRUE(v->M && v->M[c.wantPoints - 1] == 0);
    }
  }
  EXPECT_EQ(NewShape(&heap, 0, 0, skNull)->KindWord, 0u);
  EXPECT_EQ(AsPointShape(NewShape(&heap, 0, 0, skPointM))->X, 0);
}

TEST(ShapeConstructors, UnknownKindsRaise) {
  TLocalHeap heap;
  // 256 + 1 has the low byte of a plain point, so it raises only if the kind is compared before
  // being narrowed to a byte. 0x81 shows that the top bit is not ignored here, unlike in
  // ShapeBaseKind.
  for (uint32_t kind : {2u, 4u, 31u, 0x81u, 256u + 1}) {
    try {
      NewShape(&heap, 1, 1, kind);
      ADD_FAILURE() << kind;
    } catch (const EInvalidShapeType& e) {
      EXPECT_STREQ(e.what(), "Неверный тип шейп-фигуры");
    }
  }
  TShapeRecord bad;
  // Code 13 maps to no kind, so there is no layout to copy by. A null source is not an error and
  // clones to null.
  bad.KindWord = 0xDu << 28;
  EXPECT_THROW(CloneShape(&heap, &bad), EInvalidShapeType);
  EXPECT_EQ(CloneShape(&heap, nullptr), nullptr);
}

TEST(ShapeConstructors, WithoutHeapTheCallerOwns) {
  TPolyShape* s = NewPolygonShape(nullptr, 3, 1);
  EXPECT_EQ(s->Parts[0], 3);
  // Without a heap the record and its two arrays are separate allocations. The arrays go first
  // because their pointers live in the record.
  std::free(s->Points);
  std::free(s->Parts);
  std::free(s);
}

// Fills every field and array with distinct values.
TShapeRecord* SampleShape(TLocalHeap& heap, uint8_t kind, int32_t points = 3, int32_t parts = 2) {
  TShapeRecord* s = NewShape(&heap, points, parts, kind);
  double v = 1;
  if (TPointShape* p = AsPointShape(s)) {
    p->X = 10.5, p->Y = -20.25;
    if (kind == skPointZ) static_cast<TPointZShape*>(p)->Z = 3, static_cast<TPointZShape*>(p)->M = 4;
    if (kind == skPointM) static_cast<TPointMShape*>(p)->M = 5;
  }
  if (TPointSetShape* set = AsPointSetShape(s)) {
    set->Bounds = {-1, 2, 3, -4};
    // Braced initialisers run left to right, so the points become (1, 2), (3, 4), (5, 6) and the
    // counter goes on into the Z and M values.
    for (int i = 0; i < set->NumPoints; ++i) set->Points[i] = {v++, v++};
  }
  if (TPolyShape* poly = AsPolyShape(s)) {
    // With a single part both lines write the same element, which ends as 2.
    poly->Parts[0] = 1;
    poly->Parts[poly->NumParts - 1] = 2;
  }
  if (TZMValues* z = ZMValuesOf(s)) {
    z->ZMin = -7, z->ZMax = 7, z->MMin = -8, z->MMax = 8;
    // Runs to the requested count, not NumPoints, so callers must pass a count that NewShape
    // leaves as it is.
    for (int i = 0; i < points; ++i) z->Z[i] = v++, z->M[i] = v++;
  }
  if (TMValues* m = MValuesOf(s)) {
    m->MMin = -9, m->MMax = 9;
    for (int i = 0; i < points; ++i) m->M[i] = v++;
  }
  // A nonzero reserved word shows whether cloning copies it; tests that go through the reader
  // clear it first.
  s->Reserved1 = 0xAB;
  return s;
}

TEST(ShapeRecords, WriteReadAndCloneEveryKind) {
  TLocalHeap heap;
  for (uint8_t kind : kAllKinds) {
    SCOPED_TRACE(int(kind));
    TShapeRecord* s = SampleShape(heap, kind);
    s->Reserved1 = 0;  // the reader always makes zero reserved words
    TMemoryStream stream;
    WriteShape(stream, s);
    // This marker must be the next byte after ReadShape, which shows that the reader took exactly
    // what the writer wrote.
    WriteStreamByte(stream, 0x5A);
    stream.SetPosition(0);
    TShapeRecord* back = ReadShape(stream, &heap);
    EXPECT_TRUE(SameShape(s, back));
    EXPECT_EQ(ReadStreamByte(stream), 0x5A);

    s->Reserved1 = 0xAB;
    TLocalHeap other;
    TShapeRecord* copy = CloneShape(&other, s);
    EXPECT_TRUE(SameShape(s, copy));
    if (TPointSetShape* set = AsPointSetShape(copy)) {
      // Equal contents at a different address: the clone has its own arrays and does not lean on
      // the source heap.
      EXPECT_NE(set->Points, AsPointSetShape(s)->Points);
    }
  }
}

TEST(ShapeRecords, LargeArraysRoundTrip) {
  // Larger than what the reader takes straight into the heap.
  TLocalHeap heap;
  for (uint8_t kind : {skPolyLine, skPolygonZ, skPolyLineM, skMultiPoint, skMultiPointZ}) {
    SCOPED_TRACE(int(kind));
    TShapeRecord* s = SampleShape(heap, kind, 20000, 300);
    s->Reserved1 = 0;
    TMemoryStream stream;
    WriteShape(stream, s);
    stream.SetPosition(0);
    EXPECT_TRUE(SameShape(s, ReadShape(stream, &heap)));
    EXPECT_EQ(stream.Position(), stream.Size());
  }
}

TEST(ShapeRecords, ReaderEdgeCases) {
  TLocalHeap heap;
  {  // unknown kinds: only the kind byte is consumed
    for (uint8_t kind : {0, 2, 0x81, 0xFF}) {
      TMemoryStream s(std::vector<uint8_t>{kind, 1, 2, 3});
      EXPECT_EQ(ReadShape(s, &heap), nullptr);
      EXPECT_EQ(s.Position(), 1u);
    }
  }
  {  // PolygonZ: after the parts, 16 + 8n bytes of Z and 16 + 8n of M
    TMemoryStream s;
    WriteShape(s, SampleShape(heap, skPolygonZ, 4, 1));
    // With 4 points and 1 part this is 41 bytes up to the bounds, 64 of points, 4 of parts and 96
    // of Z and M, 205 together.
    EXPECT_EQ(s.Size(), 1 + 4 + 4 + 32 + 4 * 16 + 4 + 2 * (16 + 8 * 4u));
  }
  {  // stored counts of 0 read one point and one part; the part value is the stored one
    TMemoryStream s;
    WriteStreamByte(s, skPolygon);
    WriteStreamInteger(s, 0);
    WriteStreamInteger(s, 0);
    const double bounds[4] = {1, 2, 3, 4};
    s.Write(bounds, sizeof bounds);
    const double point[2] = {5, 6};
    s.Write(point, sizeof point);
    WriteStreamInteger(s, 7);
    s.SetPosition(0);
    TPolyShape* p = AsPolyShape(ReadShape(s, &heap));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(p->NumPoints, 1);
    EXPECT_EQ(p->Points[0], (TFlatPoint{5, 6}));
    // NewShape would have put the point count 1 here; the reader keeps what the stream says.
    EXPECT_EQ(p->Parts[0], 7);
    EXPECT_EQ(p->Bounds, (TFlatRect{1, 2, 3, 4}));
  }
}

TEST(ShapeRecords, DamagedCountsEndInTheReadErrorWithoutLargeAllocations) {
  struct Case {
    uint8_t kind;
    int32_t points, parts;
  };
  // 0x7FFFFFFF points of 16 bytes would need about 34 GB, while only 1000 bytes follow the counts.
  // The reader must run out of data before it reserves memory for the stated count.
  const Case cases[] = {{skPolygon, 0x7FFFFFFF, 1}, {skPolyLineZ, 2, 0x7FFFFFFF}, {skMultiPointM, 0x7FFFFFFF, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TMemoryStream s;
    WriteStreamByte(s, c.kind);
    WriteStreamInteger(s, c.points);
    // Multipoints store no part count, so writing one would shift the fields after it.
    if (ShapeBaseKind(c.kind) != skMultiPoint) WriteStreamInteger(s, c.parts);
    const std::vector<uint8_t> some(1000, 0x11);
    s.Write(some.data(), some.size());
    s.SetPosition(0);
    TLocalHeap heap;
    EXPECT_THROW(ReadShape(s, &heap), EStreamError);
    // Holds for the second case too, where the bounds and both points are read before the parts
    // run out: a failed read leaves nothing in the heap.
    EXPECT_TRUE(heap.Blocks().empty());
  }
  TMemoryStream truncated;
  WriteStreamByte(truncated, skPoint);
  // Only one of the point's two coordinates is present.
  WriteStreamDouble(truncated, 1);
  truncated.SetPosition(0);
  TLocalHeap heap;
  EXPECT_THROW(ReadShape(truncated, &heap), EStreamError);
}

}  // namespace
}  // namespace orvix
