/*
 * Reads single values from manifest objects and checks their type and range. The readers share one
 * pattern: Find looks the key up, a missing key gives the caller's fallback, and a wrong value
 * goes to Fail with the dotted path built by Where. Fail throws, so a reader that returns has a
 * usable value. CheckKeys should run on an object first: it proves that the value is an object and
 * that its keys are known.
 */
#include "tools/orvix/manifest_values.h"

#include "tools/orvix/manifest.h"
#include "tools/orvix/map_names.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool::manifest {

// Must not return: Choice ends with this call and has no value to give after it.
void Fail(const std::string& where, const std::string& detail) {
  throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + detail);
}

void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  // First, because the loop would walk an array's elements as if their indexes were keys.
  if (!object.is_object()) Fail(where, pack_texts::kWrongType);
  for (const auto& item : object.items()) {
    bool known = false;
    for (const char* key : allowed) known = known || item.key() == key;
    if (!known) Fail(where, std::string(pack_texts::kUnknownKey) + " \"" + item.key() + "\"");
  }
}

const json* Find(const json& object, const char* key) {
  // A key set to null is found, so the readers report a wrong value instead of using the fallback.
  // The pointer returned is into the object and lasts only as long as it.
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// "layers[2].style" and "opacity" give "layers[2].style.opacity"; at the top level the key stands
// alone.
std::string Where(const std::string& at, const char* key) { return at.empty() ? key : at + "." + key; }

std::string String(const json& object, const std::string& at, const char* key, const std::string& fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_string()) Fail(Where(at, key), pack_texts::kWrongType);
  return v->get<std::string>();
}

double Number(const json& object, const std::string& at, const char* key, double fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(Where(at, key), pack_texts::kWrongType);
  return v->get<double>();
}

int64_t Integer(const json& object, const std::string& at, const char* key, int64_t fallback, int64_t min, int64_t max) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  // 3.0 is refused, as it is stored as a floating-point number. The fallback is returned above
  // without a range test, so the caller must pass one that fits.
  if (!v->is_number_integer()) Fail(Where(at, key), pack_texts::kWrongType);
  const int64_t value = v->get<int64_t>();
  if (value < min || value > max) Fail(Where(at, key), pack_texts::kBadRange);
  return value;
}

bool Boolean(const json& object, const std::string& at, const char* key, bool fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(Where(at, key), pack_texts::kWrongType);
  return v->get<bool>();
}

double Size(const json& object, const std::string& at, const char* key, double fallback) {
  const double v = Number(object, at, key, fallback);
  // Unlike in Integer, the fallback passes through this test too.
  if (!(v >= 0 && v <= 1000)) Fail(Where(at, key), pack_texts::kBadRange);
  return v;
}

std::optional<emf::TEmfColor> StyleColor(const json& object, const std::string& at, const char* key,
                                         std::optional<emf::TEmfColor> fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  // "none" gives no colour even when the fallback has one, which is how a class removes an
  // inherited stroke or fill.
  if (v->is_string() && v->get<std::string>() == "none") return std::nullopt;
  const std::optional<uint32_t> c = v->is_string() ? ColorByName(v->get<std::string>()) : std::nullopt;
  // Pictures carry plain colours; system colour references are for the background only.
  if (!c || (*c >> 24) != 0) Fail(Where(at, key), pack_texts::kBadColor);
  // The lowest byte comes first: 0x00332211 gives 0x11, 0x22, 0x33.
  return emf::TEmfColor{uint8_t(*c & 0xFF), uint8_t((*c >> 8) & 0xFF), uint8_t((*c >> 16) & 0xFF)};
}

int Choice(const json& object, const std::string& at, const char* key, std::initializer_list<const char*> names,
           int fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  // Counts along with the names: "map" in {"screen", "map"} gives 1. The fallback is such an index
  // too. A value that is not a string matches no name and fails like an unknown one.
  int index = 0;
  for (const char* name : names) {
    if (v->is_string() && v->get<std::string>() == name) return index;
    ++index;
  }
  Fail(Where(at, key), pack_texts::kBadRange);
}

}  // namespace orvix::tool::manifest
