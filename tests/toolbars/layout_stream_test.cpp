// The layout stream's exact bytes, refusal of damaged and newer streams, and
// the registry value written at exit.

#include <gtest/gtest.h>

#include <cstring>

#include "base/errors.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "base/texts.h"
#include "toolbar_fixture.h"
#include "toolbars/texts.h"

namespace orvix::test {
namespace {

// The layout stream of a new form, which the tests damage, store or compare with. The form is gone
// by the time the bytes reach the caller, and its destruction also writes the layout to the
// registry in use.
std::vector<uint8_t> Captured() {
  TToolbarForm form;
  TMemoryStream out;
  form.Toolbars->SaveToStream(out, true);
  return out.TakeBytes();
}

// Copies the bytes because offsets such as 97 need not be aligned. The caller makes sure that four
// bytes exist at Offset; the value is taken in the machine's own byte order.
int32_t IntegerAt(const std::vector<uint8_t>& Bytes, size_t Offset) {
  int32_t value = 0;
  std::memcpy(&value, Bytes.data() + Offset, sizeof value);
  return value;
}

// The size adds up as 8 bytes of version and count, then records of 22 bytes plus the name, then 4
// bytes of bar height. With names of 7, 8 and 8 characters that is 8 + 29 + 30 + 30 + 4 = 101, and
// the records start at 8, 37 and 67.
TEST(LayoutStreamTest, ThreeToolbarsGiveOneHundredAndOneBytes) {
  const std::vector<uint8_t> bytes = Captured();
  // Fatal, as the checks below read at fixed offsets up to the last byte.
  ASSERT_EQ(bytes.size(), 101u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{10, 0, 0, 0, 3, 0, 0, 0}));
  // The first record: kind, name, visible, X, Y, extra width, floating.
  EXPECT_EQ(IntegerAt(bytes, 8), 0);
  EXPECT_EQ(IntegerAt(bytes, 12), 7);
  EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 23), "ToolBar");
  EXPECT_EQ(bytes[23], 1);
  EXPECT_EQ(IntegerAt(bytes, 24), 11);
  EXPECT_EQ(IntegerAt(bytes, 28), 2);
  EXPECT_EQ(IntegerAt(bytes, 32), 0);
  EXPECT_EQ(bytes[36], 0);
  // Records follow the window's component order; the bar height ends the stream.
  EXPECT_EQ(std::string(bytes.begin() + 45, bytes.begin() + 53), "ToolBar2");
  EXPECT_EQ(IntegerAt(bytes, 97), TDockControlBar::kRowHeight);
}

TEST(LayoutStreamTest, ReadsBackWhatItWrote) {
  TToolbarForm form;
  form.Map->ManualFloat(QRect(400, 300, 10, 10));
  form.Help->hide();
  TMemoryStream out;
  form.Toolbars->SaveToStream(out, true);
  out.SetPosition(0);
  TToolbarLayout read;
  read.ReadLayout(out);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read.Toolbars(1).ToolbarName, "ToolBar2");
  EXPECT_FALSE(read.Toolbars(1).Visible);
  // Map is the last component, hence index 2. A floating toolbar stores the place given to
  // ManualFloat, a docked one its place in the bar.
  EXPECT_TRUE(read.Toolbars(2).Floating);
  EXPECT_EQ(read.Toolbars(2).Position, (TToolbarPosition{400, 300}));
  EXPECT_EQ(read.Toolbars(0).Position, (TToolbarPosition{11, 2}));
}

struct TDamage {
  const char* Name;
  std::function<void(std::vector<uint8_t>&)> Apply;
  std::string Message;
  // An entry counts once its kind is accepted, even if the rest of the record fails: a cut at 50
  // falls in the second name and keeps 2, while a bad kind at 37 keeps only the first.
  int EntriesKept;
};

TEST(LayoutStreamTest, DamagedOrNewerStreamsAreRefusedKeepingTheEntriesReadSoFar) {
  const std::vector<uint8_t> good = Captured();
  const auto setInteger = [](size_t Offset, int32_t Value) {
    // Captures by value, since the returned function runs after Offset and Value have gone out of
    // scope.
    return [=](std::vector<uint8_t>& b) { std::memcpy(b.data() + Offset, &Value, sizeof Value); };
  };
  const std::string readError = base_texts::kReadError;
  const TDamage cases[] = {
      {"newer version", setInteger(0, 11), VersionMismatchMessage("панель инструментов"), 0},
      {"cut inside the second record", [](auto& b) { b.resize(50); }, readError, 2},
      {"cut before the bar height", [](auto& b) { b.resize(99); }, readError, 3},
      {"name longer than allowed", setInteger(12, kMaxStreamStringLength + 1), readError, 1},
      {"negative count", setInteger(4, -1), base_texts::kBadCount, 0},
      {"unknown kind of the second record", setInteger(37, 1), toolbar_texts::kUnknownToolbarKind, 1},
  };
  for (const TDamage& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = good;
    c.Apply(bytes);
    TToolbarLayout layout;
    // An entry from before the read, which must be dropped even when the version is refused: that
    // case expects 0.
    layout.AddFixedToolbar();
    TMemoryStream stream(bytes);
    try {
      layout.ReadLayout(stream);
      ADD_FAILURE() << "accepted";
    } catch (const EOrvixError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.Message.size()), c.Message);
    }
    EXPECT_EQ(layout.Count(), c.EntriesKept);
  }
}

TEST(LayoutRegistryTest, WrittenAtExitAsOneBinaryValueUnderTheWindowClass) {
  TScopedToolbarStorage storage;
  EXPECT_EQ(TDocToolbars::GetRegistryKey(), "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\");
  { TToolbarForm form; }
  const auto value = storage.Registry.ReadBinary(
      TRegistryScope::User, "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TToolbarForm", "Toolbar_Configuration");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, Captured());

  // With ManagerKey empty, GetRegistryKey falls back to a different key, which begins with a
  // backslash.
  ToolbarStorage().ManagerKey.clear();
  EXPECT_EQ(TDocToolbars::GetRegistryKey(), "\\Software\\OrvixSoft\\OrvixGIS\\5\\Forms\\");
}

TEST(LayoutRegistryTest, LoadingNeverReportsAndKeepsWhatWasRead) {
  TScopedToolbarStorage storage;
  TToolbarForm form;
  const std::string key = TDocToolbars::GetRegistryKey() + "TToolbarForm";
  EXPECT_FALSE(form.Toolbars->LoadFromRegistry());  // nothing stored

  storage.Registry.WriteBinary(TRegistryScope::User, key, "Toolbar_Configuration", {});
  EXPECT_FALSE(form.Toolbars->LoadFromRegistry());

  // Captured has to run before the cut value is stored, because its own form writes a complete
  // layout under the same key when destroyed.
  std::vector<uint8_t> cut = Captured();
  cut.resize(50);
  storage.Registry.WriteBinary(TRegistryScope::User, key, "Toolbar_Configuration", cut);
  EXPECT_FALSE(form.Toolbars->LoadFromRegistry());
  EXPECT_EQ(form.Toolbars->Count(), 2);

  storage.Registry.WriteBinary(TRegistryScope::User, key, "Toolbar_Configuration", Captured());
  EXPECT_TRUE(form.Toolbars->LoadFromRegistry());
  EXPECT_EQ(form.Toolbars->Count(), 3);
}

// A store whose writes fail after the key was opened.
class TFailingRegistry : public TMemoryRegistry {
public:
  // Stores the first 5 bytes and then throws, so a partial value remains unless the caller removes
  // it. Value must hold at least 5 bytes.
  void WriteBinary(TRegistryScope Scope, const std::string& Key, const std::string& Name,
                   const TRegistryBytes& Value) override {
    TMemoryRegistry::WriteBinary(Scope, Key, Name, TRegistryBytes(Value.begin(), Value.begin() + 5));
    throw ERegistryError("disk full");
  }
};

TEST(LayoutRegistryTest, AFailedWriteLeavesNoPartialValue) {
  TScopedToolbarStorage storage;
  TFailingRegistry failing;
  ToolbarStorage().Registry = &failing;
  { TToolbarForm form; }
  // Asks the failing store itself, where the 5 bytes would still be found had the error only been
  // swallowed.
  EXPECT_FALSE(failing.ReadBinary(TRegistryScope::User, TDocToolbars::GetRegistryKey() + "TToolbarForm",
                                  "Toolbar_Configuration"));
}

}  // namespace
}  // namespace orvix::test
