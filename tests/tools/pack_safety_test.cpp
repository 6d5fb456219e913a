// `orvix pack` run as a process against outputs and inputs that must not be
// touched or read: devices, FIFOs, folders, its own inputs, oversized files,
// and a password the map's code page cannot hold.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/tool_process.h"

namespace {

namespace fs = std::filesystem;

class PackSafety : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orvix_pack_safety_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    fs::copy_file(fs::path(ORVIX_SOURCE_DIR) / "tests/tools/data/tiny.emf", dir / "tiny.emf");
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  std::string Read(const std::string& name) { return orvix::ReadFile(dir / name); }

  // Exit status of `orvix pack` on the manifest with `output`; stderr in `err`.
  int Pack(const std::string& manifest, const std::string& output) {
    const std::string command = "cd '" + dir.string() + "' && '" + ORVIX_TOOL + "' pack " + manifest + " -o " + output +
                                " --map-only 2>stderr.txt";
    const int raw = std::system(command.c_str());
    err = Read("stderr.txt");
    fs::remove(dir / "stderr.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // Names in the folder besides the given ones: temporary files left behind.
  int Leftovers(std::initializer_list<std::string> known) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      n += std::find(known.begin(), known.end(), name) == known.end();
    }
    return n;
  }

  fs::path dir;
  std::string err;
};

const char* kManifest = R"({"title": "t", "layers": [{"picture": "tiny.emf",
  "extent": {"left": 0, "top": 1, "right": 1, "bottom": 0}}]})";

TEST_F(PackSafety, RefusesOutputsThatAreNotNewOrRegularOrAreInputs) {
  Write("m.json", kManifest);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  struct Case {
    const char* output;
    const char* message;
  };
  const Case cases[] = {
      {"fifo", "не обычный файл"},
      {"/dev/null", "не обычный файл"},
      {"folder", "папка"},
      {"m.json", "один из исходных файлов"},
      {"tiny.emf", "один из исходных файлов"},
      {"./../$(basename $PWD)/m.json", "один из исходных файлов"},  // the same file by another path
  };
  const std::string picture = Read("tiny.emf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(Pack("m.json", c.output), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  struct stat st{};
  ASSERT_EQ(::stat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Read("m.json"), kManifest);
  EXPECT_EQ(Read("tiny.emf"), picture);
  EXPECT_EQ(Leftovers({"m.json", "tiny.emf", "fifo", "folder"}), 0);
}

TEST_F(PackSafety, WritesUnderAUniqueTemporaryName) {
  Write("m.json", kManifest);
  Write("out.part", "someone else's file");
  ASSERT_EQ(Pack("m.json", "out"), 0) << err;
  EXPECT_EQ(Read("out.part"), "someone else's file");
  EXPECT_GT(fs::file_size(dir / "out"), 0u);
  EXPECT_EQ(Leftovers({"m.json", "tiny.emf", "out", "out.part"}), 0);
}

TEST_F(PackSafety, ReadsOnlyRegularFilesWithinTheFormatsLimits) {
  // Sparse: a picture of 2 GiB costs nothing on disk and is refused unread.
  { std::ofstream(dir / "big.emf"); }
  fs::resize_file(dir / "big.emf", uint64_t(1) << 31);
  struct Case {
    const char* picture;
    const char* message;
  };
  const Case cases[] = {{"/dev/zero", "это не обычный файл"}, {"big.emf", "больше 2147483647 байт"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Write("m.json", std::string(R"({"layers": [{"picture": ")") + c.picture + "\"}]}");
    EXPECT_EQ(Pack("m.json", "out"), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
}

TEST_F(PackSafety, RefusesAPasswordOutsideTheCodePage) {
  Write("m.json", R"({"password": "密码ок密"})");
  EXPECT_EQ(Pack("m.json", "out"), 1);
  EXPECT_NE(err.find("Windows-1251"), std::string::npos) << err;
  EXPECT_NE(err.find("«密码»"), std::string::npos) << err;
  Write("m.json", R"({"password": "пароль"})");
  EXPECT_EQ(Pack("m.json", "out"), 0) << err;
}

}  // namespace

namespace {

// Each failure says what is wrong, in Russian, rather than a generic or
// English message.
TEST_F(PackSafety, MessagesNameTheirCause) {
  Write("g.geojson", R"({"type": "Feature", "properties": {"name": "a"},
    "geometry": {"type": "Point", "coordinates": [1e308, 1]}})");
  struct Case {
    const char* manifest;
    const char* message;
  };
  const Case cases[] = {
      {R"({"minScale": 1e400})", "число вне допустимого диапазона"},
      {"{\n  \"title\": x\n}", "не является документом JSON (строка 2"},
      {R"({"layers": [{"objects": {"geojson": "g.geojson"}, "style": {}}]})", "нет охвата, в который можно нарисовать"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    Write("m.json", c.manifest);
    EXPECT_EQ(Pack("m.json", "out"), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // A program without a map is told as the viewer tells it.
  const std::string command = std::string("'") + ORVIX_TOOL + "' info '" + ORVIX_TOOL + "' 2>'" + (dir / "e").string() + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(Read("e").find("Ресурс ORVIX_VIEWER_DATA не найден"), std::string::npos) << Read("e");
}

}  // namespace
