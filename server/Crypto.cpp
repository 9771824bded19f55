/*
 * Wraps the OpenSSL calls for hashing, keyed hashing, random bytes and comparison. Binary results
 * leave as lowercase hex, and a failing OpenSSL call is turned into a std::runtime_error.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace hsrv::Crypto {
namespace {
// High nibble first, so byte 0x3a becomes "3a" and n bytes give 2n characters.
std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = digits[p[i] >> 4];
    out[2 * i + 1] = digits[p[i] & 15];
  }
  return out;
}
}  // namespace

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
            message.size(), out, &len))
    throw std::runtime_error("HMAC failed");
  return Hex(out, len);
}

std::string Sha256Hex(std::string_view data) {
  // Fetched once: an implicit fetch on every call takes a lock that all worker threads fight over.
  static EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // A failed fetch leaves the static null for the life of the process, so later calls throw too.
  if (!sha256 || !EVP_Digest(data.data(), data.size(), out, &len, sha256, nullptr))
    throw std::runtime_error("SHA-256 failed");
  return Hex(out, len);
}

// The argument counts raw bytes: RandomHex(16) returns 32 characters.
std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(bytes)) != 1)
    throw std::runtime_error("no random bytes");
  return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths must be
  // answered first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace hsrv::Crypto
