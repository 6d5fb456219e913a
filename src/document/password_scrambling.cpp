#include "document/password_scrambling.h"

namespace orvix {

std::string UnscramblePassword(std::string_view stored) {
  std::string result(stored);
  for (size_t i = 0; i < result.size(); ++i) {
    const auto b = uint8_t(uint8_t(stored[i]) - kPasswordScrambleConstant);
    result[i] = char(b ^ kPasswordScrambleKey[(i + 1) % 8]);
  }
  return result;
}

std::string ScramblePassword(std::string_view plain) {
  std::string result(plain);
  for (size_t i = 0; i < result.size(); ++i) {
    const auto b = uint8_t(uint8_t(plain[i]) ^ kPasswordScrambleKey[(i + 1) % 8]);
    result[i] = char(uint8_t(b + kPasswordScrambleConstant));
  }
  return result;
}

}  // namespace orvix
