#include <gtest/gtest.h>

#include <filesystem>

#include "core/Encryption.h"
#include "platform/engine/Debug.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PlayerRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tarnfell-record-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        PlayerDataManager::Forget();
        PlayerDataManager::OnDataChange.Clear();
        PlayerDataManager::OnDataChange.Add([this] { ++changes; });
    }
    void TearDown() override {
        PlayerDataManager::Forget();
        PlayerDataManager::OnDataChange.Clear();
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    static std::string Stored() {
        auto text = Kelvo::Encryption::Decrypt(PlayerPrefs::GetString("PdP"));
        return text ? text.Value() : "<" + text.Error() + ">";
    }
    fs::path dir;
    int changes = 0;
};

TEST_F(PlayerRecord, FirstAccessCreatesSavesAndAnnouncesANewRecord) {
    EXPECT_FALSE(PlayerPrefs::HasKey("PdP"));
    auto& d = PlayerDataManager::Data();
    EXPECT_EQ(d.Cash, 100);
    EXPECT_EQ(d.SelectedCharacterSkin, 0);
    EXPECT_EQ(d.OwnedCharacterSkins, std::vector<int>{0});
    EXPECT_EQ(d.CurrentLevel, 0);
    EXPECT_TRUE(d.LevelsPlayed.empty());
    EXPECT_TRUE(PlayerPrefs::HasKey("PdP"));
    EXPECT_EQ(
        Stored(),
        R"({"Cash":100,"SelectedCharacterSkin":0,"OwnedCharacterSkins":[0],"CurrentLevel":0,"LevelsPlayed":[]})");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(&PlayerDataManager::Data(), &d);
}

TEST_F(PlayerRecord, SavedRecordLoadsBackWithListOrderAndLoadingAnnouncesNothing) {
    auto& d = PlayerDataManager::Data();
    d.Cash = 12345;
    d.SelectedCharacterSkin = 3;
    d.OwnedCharacterSkins = {0, 5, 3};
    d.CurrentLevel = 17;
    d.LevelsPlayed = {9, 4, 12};
    PlayerDataManager::SaveData();
    PlayerDataManager::SaveData();
    EXPECT_EQ(changes, 3);  // creation plus two saves

    PlayerDataManager::Forget();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
    auto& back = PlayerDataManager::Data();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(back.Cash, 12345);
    EXPECT_EQ(back.SelectedCharacterSkin, 3);
    EXPECT_EQ(back.OwnedCharacterSkins, (std::vector<int>{0, 5, 3}));
    EXPECT_EQ(back.CurrentLevel, 17);
    EXPECT_EQ(back.LevelsPlayed, (std::vector<int>{9, 4, 12}));
}

TEST_F(PlayerRecord, SavingWithoutARecordIsReportedAndStoresNothing) {
    LogCapture log;
    PlayerDataManager::SaveData();
    EXPECT_EQ(log.Count("PlayerDataManager::SaveData : User data is null"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("PdP"));
    EXPECT_EQ(changes, 0);
}

TEST_F(PlayerRecord, UnreadableStoredRecordIsKeptAsideAndPlayGoesOnWithANewOne) {
    const std::string cases[] = {
        "not base64 at all!",
        "QUJD",                                                    // not whole cipher blocks
        Kelvo::Encryption::Encrypt("this is not json").Value(),    // not JSON
        Kelvo::Encryption::Encrypt(R"({"Cash":"lots"})").Value(),  // not JSON of the record
        Kelvo::Encryption::Encrypt("[1,2,3]").Value(),
    };
    for (const std::string& bad : cases) {
        PlayerDataManager::Forget();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("PdP", bad);
        LogCapture log;
        auto& d = PlayerDataManager::Data();
        EXPECT_EQ(d.Cash, 100) << bad;
        EXPECT_EQ(log.Messages(LogType::Error).size(), 1u) << bad;
        EXPECT_EQ(PlayerPrefs::GetString("PdP-unreadable"), bad);
        EXPECT_EQ(Stored().substr(0, 11), R"({"Cash":100)");
    }
}

TEST_F(PlayerRecord, AnEarlierBackupIsNeverOverwritten) {
    PlayerPrefs::SetString("PdP", "first bad");
    PlayerDataManager::Data();
    PlayerDataManager::Forget();
    PlayerPrefs::SetString("PdP", "second bad");
    PlayerDataManager::Data();
    EXPECT_EQ(PlayerPrefs::GetString("PdP-unreadable"), "first bad");
    EXPECT_EQ(PlayerPrefs::GetString("PdP-unreadable-2"), "second bad");
}

}  // namespace
