#pragma once
// The fixture of the level tests: the game's types registered and a preferences store in a
// folder of its own (other checkouts may run these tests at the same time), removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameTypes.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"

inline const std::string kShippedAssets = std::string(TARNFELL_SOURCE_DIR) + "/assets";

// The shipped levels, counted from the list itself so that each is a test of its own and they
// run side by side.
inline int ShippedLevelCount() {
    std::ifstream in(kShippedAssets + "/resources/Levels-List.json");
    const auto list = Engine::Json::parse(in, nullptr, false);
    return list.is_object() && list.contains("LevelsPaths") && list["LevelsPaths"].is_array()
               ? static_cast<int>(list["LevelsPaths"].size())
               : 0;
}

class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        App::RegisterGameTypes();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnfell-levels-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(Engine::PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
    }
    void TearDown() override {
        Engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};
