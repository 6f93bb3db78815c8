#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/PlayerPrefs.h"
#include "screens/SettingsPanel.h"

using Engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

TEST(SettingsSwitches, DefaultOnStoredAsOneOrZeroAndAnnouncedOnce) {
    fs::path dir = fs::temp_directory_path() / "tarnfell-settings-switches";
    fs::remove_all(dir);
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
    EXPECT_TRUE(SettingsPanel::SoundOn());
    EXPECT_TRUE(SettingsPanel::MusicOn());
    EXPECT_TRUE(SettingsPanel::VibrationOn());

    int updates = 0;
    auto id = SettingsPanel::OnSettingsUpdate.Add([&] { ++updates; });
    SettingsPanel::SetMusicOn(false);
    EXPECT_FALSE(SettingsPanel::MusicOn());
    EXPECT_EQ(PlayerPrefs::GetInt("music-on"), 0);
    EXPECT_EQ(updates, 1);

    PlayerPrefs::SetInt("vibration-on", 2);  // anything but 1 is off
    EXPECT_FALSE(SettingsPanel::VibrationOn());
    SettingsPanel::SetVibrationOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("vibration-on"), 1);
    EXPECT_EQ(updates, 2);
    SettingsPanel::OnSettingsUpdate.Remove(id);
    PlayerPrefs::Close();
    fs::remove_all(dir);
}

}  // namespace
