/*
 * Runs AES, PBKDF2 and MD5 through libcrypto functions looked up at run time, and converts Base64
 * with plain bit arithmetic that needs no library. The libcrypto calls go through Lib(), which
 * opens the library once and keeps either the function pointers or the reason they are missing;
 * callers must look at that reason before using a pointer. Both cipher directions share AesCbc.
 * Sizes are checked before they are narrowed to the int that libcrypto takes, and problems come
 * back as a Failure whose text names the operation.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/engine/SharedLibrary.h"

namespace Engine::Crypto {

namespace {

// The one list of libcrypto functions used here. It is expanded twice, into the members of
// Libcrypto and into the look-ups in Lib(), so a new function needs just a line here.
#define TARNFELL_CRYPTO_FUNCTIONS(X) \
    X(EVP_CIPHER_CTX_new)            \
    X(EVP_CIPHER_CTX_free)           \
    X(EVP_CIPHER_CTX_set_padding)    \
    X(EVP_CipherInit_ex)             \
    X(EVP_CipherUpdate)              \
    X(EVP_CipherFinal_ex)            \
    X(EVP_aes_256_cbc)               \
    X(EVP_sha1)                      \
    X(EVP_md5)                       \
    X(EVP_Digest)                    \
    X(PKCS5_PBKDF2_HMAC)

// libcrypto, opened by the first cipher, key or digest (most commands never need one).
struct Libcrypto {
    TARNFELL_CRYPTO_FUNCTIONS(TARNFELL_LIBRARY_MEMBER)
    std::string why;  // empty when the library and every function were found
};

// The file of the major version the program was built with.
constexpr const char* kLibcrypto = "libcrypto.so." TARNFELL_LIBRARY_SYMBOL(OPENSSL_SHLIB_VERSION);

// A failed search is kept like a successful one: later calls get the same reason and do not try
// again. The pointers may be used only while `why` is empty.
const Libcrypto& Lib() {
    static const Libcrypto lib = [] {  // thread-safe, once
        Libcrypto l;
        SharedLibraries libraries;
#define TARNFELL_CRYPTO_FIND(name) l.name = TARNFELL_LIBRARY_FIND(libraries, kLibcrypto, name);
        TARNFELL_CRYPTO_FUNCTIONS(TARNFELL_CRYPTO_FIND)
#undef TARNFELL_CRYPTO_FIND
        l.why = libraries.Why("libcrypto");
        return l;
    }();
    return lib;
}

// unique_ptr calls this for non-null contexts only, and one of those can exist only after the
// library was found, so the pointer needs no check here.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { Lib().EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Checks the arguments before touching the library, so a wrong size is reported as such even where
// libcrypto is absent. Key and vector sizes must be exact, because libcrypto gets bare pointers
// and reads as many bytes as the cipher needs.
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
    // Leaves room for the extra block added to the output below, so the byte counts libcrypto
    // reports still fit in an int.
    if (input.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize)
        return Failure{std::string(what) + ": the input is too large"};

    const Libcrypto& lib = Lib();
    if (!lib.why.empty()) return Failure{std::string(what) + ": " + lib.why};
    CipherCtx ctx(lib.EVP_CIPHER_CTX_new());
    if (!ctx) return Failure{std::string(what) + ": out of memory"};
    // Padding is on by default and is switched off once the cipher is set. Left on, encrypting 32
    // bytes would give 48, and decrypting would take the last block for padding and strip or
    // reject it.
    if (lib.EVP_CipherInit_ex(ctx.get(), lib.EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                              encrypt ? 1 : 0) != 1 ||
        lib.EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return Failure{std::string(what) + ": cipher set-up failed"};

    // libcrypto may ask for up to a block more room than the input. The final resize cuts the
    // buffer to what was written, which for whole blocks without padding is the input size.
    Bytes out(input.size() + kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (lib.EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                             static_cast<int>(input.size())) != 1 ||
        lib.EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1)
        return Failure{std::string(what) + " failed"};
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

// The inverse of kAlphabet in Base64Encode; the two must agree. "=" also gives -1, so Base64Decode
// handles it before calling this.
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
    // Answered before the library is opened, so an empty request succeeds without libcrypto,
    // though an iteration count below 1 still fails.
    if (length == 0) return Bytes{};
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX)
        return Failure{"PBKDF2: an argument is too large"};
    const Libcrypto& lib = Lib();
    if (!lib.why.empty()) return Failure{"PBKDF2: " + lib.why};
    Bytes out(length);
    // An empty span may carry a null pointer; libcrypto wants a valid one for zero-length input.
    static const uint8_t empty = 0;
    const auto* pass = password.empty() ? &empty : password.data();
    const auto* saltData = salt.empty() ? &empty : salt.data();
    if (lib.PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(pass),
                              static_cast<int>(password.size()), saltData,
                              static_cast<int>(salt.size()), iterations, lib.EVP_sha1(),
                              static_cast<int>(length), out.data()) != 1)
        return Failure{"PBKDF2: key derivation failed"};
    return out;
}

Result<Bytes> Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> plain) {
    return AesCbc(true, key, iv, plain);
}

// With padding off there is nothing to test the result against: a wrong key of the right length
// still succeeds and gives meaningless bytes.
Result<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> cipher) {
    return AesCbc(false, key, iv, cipher);
}

Result<Md5Digest> Md5(std::span<const uint8_t> data) {
    const Libcrypto& lib = Lib();
    if (!lib.why.empty()) return Failure{"MD5: " + lib.why};
    // The size libcrypto reports must match the 16 bytes of the array, or the digest is refused.
    Md5Digest digest{};
    unsigned int size = 0;
    static const uint8_t empty = 0;
    if (lib.EVP_Digest(data.empty() ? &empty : data.data(), data.size(), digest.data(), &size,
                       lib.EVP_md5(), nullptr) != 1 ||
        size != digest.size())
        return Failure{"MD5: digest failed"};
    return digest;
}

std::string Base64Encode(std::span<const uint8_t> data) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of 3 bytes becomes 4 characters: 4 bytes give 6 / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t at = 0; at < data.size(); at += 3) {
        const size_t n = std::min<size_t>(3, data.size() - at);
        // Packs up to 3 bytes from the top of a 24-bit number and reads it back as four 6-bit
        // values. The single byte 0xFF gives 0xFF0000, whose values 63 and 48 are "/" and "w"; two
        // "=" fill the places with no data, making "/w==".
        uint32_t v = uint32_t(data[at]) << 16;
        if (n > 1) v |= uint32_t(data[at + 1]) << 8;
        if (n > 2) v |= uint32_t(data[at + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
    // Empty text passes this test and decodes to no bytes.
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
                s[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0)
                return Failure{"Base64: text after the padding at position " +
                               std::to_string(q + k)};
            s[k] = SextetOf(c);
            if (s[k] < 0)
                return Failure{"Base64: invalid character at position " + std::to_string(q + k)};
        }
        // Padding counts as zero bits. "/w==" gives 0xFF0000, whose low 16 bits are clear, so the
        // one byte 0xFF comes out. "/x==" gives 0xFF1000 and is refused at position 1, its last
        // character before the padding.
        const uint32_t v = (uint32_t(s[0]) << 18) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 6) |
                           uint32_t(s[3]);
        // Bits left over beyond the last whole byte must be zero, or two texts would decode alike.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0))
            return Failure{"Base64: non-zero bits after the last byte at position " +
                           std::to_string(q + 3 - padding)};
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace Engine::Crypto
