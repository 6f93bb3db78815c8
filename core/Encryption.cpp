/*
 * Enciphers and deciphers text and bytes with AES-256-CBC under one key set shared by the whole
 * program; the MD5 hashes and the integer scramble beside it use no keys. A cipher call starts in
 * CurrentKeys, which loads the settings file if no keys are set, checks them, derives the AES key
 * if needed and hands out a copy. The work then runs on that copy, outside the lock. Enciphered
 * text travels as Base64, while the byte calls stay raw. Failures come back as results, through
 * the future for the async calls.
 */
#include "core/Encryption.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Threads.h"
#include "platform/json/JsonUtility.h"
#include "platform/text/Utf.h"

namespace Kelvo {

using Engine::Failure;
using Engine::Result;
using Bytes = Encryption::Bytes;
namespace Crypto = Engine::Crypto;

namespace {

constexpr size_t kDerivedKeySize = 32;
// CBC needs a vector of exactly one AES block, 16 bytes; Check holds VIKey to this.
constexpr size_t kVectorSize = 16;

// What every operation needs: the derived AES key and the vector.
struct CipherKey {
    Bytes key;
    std::string vector;
};

// The mutex guards every other field. Whoever changes `keys` must also clear `derived`, or the old
// key would stay in use.
struct KeyState {
    std::mutex mutex;
    std::optional<Encryption::Keys> keys;  // set by SetKeys, or loaded from the settings file
    std::string origin;                    // where the keys came from, for messages
    // Derived once per key set: the derivation is most of the cost of a save.
    std::optional<CipherKey> derived;
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive at once.
KeyState& State() {
    static KeyState state;
    return state;
}

std::string SettingsOrigin() {
    return "Cipher settings \"" + Engine::Paths::Resource(Encryption::kSettingsResource).string() +
           "\"";
}

Result<Encryption::Keys> LoadSettingsFile(const std::string& where) {
    const auto path = Engine::Paths::Resource(Encryption::kSettingsResource);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{where + ": the file cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Failure{where + ": the file cannot be read"};

    auto parsed = Engine::JsonUtility::Parse(text.str());
    if (!parsed || !parsed.Value().is_object()) return Failure{where + ": not a JSON object"};
    const auto& j = parsed.Value();
    Encryption::Keys keys;
    for (auto [name, field] :
         {std::pair{"HashKey", &keys.HashKey}, std::pair{"SaltKey", &keys.SaltKey},
          std::pair{"VIKey", &keys.VIKey}}) {
        auto it = j.find(name);
        if (it == j.end()) return Failure{where + ": the member \"" + name + "\" is missing"};
        // The type is tested first because get<std::string> throws on other JSON types. An empty
        // text passes here and is left to Check.
        if (!it->is_string()) return Failure{where + ": \"" + name + "\" must be a text"};
        *field = it->get<std::string>();
    }
    return keys;
}

// Sizes count bytes, not characters: a VIKey of 15 characters fits if one of them takes two bytes
// in UTF-8, as "é" does.
Result<void> Check(const Encryption::Keys& keys, const std::string& where) {
    if (keys.HashKey.empty()) return Failure{where + ": \"HashKey\" must not be empty"};
    if (keys.SaltKey.empty()) return Failure{where + ": \"SaltKey\" must not be empty"};
    if (keys.VIKey.size() != kVectorSize)
        return Failure{where + ": \"VIKey\" must be 16 bytes, not " +
                       std::to_string(keys.VIKey.size())};
    return {};
}

// Both texts and the iteration count go into the key, so a change to any of them makes existing
// ciphertext unreadable.
Result<Bytes> DeriveKey(const Encryption::Keys& keys) {
    return Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(keys.HashKey), Crypto::AsBytes(keys.SaltKey),
                                  Encryption::kKeyIterations, kDerivedKeySize);
}

// Keys are checked on every use, so a bad set never falls back to other keys.
Result<CipherKey> CurrentKeys() {
    auto& state = State();
    // Held through the load and the derivation, so threads that arrive together wait for one
    // derivation instead of each doing their own.
    std::lock_guard lock(state.mutex);
    if (!state.keys) {
        std::string where = SettingsOrigin();
        auto loaded = LoadSettingsFile(where);
        // A failed load leaves `keys` empty, so the next call reads the file again. Keys that load
        // but fail the check below stay stored, and keep failing until SetKeys or ResetKeys.
        if (!loaded) return Failure{loaded.Error()};
        state.keys = std::move(loaded).Value();
        state.origin = std::move(where);
    }
    if (auto checked = Check(*state.keys, state.origin); !checked) return Failure{checked.Error()};
    if (!state.derived) {
        auto key = DeriveKey(*state.keys);
        if (!key) return Failure{key.Error()};
        state.derived = CipherKey{std::move(key).Value(), state.keys->VIKey};
    }
    return *state.derived;
}

Result<Bytes> EncipherBytes(const CipherKey& keys, std::span<const uint8_t> plain) {
    // Zero padding: a partial last block is filled with zeros; whole blocks get no extra block.
    Bytes padded(plain.begin(), plain.end());
    // Rounds up to whole 16-byte blocks: 20 bytes give (20 + 15) / 16 = 2 blocks, so 32 bytes; 16
    // stay 16 and 0 stay 0.
    padded.resize((padded.size() + Crypto::kAesBlockSize - 1) / Crypto::kAesBlockSize *
                  Crypto::kAesBlockSize);
    return Crypto::Aes256CbcEncrypt(keys.key, Crypto::AsBytes(keys.vector), padded);
}

Result<Bytes> DecipherBytes(const CipherKey& keys, std::span<const uint8_t> cipher) {
    return Crypto::Aes256CbcDecrypt(keys.key, Crypto::AsBytes(keys.vector), cipher);
}

// Deciphered bytes to text: well-formed UTF-8 (bad sequences become U+FFFD), trailing NUL
// characters removed.
std::string TextOf(std::span<const uint8_t> bytes) {
    std::string text = Engine::Utf16ToUtf8(Engine::Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    // For "ab" and two NULs the last kept index is 1, so erasing starts at 2. With nothing but
    // NULs, or no text, there is no such index and the result is empty.
    const auto end = text.find_last_not_of('\0');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Low byte first: "A" (U+0041) gives 0x41, 0x00. A character beyond U+FFFF gives two units, so
// four bytes. The hashes depend on this order.
Bytes Utf16LeBytes(std::string_view text) {
    Bytes out;
    std::u16string units = Engine::Utf8ToUtf16(text);
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

// Takes the keys as a Result so that an async call can carry a key failure to its thread and
// report it through the future.
Result<std::string> DecryptWith(const Result<CipherKey>& keys, std::string_view encrypted) {
    if (!keys) return Failure{keys.Error()};
    auto cipher = Crypto::Base64Decode(encrypted);
    if (!cipher) return Failure{"Decrypt: " + cipher.Error()};
    auto plain = DecipherBytes(keys.Value(), cipher.Value());
    if (!plain) return Failure{"Decrypt: " + plain.Error()};
    return TextOf(plain.Value());
}

Result<std::string> EncryptWith(const Result<CipherKey>& keys, std::string_view plain) {
    if (!keys) return Failure{keys.Error()};
    auto cipher = EncipherBytes(keys.Value(), Crypto::AsBytes(plain));
    if (!cipher) return Failure{"Encrypt: " + cipher.Error()};
    return Crypto::Base64Encode(cipher.Value());
}

// Runs `work` on its own thread. Nothing escapes as an exception: a thread that cannot start or
// work that throws completes the future with a failure.
template <class T, class Work>
std::future<Result<T>> RunAsync(Work work) {
    // Catches what `work` throws, so that the caller's get() returns a failure instead of
    // rethrowing.
    auto guarded = [work = std::move(work)]() mutable -> Result<T> {
        try {
            return work();
        } catch (const std::exception& e) {
            return Failure{std::string("cipher task failed: ") + e.what()};
        }
    };
    try {
        return std::async(Engine::BackgroundLaunch(), std::move(guarded));
    } catch (const std::system_error& e) {
        // With no thread to run on, a promise that is already fulfilled gives the caller a ready
        // future, to be handled like any other.
        std::promise<Result<T>> failed;
        failed.set_value(Failure{std::string("cipher task could not start: ") + e.what()});
        return failed.get_future();
    }
}

// Drops the fraction toward zero, so -2.7 gives -2. INT32_MAX has no exact float, so the upper
// test uses 2147483648, the next float above it.
int32_t TruncateToInt(float value) {
    // Out-of-range float to int conversion is undefined; saturate instead.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

Result<Crypto::Md5Digest> Utf16Md5(std::string_view raw) {
    return Crypto::Md5(Utf16LeBytes(raw));
}

}  // namespace

Result<std::string> Encryption::Encrypt(std::string_view plainText) {
    return EncryptWith(CurrentKeys(), plainText);
}

Result<std::string> Encryption::Decrypt(std::string_view encryptedText) {
    return DecryptWith(CurrentKeys(), encryptedText);
}

// Keys are taken when the call is made, so a later SetKeys does not change work in flight.
std::future<Result<std::string>> Encryption::EncryptAsync(std::string plainText) {
    return RunAsync<std::string>(
        [keys = CurrentKeys(), text = std::move(plainText)] { return EncryptWith(keys, text); });
}

std::future<Result<std::string>> Encryption::DecryptAsync(std::string encryptedText) {
    return RunAsync<std::string>([keys = CurrentKeys(), text = std::move(encryptedText)] {
        return DecryptWith(keys, text);
    });
}

std::future<Result<Bytes>> Encryption::EncryptBytesAsync(Bytes plainBytes) {
    return RunAsync<Bytes>(
        [keys = CurrentKeys(), bytes = std::move(plainBytes)]() -> Result<Bytes> {
            if (!keys) return Failure{keys.Error()};
            auto cipher = EncipherBytes(keys.Value(), bytes);
            if (!cipher) return Failure{"Encrypt: " + cipher.Error()};
            return cipher;
        });
}

// Nothing here removes the zero padding or records the original length, so callers must know how
// many bytes are theirs: 20 bytes are enciphered as 32.
std::future<Result<Bytes>> Encryption::DecryptBytesAsync(Bytes cipherBytes) {
    return RunAsync<Bytes>(
        [keys = CurrentKeys(), bytes = std::move(cipherBytes)]() -> Result<Bytes> {
            if (!keys) return Failure{keys.Error()};
            auto plain = DecipherBytes(keys.Value(), bytes);
            if (!plain) return Failure{"Decrypt: " + plain.Error()};
            return plain;
        });
}

int32_t Encryption::EncryptInt(int32_t value) {
    float scrambled = static_cast<float>(value) * static_cast<float>(kIntFactor);
    scrambled += static_cast<float>(kIntOffset);
    return TruncateToInt(scrambled);
}

// Undoes EncryptInt's steps in reverse order: the offset comes off before the division by the
// factor.
int32_t Encryption::DecryptInt(int32_t offseted) {
    float value = static_cast<float>(offseted) - static_cast<float>(kIntOffset);
    value /= static_cast<float>(kIntFactor);
    return TruncateToInt(value);
}

Result<std::string> Encryption::GetHash(std::string_view raw) {
    auto digest = Utf16Md5(raw);
    if (!digest) return Failure{digest.Error()};
    return Crypto::Base64Encode(digest.Value());
}

Result<int32_t> Encryption::GetIntHash(std::string_view raw) {
    auto digest = Utf16Md5(raw);
    if (!digest) return Failure{digest.Error()};
    const auto& d = digest.Value();
    // Builds the number from the first four digest bytes, lowest first, so the result is the same
    // on every byte order. Bytes 01 00 00 80 give 0x80000001.
    const uint32_t bits =
        uint32_t{d[0]} | (uint32_t{d[1]} << 8) | (uint32_t{d[2]} << 16) | (uint32_t{d[3]} << 24);
    int32_t value;
    // Copies the bits unchanged, so a set top bit makes the hash negative: 0x80000001 becomes
    // -2147483647.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Does the same load, check and derivation as a cipher call, so a success also leaves the derived
// key ready for the next one.
Result<void> Encryption::Status() {
    auto keys = CurrentKeys();
    if (!keys) return Failure{keys.Error()};
    return {};
}

// Accepts any texts without a check; a bad set shows up as a failure at the next use, with "Cipher
// keys" as its origin.
void Encryption::SetKeys(std::string hashKey, std::string saltKey, std::string viKey) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.keys = Keys{std::move(hashKey), std::move(saltKey), std::move(viKey)};
    state.origin = "Cipher keys";
    state.derived.reset();
}

// The next use loads the settings file again. The origin may stay, since that load replaces it
// before any message reads it.
void Encryption::ResetKeys() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.keys.reset();
    state.derived.reset();
}

}  // namespace Kelvo
