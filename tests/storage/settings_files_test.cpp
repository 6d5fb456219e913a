// The settings files as processes meet them: damaged files, writers killed
// mid-write, viewers closing at once, and where the files live.

#include "storage/registry.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace orvix {
namespace {

constexpr auto kUser = TRegistryScope::User;
// The first part of the key is the group [Software] in the file; the rest, backslashes included,
// stands in front of the value's name, as in the hand-written texts below.
const std::string kFormKey = "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm";

// Gives each test an empty temporary folder for its user and system files, removed with the
// fixture, so no test sees another's settings or the real ones.
class SettingsFiles : public ::testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so no test writes to an invalid
  // path.
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  std::string Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)).toStdString(); }
  std::string UserFile() const { return Path("user.conf"); }
  std::string SystemFile() const { return Path("system.conf"); }
  // The file is closed when f goes out of scope, so the bytes are on hand for any registry opened
  // after the call. A failed ASSERT leaves only this helper, not the calling test.
  void WriteFile(const std::string& File, const QByteArray& Bytes) const {
    QFile f(QString::fromStdString(File));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
  }
  QTemporaryDir Dir;
};

// Runs Body in a child process that ends without running any destructor.
template <typename F>
pid_t Spawn(F Body) {
  const pid_t pid = fork();
  if (pid == 0) {
    Body();
    // Returning instead would let the child run the rest of the test as a second copy. _exit also
    // skips exit handlers and stream flushing, so output buffered before the fork is not printed
    // twice.
    _exit(0);
  }
  return pid;
}

// Returns the raw wait status: 0 means a normal exit with code 0, while a signal or another exit
// code gives a nonzero value.
int WaitFor(pid_t Pid) {
  int status = 0;
  waitpid(Pid, &status, 0);
  return status;
}

// A settings file of megabytes would be read whole and rewritten on every
// close: it is set aside, and the next write makes a small one.
TEST_F(SettingsFiles, OversizedFileIsSetAsideUnread) {
  // The file begins with a valid NormPos, so the failed read below shows that its content was not
  // used. The padding adds 10 * 200000 = 2000000 bytes.
  const QByteArray big = "[Software]\nOrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm\\NormPos=1,2,3,4\n" +
                         QByteArray("; padding\n").repeated(200000);
  WriteFile(UserFile(), big);
  {
    TSettingsRegistry registry(UserFile(), SystemFile());
    EXPECT_FALSE(registry.ReadString(kUser, kFormKey, "NormPos"));
    registry.WriteString(kUser, kFormKey, "ShowCmd", "1");
  }
  EXPECT_LT(QFileInfo(QString::fromStdString(UserFile())).size(), 1000);
  EXPECT_EQ(QFileInfo(QString::fromStdString(UserFile() + ".too-large")).size(), big.size());
}

TEST_F(SettingsFiles, DamagedFileReadsAsNothingAndIsReplacedByTheNextWrite) {
  // Each name also serves as the file name. The garbage is given an explicit length because its
  // first byte is zero and would otherwise end the text. The last case does hold a NormPos, but
  // outside [Software], so the form's key does not find it.
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"binary garbage", QByteArray("\x00\x01\xff\xfe[[[\x89PNG\r\n\x1a\n", 14).repeated(50)},
      {"cut inside a group name", "[Software\\OrvixSoft\\Orv"},
      {"cut inside a byte array", "[Software]\nToolbar_Configuration=@ByteArray(\\0\\x1"},
      {"value lines without a group", "=\n==\n\\\n%U\nNormPos=1,2,3,4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = Path(c.Name);
    WriteFile(file, c.Bytes);
    {
      TSettingsRegistry registry(file, SystemFile());
      EXPECT_FALSE(registry.ReadString(kUser, kFormKey, "NormPos"));
      EXPECT_NO_THROW(registry.WriteString(kUser, kFormKey, "NormPos", "100,50,900,650"));
    }
    // A second registry has to take the value from the file, so this checks what was stored and
    // not what the writer remembered.
    TSettingsRegistry reader(file, SystemFile());
    EXPECT_EQ(reader.ReadString(kUser, kFormKey, "NormPos"), "100,50,900,650");
  }
}

TEST_F(SettingsFiles, HandWrittenFilesReadAsTheyWereMeant) {
  // As an administrator writes the machine's defaults: no quotes around texts with commas.
  WriteFile(SystemFile(),
            "[Software]\n"
            "OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm\\NormPos=100 , 50,900,,650\n"
            "OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm\\ShowCmd=1\n"
            "OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm\\HintManager_Style=HSOVAL\n");
  TSettingsRegistry registry(UserFile(), SystemFile());
  const auto scope = TRegistryScope::System;
  // Blanks around the commas are dropped, but the empty item between two commas stays;
  // ParseFourNumbers later skips it.
  EXPECT_EQ(registry.ReadString(scope, kFormKey, "NormPos"), "100,50,900,,650");
  EXPECT_EQ(registry.ReadInteger(scope, kFormKey, "ShowCmd"), 1);
  EXPECT_EQ(registry.ReadString(scope, kFormKey, "HintManager_Style"), "HSOVAL");
}

TEST_F(SettingsFiles, WriterKilledMidWriteLeavesTheFileWhole) {
  {
    TSettingsRegistry registry(UserFile(), SystemFile());
    registry.WriteString(kUser, kFormKey, "NormPos", "100,50,900,650");
  }
  // A value large enough that each write takes a while; the kills land at
  // different moments of writing it.
  const std::size_t bigSize = 8u << 20;
  for (const int delayUs : {0, 300, 1000, 3000, 10000, 30000}) {
    SCOPED_TRACE(delayUs);
    // The child reports through this pipe that its registry is open, so the delay is counted from
    // the start of writing and not from the fork.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t writer = Spawn([&] {
      close(started[0]);
      TSettingsRegistry registry(UserFile(), SystemFile());
      std::string big(bigSize, 'x');
      for (int i = 0;; ++i) {
        // The first letter changes on every round, so no write repeats the value stored just
        // before it.
        big[0] = static_cast<char>('a' + i % 26);
        if (i == 0 && write(started[1], "w", 1) != 1) _exit(1);
        registry.WriteString(kUser, kFormKey, "Big", big);
      }
    });
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // assertion fail; otherwise the read would block for ever.
    close(started[1]);
    char signal = 0;
    ASSERT_EQ(read(started[0], &signal, 1), 1);
    close(started[0]);
    usleep(static_cast<useconds_t>(delayUs));
    kill(writer, SIGKILL);
    // Waiting reaps the child and makes sure it has ended before the reader opens the file.
    WaitFor(writer);

    TSettingsRegistry reader(UserFile(), SystemFile());
    EXPECT_EQ(reader.ReadString(kUser, kFormKey, "NormPos"), "100,50,900,650");
    // The value may be missing if the kill came before the first write was complete, but if
    // present it must have its full length.
    if (const auto big = reader.ReadString(kUser, kFormKey, "Big")) {
      EXPECT_EQ(big->size(), bigSize);
    }
    // The killed writer's lock does not keep later writers out.
    EXPECT_NO_THROW(reader.WriteString(kUser, kFormKey, "ShowCmd", "1"));
  }
  // Neither a lock file nor a temporary file may stay behind in the folder.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"user.conf"});
}

TEST_F(SettingsFiles, WritersClosingAtOnceKeepEachOthersValues) {
  {
    TSettingsRegistry registry(UserFile(), SystemFile());
    registry.WriteString(kUser, kFormKey, "Flags", "0");
  }
  // Nothing is ever written to this pipe. Both children block in read until the last write end
  // closes, which releases them together.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  constexpr int kValues = 40;
  auto writerOf = [&](char Who) {
    return Spawn([&, Who] {
      // The child inherits a write end of its own; left open, it would keep the pipe from ending
      // and the child would wait for ever.
      close(gate[1]);
      char go = 0;
      if (read(gate[0], &go, 1) < 0) _exit(1);  // the end of the file: both start at once
      TSettingsRegistry registry(UserFile(), SystemFile());
      for (int i = 0; i < kValues; ++i)
        registry.WriteString(kUser, kFormKey, std::string(1, Who) + std::to_string(i), std::to_string(i));
    });
  };
  const pid_t first = writerOf('A');
  const pid_t second = writerOf('B');
  close(gate[0]);
  close(gate[1]);
  EXPECT_EQ(WaitFor(first), 0);
  EXPECT_EQ(WaitFor(second), 0);

  TSettingsRegistry reader(UserFile(), SystemFile());
  EXPECT_EQ(reader.ReadString(kUser, kFormKey, "Flags"), "0");
  // Each writer has its own names, A0 to A39 and B0 to B39. A writer that saved only its own view
  // of the file would erase some of the other's.
  for (const char who : {'A', 'B'})
    for (int i = 0; i < kValues; ++i)
      EXPECT_EQ(reader.ReadString(kUser, kFormKey, std::string(1, who) + std::to_string(i)), std::to_string(i))
          << who << i;
}

TEST_F(SettingsFiles, GatheredWritesReachTheFileAtFlushOrDestruction) {
  // Opens a new registry for each call, so it sees only what has reached the file, not what the
  // writing registry still holds.
  auto stored = [&](const char* Name) {
    return TSettingsRegistry(UserFile(), SystemFile()).ReadString(kUser, kFormKey, Name);
  };
  {
    TSettingsRegistry registry(UserFile(), SystemFile(), TRegistrySync::OnFlush);
    registry.WriteString(kUser, kFormKey, "ShowCmd", "3");
    EXPECT_EQ(registry.ReadString(kUser, kFormKey, "ShowCmd"), "3");
    // The file does not exist yet, so the value just read came from memory.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(UserFile())));
    registry.Flush();
    EXPECT_EQ(stored("ShowCmd"), "3");
    registry.WriteString(kUser, kFormKey, "Flags", "0");
  }
  EXPECT_EQ(stored("Flags"), "0");
}

TEST_F(SettingsFiles, GatheredWriteToAReadOnlyPlaceFailsAtFlush) {
  // A plain file stands where the folder would have to be. Unlike missing permissions, this stops
  // the write even for root.
  WriteFile(Path("blocker"), "not a folder");
  TSettingsRegistry registry(Path("blocker/user.conf"), SystemFile(), TRegistrySync::OnFlush);
  registry.WriteString(kUser, kFormKey, "ShowCmd", "3");
  EXPECT_THROW(registry.Flush(), ERegistryError);
}

TEST_F(SettingsFiles, ProductFilesLiveInTheXdgFolders) {
  // The environment belongs to the whole process, so the old values are kept and put back at the
  // end for the tests that follow.
  const QByteArray home = qgetenv("XDG_CONFIG_HOME");
  const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
  qputenv("XDG_CONFIG_HOME", Dir.filePath("home").toUtf8());
  qputenv("XDG_CONFIG_DIRS", (Dir.filePath("machine") + ":/etc/xdg").toUtf8());
  const auto registry = TSettingsRegistry::ForProduct("OrvixSoft", "OrvixViewer");
  EXPECT_EQ(registry->FileName(kUser), Dir.filePath("home/OrvixSoft/OrvixViewer.conf").toStdString());
  EXPECT_EQ(registry->FileName(TRegistryScope::System),
            Dir.filePath("machine/OrvixSoft/OrvixViewer.conf").toStdString());
  qunsetenv("XDG_CONFIG_DIRS");
  EXPECT_EQ(TSettingsRegistry::SystemFileFor("OrvixSoft", "OrvixViewer"), "/etc/xdg/OrvixSoft/OrvixViewer.conf");
  for (const auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", home}, std::pair{"XDG_CONFIG_DIRS", dirs}}) {
    // A null array means the variable was not set, which differs from set but empty; only the
    // former is unset again.
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
}

}  // namespace
}  // namespace orvix
