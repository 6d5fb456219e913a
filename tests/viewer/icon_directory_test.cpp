// Icon directories are cut to their possible entries before Qt reads them:
// a damaged one decodes quietly instead of a warning per claimed entry.

#include "viewer/icon_directory.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "viewer/map_icon.h"

namespace orvix {
namespace {

// A file that cannot be opened gives an empty vector, for which EntryCount returns -1.
std::vector<uint8_t> FileBytes(const std::filesystem::path& relative) {
  std::ifstream in(std::filesystem::path(ORVIX_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The count is little-endian in bytes 4 and 5: 0xFF, 0xFF gives 255 | 255 << 8 = 65535. Fewer than
// six bytes give -1, distinct from a count of zero.
int EntryCount(const std::vector<uint8_t>& ico) { return ico.size() < 6 ? -1 : ico[4] | ico[5] << 8; }

// Global because Qt's message handler is a plain function pointer and cannot capture a local
// counter.
int warnings = 0;
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&) { warnings += type != QtDebugMsg; }

TEST(IconDirectory, DecodesOnlyPossibleEntriesQuietly) {
  const std::vector<uint8_t> demo = FileBytes("resources/demo/demo.ico");
  ASSERT_GT(EntryCount(demo), 0);
  TMapViewerData hostile;
  TMemoryStream packed(FileBytes("tests/document/data/hostile/F9-icon-count-65535.orvmap"));
  hostile.LoadFromStream(packed);
  ASSERT_EQ(EntryCount(hostile.Icon), 65535);

  std::vector<uint8_t> truncatedEntry = demo;
  // The 6-byte header still claims the demo's entries, but only 8 of the first entry's 16 bytes
  // remain, so none is possible.
  truncatedEntry.resize(6 + 8);
  struct Case {
    std::vector<uint8_t> ico;
    int entries;  // after the cut; -1: nothing left
  };
  const Case cases[] = {{demo, EntryCount(demo)}, {{0, 0, 1, 0}, -1}, {truncatedEntry, -1}};
  for (const Case& c : cases) EXPECT_EQ(EntryCount(WithPossibleIconEntries(c.ico)), c.entries);
  EXPECT_LT(EntryCount(WithPossibleIconEntries(hostile.Icon)), 65535);

  warnings = 0;
  // The handler serves the whole process, so the previous one is put back before the count is
  // checked. The second decode's result is ignored: only its silence matters.
  const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
  EXPECT_FALSE(IconFromIcoBytes(demo).isNull());
  IconFromIcoBytes(hostile.Icon);
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace orvix
