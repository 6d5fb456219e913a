/*
 * Checks the packed map format from both ends: what a document writes, a load must give back, and
 * damaged bytes must end in one of the program's own errors. FillSample sets up a document,
 * Content writes it plain, Deflated wraps plain bytes in zlib, and Packed does both through the
 * document itself. Tests of damage patch the plain content at computed offsets and deflate it
 * again, so that the error comes from the parser and not from zlib. The later tests compare a
 * normal load with one that hands layers and objects to sinks instead of keeping them.
 */
#include "document/map_viewer_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/cp1251.h"
#include "base/errors.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "base/zlib_streams.h"
#include "document/password_scrambling.h"
#include "tests/support/opaque_stream.h"

namespace orvix {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// A document with every field set, two layers and objects of several kinds.
void FillSample(TMapViewerData& doc, int32_t version) {
  doc.Version = version;
  doc.Title = Cp("Карта области");
  doc.Author = Cp("Картограф");
  doc.Icon = {0, 0, 1, 0, 1, 0, 16, 16};
  doc.MinScale = 7.559055118110237e-4;
  doc.MaxScale = 12.5;
  doc.CoordinateUnits = 4;
  doc.DisplayUnits = 5;
  doc.BackgroundColor = 0xFF000005;
  // Version 1 stores neither password nor transparency, so both stay at their empty values there;
  // otherwise the round trip could not compare equal.
  doc.Password = version >= 2 ? Cp("секрет") : "";
  doc.SetLayerCount(2);
  TMapViewerLayer& a = doc.Layer(0);
  a.Version = version;
  a.Name = Cp("Реки");
  a.Visible = 1;
  a.Transparency = version >= 2 ? 128 : 0;
  a.ImageIndex = 3;
  a.SetPicture({1, 2, 3, 4, 5});
  a.LowScale = 0.5;
  a.HighScale = 2;
  a.Extent = {10, 60, 40, 50};
  TPolyShape* line = NewPolyLineShape(&a.Heap(), 3, 1);
  line->Points[0] = {10, 50}, line->Points[1] = {20, 55}, line->Points[2] = {40, 60};
  // The order is least X, greatest Y, greatest X, least Y: the points span 10 to 40 and 50 to 60.
  line->Bounds = {10, 60, 40, 50};
  a.AddObject(line, Cp("  Волга\t"));
  TPointShape* point = NewPointShape(&a.Heap());
  point->X = 30, point->Y = 52;
  a.AddObject(point, Cp("Исток"));
  TMapViewerLayer& b = doc.Layer(1);
  b.Version = version;
  TPolyShape* polygon = NewPolygonShape(&b.Heap(), 5, 2);
  // The two parts together cover the five points of the polygon, 3 + 2.
  polygon->Parts[0] = 3, polygon->Parts[1] = 2;
  b.AddObject(polygon, "P");
  b.AddObject(NewMultiPointZShape(&b.Heap(), 2), "Z");
}

void ExpectSameDocument(const TMapViewerData& x, const TMapViewerData& y) {
  EXPECT_EQ(x.Version, y.Version);
  EXPECT_EQ(x.Title, y.Title);
  EXPECT_EQ(x.Author, y.Author);
  EXPECT_EQ(x.Icon, y.Icon);
  EXPECT_EQ(x.MinScale, y.MinScale);
  EXPECT_EQ(x.MaxScale, y.MaxScale);
  EXPECT_EQ(x.CoordinateUnits, y.CoordinateUnits);
  EXPECT_EQ(x.DisplayUnits, y.DisplayUnits);
  EXPECT_EQ(x.BackgroundColor, y.BackgroundColor);
  EXPECT_EQ(x.Password, y.Password);
  // Fatal, unlike the field checks, because the loop below indexes both documents by the count of
  // the first. The object count is guarded in the same way.
  ASSERT_EQ(x.LayerCount(), y.LayerCount());
  for (int i = 0; i < x.LayerCount(); ++i) {
    SCOPED_TRACE(i);
    const TMapViewerLayer& a = x.Layer(i);
    const TMapViewerLayer& b = y.Layer(i);
    EXPECT_EQ(a.Version, b.Version);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.Transparency, b.Transparency);
    EXPECT_EQ(a.ImageIndex, b.ImageIndex);
    EXPECT_EQ(a.Picture(), b.Picture());
    EXPECT_EQ(a.LowScale, b.LowScale);
    EXPECT_EQ(a.HighScale, b.HighScale);
    EXPECT_EQ(a.Extent, b.Extent);
    ASSERT_EQ(a.ObjectCount(), b.ObjectCount());
    for (int j = 0; j < a.ObjectCount(); ++j) {
      EXPECT_EQ(a.ObjectText(j), b.ObjectText(j));
      EXPECT_TRUE(SameShape(a.Objects(j), b.Objects(j))) << j;
    }
  }
}

std::vector<uint8_t> Packed(const TMapViewerData& doc) {
  TMemoryStream out;
  doc.SaveToStream(out);
  return out.TakeBytes();
}

std::vector<uint8_t> Content(const TMapViewerData& doc) {
  TMemoryStream out;
  doc.WriteContent(out);
  return out.TakeBytes();
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& content) {
  TMemoryStream out;
  TDeflateStream z(out);
  z.Write(content.data(), content.size());
  // Without Finish the last compressed bytes and the checksum would be missing from the output.
  z.Finish();
  return out.TakeBytes();
}

using test::TOpaqueStream;

TEST(MapViewerData, RoundTripBothVersionsInMemoryAndStreamed) {
  for (int32_t version : {1, 2}) {
    for (bool streamed : {false, true}) {
      SCOPED_TRACE(testing::Message() << version << (streamed ? " streamed" : " in memory"));
      TMapViewerData doc;
      FillSample(doc, version);
      std::vector<uint8_t> bytes = Packed(doc);
      const size_t packedSize = bytes.size();
      bytes.push_back(0xAA);  // whatever follows the zlib stream stays unread
      TMemoryStream packed(bytes);
      TOpaqueStream opaque(packed);
      TMapViewerData back;
      back.LoadFromStream(streamed ? static_cast<TStream&>(opaque) : packed);
      ExpectSameDocument(doc, back);
      EXPECT_EQ(back.Layer(0).ObjectText(0), Cp("Волга"));  // trimmed when added
      // The position is checked only for the direct read, which must stop right behind the zlib
      // stream, before the extra byte.
      if (!streamed) {
        EXPECT_EQ(packed.Position(), packedSize);
      }
    }
  }
}

TEST(MapViewerData, HighlyCompressibleMapsAreStreamed) {
  TMapViewerData doc;
  doc.SetLayerCount(1);
  doc.Layer(0).SetPicture(std::vector<uint8_t>(8 << 20, 0));  // deflates about 1000:1
  TMemoryStream packed(Packed(doc));
  // Makes sure the input really is extreme: 8 MiB in under 100000 bytes is a ratio above 83 to 1.
  ASSERT_LT(packed.Size(), 100000u);
  TMapViewerData back;
  back.LoadFromStream(packed);
  EXPECT_EQ(back.Layer(0).Picture().size(), 8u << 20);
}

TEST(MapViewerData, VersionOneHasNoPasswordAndOpaqueLayers) {
  TMapViewerData doc;
  FillSample(doc, 2);
  // The sample was filled as version 2, so a password and a transparency of 128 are present and
  // must be left out on writing. Layer 1 stays at version 2: the document and each layer store a
  // version of their own.
  doc.Version = 1;
  doc.Layer(0).Version = 1;  // transparency and password are not written
  TMemoryStream packed(Packed(doc));
  TMapViewerData back;
  back.LoadFromStream(packed);
  EXPECT_TRUE(back.Password.empty());
  EXPECT_EQ(back.Layer(0).Transparency, 0);
  EXPECT_EQ(back.Layer(0).Version, 1);
}

TEST(MapViewerData, EmptyPasswordEndsTheStreamAndNoLayersStillReadTheSettings) {
  TMapViewerData doc;
  doc.BackgroundColor = 0xFF000005;
  doc.DisplayUnits = 9;
  // The fixed fields come to 95 bytes, to which only the title and author add their lengths. An
  // empty password is still written, as a length of zero in the last four bytes.
  const std::vector<uint8_t> content = Content(doc);
  // signature, version, title, author, icon size, layer count, scales, units, colour, password
  EXPECT_EQ(content.size(), 49u + 4 + (4 + doc.Title.size()) + (4 + doc.Author.size()) + 4 + 4 + 16 + 2 + 4 + 4);
  EXPECT_EQ(std::vector<uint8_t>(content.end() - 4, content.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
  TMemoryStream packed(Deflated(content));
  TMapViewerData back;
  back.LoadFromStream(packed);
  EXPECT_EQ(back.LayerCount(), 0);
  EXPECT_EQ(back.BackgroundColor, 0xFF000005u);
  EXPECT_EQ(back.DisplayUnits, 9);
  EXPECT_TRUE(back.Password.empty());
}

TEST(MapViewerData, ZeroPictureAndIconCountsKeepWhatIsThere) {
  TMapViewerData doc;
  doc.SetLayerCount(1);
  TMemoryStream packed(Packed(doc));
  TMapViewerData back;
  // A stored icon size of 0 does not clear the field, so loading into a document that already has
  // an icon keeps that icon.
  back.Icon = {9};
  back.SetLayerCount(1);
  back.LoadFromStream(packed);
  EXPECT_EQ(back.Icon, std::vector<uint8_t>{9});
  EXPECT_FALSE(back.Layer(0).HasPicture());
}

// The layer is written field by field, since AddObject could not produce these records. Four
// objects are stored and one survives: the first has only blanks for text, the second an unknown
// kind, and the last no shape. Their bytes must still be consumed, or the reader would lose its
// place before the next object.
TEST(MapViewerLayer, ObjectsWithoutTextAreNotSearchable) {
  TMapViewerLayer layer;
  TMemoryStream stream;
  WriteStreamInteger(stream, 2);
  WriteStreamString(stream, "L");
  WriteStreamByte(stream, 1);
  WriteStreamByte(stream, 0);
  WriteStreamInteger(stream, 0);
  WriteStreamInteger(stream, 0);  // no picture
  WriteStreamDouble(stream, 0);
  WriteStreamDouble(stream, 0);
  const double extent[4] = {0, 1, 1, 0};
  stream.Write(extent, sizeof extent);
  WriteStreamInteger(stream, 4);
  TLocalHeap scratch;
  TPointShape* p = NewPointShape(&scratch);
  WriteShape(stream, p);
  WriteStreamString(stream, " \t ");
  WriteStreamByte(stream, 2);  // a kind outside the table: the text is still read
  WriteStreamString(stream, "dropped");
  // Sets the kept point apart from the first one, which was written from the same shape with X
  // still 0.
  p->X = 5;
  WriteShape(stream, p);
  WriteStreamString(stream, "kept");
  WriteShape(stream, nullptr);
  WriteStreamString(stream, "null");
  stream.SetPosition(0);
  layer.LoadFromStream(stream);
  // Reaching the end shows that the dropped objects were read in full, the trailing one included.
  EXPECT_EQ(stream.Position(), stream.Size());
  ASSERT_EQ(layer.ObjectCount(), 1);
  EXPECT_EQ(layer.ObjectText(0), "kept");
  EXPECT_EQ(AsPointShape(layer.Objects(0))->X, 5);
  // A reader that only counts sees the same one object.
  stream.SetPosition(0);
  std::vector<std::string> seen;
  TMapViewerLayer skimmed;
  // The sink sees kind 1, a point, and its text; the objects the load drops must not reach it
  // either.
  skimmed.SkimFromStream(stream, nullptr, [&](const TShapeOutline& shape, std::string_view text) {
    seen.push_back(std::to_string(shape.Kind) + " " + std::string(text));
  });
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(seen, std::vector<std::string>{"1 kept"});
}

// The low limit is inclusive and the high one exclusive: with 2 to 4, scale 2 would be shown but 4
// is not. A limit of 0 leaves that side open, so {2, 0} hides 1.99 and shows 2. When a limit is
// negative or not a number, or low is not below a nonzero high, the whole range is ignored and the
// layer is shown at any scale, as {4, 2} at 1.
TEST(MapViewerLayer, ShownAtScaleHonoursTheRangeAndIgnoresADamagedOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double Low, High, Scale;
    bool Shown;
  } cases[] = {
      {0, 0, 1e-9, true},      {0, 0, 1e9, true},    {2, 0, 1.99, false},  {2, 0, 2, true},
      {0, 4, 3.99, true},      {0, 4, 4, false},     {2, 4, 3, true},      {2, 4, 1, false},
      {2, 4, 5, false},        {4, 2, 1, true},      {3, 3, 7, true},      {-1, 4, 1, true},
      {nan, 4, 1, true},       {2, nan, 9, true},    {2, INFINITY, 9, true}, {2, 4, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Low) + " " + std::to_string(c.High) + " " + std::to_string(c.Scale));
    TMapViewerLayer layer;
    layer.LowScale = c.Low;
    layer.HighScale = c.High;
    EXPECT_EQ(layer.ShownAtScale(c.Scale), c.Shown);
  }
}

TEST(MapViewerData, PasswordScrambling) {
  EXPECT_EQ(UnscramblePassword(""), "");
  std::string all;
  // Every byte value occurs once, so the round trip covers them all, zero included.
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::string scrambled = ScramblePassword(all);
  EXPECT_EQ(scrambled.size(), all.size());
  EXPECT_NE(scrambled, all);
  EXPECT_EQ(TMapViewerData::UnscramblePassword(scrambled), all);
  // Position 0 uses the key byte 1 and position 7 the key byte 0.
  const std::string eight = UnscramblePassword(std::string(8, char(kPasswordScrambleConstant)));
  EXPECT_EQ(uint8_t(eight[0]), kPasswordScrambleKey[1]);
  EXPECT_EQ(uint8_t(eight[7]), kPasswordScrambleKey[0]);
}

// Runs a load that must fail and returns the message; the document stays usable.
template <class E>
std::string LoadError(TMapViewerData& doc, const std::vector<uint8_t>& packed) {
  // A subclass of E also counts as the expected error, so EOrvixError as E accepts any of the
  // program's errors. Any other standard exception is recorded as a failure but its message is
  // still returned, which lets a loop go on to the next input.
  TMemoryStream stream(packed);
  try {
    doc.LoadFromStream(stream);
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other error: " << e.what();
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

TEST(MapViewerData, NewerVersionsAreRefused) {
  TMapViewerData doc;
  FillSample(doc, 2);
  std::vector<uint8_t> content = Content(doc);
  const std::string prefix = "Необходимо обновить версию программы, т.к. произошла ошибка версии при считывании ";
  {
    std::vector<uint8_t> v3 = content;
    v3[49] = 3;  // document version, right after the signature
    TMapViewerData back;
    EXPECT_EQ(LoadError<EVersionMismatch>(back, Deflated(v3)), prefix + "[содержимое карты для вьюера]");
  }
  {
    // The writer never writes version 3: patch the second layer's stored version.
    TMemoryStream layerOne;
    doc.Layer(0).SaveToStream(layerOne);
    // Adds up the fields before the first layer: signature, version, title, author, icon and layer
    // count, with four bytes for each number or length. For the sample this is 49 + 4 + 17 + 13 +
    // 12 + 4 = 99. The second layer begins where the first one, measured by saving it alone, ends,
    // and its first field is the version.
    const size_t layerStart = 49 + 4 + 4 + doc.Title.size() + 4 + doc.Author.size() + 4 + doc.Icon.size() + 4;
    std::vector<uint8_t> v3 = content;
    v3[layerStart + layerOne.Size()] = 3;
    TMapViewerData back;
    EXPECT_EQ(LoadError<EVersionMismatch>(back, Deflated(v3)), prefix + "[содержимое слоя карты для вьюера]");
    // What came before the failing section stays.
    EXPECT_EQ(back.Title, doc.Title);
    ASSERT_EQ(back.LayerCount(), 2);
    EXPECT_EQ(back.Layer(0).ObjectCount(), 2);
  }
}

TEST(MapViewerData, DamagedStreamsEndWithAClearError) {
  TMapViewerData doc;
  FillSample(doc, 2);
  const std::vector<uint8_t> content = Content(doc);
  const std::vector<uint8_t> packed = Deflated(content);

  // Every truncation of the inflated content, and of the zlib stream itself.
  for (size_t n = 0; n < content.size(); ++n) {
    TMapViewerData back;
    const std::vector<uint8_t> cut(content.begin(), content.begin() + n);
    LoadError<EOrvixError>(back, Deflated(cut));
  }
  // Here the compressed bytes are cut, and even losing just the last byte of the checksum has to
  // be reported as a stream error.
  for (size_t n = 0; n < packed.size(); ++n) {
    TMapViewerData back;
    LoadError<EStreamError>(back, std::vector<uint8_t>(packed.begin(), packed.begin() + n));
  }
  {
    std::vector<uint8_t> corrupt = packed;
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() - 1] ^= 0x55;  // at least the checksum no longer matches
    TMapViewerData back;
    LoadError<EStreamError>(back, corrupt);
  }
  {
    std::vector<uint8_t> other = content;
    // Byte 10 lies within the 49 bytes of the signature; a single changed bit is enough to refuse
    // the map.
    other[10] ^= 1;
    TMapViewerData back;
    EXPECT_EQ(LoadError<ESignatureMismatch>(back, Deflated(other)), "Данные не являются упакованной картой");
  }
}

TEST(MapViewerData, NegativeAndOversizedCountsAreRefused) {
  // The icon size sits right after signature, version, title and author.
  TMapViewerData doc;
  doc.SetLayerCount(1);
  const std::vector<uint8_t> content = Content(doc);
  const size_t iconAt = 49 + 4 + 4 + doc.Title.size() + 4 + doc.Author.size();
  const size_t layersAt = iconAt + 4;
  // Past the layer count come the layer's version, name length, name, visibility, transparency and
  // image index, then the picture size. The document has no icon, so the layer count directly
  // follows the icon size.
  const size_t pictureAt = layersAt + 4 + 4 + 4 + doc.Layer(0).Name.size() + 1 + 1 + 4;
  struct Case {
    size_t at;
    int32_t value;
  };
  const Case cases[] = {{iconAt, -1},        {iconAt, 0x7FFFFFFF},    {layersAt, -5},
                        {layersAt, 0x7FFFFFFF}, {pictureAt, -100}, {pictureAt, 0x7FFFFFF0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at << " " << c.value);
    std::vector<uint8_t> bad = content;
    // Copies the number in the byte order of the host, which matches the file on little-endian
    // machines.
    std::memcpy(bad.data() + c.at, &c.value, 4);
    TMapViewerData back;
    // A huge count has to end in one of the program's errors; an exception from a failed
    // allocation would be reported as a failure by LoadError.
    LoadError<EOrvixError>(back, Deflated(bad));
  }
}

// Each object as "kind points parts text".
std::string Described(const TShapeOutline& shape, std::string_view text) {
  return std::to_string(shape.Kind) + " " + std::to_string(shape.NumPoints) + " " + std::to_string(shape.NumParts) +
         " " + std::string(text);
}

std::vector<std::string> KeptObjects(const TMapViewerData& doc) {
  std::vector<std::string> objects;
  for (int i = 0; i < doc.LayerCount(); ++i) {
    const TMapViewerLayer& layer = doc.Layer(i);
    for (int j = 0; j < layer.ObjectCount(); ++j) {
      const TShapeRecord* shape = layer.Objects(j);
      const TPointSetShape* set = AsPointSetShape(shape);
      const TPolyShape* poly = AsPolyShape(shape);
      // A shape that is not a point set is described as one point, and one without parts gets 0,
      // to match the outline passed to the sink.
      objects.push_back(Described({shape->Kind(), set ? set->NumPoints : 1, poly ? poly->NumParts : 0},
                                  layer.ObjectText(j)));
    }
  }
  return objects;
}

// A document read with its objects handed to a visitor.
struct TSkimmed {
  // Both lambdas hold this, so a TSkimmed must stay where it was built: a copy's document would
  // still write into the lists of the original.
  TSkimmed() {
    Doc.ObjectSink = [this](const TShapeOutline& shape, std::string_view text) { Seen.push_back(Described(shape, text)); };
    Doc.LayerSink = [this](const TMapViewerLayer& layer) { Layers.push_back(layer.ObjectCount()); };
  }
  TMapViewerData Doc;
  std::vector<std::string> Seen;
  std::vector<int> Layers;  // the object count of each layer passed on
};

// Objects handed to a visitor are those a load keeps, and a damaged map
// stops with the same error whichever way it is read.
TEST(MapViewerData, ObjectsPassedOnAreThoseALoadKeeps) {
  // Mixes shapes with parts, with Z or M values and with no points at all, so that skipping over a
  // shape is tried on different record lengths. At every cut both ways of reading must fail with
  // the same message.
  TMapViewerData doc;
  FillSample(doc, 2);
  TMapViewerLayer& more = doc.Layer(1);
  more.AddObject(NewPolygonMShape(&more.Heap(), 7, 3), "M");
  more.AddObject(NewPointZShape(&more.Heap()), "Z");
  more.AddObject(NewMultiPointShape(&more.Heap(), 0), "empty");
  const std::vector<uint8_t> content = Content(doc);
  for (size_t n = 0; n < content.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> cut = Deflated({content.begin(), content.begin() + ptrdiff_t(n)});
    TMapViewerData loaded;
    TSkimmed skimmed;
    ASSERT_EQ(LoadError<EOrvixError>(skimmed.Doc, cut), LoadError<EOrvixError>(loaded, cut));
  }
  TMapViewerData loaded;
  TSkimmed skimmed;
  // Each load consumes its stream, so the two documents need one each.
  TMemoryStream packed(Deflated(content)), again(Deflated(content));
  loaded.LoadFromStream(packed);
  skimmed.Doc.LoadFromStream(again);
  // Read "25 7 3 M" as kind 25, seven points, three parts and the text M. The multipoint without
  // points is kept, because it has a text.
  EXPECT_EQ(KeptObjects(loaded), (std::vector<std::string>{"3 3 1 " + Cp("Волга"), "1 1 0 " + Cp("Исток"), "5 5 2 P",
                                                            "18 2 0 Z", "25 7 3 M", "11 1 0 Z", "8 0 0 empty"}));
  EXPECT_EQ(skimmed.Seen, KeptObjects(loaded));
  // Objects given to the sink are not stored in their layer, hence two layers with a count of 0,
  // and layers given to the sink do not stay in the document.
  EXPECT_EQ(skimmed.Layers, (std::vector<int>{0, 0}));
  EXPECT_EQ(skimmed.Doc.LayerCount(), 0);
}

}  // namespace
}  // namespace orvix
