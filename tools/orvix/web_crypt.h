#pragma once
// Encryption of the page's map for a password: AES-256-GCM under a key
// derived by PBKDF2-HMAC-SHA256, the forms the browser's Web Crypto undoes.

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::tool {

struct TSealedData {
  std::vector<uint8_t> Salt;        // 16 random bytes
  std::vector<uint8_t> Nonce;       // 12 random bytes
  uint32_t Iterations = 0;
  std::vector<uint8_t> Ciphertext;  // followed by the 16-byte tag, as Web Crypto wants it
};

// PBKDF2 rounds: the page pays them once per try, a guesser once per guess.
inline constexpr uint32_t kWebKeyIterations = 600000;

// Throws EOrvixError when the system's cryptography fails.
TSealedData SealWithPassword(const std::vector<uint8_t>& plain, const std::string& passwordUtf8,
                             uint32_t iterations = kWebKeyIterations);

}  // namespace orvix::tool
