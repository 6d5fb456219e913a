/*
 * Turns a UTF-8 password into Windows-1251 bytes, looking first for characters that have no place
 * there, so the conversion runs only on text it can represent.
 */
#include "tools/orvix/map_password.h"

#include "base/cp1251.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {

std::string MapPassword(const std::string& utf8) {
  const std::string missing = CharactersOutsideCp1251(utf8);
  if (!missing.empty())
    throw EManifestError(std::string(pack_texts::kManifestError) + ": password: " + pack_texts::kPasswordOutsideCodePage +
                         " «" + missing + "»");
  return Utf8ToCp1251(utf8);
}

}  // namespace orvix::tool
