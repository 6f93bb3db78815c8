#pragma once
// The toolkit's symmetric cipher for text stored on the device: Base64 AES-256-CBC cipher text
// under a key derived from a password and salt, with a fixed vector, so equal texts encipher
// alike. There is no integrity check: text enciphered under other keys deciphers to noise.
//
// The password, salt and vector come from the data asset "Cipher-Settings.json", read on first
// use. Stored progress depends on them: changing them makes every saved record unreadable.
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace Kelvo {

class Encryption {
  public:
    using Bytes = std::vector<uint8_t>;

    struct Keys {
        std::string HashKey;  // password of the key derivation
        std::string SaltKey;  // salt, used as its bytes (not hex-decoded)
        std::string VIKey;    // initialisation vector, exactly 16 bytes
    };

    static constexpr const char* kSettingsResource = "Cipher-Settings.json";
    static constexpr int kKeyIterations = 1000;

    // Text (UTF-8) to Base64 cipher text; the last block is zero padded.
    static Engine::Result<std::string> Encrypt(std::string_view plainText);
    // Base64 cipher text to text. Invalid UTF-8 in the deciphered bytes becomes U+FFFD; trailing
    // NUL characters (the padding, and any the text itself ended with) are removed.
    static Engine::Result<std::string> Decrypt(std::string_view encryptedText);

    // The same work on a worker thread; a failure completes the future as a failed Result.
    static std::future<Engine::Result<std::string>> EncryptAsync(std::string plainText);
    static std::future<Engine::Result<std::string>> DecryptAsync(std::string encryptedText);
    // Raw forms: zero-padded cipher bytes, and deciphered bytes as long as the cipher bytes
    // (padding included).
    static std::future<Engine::Result<Bytes>> EncryptBytesAsync(Bytes plainBytes);
    static std::future<Engine::Result<Bytes>> DecryptBytesAsync(Bytes cipherBytes);

    // Linear scramble in single precision: value * kIntFactor + kIntOffset, truncated toward
    // zero (saturating at the int range). Exactly reversible while |value| <= kIntExactRange.
    static constexpr int kIntFactor = 7;
    static constexpr int kIntOffset = 1357;
    static constexpr int kIntExactRange = 2'396'551;
    static int32_t EncryptInt(int32_t value);
    static int32_t DecryptInt(int32_t offseted);

    // Base64 of the MD5 digest of the text's UTF-16 little-endian bytes (24 characters).
    static Engine::Result<std::string> GetHash(std::string_view raw);
    // The same digest's first four bytes read as a little-endian 32-bit int.
    static Engine::Result<int32_t> GetIntHash(std::string_view raw);

    // Whether the keys can be used: a missing or broken settings asset (or keys set here that
    // are unusable) fails every operation, and the failure names the asset and the field.
    static Engine::Result<void> Status();

    // Uses these keys instead of the settings file until ResetKeys(); for tests and tools.
    static void SetKeys(std::string hashKey, std::string saltKey, std::string viKey);
    // Forgets set or loaded keys; the next operation reads the settings file again.
    static void ResetKeys();
};

}  // namespace Kelvo
