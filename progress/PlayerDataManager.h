#pragma once
// All of the player's progress: one record held in memory for the whole app, loaded on first use
// and stored enciphered under the preference key "PdP" whenever a caller saves it.
#include <memory>
#include <vector>

#include "core/Callbacks.h"
#include "platform/json/JsonUtility.h"

class PlayerDataManager {
  public:
    class PlayerData {
      public:
        int Cash = 0;
        int SelectedCharacterSkin = 0;
        std::vector<int> OwnedCharacterSkins;
        int CurrentLevel = 0;
        std::vector<int> LevelsPlayed;
    };

    static constexpr const char* StorageKey = "PdP";
    // Where a stored record that cannot be read back is kept before a new one replaces it.
    static constexpr const char* UnreadableKey = "PdP-unreadable";

    // The record; loaded (or created) on first access. Callers change its fields and then call
    // SaveData().
    static PlayerData& Data();
    static void LoadData();
    static void SaveData();
    // Drops the record in memory; the next access loads it again (tools and tests).
    static void Forget();

    // Invoked after every save.
    static inline Kelvo::VoidCallback OnDataChange;

  private:
    static void CreateNew();
    static inline std::unique_ptr<PlayerData> _data;
};

TARNFELL_JSON_RECORD(PlayerDataManager::PlayerData, Cash, SelectedCharacterSkin,
                     OwnedCharacterSkins, CurrentLevel, LevelsPlayed)
