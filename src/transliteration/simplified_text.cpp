#include "transliteration/simplified_text.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "base/cp1251.h"
#include "base/utf8.h"

namespace orvix {
namespace {

// Letters of Cyrillic alphabets other than Russian that have no decomposition
// for the rest to strip, with the Russian letter that reads nearest. ICU's
// transliterators only lead from Cyrillic to Latin.
constexpr std::pair<char32_t, char32_t> kCyrillicNearest[] = {
    {0x04D8, 0x0410}, {0x04D9, 0x0430},  // Ә ә
    {0x0492, 0x0413}, {0x0493, 0x0433},  // Ғ ғ
    {0x049A, 0x041A}, {0x049B, 0x043A},  // Қ қ
    {0x04A2, 0x041D}, {0x04A3, 0x043D},  // Ң ң
    {0x04E8, 0x041E}, {0x04E9, 0x043E},  // Ө ө
    {0x04AE, 0x0423}, {0x04AF, 0x0443},  // Ү ү
    {0x04B0, 0x0423}, {0x04B1, 0x0443},  // Ұ ұ
    {0x04BA, 0x0425}, {0x04BB, 0x0445},  // Һ һ
    {0x04B2, 0x0425}, {0x04B3, 0x0445},  // Ҳ ҳ
    {0x04B6, 0x0427}, {0x04B7, 0x0447},  // Ҷ ҷ
    {0x0498, 0x0417}, {0x0499, 0x0437},  // Ҙ ҙ
    {0x04AA, 0x0421}, {0x04AB, 0x0441},  // Ҫ ҫ
    {0x04A0, 0x041A}, {0x04A1, 0x043A},  // Ҡ ҡ
};

constexpr const char* kToLatin = "Any-Latin; Latin-ASCII; NFD; [:Nonspacing Mark:] Remove; NFC";

// The transliterator is built once; ICU's are not safe to share between
// threads, so its use is serialised.
class TLatinTransliterator {
public:
  TLatinTransliterator() {
    UErrorCode status = U_ZERO_ERROR;
    FTransliterator.reset(icu::Transliterator::createInstance(kToLatin, UTRANS_FORWARD, status));
    if (U_FAILURE(status)) FTransliterator.reset();
  }
  icu::UnicodeString Apply(icu::UnicodeString text) {
    const std::lock_guard lock(FMutex);
    if (FTransliterator) FTransliterator->transliterate(text);
    return text;
  }

private:
  std::mutex FMutex;
  std::unique_ptr<icu::Transliterator> FTransliterator;
};

TLatinTransliterator& LatinTransliterator() {
  static TLatinTransliterator transliterator;
  return transliterator;
}

const icu::Normalizer2* Nfc() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  return U_SUCCESS(status) ? n : nullptr;
}

const icu::Normalizer2* Nfd() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
  return U_SUCCESS(status) ? n : nullptr;
}

// A Cyrillic letter as a letter of the code page: its base without marks,
// or the nearest Russian letter; 0 when neither exists.
char32_t NearestCyrillic(char32_t cp) {
  UErrorCode status = U_ZERO_ERROR;
  if (uscript_getScript(UChar32(cp), &status) != USCRIPT_CYRILLIC || U_FAILURE(status)) return 0;
  if (const icu::Normalizer2* nfd = Nfd()) {
    icu::UnicodeString decomposed;
    if (nfd->getDecomposition(UChar32(cp), decomposed) && decomposed.length() > 0 &&
        InCp1251(char32_t(decomposed.char32At(0))))
      return char32_t(decomposed.char32At(0));
  }
  for (const auto& [from, to] : kCyrillicNearest)
    if (from == cp) return to;
  return 0;
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

std::string SimplifiedCp1251(std::string_view utf8) {
  if (CharactersOutsideCp1251(utf8).empty()) return Utf8ToCp1251(utf8);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
  if (const icu::Normalizer2* nfc = Nfc()) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString composed = nfc->normalize(text, status);
    if (U_SUCCESS(status)) text = composed;
  }
  // Runs of characters the code page lacks are transliterated together, so
  // that a word of another script keeps its context.
  std::string out;
  icu::UnicodeString run;
  const auto flush = [&] {
    if (run.isEmpty()) return;
    out += Utf8ToCp1251(ToUtf8(LatinTransliterator().Apply(run)));
    run.remove();
  };
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const char32_t cp = char32_t(text.char32At(i));
    const char32_t kept = InCp1251(cp) ? cp : NearestCyrillic(cp);
    if (kept) {
      flush();
      std::string one;
      AppendUtf8(one, kept);
      out += Utf8ToCp1251(one);
    } else {
      run.append(UChar32(cp));
    }
  }
  flush();
  if (Blank(out) && !Blank(utf8)) return Utf8ToCp1251(utf8);
  return out;
}

}  // namespace orvix
