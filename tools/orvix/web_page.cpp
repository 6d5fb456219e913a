/*
 * Builds a single self-contained HTML page around the map's data. The data goes in as Base64
 * inside an inert script element, followed by the bundled script that reads it. With a sealed map,
 * the ciphertext takes the place of the plain data, and the salt, nonce and iteration count travel
 * beside it as attributes. Without ORVIX_WEB_PAGE the script and style are empty, which
 * HaveWebPage lets a caller find out first.
 */
#include "tools/orvix/web_page.h"

#include <QByteArray>

#include <cstddef>

#ifdef ORVIX_WEB_PAGE
// Generated from web/ by its build script (web_page_bundle.cpp).
extern const char kOrvixWebScript[];
extern const std::size_t kOrvixWebScriptSize;
extern const char kOrvixWebStyle[];
extern const std::size_t kOrvixWebStyleSize;
#endif

namespace orvix::tool {
namespace {

std::string Base64(const std::vector<uint8_t>& bytes) {
  // fromRawData does not copy, so the view must not outlive `bytes`; here it ends with the
  // expression.
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
      .toBase64()
      .toStdString();
}

// Text for HTML content and attribute values.
std::string Escaped(std::string_view text) {
  // Going byte by byte is fine for UTF-8, whose multi-byte sequences contain no ASCII bytes.
  // Single quotes pass unchanged, so attribute values must stand in double quotes.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Nothing leaves the page: no fetch, image, font or frame from anywhere but
// the page itself and what it makes in memory.
constexpr const char* kPolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data: blob:; "
    "font-src data:; worker-src blob:; connect-src data: blob:";

}  // namespace

bool HaveWebPage() {
#ifdef ORVIX_WEB_PAGE
  return true;
#else
  return false;
#endif
}

std::string WebPageHtml(const std::vector<uint8_t>& data, const std::optional<TSealedData>& sealed,
                        std::string_view title) {
  std::string_view script, style;
#ifdef ORVIX_WEB_PAGE
  script = {kOrvixWebScript, kOrvixWebScriptSize};
  style = {kOrvixWebStyle, kOrvixWebStyleSize};
#endif
  std::string html;
  html += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, viewport-fit=cover\">\n";
  // A policy in a meta element governs only what follows it, so it precedes the style and scripts.
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kPolicy) + "\">\n";
  html += "<title>" + Escaped(sealed ? std::string_view("Карта") : title) + "</title>\n";
  html += "<style>\n" + std::string(style) + "\n</style>\n</head>\n<body>\n";
  // The browser does not run a script of this type, and Base64 has no "<" that could close the
  // element early.
  html += "<script id=\"orvix-map\" type=\"application/octet-stream\"";
  if (sealed) {
    html += " data-salt=\"" + Base64(sealed->Salt) + "\" data-nonce=\"" + Base64(sealed->Nonce) +
            "\" data-iterations=\"" + std::to_string(sealed->Iterations) + "\"";
  }
  html += ">";
  html += Base64(sealed ? sealed->Ciphertext : data);
  html += "</script>\n<script>\n" + std::string(script) + "\n</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace orvix::tool
