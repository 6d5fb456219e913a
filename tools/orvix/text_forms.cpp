/*
 * Splits each text into a Windows-1251 form for the map stream and, where that form loses
 * something, an exact UTF-8 copy in the document's FullTexts. StreamText fills that store while
 * the map is built; FullTextsReport and FullTextsResource read it afterwards, so they must run
 * once the texts are in.
 */
#include "tools/orvix/text_forms.h"

#include "base/cp1251.h"
#include "base/stream_io.h"
#include "document/data_resource.h"
#include "document/texts.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"
#include "transliteration/simplified_text.h"

namespace orvix::tool {
namespace {

// Texts named in the report, and the characters shown of each.
constexpr size_t kReportedTexts = 5;
constexpr size_t kReportedChars = 60;

// A text for the terminal: on one line, without control characters, cut short.
std::string Reported(std::string_view utf8) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Bytes that do not continue a sequence are counted as characters. The test comes before the
    // byte is appended, so the cut falls between characters and never inside one: the 61st is
    // replaced by the ellipsis.
    if ((c & 0xC0) != 0x80 && ++chars > kReportedChars) return out + "…";
    out += c < 0x20 || c == 0x7F ? ' ' : char(c);
  }
  return out;
}

// Finds the stream's form of a text by its key. The title and author keys are compared first,
// before the key's layer is used as an index; a negative Object means the layer's own name.
std::string StreamTextOf(const TMapViewerData& document, TTextKey key) {
  if (key == kTitleKey) return Cp1251ToUtf8(document.Title);
  if (key == kAuthorKey) return Cp1251ToUtf8(document.Author);
  const TMapViewerLayer& layer = document.Layer(key.Layer);
  return Cp1251ToUtf8(key.Object < 0 ? std::string_view(layer.Name) : layer.ObjectText(key.Object));
}

// 1 текст, 2 текста, 5 текстов.
const char* CountFormat(size_t n) {
  // The last digit decides, except for the teens: 21 takes the first form and 22 the second, but
  // 11 and 12 take the third.
  if (n % 10 == 1 && n % 100 != 11) return pack_texts::kFullTextsOne;
  if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return pack_texts::kFullTextsFew;
  return pack_texts::kFullTextsMany;
}

}  // namespace

std::string_view TrimmedText(std::string_view utf8) {
  while (!utf8.empty() && static_cast<unsigned char>(utf8.front()) <= ' ') utf8.remove_prefix(1);
  while (!utf8.empty() && static_cast<unsigned char>(utf8.back()) <= ' ') utf8.remove_suffix(1);
  return utf8;
}

std::string StreamText(TMapViewerData& document, TTextKey key, std::string_view utf8) {
  std::string simplified = SimplifiedCp1251(utf8);
  // Converting back to UTF-8 shows whether anything was lost; an equal result needs no second
  // copy.
  if (Cp1251ToUtf8(simplified) != utf8) document.FullTexts.Set(key, utf8);
  return simplified;
}

std::string FullTextsReport(const TMapViewerData& document, bool kept, const TLayerRoles& roles) {
  // The names of band layers repeat their owner's: the maker's texts are counted.
  std::vector<TTextKey> keys = document.FullTexts.Keys();
  // A negative Object marks a name, so the object texts of band layers still count.
  std::erase_if(keys, [&roles](const TTextKey& k) { return k.Object < 0 && roles.OwnerOf(k.Layer) >= 0; });
  const size_t count = keys.size();
  if (count == 0) return {};
  std::string examples;
  for (size_t i = 0; i < keys.size() && i < kReportedTexts; ++i) {
    if (!examples.empty()) examples += ", ";
    examples += Reported(*document.FullTexts.Find(keys[i])) + " → " + Reported(StreamTextOf(document, keys[i]));
  }
  if (count > kReportedTexts) examples += ", …";
  std::string report = CountFormat(count);
  // Each of the three count formats must contain "%n", since replace throws when find returns
  // npos.
  report.replace(report.find("%n"), 2, std::to_string(count));
  report += !kept ? pack_texts::kFullTextsNotKept : count == 1 ? pack_texts::kFullTextKept : pack_texts::kFullTextsKept;
  return report + examples;
}

std::string FullTextsResource(const TMapViewerData& document) {
  if (document.FullTexts.Empty()) return {};
  std::string bytes = document.FullTexts.Serialize();
  // The limit applies to the serialized bytes, not to the number of texts or their characters.
  if (bytes.size() > kMaxFullTextsBytes)
    throw EManifestError(std::string(pack_texts::kManifestError) + ": " + document_texts::kFullTextsTooLarge);
  return bytes;
}

}  // namespace orvix::tool
