// Text templates over a feature's fields: optional bracketed parts, literal
// braces and brackets, and the errors of malformed templates.

#include <ogrsf_frmts.h>

#include <QLocale>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tools/orvix/manifest.h"
#include "tools/orvix/text_template.h"

namespace orvix::tool {
namespace {

// A feature of fields name, pop (integer: NULL, never empty) and note;
// nullopt leaves a field NULL.
struct TFields {
  std::optional<const char*> Name, Pop, Note;
};

class TextTemplate : public testing::Test {
protected:
  TextTemplate() {
    fields->Reference();  // held here, so that a feature dropping it does not free it
    for (const auto& [name, type] : {std::pair{"name", OFTString}, {"pop", OFTInteger}, {"note", OFTString}}) {
      OGRFieldDefn field(name, type);
      fields->AddFieldDefn(&field);
    }
  }
  std::string Render(const std::string& text, const TFields& values) {
    TTextTemplate t(text, "layers[0].objects.text");
    t.Bind(*fields, "слой");
    OGRFeature feature(fields.get());
    const std::optional<const char*>* v[] = {&values.Name, &values.Pop, &values.Note};
    for (int i = 0; i < 3; ++i) {
      if (*v[i])
        feature.SetField(i, **v[i]);
      else
        feature.SetFieldNull(i);
    }
    return t.Render(feature);
  }

  std::unique_ptr<OGRFeatureDefn, void (*)(OGRFeatureDefn*)> fields{new OGRFeatureDefn("t"),
                                                                   [](OGRFeatureDefn* d) { d->Release(); }};
};

TEST_F(TextTemplate, OptionalPartsAreLeftOutWhenAFieldOfTheirOwnIsEmptyOrNull) {
  const std::string full = "{name}[ — {pop} чел.][ ({note})]";
  const struct {
    const char* Template;
    TFields Values;
    const char* Text;
  } cases[] = {
      {full.c_str(), {"Пётр и Павел", std::nullopt, std::nullopt}, "Пётр и Павел"},
      {full.c_str(), {"Пётр и Павел", "1200", ""}, "Пётр и Павел — 1200 чел."},
      {full.c_str(), {"Пётр и Павел", std::nullopt, "  "}, "Пётр и Павел"},
      {full.c_str(), {"Пётр и Павел", std::nullopt, "село"}, "Пётр и Павел (село)"},
      {full.c_str(), {"Пётр и Павел", "1200", "село"}, "Пётр и Павел — 1200 чел. (село)"},
      // Nothing shown has a value: no text at all, as without brackets.
      {full.c_str(), {std::nullopt, std::nullopt, std::nullopt}, ""},
      {"Дом[ {note}]", {std::nullopt, std::nullopt, std::nullopt}, ""},
      // A part goes when any field of its own is missing.
      {"{name}[, {pop} / {note}]", {"Тверь", "400000", std::nullopt}, "Тверь"},
      // Nested parts decide by their own fields; a dropped inner part leaves the outer one.
      {"{name}[ ({note}[, {pop} чел.])]", {"Тверь", std::nullopt, "город"}, "Тверь (город)"},
      {"{name}[ ({note}[, {pop} чел.])]", {"Тверь", "400000", std::nullopt}, "Тверь"},
      {"{name}[ ({note}[, {pop} чел.])]", {"Тверь", "400000", "город"}, "Тверь (город, 400000 чел.)"},
      // A part without fields is always kept; doubled brackets and braces are literal.
      {"{name}[ *]", {"Тверь", std::nullopt, std::nullopt}, "Тверь *"},
      {"[[{name}]] {{{pop}}}", {"Тверь", std::nullopt, std::nullopt}, "[Тверь] {}"},
      {"{name}[ [[{pop}]]]", {"Тверь", std::nullopt, std::nullopt}, "Тверь"},
      {"{name}[ [[{pop}]]]", {"Тверь", "5", std::nullopt}, "Тверь [5]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Template);
    EXPECT_EQ(Render(c.Template, c.Values), c.Text);
  }
}

// ":n" groups a number's digits as the user's locale does; other fields and
// NULLs are as without it.
TEST_F(TextTemplate, NumbersWithColonNAreGroupedInTheUsersNotation) {
  const QLocale saved;
  const std::string nbsp = "\xC2\xA0";
  const struct {
    QLocale Locale;
    TFields Values;
    const char* Template;
    std::string Text;
  } cases[] = {
      {QLocale(QLocale::Russian, QLocale::Russia), {"Москва", "140041247", {}}, "{name} — {pop:n} чел.",
       "Москва — 140" + nbsp + "041" + nbsp + "247 чел."},
      {QLocale(QLocale::English, QLocale::UnitedStates), {"X", "140041247", {}}, "{pop:n}", "140,041,247"},
      {QLocale::c(), {"X", "-5000", {}}, "{pop:n}", "-5" + nbsp + "000"},
      {QLocale(QLocale::Russian, QLocale::Russia), {"X", "999", {}}, "{pop:n}", "999"},
      {QLocale(QLocale::Russian, QLocale::Russia), {"Тверь", {}, {}}, "{name}[ — {pop:n}]", "Тверь"},
      {QLocale(QLocale::Russian, QLocale::Russia), {"12345", "1", {}}, "{name:n}", "12345"},
  };
  for (const auto& c : cases) {
    QLocale::setDefault(c.Locale);
    EXPECT_EQ(Render(c.Template, c.Values), c.Text) << c.Template;
  }
  QLocale::setDefault(saved);
}

TEST_F(TextTemplate, MalformedTemplatesNameTheManifestKey) {
  for (const char* text : {"{name}[ — {pop}", "{name}] — {pop}", "[{name}]]", "{name", "{}", "[{name}[ {pop}]"}) {
    SCOPED_TRACE(text);
    try {
      TTextTemplate t(text, "layers[2].objects.text");
      ADD_FAILURE() << "no error";
    } catch (const EManifestError& e) {
      EXPECT_NE(std::string(e.what()).find("layers[2].objects.text"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace orvix::tool
