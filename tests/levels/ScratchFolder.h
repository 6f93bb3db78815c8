#pragma once
// The fixture of the level tests: the game's types registered and a preferences store in a
// folder of its own (other checkouts may run these tests at the same time), removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "platform/prefs/PlayerPrefs.h"

inline const std::string kShippedAssets = std::string(TARNFELL_SOURCE_DIR) + "/assets";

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
