#include "progress/PlayerDataManager.h"

#include "core/Encryption.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

using Engine::Debug;
using Engine::PlayerPrefs;

namespace {

// The first backup key that is free or already holds this very text ("PdP-unreadable",
// "PdP-unreadable-2", ...), so an earlier backup is never overwritten.
std::string FreeBackupKey(const std::string& text) {
    std::string key = PlayerDataManager::UnreadableKey;
    for (int n = 2; PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key) != text; ++n)
        key = std::string(PlayerDataManager::UnreadableKey) + "-" + std::to_string(n);
    return key;
}

}  // namespace

PlayerDataManager::PlayerData& PlayerDataManager::Data() {
    if (!_data) LoadData();
    return *_data;
}

void PlayerDataManager::CreateNew() {
    _data = std::make_unique<PlayerData>();
    _data->Cash = 100;
    _data->SelectedCharacterSkin = 0;
    _data->OwnedCharacterSkins = {0};
    _data->CurrentLevel = 0;
    SaveData();
}

void PlayerDataManager::LoadData() {
    if (!PlayerPrefs::HasKey(StorageKey)) {
        CreateNew();
        return;
    }
    const std::string stored = PlayerPrefs::GetString(StorageKey);
    auto text = Kelvo::Encryption::Decrypt(stored);
    Engine::Result<PlayerData> record =
        text ? Engine::JsonUtility::FromJson<PlayerData>(text.Value())
             : Engine::Result<PlayerData>(Engine::Failure{text.Error()});
    if (record) {
        _data = std::make_unique<PlayerData>(std::move(record).Value());
        return;
    }
    // An unreadable record must not make every start fail: the stored text is kept, byte for
    // byte, under its own key, and play goes on with a new record.
    Debug::LogError("PlayerDataManager::LoadData : the stored player record cannot be read (" +
                    record.Error() +
                    "); it is kept under a backup key and a new record is started.");
    PlayerPrefs::SetString(FreeBackupKey(stored), stored);
    CreateNew();
}

void PlayerDataManager::SaveData() {
    if (!_data) {
        Debug::LogError("PlayerDataManager::SaveData : User data is null");
        return;
    }
    auto cipher = Kelvo::Encryption::Encrypt(Engine::JsonUtility::ToJson(*_data));
    if (!cipher) {
        Debug::LogError("PlayerDataManager::SaveData : " + cipher.Error());
        return;
    }
    PlayerPrefs::SetString(StorageKey, cipher.Value());
    if (!OnDataChange.Empty()) OnDataChange.Invoke();
}

void PlayerDataManager::Forget() {
    _data.reset();
}
