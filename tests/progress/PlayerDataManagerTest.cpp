/*
 * Runs the saved player record against a real preferences database in a temporary folder: creation
 * with defaults, reloading, stored rows that cannot be read, and cipher settings that fail to
 * load. Tests put a "PdP" entry in place through PlayerPrefs or straight into the SQLite file,
 * call Data(), then look at the store, the captured log and the change count. The record in memory
 * is static and shared between tests, so Forget() has to come before a step that expects a load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Encryption.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"
#include "tests/platform/prefs/RawStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Each test gets its own database and a change count starting at 0. The listener captures this, so
// it must be cleared in TearDown; left registered, it would write to a destroyed fixture on the
// next announcement.
class PlayerRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tarnfell-record-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same seed and test name would bring its old
        // record along. It is not recreated here: Open has to succeed with the folder absent.
        fs::remove_all(dir);
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        PlayerDataManager::Forget();
        PlayerDataManager::OnDataChange.Clear();
        PlayerDataManager::OnDataChange.Add([this] { ++changes; });
    }
    void TearDown() override {
        PlayerDataManager::Forget();
        PlayerDataManager::OnDataChange.Clear();
        // The database is closed before its folder is deleted, so no file is removed while still
        // open.
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    static std::string Stored() {
        // Reads the store directly instead of asking the manager, so the test sees what was
        // persisted. A decryption error comes back in angle brackets, which cannot match expected
        // JSON and shows the reason in the failure message.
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
    // The whole text is compared, which pins the member names, their order and the empty list
    // written as [].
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
    // Neither list is in ascending order, so sorting on save or load would be noticed.
    d.OwnedCharacterSkins = {0, 5, 3};
    d.CurrentLevel = 17;
    d.LevelsPlayed = {9, 4, 12};
    PlayerDataManager::SaveData();
    // Nothing changed since the previous save, yet it is announced again: saves are not compared
    // with what is stored.
    PlayerDataManager::SaveData();
    EXPECT_EQ(changes, 3);  // creation plus two saves

    // Forgetting drops the copy in memory and reopening drops the connection, so the values below
    // must come from the file.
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
    // Data() has not been called since SetUp forgot the record, so there is nothing in memory to
    // save.
    PlayerDataManager::SaveData();
    EXPECT_EQ(log.Count("PlayerDataManager::SaveData : User data is null"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("PdP"));
    EXPECT_EQ(changes, 0);
}

// Any stored row that does not read back as a record is kept aside exactly as it was stored,
// then replaced by a new record.
TEST_F(PlayerRecord, UnreadableStoredRecordIsKeptAsideExactlyAndPlayGoesOnWithANewOne) {
    // Encrypts the JSON properly, so decryption succeeds and the rejection has to come from
    // parsing or from the field checks.
    auto sealed = [](const char* json) {
        return "'" + Kelvo::Encryption::Encrypt(json).Value() + "'";
    };
    // The limits are those of a 32-bit int: 2147483648 is one above the largest value and
    // -2147483649 one below the smallest. The row ('string', 42) declares a string but holds a
    // number.
    const std::string rows[] = {
        // type, value as an SQL literal
        "'string', 'not base64 at all!'",
        "'string', 'QUJD'",  // not whole cipher blocks
        "'string', " + sealed("this is not json"),
        "'string', " + sealed(R"({"Cash":"lots"})"),
        "'string', " + sealed("[1,2,3]"),
        // numbers the record's fields cannot hold, and bools
        "'string', " + sealed(R"({"Cash":2147483648})"),
        "'string', " + sealed(R"({"Cash":1e10})"),
        "'string', " + sealed(R"({"Cash":1.5})"),
        "'string', " + sealed(R"({"Cash":true})"),
        "'string', " + sealed(R"({"CurrentLevel":-2147483649})"),
        "'string', " + sealed(R"({"OwnedCharacterSkins":[0,1e300]})"),
        "'string', " + sealed(R"({"LevelsPlayed":[false]})"),
        // not a string at all, or a row that does not decode
        "'int', 7",
        "'float', 2.5",
        "'string', 42",
        "'int', 1099511627776",
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        PlayerDataManager::Forget();
        // Also removes the backup of the previous row; otherwise this round's backup would need a
        // numbered key.
        PlayerPrefs::DeleteAll();
        // A second connection inserts the row, since PlayerPrefs would not write a type that
        // contradicts its value.
        Sqlite raw(dir / "prefs.sqlite");
        raw.Exec(("INSERT INTO prefs VALUES ('PdP', " + row + ")").c_str());
        const auto stored = raw.Row("PdP");
        LogCapture log;
        auto& d = PlayerDataManager::Data();
        EXPECT_EQ(d.Cash, 100);
        EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
        EXPECT_TRUE(log.Contains("it is kept under \"PdP-unreadable\""));
        EXPECT_EQ(raw.Row("PdP-unreadable"), stored);
        // The first 11 characters are exactly {"Cash":100, enough to show a new readable record
        // under the main key.
        EXPECT_EQ(Stored().substr(0, 11), R"({"Cash":100)");
        EXPECT_TRUE(PlayerDataManager::SaveProblem().empty());
    }
}

// When the stored record cannot be kept aside, it is not replaced: play goes on in memory.
TEST_F(PlayerRecord, ARecordThatCannotBeKeptAsideIsNeverOverwritten) {
    PlayerPrefs::SetString("PdP", "unreadable");
    // A trigger belongs to the database, so one created over this connection also stops the
    // manager's insert. Its pattern needs the hyphen: writing "PdP" itself would still succeed, so
    // the unchanged value at the end shows that the manager held back.
    Sqlite raw(dir / "prefs.sqlite");
    // The database refuses the backup row, as a full disk would.
    raw.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key LIKE 'PdP-%'"
        " BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END");
    LogCapture log;
    auto& d = PlayerDataManager::Data();
    EXPECT_EQ(d.Cash, 100);
    ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be kept aside"));
    EXPECT_TRUE(log.Contains("a new record that cannot be saved"));
    EXPECT_FALSE(PlayerDataManager::SaveProblem().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("PdP-unreadable"));

    d.Cash = 500;
    PlayerDataManager::SaveData();
    EXPECT_EQ(changes, 1);  // the change in memory is still announced
    EXPECT_TRUE(log.Contains("PlayerDataManager::SaveData : the record is not saved"));
    EXPECT_EQ(PlayerPrefs::GetString("PdP"), "unreadable");
}

class BrokenCipher : public PlayerRecord {
  protected:
    void SetUp() override {
        // The base comes first because it sets dir, under which the test builds its fake assets.
        PlayerRecord::SetUp();
        assets = Paths::Assets();
        Kelvo::Encryption::ResetKeys();
    }
    void TearDown() override {
        // Restored here as well as in the loop, because a failed ASSERT leaves the test with the
        // fake folder still in use.
        Paths::SetAssets(assets);
        Kelvo::Encryption::ResetKeys();
        PlayerRecord::TearDown();
    }
    fs::path assets;
};

// Broken cipher settings are no corrupt record: nothing is kept aside or replaced, the failure
// names the asset and field, and the game plays on a record it does not save.
TEST_F(BrokenCipher, NothingStoredIsTouchedAndTheRecordIsNotSaved) {
    // Encrypted while the real settings apply, so the stored record itself is sound.
    const std::string sealed = Kelvo::Encryption::Encrypt(R"({"Cash":900})").Value();
    const struct {
        const char* settings;  // the asset's text; none: no asset at all
        const char* named;     // what the message names
    } cases[] = {
        {nullptr, "Cipher-Settings.json\": the file cannot be opened"},
        {R"({"HashKey":"k","SaltKey":"s"})", "the member \"VIKey\" is missing"},
        {R"({"HashKey":"k","SaltKey":"s","VIKey":"0123456789abcde"})",
         "\"VIKey\" must be 16 bytes, not 15"},
    };
    // With a stored record the cipher is needed to read it; on a first run it is needed to write
    // the new one. Both must end the same way.
    for (bool stored : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.named) + (stored ? ", stored" : ", first run"));
            PlayerDataManager::Forget();
            PlayerPrefs::DeleteAll();
            if (stored) PlayerPrefs::SetString("PdP", sealed);
            const fs::path fake = dir / "assets";
            fs::create_directories(fake / "resources");
            // The folder is reused in all rounds, so without this the case with no asset would
            // find the previous round's file.
            fs::remove(fake / "resources" / Kelvo::Encryption::kSettingsResource);
            if (c.settings)
                std::ofstream(fake / "resources" / Kelvo::Encryption::kSettingsResource)
                    << c.settings;
            Paths::SetAssets(fake);
            Kelvo::Encryption::ResetKeys();

            LogCapture log;
            auto& d = PlayerDataManager::Data();
            EXPECT_EQ(d.Cash, 100);
            ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
            EXPECT_TRUE(log.Contains(c.named));
            EXPECT_NE(PlayerDataManager::SaveProblem().find(c.named), std::string::npos);
            PlayerDataManager::SaveData();

            Paths::SetAssets(assets);
            Kelvo::Encryption::ResetKeys();
            EXPECT_FALSE(PlayerPrefs::HasKey("PdP-unreadable"));
            EXPECT_EQ(PlayerPrefs::HasKey("PdP"), stored);
            if (stored) {
                EXPECT_EQ(PlayerPrefs::GetString("PdP"), sealed);
            }
        }
    }
}

TEST_F(PlayerRecord, AnEarlierBackupIsNeverOverwritten) {
    PlayerPrefs::SetString("PdP", "first bad");
    PlayerDataManager::Data();
    PlayerDataManager::Forget();
    // Replaces the new record that the first recovery stored, which forces a second recovery while
    // the first backup still exists.
    PlayerPrefs::SetString("PdP", "second bad");
    PlayerDataManager::Data();
    EXPECT_EQ(PlayerPrefs::GetString("PdP-unreadable"), "first bad");
    EXPECT_EQ(PlayerPrefs::GetString("PdP-unreadable-2"), "second bad");
}

}  // namespace
