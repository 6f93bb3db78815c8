// Base64 cipher text as the store hands it over: decoded (only the canonical form passes),
// deciphered with the game's own settings, and whatever comes back must encipher again. Also the
// int scramble and the text hash.
#include <cstring>

#include "core/Encryption.h"
#include "fuzz/FuzzSupport.h"
#include "platform/crypto/Crypto.h"

using Kelvo::Encryption;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    // Decoding is strict: only the form the encoder writes is accepted.
    if (auto bytes = Engine::Crypto::Base64Decode(text);
        bytes && Engine::Crypto::Base64Encode(bytes.Value()) != text)
        std::abort();
    auto plain = Encryption::Decrypt(text);
    if (plain && !Encryption::Encrypt(plain.Value())) std::abort();
    (void)Encryption::GetHash(text);
    if (size >= 4) {
        int32_t value;
        std::memcpy(&value, data, sizeof value);
        (void)Encryption::DecryptInt(Encryption::EncryptInt(value));
        (void)Encryption::DecryptInt(value);
    }
    return 0;
}
