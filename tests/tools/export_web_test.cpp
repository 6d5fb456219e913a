// `orvix export-web` refusing what it cannot do, leaving nothing under the
// output's name, and sealing a map that has a password.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/orvix_tool_fixture.h"

namespace orvix {
namespace {

// Runs the command through the fixture's Run and judges it by exit status, stderr and the files
// left in the test's folder. SecretMap packs the protected map that both tests start from. The
// first test gives inputs and outputs that must be refused, then looks for leftovers; the second
// exports the protected map with its password and sets that page against one made from kDemo,
// which needs none.
const std::string kDemo = ORVIX_DEMO_VIEWER;

class ExportWeb : public OrvixTool {
protected:
  // A bare map with a password and one small picture.
  fs::path SecretMap() {
    fs::copy(kSource / "tests/tools/data/tiny.emf", dir / "tiny.emf");
    const json manifest = {{"title", "Тайная карта"}, {"password", "тайна"}, {"layers", {{{"picture", "tiny.emf"}}}}};
    const fs::path map = dir / "secret.orvixmap";
    const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + map.string() + "' --map-only");
    // Not an ASSERT: that leaves through a plain return, which a function with a result does not
    // allow. After a failed pack the path is still returned.
    EXPECT_EQ(r.Status, 0) << r.Err;
    return map;
  }
};

// Quotes inside the path are not escaped, so it must hold no single quote.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

TEST_F(ExportWeb, RefusesWithAReasonAndLeavesNoOutput) {
  const fs::path secret = SecretMap();
  std::ofstream(dir / "garbage.orvixmap") << "это не карта";
  // Outputs differ by case, so a file left by one cannot be taken for another's.
  struct TCase {
    std::string Args;
    fs::path Output;
    std::string Reason;
  } cases[] = {
      {Q(dir / "missing"), dir / "a.html", "missing"},
      {Q(dir / "garbage.orvixmap"), dir / "b.html", ""},
      {Q(secret), dir / "c.html", "защищена паролем"},
      {Q(secret) + " --password неверно", dir / "d.html", "неверный пароль"},
      {Q(kDemo), dir / "no" / "such" / "folder" / "e.html", "e.html"},
  };
  for (const TCase& c : cases) {
    const TRun r = Run("export-web " + c.Args + " -o " + Q(c.Output));
    EXPECT_EQ(r.Status, 1) << c.Args;
    EXPECT_NE(r.Err.find("orvix export-web: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(c.Output)) << c.Args;
  }
  // A failed export keeps what was under the name before; an input is never the output.
  std::ofstream(dir / "kept.html") << "прежний";
  EXPECT_EQ(Run("export-web " + Q(secret) + " -o " + Q(dir / "kept.html")).Status, 1);
  EXPECT_EQ(ReadFile(dir / "kept.html"), "прежний");
  const std::string map = ReadFile(secret);
  // The password is right here, so the ground for refusal is that the output is the input itself.
  EXPECT_EQ(Run("export-web " + Q(secret) + " --password тайна -o " + Q(secret)).Status, 1);
  EXPECT_EQ(ReadFile(secret), map);
  // The last case named a folder that does not exist; a failed export must not create it.
  EXPECT_FALSE(fs::exists(dir / "no"));
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(ExportWeb, SealsAMapWithAPasswordAndShowsNothingOfIt) {
  const fs::path secret = SecretMap();
  const fs::path page = dir / "secret.html";
  const TRun r = Run("export-web " + Q(secret) + " --password тайна -o " + Q(page));
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::string html = ReadFile(page);
  EXPECT_NE(html.find("data-salt=\""), std::string::npos);
  EXPECT_NE(html.find("data-iterations=\"600000\""), std::string::npos);
  EXPECT_NE(html.find("<title>Карта</title>"), std::string::npos);
  // The title belongs to the map's content, so the sealed page bears a general one instead.
  EXPECT_EQ(html.find("Тайная"), std::string::npos);

  // Without a password the title is the page's.
  const TRun open = Run("export-web " + Q(kDemo) + " -o " + Q(dir / "open.html"));
  ASSERT_EQ(open.Status, 0) << open.Err;
  const std::string openHtml = ReadFile(dir / "open.html");
  EXPECT_NE(openHtml.find("<title>Европа: демонстрационная карта</title>"), std::string::npos);
  EXPECT_EQ(openHtml.find("data-salt"), std::string::npos);
  EXPECT_NE(openHtml.find("default-src 'none'"), std::string::npos);  // nothing may be fetched
}

}  // namespace
}  // namespace orvix
