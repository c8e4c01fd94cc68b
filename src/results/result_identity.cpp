/*
 * Makes the keys and digests the results database stores: a random version-4 UUID for a new test,
 * a version-8 UUID from the SHA-256 of a fixed prefix and a seed for an imported log line, and
 * plain hex SHA-256. Both UUID paths end in UuidText, which stamps the version and variant bits
 * into the caller's bytes before formatting them.
 */
#include "results/result_identity.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace mqt {
namespace {

using Digest = std::array<unsigned char, 32>;

Digest Sha256(std::string_view bytes) {
  Digest digest{};
  unsigned int length = 0;
  // A failed digest throws instead of returning the zero-filled array, so no key is made from
  // unset bytes.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 not available");
  }
  return digest;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t k = 0; k < count; ++k) {
    text += kDigits[bytes[k] >> 4];
    text += kDigits[bytes[k] & 0xF];
  }
  return text;
}

// 16 bytes as a UUID of `version` (RFC 9562 layout, variant 10).
std::string UuidText(unsigned char* bytes, unsigned char version) {
  // Writes into the caller's buffer: byte 6 keeps its low nibble under the version, and byte 8
  // keeps its low six bits under 10; e.g. byte 6 of 0xA7 with version 4 becomes 0x47.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | (version << 4));
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  const std::string hex = Hex(bytes, 16);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace

std::string NewResultUuid() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a result key");
  }
  return UuidText(bytes.data(), 4);
}

std::string ImportedResultUuid(std::string_view seed) {
  // Version 8 (a name-based key of our own hash), as version 5 would need SHA-1.
  Digest digest = Sha256(std::string("mouse-quality-test results log\n") + std::string(seed));
  // Only the first 16 of the 32 digest bytes form the key.
  return UuidText(digest.data(), 8);
}

std::string Sha256Hex(std::string_view bytes) {
  const Digest digest = Sha256(bytes);
  return Hex(digest.data(), digest.size());
}

}  // namespace mqt
