#pragma once
// Thin, checked wrappers over libcrypto (opened by the first call that needs it): key derivation,
// block cipher and digest; Base64 is our own.
// Every function that can fail answers a Result; nothing throws.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace Engine::Crypto {

using Bytes = std::vector<uint8_t>;
using Md5Digest = std::array<uint8_t, 16>;

constexpr size_t kAesBlockSize = 16;
constexpr size_t kAes256KeySize = 32;

// The bytes of a text, unchanged (no encoding conversion).
inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// PBKDF2 (RFC 2898) with HMAC-SHA1: the first `length` bytes of the derived stream.
Result<Bytes> Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                             int iterations, size_t length);

// AES-256 in CBC mode without padding: the input must be a whole number of 16-byte blocks
// (zero blocks included), the key 32 bytes and the vector 16 bytes.
Result<Bytes> Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> plain);
Result<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> cipher);

// MD5 (RFC 1321).
Result<Md5Digest> Md5(std::span<const uint8_t> data);

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const uint8_t> data);
// Strict decoding: only the canonical form Base64Encode writes is accepted. Whitespace, a missing
// or misplaced "=", text after the padding and non-zero leftover bits are all failures.
Result<Bytes> Base64Decode(std::string_view text);

}  // namespace Engine::Crypto
