#pragma once
// All of the player's progress: one record held in memory for the whole app, loaded on first use
// and stored enciphered under the preference key "PdP" whenever a caller saves it.
//
// Nothing the player had is lost: a stored record that cannot be read back is replaced only once
// its exact stored row is kept aside. When that cannot be done, or the cipher cannot be used at
// all, play goes on with a new record in memory only and nothing stored is changed.
#include <memory>
#include <string>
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
    // Where a stored record that cannot be read back is kept before a new one replaces it
    // ("PdP-unreadable", then "PdP-unreadable-2" and on, so an earlier one is never overwritten).
    static constexpr const char* UnreadableKey = "PdP-unreadable";

    // The record; loaded (or created) on first access. Callers change its fields and then call
    // SaveData().
    static PlayerData& Data();
    static void LoadData();
    // Stores the record and invokes OnDataChange; while saving is impossible (see SaveProblem)
    // it logs that the record is not saved and still announces the change made in memory.
    // Answers whether the record was stored.
    static bool SaveData();
    // Why the record of this run lives in memory only, or empty when saves are stored.
    static const std::string& SaveProblem();
    // Drops the record in memory; the next access loads it again (tools and tests).
    static void Forget();

    // Invoked after every save.
    static inline Kelvo::VoidCallback OnDataChange;

  private:
    static void CreateNew();
    static void KeepInMemoryOnly(const std::string& reason);
    static inline std::unique_ptr<PlayerData> _data;
    static inline std::string _saveProblem;
};

TARNFELL_JSON_RECORD(PlayerDataManager::PlayerData, Cash, SelectedCharacterSkin,
                     OwnedCharacterSkins, CurrentLevel, LevelsPlayed)
