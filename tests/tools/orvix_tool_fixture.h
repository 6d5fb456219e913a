#pragma once
// Runs the built orvix tool as a process in a fresh folder per test, and
// reads what it packed with info and with the document reader.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/file_stream.h"
#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "document/data_resource.h"
#include "document/map_viewer_data.h"
#include "tests/tools/tool_process.h"

namespace orvix {

namespace fs = std::filesystem;
using nlohmann::json;

inline const fs::path kSource = ORVIX_SOURCE_DIR;

// Appends `payload` to `file` as the resource `name`, as a later writer would.
inline void AppendResource(const fs::path& file, std::string_view name, const std::string& payload) {
  TMemoryStream resource;
  WriteStreamBuffer(resource, payload.data(), payload.size());
  WriteResourceTrailer(resource, name, payload.size());
  const std::vector<uint8_t>& bytes = resource.Bytes();
  std::ofstream(file, std::ios::binary | std::ios::app)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class OrvixTool : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orvix_tool_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  TRun Run(const std::string& args) { return RunCaught(std::string("'") + ORVIX_TOOL + "' " + args, dir); }

  fs::path WriteManifest(const json& manifest, const std::string& name = "map.json") {
    std::ofstream(dir / name) << manifest.dump(2);
    return dir / name;
  }

  json Info(const fs::path& file) {
    const TRun r = Run("info '" + file.string() + "'");
    EXPECT_EQ(r.Status, 0) << r.Err;
    return json::parse(r.Out);
  }

  std::unique_ptr<TMapViewerData> Load(const fs::path& file) {
    auto doc = std::make_unique<TMapViewerData>();
    TFileRegionStream in(file.string());
    doc->LoadFromStream(in);
    return doc;
  }

  fs::path dir;
};

}  // namespace orvix
