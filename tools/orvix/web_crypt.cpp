/*
 * Seals a byte block with a password through OpenSSL and returns all that decryption needs besides
 * the password. The random salt is drawn first because key derivation reads it; the derived key
 * and the nonce then drive one AES-GCM pass. OpenSSL results go through Check, so a failed step
 * throws instead of returning a half-filled result.
 */
#include "tools/orvix/web_crypt.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "base/errors.h"
#include "tools/orvix/export_web_texts.h"

namespace orvix::tool {
namespace {

void Check(bool ok) {
  if (!ok) throw EOrvixError(export_web_texts::kNoCrypto);
}

}  // namespace

TSealedData SealWithPassword(const std::vector<uint8_t>& plain, const std::string& passwordUtf8,
                             uint32_t iterations) {
  TSealedData sealed;
  sealed.Iterations = iterations;
  sealed.Salt.resize(16);
  sealed.Nonce.resize(12);
  Check(RAND_bytes(sealed.Salt.data(), int(sealed.Salt.size())) == 1);
  Check(RAND_bytes(sealed.Nonce.data(), int(sealed.Nonce.size())) == 1);
  unsigned char key[32];
  Check(PKCS5_PBKDF2_HMAC(passwordUtf8.data(), int(passwordUtf8.size()), sealed.Salt.data(),
                          int(sealed.Salt.size()), int(iterations), EVP_sha256(), sizeof key, key) == 1);
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                               EVP_CIPHER_CTX_free);
  Check(context != nullptr);
  Check(EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1);
  // The cipher is chosen first without a key, so that the nonce length can be set before the nonce
  // itself is handed over.
  Check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(sealed.Nonce.size()), nullptr) == 1);
  Check(EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key, sealed.Nonce.data()) == 1);
  // GCM adds no padding, so only the tag needs extra room: 100 plain bytes take 116.
  sealed.Ciphertext.resize(plain.size() + 16);
  int written = 0, last = 0;
  Check(plain.size() < size_t(1) << 31);
  Check(EVP_EncryptUpdate(context.get(), sealed.Ciphertext.data(), &written, plain.data(), int(plain.size())) == 1);
  Check(EVP_EncryptFinal_ex(context.get(), sealed.Ciphertext.data() + written, &last) == 1);
  // The tag exists only once the final step has run, and it goes right where the ciphertext ends.
  Check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, 16, sealed.Ciphertext.data() + written + last) == 1);
  sealed.Ciphertext.resize(size_t(written + last) + 16);
  OPENSSL_cleanse(key, sizeof key);
  return sealed;
}

}  // namespace orvix::tool
