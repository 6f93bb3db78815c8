// The stored player record as the game reads it on start: the text under "PdP" is either the
// input as it is (cipher text, or anything a damaged store holds) or the input enciphered first,
// so the record's JSON is reached too. What the manager loads must save and load back the same.
#include "core/Encryption.h"
#include "fuzz/FuzzSupport.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

using Engine::PlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    if (!PlayerPrefs::Open(Fuzz::Scratch() / "prefs.sqlite")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool enciphered = Fuzz::TakeByte(data, size) & 1;
    std::string stored(Fuzz::AsText(data, size));
    if (enciphered) {
        auto cipher = Kelvo::Encryption::Encrypt(stored);
        if (!cipher) return 0;
        stored = cipher.Value();
    }
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(PlayerDataManager::StorageKey, stored);
    PlayerDataManager::Forget();
    // Whatever was loaded (or started anew) saves and reads back as itself.
    const std::string loaded = Engine::JsonUtility::ToJson(PlayerDataManager::Data());
    PlayerDataManager::SaveData();
    PlayerDataManager::Forget();
    if (Engine::JsonUtility::ToJson(PlayerDataManager::Data()) != loaded) std::abort();
    PlayerDataManager::Forget();
    return 0;
}
