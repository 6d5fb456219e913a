// Header validation and the record walk. The walk trusts only the buffer: the
// header's byte and record counts are hints (some writers get them wrong).

#include "emf/emf_picture.h"

#include "emf/emf_errors.h"
#include "emf/emf_records.h"
#include "emf/emf_record_table.h"
#include "emf/record_decoders.h"
#include "emf/texts.h"

#include <array>
#include <new>

namespace orvix::emf {

namespace {

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kMinHeaderSize = 88;

using TRecordDecoder = bool (*)(TEmfDisplayList&, std::uint32_t type, const TRecordReader&, std::uint32_t handles);
using TDecoderTable = std::array<TRecordDecoder, rec::kMaxType + 1>;

// Runs `Decode` on a record as a decoder of the family `TArgs` whose ops are
// stored as `StoredAs`.
template <typename TArgs, std::uint32_t StoredAs, auto Decode>
bool DecodeAs(TEmfDisplayList& list, std::uint32_t type, const TRecordReader& record, std::uint32_t handles) {
  TDecode<TArgs> c{{list, type, record, handles}, StoredAs};
  return Decode(c);
}

TDecoderTable MakeDecoderTable() {
  TDecoderTable t{};
#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull) \
  t[rec::Name] = DecodeAs<TArgs, rec::Name, static_cast<bool (*)(TDecode<TArgs>&)>(Decode)>;
#define ORVIX_EMF_RECORD_AS(Name, StoredAs, Decode)                                        \
  t[rec::Name] = DecodeAs<TRecordArgs<rec::StoredAs>, rec::StoredAs,                        \
                          static_cast<bool (*)(TDecode<TRecordArgs<rec::StoredAs>>&)>(Decode)>;
#include "emf/emf_record_list.h"
  return t;
}

const TDecoderTable& DecoderTable() {
  static const TDecoderTable table = MakeDecoderTable();
  return table;
}

}  // namespace

// Builds a picture from bytes; a friend of TEmfPicture.
class TEmfParser {
 public:
  static std::shared_ptr<TEmfPicture> Run(std::span<const std::uint8_t> bytes) {
    auto picture = std::make_shared<TEmfPicture>();
    std::size_t headerSize = ReadHeader(bytes, picture->FHeader);
    Walk(bytes, headerSize, *picture);
    return picture;
  }

 private:
  static std::size_t ReadHeader(std::span<const std::uint8_t> bytes, TEmfHeader& h) {
    if (bytes.size() < kMinHeaderSize) throw EEmfFormatError(texts::kTooShort);
    TRecordReader r(bytes);
    std::uint32_t type = 0, size = 0, signature = 0;
    r.U32(0, type);
    r.U32(4, size);
    r.U32(40, signature);
    if (type != rec::Header || signature != kSignature) throw EEmfFormatError(texts::kNotEmf);
    if (size < kMinHeaderSize || size % 4 != 0 || size > bytes.size()) throw EEmfFormatError(texts::kBadHeader);
    std::uint16_t handles = 0;
    r.Rect(8, h.Bounds);
    r.Rect(24, h.Frame);
    r.U32(48, h.Bytes);
    r.U32(52, h.Records);
    r.U16(56, handles);
    r.I32(72, h.DevicePixels.Cx);
    r.I32(76, h.DevicePixels.Cy);
    r.I32(80, h.DeviceMillimeters.Cx);
    r.I32(84, h.DeviceMillimeters.Cy);
    h.Handles = handles;
    // Mapping the frame onto a target divides by these: a picture without a
    // measurable reference device or with an inverted frame cannot be placed.
    if (h.DevicePixels.Cx <= 0 || h.DevicePixels.Cy <= 0 || h.DeviceMillimeters.Cx <= 0 ||
        h.DeviceMillimeters.Cy <= 0 || h.Frame.Right < h.Frame.Left || h.Frame.Bottom < h.Frame.Top)
      throw EEmfFormatError(texts::kBadHeader);
    return size;
  }

  // Sizes the op list and the point pool from a quick pass over the record
  // headers, so that the decoding pass seldom reallocates them. Counts are
  // capped by what each record's size can hold, so a lying count reserves
  // nothing extra.
  static void Reserve(std::span<const std::uint8_t> bytes, std::size_t offset, TEmfDisplayList& list) {
    std::size_t ops = 0, points = 0, spans = 0, polyPolys = 0, parts = 0;
    while (bytes.size() - offset >= 8) {
      std::uint32_t type = 0, size = 0, count = 0;
      std::memcpy(&type, bytes.data() + offset, 4);
      std::memcpy(&size, bytes.data() + offset + 4, 4);
      if (size < 8 || size % 4 != 0 || size > bytes.size() - offset || type == rec::Eof) break;
      ++ops;
      const bool narrow = type >= rec::PolyBezier16 && type <= rec::PolyDraw16;
      const bool poly = (type >= rec::PolyBezier && type <= rec::PolyPolygon) || narrow || type == rec::PolyDraw;
      if (poly && size >= 32) {
        const bool polyPoly = type == rec::PolyPolyline || type == rec::PolyPolygon || type == rec::PolyPolyline16 ||
                              type == rec::PolyPolygon16;
        std::uint32_t first = 0;
        std::memcpy(&first, bytes.data() + offset + 24, 4);
        std::memcpy(&count, bytes.data() + offset + (polyPoly ? 28 : 24), 4);
        points += std::min<std::size_t>(count, size / (narrow ? 4 : 8));
        if (polyPoly) ++polyPolys, parts += std::min<std::size_t>(first, size / 4);
        else ++spans;
      }
      offset += size;
    }
    list.ReserveOps(ops);
    list.Points.reserve(points);
    list.Reserve<TEmfPointSpan>(spans);
    list.Reserve<TEmfPolyPolyArgs>(polyPolys);
    list.PartSizes.reserve(parts);
  }

  static void Walk(std::span<const std::uint8_t> bytes, std::size_t offset, TEmfPicture& picture) {
    TEmfDisplayList& list = picture.FList;
    Reserve(bytes, offset, list);
    const auto& table = DecoderTable();
    picture.FRecordsRead = 1;
    while (true) {
      if (bytes.size() - offset < 8) {
        picture.FTruncated = true;  // no end record
        break;
      }
      std::uint32_t type = 0, size = 0;
      std::memcpy(&type, bytes.data() + offset, 4);
      std::memcpy(&size, bytes.data() + offset + 4, 4);
      if (size < 8 || size % 4 != 0 || size > bytes.size() - offset) {
        picture.FTruncated = true;
        break;
      }
      ++picture.FRecordsRead;
      if (type == rec::Eof) break;
      if (type <= rec::kMaxType && table[type] != nullptr) {
        TRecordReader record(bytes.subspan(offset, size));
        if (!table[type](list, type, record, picture.FHeader.Handles)) ++picture.FDamaged;  // a damaged record is skipped
      }
      offset += size;
    }
  }
};

std::shared_ptr<const TEmfPicture> TEmfPicture::Parse(std::span<const std::uint8_t> bytes) {
  try {
    return TEmfParser::Run(bytes);
  } catch (const std::bad_alloc&) {
    throw EEmfFormatError(texts::kOutOfMemory);
  }
}

const TEmfCullIndex& TEmfPicture::CullIndex() const {
  std::call_once(FCullIndexMade, [this] { FCullIndex = std::make_unique<const TEmfCullIndex>(FList); });
  return *FCullIndex;
}

TEmfParseResult TEmfPicture::TryParse(std::span<const std::uint8_t> bytes) noexcept {
  try {
    return {Parse(bytes), {}};
  } catch (const std::exception& e) {
    return {nullptr, e.what()};
  }
}

}  // namespace orvix::emf
