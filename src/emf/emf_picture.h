#pragma once
// A parsed enhanced metafile: the header as read and the decoded display list
// that the player draws from. Parsing happens once; playing never re-reads the
// file bytes.

#include "emf/emf_cull_index.h"
#include "emf/emf_display_list.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace orvix::emf {

// What the header record says about the picture.
struct TEmfHeader {
  TEmfRect Bounds;             // inclusive bounds of what was drawn, device pixels
  TEmfRect Frame;              // inclusive picture frame, 0.01 mm
  TEmfSize DevicePixels;       // reference device size in pixels
  TEmfSize DeviceMillimeters;  // reference device size in millimetres
  std::uint32_t Bytes = 0;     // file size the header claims
  std::uint32_t Records = 0;   // record count the header claims (some writers are off by one)
  std::uint16_t Handles = 0;   // object table size, index 0 included
};

// Result of TryParse: a picture, or the Russian text saying why there is none.
struct TEmfParseResult;

// An immutable parsed picture, shared between everyone who draws it.
class TEmfPicture {
 public:
  // Parses `bytes`; throws EEmfFormatError when the header is not a valid
  // EMF header. Damaged records after a valid header end the picture at that
  // point instead of failing it.
  static std::shared_ptr<const TEmfPicture> Parse(std::span<const std::uint8_t> bytes);
  // As Parse, without exceptions.
  static TEmfParseResult TryParse(std::span<const std::uint8_t> bytes) noexcept;

  const TEmfHeader& Header() const { return FHeader; }
  const TEmfDisplayList& List() const { return FList; }
  // Number of records decoded into the list (header and end included) and
  // whether the walk stopped early at a damaged record.
  std::uint32_t RecordsRead() const { return FRecordsRead; }
  bool Truncated() const { return FTruncated; }
  // Records dropped because their contents disagreed with their size.
  std::uint32_t RecordsDamaged() const { return FDamaged; }
  // Bounds of the drawing records, found on first use.
  const TEmfCullIndex& CullIndex() const;

 private:
  friend class TEmfParser;
  TEmfHeader FHeader;
  TEmfDisplayList FList;
  std::uint32_t FRecordsRead = 0;
  bool FTruncated = false;
  std::uint32_t FDamaged = 0;
  mutable std::once_flag FCullIndexMade;
  mutable std::unique_ptr<const TEmfCullIndex> FCullIndex;
};

struct TEmfParseResult {
  std::shared_ptr<const TEmfPicture> Picture;  // null on failure
  std::string Error;                           // UTF-8 Russian message on failure
};

}  // namespace orvix::emf
