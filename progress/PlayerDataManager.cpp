/*
 * Loads, creates and stores the one player record, which is kept as enciphered JSON text in a
 * single string preference. Data() triggers the load on first access, and LoadData() leaves a
 * record in memory on every path: the stored one, a new one that is saved, or a new one that stays
 * in memory. _saveProblem ties loading to saving: while it holds a reason, SaveData() writes
 * nothing. Forget() clears both, so the next Data() starts afresh.
 */
#include "progress/PlayerDataManager.h"

#include <variant>

#include "core/Encryption.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

using Engine::Debug;
using Engine::Failure;
using Engine::PlayerPrefs;
using Engine::Result;

namespace {

// Reverses the steps of SaveData(): fetch the string, decipher it, parse the JSON. The reason for
// a failure ends up in LoadData()'s log line.
Result<PlayerDataManager::PlayerData> ReadStored() {
    auto entry = PlayerPrefs::Find(PlayerDataManager::StorageKey);
    if (!entry) return Failure{"its row holds no value that can be read"};
    // Checked before std::get, which throws when the variant holds another type.
    if (entry->Type != Engine::PrefType::String)
        return Failure{"it is stored as " + std::string(Engine::ToString(entry->Type)) +
                       ", not as a string"};
    auto text = Kelvo::Encryption::Decrypt(std::get<std::string>(entry->Value));
    if (!text) return Failure{text.Error()};
    return Engine::JsonUtility::FromJson<PlayerDataManager::PlayerData>(text.Value());
}

}  // namespace

// The reference holds only until LoadData() or Forget() destroys this record, so fetch it again
// after either.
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
}

void PlayerDataManager::KeepInMemoryOnly(const std::string& reason) {
    Debug::LogError("PlayerDataManager::LoadData : " + reason +
                    "; play goes on with a new record that cannot be saved, and nothing stored "
                    "is changed.");
    _saveProblem = reason;
    CreateNew();
}

void PlayerDataManager::LoadData() {
    // A reason left by an earlier load would keep blocking saves even if this load succeeds.
    _saveProblem.clear();
    // Without the cipher nothing can be read or written; what is stored stays as it is.
    if (auto cipher = Kelvo::Encryption::Status(); !cipher) {
        KeepInMemoryOnly("the player record cannot be read or saved: " + cipher.Error());
        return;
    }
    if (!PlayerPrefs::HasKey(StorageKey)) {
        CreateNew();
        SaveData();
        return;
    }
    auto record = ReadStored();
    if (record) {
        _data = std::make_unique<PlayerData>(std::move(record).Value());
        return;
    }
    // An unreadable record must not make every start fail, nor be lost: its row is kept, as
    // stored, under its own key before a new record takes its place.
    auto kept = PlayerPrefs::TryKeepAside(StorageKey, UnreadableKey);
    // This has to succeed before SaveData() below, which overwrites the row under StorageKey.
    if (!kept) {
        KeepInMemoryOnly("the stored player record cannot be read (" + record.Error() +
                         ") and cannot be kept aside (" + kept.Error() + ")");
        return;
    }
    Debug::LogError("PlayerDataManager::LoadData : the stored player record cannot be read (" +
                    record.Error() + "); it is kept under \"" + kept.Value() +
                    "\" and a new record is started.");
    CreateNew();
    SaveData();
}

bool PlayerDataManager::SaveData() {
    if (!_data) {
        Debug::LogError("PlayerDataManager::SaveData : User data is null");
        return false;
    }
    bool saved = false;
    // The steps run in order and the first failure ends the chain, so the stored row is touched
    // only once enciphering has worked.
    if (!_saveProblem.empty()) {
        Debug::LogError("PlayerDataManager::SaveData : the record is not saved: " + _saveProblem);
    } else if (auto cipher = Kelvo::Encryption::Encrypt(Engine::JsonUtility::ToJson(*_data));
               !cipher) {
        Debug::LogError("PlayerDataManager::SaveData : " + cipher.Error());
    } else if (auto stored = PlayerPrefs::TrySetString(StorageKey, cipher.Value()); !stored) {
        Debug::LogError("PlayerDataManager::SaveData : " + stored.Error());
    } else {
        saved = true;
    }
    if (!OnDataChange.Empty()) OnDataChange.Invoke();
    return saved;
}

const std::string& PlayerDataManager::SaveProblem() {
    return _saveProblem;
}

void PlayerDataManager::Forget() {
    _data.reset();
    _saveProblem.clear();
}
