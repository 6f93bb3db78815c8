/*
 * Wraps libcrypto's key derivation, AES-256-CBC and MD5, and converts bytes to and from Base64.
 * Operations that can fail answer a Result holding either the bytes or a Failure with a readable
 * reason. Sizes are checked before they are narrowed to the int lengths libcrypto takes. Both AES
 * directions share one routine, and the functions keep no state between calls.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Engine::Crypto {

namespace {

// Lets the unique_ptr below free the context on every way out of AesCbc, the failing ones
// included.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Runs either direction with padding switched off, so output is as long as input and the caller
// must add and strip any padding. For the same reason a wrong key of the right size is not noticed
// here: decrypting with it yields different bytes, not a Failure.
Result<Bytes> AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                     std::span<const uint8_t> input) {
    const char* what = encrypt ? "AES-256-CBC encrypt" : "AES-256-CBC decrypt";
    if (key.size() != kAes256KeySize)
        return Failure{std::string(what) + ": the key must be 32 bytes, not " +
                       std::to_string(key.size())};
    if (iv.size() != kAesBlockSize)
        return Failure{std::string(what) + ": the initialisation vector must be 16 bytes, not " +
                       std::to_string(iv.size())};
    if (input.size() % kAesBlockSize != 0)
        return Failure{std::string(what) + ": the input is not a whole number of 16-byte blocks (" +
                       std::to_string(input.size()) + " bytes)"};
    // Leaves room for the extra block added to the buffer below, so input and output lengths both
    // fit an int.
    if (input.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize)
        return Failure{std::string(what) + ": the input is too large"};

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Failure{std::string(what) + ": out of memory"};
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return Failure{std::string(what) + ": cipher set-up failed"};

    // One block more than the input is the headroom libcrypto may ask for in an update; the resize
    // at the end cuts the buffer to what was really written.
    Bytes out(input.size() + kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1)
        return Failure{std::string(what) + " failed"};
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

// Gives the 6-bit value of a character of the standard alphabet, or -1. '=' gives -1 too, so
// Base64Decode must deal with padding before calling this. Spaces, line breaks and the URL
// variant's '-' and '_' are refused.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Result<Bytes> Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                             int iterations, size_t length) {
    if (iterations < 1) return Failure{"PBKDF2: the iteration count must be at least 1"};
    // Asking for no bytes succeeds without calling libcrypto, but only after the iteration count
    // has passed its check.
    if (length == 0) return Bytes{};
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX)
        return Failure{"PBKDF2: an argument is too large"};
    Bytes out(length);
    // An empty span may carry a null pointer; libcrypto wants a valid one for zero-length input.
    static const uint8_t empty = 0;
    const auto* pass = password.empty() ? &empty : password.data();
    const auto* saltData = salt.empty() ? &empty : salt.data();
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(pass), static_cast<int>(password.size()),
                          saltData, static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), out.data()) != 1)
        return Failure{"PBKDF2: key derivation failed"};
    return out;
}

Result<Bytes> Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> plain) {
    return AesCbc(true, key, iv, plain);
}

Result<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> cipher) {
    return AesCbc(false, key, iv, cipher);
}

Result<Md5Digest> Md5(std::span<const uint8_t> data) {
    Md5Digest digest{};
    unsigned int size = 0;
    static const uint8_t empty = 0;
    // As in Pbkdf2HmacSha1, empty data is passed as a valid pointer with length 0. The size test
    // makes sure the whole digest array was filled.
    if (EVP_Digest(data.empty() ? &empty : data.data(), data.size(), digest.data(), &size,
                   EVP_md5(), nullptr) != 1 ||
        size != digest.size())
        return Failure{"MD5: digest failed"};
    return digest;
}

std::string Base64Encode(std::span<const uint8_t> data) {
    std::string out;
    // EVP_EncodeBlock takes an int length, so long input goes through in whole 3-byte groups.
    constexpr size_t kChunk = 3 * 1024 * 1024;
    // Because the chunk size divides by 3, '=' can appear only at the end of the last chunk; any
    // other size would leave padding in the middle of the text. Empty data skips the loop and
    // gives an empty string.
    for (size_t at = 0; at < data.size(); at += kChunk) {
        const size_t n = std::min(kChunk, data.size() - at);
        const size_t start = out.size();
        // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, plus the NUL.
        // The resize after the call drops that NUL, so the next chunk follows on directly.
        out.resize(start + (n + 2) / 3 * 4 + 1);  // room for the terminating NUL it writes
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                                            data.data() + at, static_cast<int>(n));
        out.resize(start + static_cast<size_t>(written));
    }
    return out;
}

// Strict decoding: text that is not in complete groups of four, or has stray characters or wrong
// padding, fails as a whole and no partial bytes are returned. Empty text gives empty bytes.
Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Failure{"Base64: the length " + std::to_string(text.size()) +
                       " is not a multiple of 4"};
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t q = 0; q < text.size(); q += 4) {
        const bool last = q + 4 == text.size();
        int s[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[q + k];
            if (c == '=') {
                // Padding may only close the final quantum, in its last one or two places.
                if (!last)
                    return Failure{"Base64: padding before the end of the text at position " +
                                   std::to_string(q + k)};
                if (k < 2)
                    return Failure{"Base64: misplaced padding at position " +
                                   std::to_string(q + k)};
                // A zero stands in for the missing sextet, so the group still packs into 24 bits;
                // `padding` later tells how many of its bytes are real.
                s[k] = 0;
                ++padding;
                continue;
            }
            // Catches a group such as "AB=C", where the third place is padding but the fourth is
            // not.
            if (padding > 0)
                return Failure{"Base64: text after the padding at position " +
                               std::to_string(q + k)};
            s[k] = SextetOf(c);
            if (s[k] < 0)
                return Failure{"Base64: invalid character at position " + std::to_string(q + k)};
        }
        // "TWE=" has sextets 19, 22, 4 and 0, which pack to 0x4D6100; with one '=' the bytes 0x4D
        // and 0x61 come out. "TWF=" packs to 0x4D6140, and the 0x40 left in the low byte makes the
        // check below refuse it.
        const uint32_t v = (uint32_t(s[0]) << 18) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 6) |
                           uint32_t(s[3]);
        // Bits left over beyond the last whole byte must be zero, or two texts would decode alike.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0))
            return Failure{"Base64: non-zero bits after the last byte at position " +
                           std::to_string(q + 3 - padding)};
        out.push_back(static_cast<uint8_t>(v >> 16));
        // One '=' drops the third byte, two drop the second as well.
        if (padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace Engine::Crypto
