// `orvix render` as users call it: the PNG it writes and how it refuses bad
// input.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPicture = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/writer/writer_shapes16.emf");

QString ToolPath() { return QStringLiteral(ORVIX_TOOL); }

struct ToolRun {
  int status = -1;
  QString errors;
};

ToolRun RunTool(const QStringList& args) {
  QProcess process;
  process.start(ToolPath(), QStringList{"render"} + args);
  EXPECT_TRUE(process.waitForFinished(30000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardError())};
}

class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    if (ToolPath().isEmpty()) GTEST_SKIP() << "the orvix tool is not built in this build tree";
  }
};

TEST_F(RenderCommandTest, WritesThePictureOverTheBackground) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath("out.png");
  const ToolRun run = RunTool({kPicture, "--size", "400x300", "--background", "#102030", "-o", out});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const QImage image(out);
  ASSERT_EQ(image.size(), QSize(400, 300));
  // Unpainted pixels keep the background; the picture paints its areas.
  EXPECT_EQ(image.pixel(210, 140) & 0xFFFFFF, 0x102030u);  // between the features
  EXPECT_EQ(image.pixel(50, 50) & 0xFFFFFF, 0xC8E6AAu);    // the district's fill
}

TEST_F(RenderCommandTest, DefaultBackgroundIsWhite) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.png");
  ASSERT_EQ(RunTool({"--size", "80X60", kPicture, "-o", out}).status, 0);
  EXPECT_EQ(QImage(out).pixel(42, 28) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RenderCommandTest, RefusesBadInputWithAMessage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath("out.png");
  const QString notEmf = dir.filePath("not.emf");
  {
    QFile f(notEmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
  }
  struct Case {
    const char* name;
    QStringList args;
    int status;
  };
  const Case cases[] = {
      {"no arguments", {}, 2},
      {"no size", {kPicture, "-o", out}, 2},
      {"no output", {kPicture, "--size", "10x10"}, 2},
      {"size without value", {kPicture, "-o", out, "--size"}, 2},
      {"zero size", {kPicture, "--size", "0x10", "-o", out}, 2},
      {"huge size", {kPicture, "--size", "20000x10", "-o", out}, 2},
      {"size without height", {kPicture, "--size", "10", "-o", out}, 2},
      {"negative size", {kPicture, "--size", "-5x10", "-o", out}, 2},
      {"bad colour", {kPicture, "--size", "10x10", "--background", "#12345", "-o", out}, 2},
      {"colour not hex", {kPicture, "--size", "10x10", "--background", "#GG0000", "-o", out}, 2},
      {"unknown option", {kPicture, "--size", "10x10", "--dpi", "96", "-o", out}, 2},
      {"two inputs", {kPicture, kPicture, "--size", "10x10", "-o", out}, 2},
      {"missing file", {dir.filePath("none.emf"), "--size", "10x10", "-o", out}, 1},
      {"not a picture", {notEmf, "--size", "10x10", "-o", out}, 1},
      {"unwritable output", {kPicture, "--size", "10x10", "-o", dir.filePath("no/such/dir/out.png")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_FALSE(run.errors.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(out));
  }
}

}  // namespace
