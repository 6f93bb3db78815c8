/*
 * Checks the key-value store behind PlayerPrefs: typed values, deletion, files it must refuse,
 * copies of rows and grouped writes. The store is reached through static calls and stays open
 * between them, so the fixture closes it around each test and gives the test a folder of its own.
 * Where the stored rows matter, a second connection through the Sqlite helper reads or alters the
 * same file behind the store's back. Setters return nothing, so their failures are looked for in
 * the log, while Open and the Try calls return a result to inspect.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "tests/platform/prefs/RawStore.h"

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::LogType;
using Engine::PlayerPrefs;
using Engine::PrefType;

namespace {

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be opened right after.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names of the entries directly in the folder. Comparing two listings reveals side files, such as
// a journal, that SQLite puts next to a database.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename());
    return names;
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is shared by the whole process, so one left open earlier would otherwise be
        // used here with its old file.
        PlayerPrefs::Close();
        savedDataDir = Engine::Paths::DataDir();
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // writable buffer, and pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite";
    }
    void TearDown() override {
        // Closed before the folder is removed, so that the database is not deleted from under an
        // open connection.
        PlayerPrefs::Close();
        Engine::Paths::SetDataDir(savedDataDir);
        fs::remove_all(dir);
    }

    fs::path savedDataDir, dir, file;
};

TEST_F(PlayerPrefsTest, EachTypeRoundTripsThroughTheFile) {
    const std::string record(200, 'r');
    const std::string arabic = "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9";
    // The length is given because a string built from the bare literal would end at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    // Keys and values travel as bound parameters, so quotes and SQL mean nothing.
    const std::string sqlKey = "x'); DROP TABLE prefs; --";

    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    PlayerPrefs::SetInt("ss", 7);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetFloat("Master", -80.0f);
    // A third has no exact float, so reading back the identical value shows that nothing was
    // rounded through text on the way. Widening a float to SQLite's 8-byte real and back is exact.
    PlayerPrefs::SetFloat("third", 1.0f / 3.0f);
    PlayerPrefs::SetFloat("inf", -INFINITY);
    // SQLite turns a NaN bound as a real into NULL, which makes this a case of its own: the getter
    // must still give NaN and not its default.
    PlayerPrefs::SetFloat("nan", NAN);
    PlayerPrefs::SetString("PdP", record);
    PlayerPrefs::SetString("ar", arabic);
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString(sqlKey, "it's \"quoted\"");
    PlayerPrefs::Save();
    // Closing and reopening makes the answers below come from the file and not from memory.
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    EXPECT_EQ(PlayerPrefs::GetInt("ss"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("Master"), -80.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
    // NaN is not equal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("PdP"), record);
    EXPECT_EQ(PlayerPrefs::GetString("ar"), arabic);
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string is a value like the others: the key exists and the default must not
    // take its place.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "d"), "");
    EXPECT_EQ(PlayerPrefs::GetString(sqlKey), "it's \"quoted\"");

    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "none"), "none");
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    EXPECT_FALSE(PlayerPrefs::HasKey("First-Run-Ever"));
    PlayerPrefs::SetInt("First-Run-Ever", 1);
    PlayerPrefs::SetInt("ss", 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("First-Run-Ever"));

    PlayerPrefs::DeleteKey("First-Run-Ever");
    // Deleting a key that was not stored is harmless and leaves the other keys alone.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("First-Run-Ever"));
    EXPECT_TRUE(PlayerPrefs::HasKey("ss"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("ss"));
    EXPECT_TRUE(PlayerPrefs::Entries().Value().empty());
}

TEST_F(PlayerPrefsTest, OtherTypeAnswersDefaultAndSettingReplacesTheType) {
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    PlayerPrefs::SetInt("Language", 1);
    // No conversion between types: the stored int 1 is not handed out as 1.0 or "1", the caller's
    // default is.
    EXPECT_EQ(PlayerPrefs::GetFloat("Language", 9.0f), 9.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Language", "d"), "d");

    PlayerPrefs::SetString("Language", "en");
    EXPECT_EQ(PlayerPrefs::GetInt("Language", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "en");

    PlayerPrefs::SetFloat("Music", -3.5f);
    PlayerPrefs::SetInt("b", 2);
    auto entries = PlayerPrefs::Entries();
    ASSERT_TRUE(entries.Ok()) << entries.Error();
    ASSERT_EQ(entries.Value().size(), 3u);
    // Language, Music, b is byte order, with capitals before small letters (M is 77, b is 98); an
    // order blind to case would put b first.
    EXPECT_EQ(entries.Value()[0].Key, "Language");
    EXPECT_EQ(entries.Value()[0].Type, PrefType::String);
    EXPECT_EQ(std::get<std::string>(entries.Value()[0].Value), "en");
    EXPECT_EQ(entries.Value()[1].Key, "Music");
    EXPECT_EQ(std::get<float>(entries.Value()[1].Value), -3.5f);
    EXPECT_EQ(entries.Value()[2].Key, "b");
    EXPECT_EQ(std::get<std::int32_t>(entries.Value()[2].Value), 2);
}

TEST_F(PlayerPrefsTest, ValueSurvivesAKillRightAfterTheSetterReturns) {
    // The pipe tells the parent when the child's setters have returned, so the kill falls after
    // them and not at a guessed moment.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // SetUp has closed the store, so no SQLite connection is carried across the fork, which SQLite
    // does not allow.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // _exit leaves without running exit handlers or the test framework's code a second time in
        // the child.
        if (!PlayerPrefs::Open(file).Ok()) _exit(1);
        PlayerPrefs::SetInt("ss", 41);
        PlayerPrefs::SetString("PdP", std::string(200, 'p'));
        char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(1);
        // The child neither saves nor closes; it waits to be killed, so what the parent finds
        // later was written by the setters themselves.
        for (;;)
            pause();
    }
    // The parent must give up its own write end, or read would wait forever if the child died
    // before signalling.
    close(fds[1]);
    char done = 0;
    ssize_t got = read(fds[0], &done, 1);
    // Killing and reaping come before the checks, so a failed check does not leave the child
    // behind, waiting.
    kill(child, SIGKILL);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child failed before signalling";
    // Shows that the kill ended the child and not one of its _exit(1) paths.
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    EXPECT_EQ(PlayerPrefs::GetInt("ss"), 41);
    EXPECT_EQ(PlayerPrefs::GetString("PdP"), std::string(200, 'p'));
}

// Each case builds an unusable file, then the same checks run: Open fails with the path and a
// reason, getters fall back, setters report, and the bytes on disk stay as they were.
TEST_F(PlayerPrefsTest, FileThatIsNotOursIsReportedAndLeftUntouched) {
    struct Case {
        const char* name;
        // Builds the file; may return something to keep alive during the checks.
        std::function<std::shared_ptr<void>(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& p) {
             std::string bytes;
             // The line is 23 bytes long, so the loop stops after 179 of them, at 4117 bytes: more
             // than a header's worth of data, with none of it SQLite's.
             while (bytes.size() < 4096)
                 bytes += "this is not a database\n";
             WriteBytes(p, bytes);
             return std::shared_ptr<void>();
         },
         "not an SQLite database"},
        {"truncated",
         [](const fs::path& p) {
             // Built with the store itself, so the half that remains begins as a genuine
             // preferences file. A hundred values of 200 bytes spread it over several pages.
             EXPECT_TRUE(PlayerPrefs::Open(p).Ok());
             for (int i = 0; i < 100; ++i)
                 PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
             // Closed before cutting, so that the file is complete and no open connection still
             // works on it.
             PlayerPrefs::Close();
             fs::resize_file(p, fs::file_size(p) / 2);
             return std::shared_ptr<void>();
         },
         "damaged or truncated"},
        {"someone else's prefs table",
         [](const fs::path& p) {
             Sqlite other(p);
             other.Exec(
                 "CREATE TABLE prefs (name TEXT, score INTEGER); "
                 "INSERT INTO prefs VALUES ('ann', 3)");
             return std::shared_ptr<void>();
         },
         "not a preferences table"},
        {"a view by our table's name",
         [](const fs::path& p) {
             Sqlite other(p);
             // The view offers the expected column names, so looking at columns alone would accept
             // it; the kind of object has to be checked.
             other.Exec(
                 "CREATE TABLE t (key TEXT, type TEXT, value); "
                 "CREATE VIEW prefs AS SELECT key, type, value FROM t");
             return std::shared_ptr<void>();
         },
         "is a view"},
        {"an index by our table's name",
         [](const fs::path& p) {
             Sqlite other(p);
             other.Exec("CREATE TABLE t (key TEXT); CREATE INDEX prefs ON t (key)");
             return std::shared_ptr<void>();
         },
         "is an index"},
        {"a prefs table whose key is not its primary key",
         [](const fs::path& p) {
             Sqlite other(p);
             // The columns match here too, but without a primary key the table could hold the same
             // key twice.
             other.Exec("CREATE TABLE prefs (key TEXT, type TEXT, value)");
             return std::shared_ptr<void>();
         },
         "not a preferences table"},
        {"an index that disagrees with its rows",
         [](const fs::path& p) {
             // The key index of "prefs" swapped for the empty one of "spare": a quick check
             // passes, lookups by key miss the row that is there.
             Sqlite other(p);
             other.Exec(
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); "
                 "CREATE TABLE spare (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); "
                 "INSERT INTO prefs VALUES ('key1', 'string', 'v')");
             // Finds the page where an index starts, as text ready to be joined into SQL; 0 means
             // that no such index was found.
             auto root = [&](const char* index) {
                 sqlite3_stmt* stmt = nullptr;
                 std::string sql =
                     std::string("SELECT rootpage FROM sqlite_schema WHERE name = '") + index + "'";
                 sqlite3_prepare_v2(other.db, sql.c_str(), -1, &stmt, nullptr);
                 int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
                 sqlite3_finalize(stmt);
                 return std::to_string(page);
             };
             const std::string ours = root("sqlite_autoindex_prefs_1"),
                               spare = root("sqlite_autoindex_spare_1");
             // writable_schema lets plain UPDATEs change the schema table. After the swap a lookup
             // of key1 searches the empty index and finds nothing, though a scan of prefs still
             // shows the row.
             const std::string swap =
                 "PRAGMA writable_schema = ON; "
                 "UPDATE sqlite_schema SET rootpage = " + spare +
                 " WHERE name = 'sqlite_autoindex_prefs_1'; "
                 "UPDATE sqlite_schema SET rootpage = " + ours +
                 " WHERE name = 'sqlite_autoindex_spare_1'";
             other.Exec(swap.c_str());
             return std::shared_ptr<void>();
         },
         "damaged"},
        {"locked",
         [](const fs::path& p) {
             // The connection is returned so that it outlives this function: its open exclusive
             // transaction is the lock, and dropping it would free the file before Open is tried.
             auto holder = std::make_shared<Sqlite>(p);
             holder->Exec("CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)");
             return std::static_pointer_cast<void>(holder);
         },
         "locked"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Holds what the case returned until the end of the round, then releases it before the
        // next round clears the folder.
        std::shared_ptr<void> keep = c.make(file);
        // Taken after the file is built and before Open, so a difference later on was caused by
        // the store.
        const std::string before = ReadBytes(file);
        const std::set<std::string> listing = Listing(dir);

        LogCapture cap;
        auto opened = PlayerPrefs::Open(file);
        ASSERT_FALSE(opened.Ok());
        EXPECT_NE(opened.Error().find(file.string()), std::string::npos) << opened.Error();
        EXPECT_NE(opened.Error().find(c.reason), std::string::npos) << opened.Error();

        // Getters answer their defaults quietly: the open failure was the one report.
        EXPECT_EQ(PlayerPrefs::GetInt("ss", 4), 4);
        EXPECT_EQ(PlayerPrefs::GetString("key1", "d"), "d");
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        // Still 1 after two getters and HasKey: Open logged it, and they added nothing.
        EXPECT_EQ(cap.Messages(LogType::Error).size(), 1u);
        cap.Clear();
        PlayerPrefs::SetInt("ss", 5);
        auto errors = cap.Messages(LogType::Error);
        // A setter has no result to return, so losing a value has to be logged, naming both the
        // key and the file.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"ss\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_FALSE(PlayerPrefs::Entries().Ok());

        // Compared with == inside EXPECT_TRUE, so a failure prints the short message and not two
        // binary files.
        EXPECT_TRUE(ReadBytes(file) == before) << "the file was changed";
        // Checked while the store has not yet been closed, so side files it might have left would
        // still be there.
        EXPECT_EQ(Listing(dir), listing);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, RealDatabaseWithoutOurTableGetsIt) {
    {
        Sqlite other(file);
        // The foreign connection lives in its own block and is gone before the store opens the
        // file.
        other.Exec("CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES ('ann')");
    }
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    PlayerPrefs::SetInt("ss", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ss"), 1);
    PlayerPrefs::Close();

    Sqlite other(file);
    sqlite3_stmt* stmt = nullptr;
    // The 0 is SQLITE_OK. The foreign table must still be readable with its row after the store
    // has added its own beside it.
    ASSERT_EQ(sqlite3_prepare_v2(other.db, "SELECT name FROM scores", -1, &stmt, nullptr), 0);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ann");
    sqlite3_finalize(stmt);
}

TEST_F(PlayerPrefsTest, MissingFoldersAreCreatedForDefaultAndGivenPaths) {
    // Never opened: the first use opens the data directory's file.
    Engine::Paths::SetDataDir(dir / "data" / "tarnfell");
    EXPECT_EQ(PlayerPrefs::Path(), dir / "data" / "tarnfell" / "prefs.sqlite");
    PlayerPrefs::SetInt("ss", 2);
    // The setter alone had to create both missing folders and the file, as nothing here called
    // Open.
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "tarnfell" / "prefs.sqlite"));
    EXPECT_EQ(PlayerPrefs::GetInt("ss"), 2);

    const fs::path nested = dir / "a" / "b" / "c.sqlite";
    ASSERT_TRUE(PlayerPrefs::Open(nested).Ok());
    EXPECT_EQ(PlayerPrefs::Path(), nested);
    // Open moves on to another file, so the 2 stored in the data directory's file is not visible
    // here.
    EXPECT_EQ(PlayerPrefs::GetInt("ss", -1), -1);
    PlayerPrefs::SetInt("ss", 3);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(nested).Ok());
    EXPECT_EQ(PlayerPrefs::GetInt("ss"), 3);

    // A folder cannot be a database file; the message has to say so instead of passing on a
    // general SQLite error.
    auto onFolder = PlayerPrefs::Open(dir / "a");
    ASSERT_FALSE(onFolder.Ok());
    EXPECT_NE(onFolder.Error().find("folder"), std::string::npos) << onFolder.Error();
}

// Keeping a value aside copies its row as stored, even one no getter can read, and never
// overwrites another value.
TEST_F(PlayerPrefsTest, CopyKeyKeepsTheExactRowAndNeverOverwrites) {
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    PlayerPrefs::SetString("text", std::string("a\0b", 3));
    PlayerPrefs::SetInt("int", -7);
    PlayerPrefs::SetFloat("float", 0.1f);
    {
        Sqlite raw(file);
        // Written behind the store's back, as its setters could not produce them: a blob and a
        // number marked as strings, and 2^40, which does not fit a 32-bit int.
        raw.Exec(
            "INSERT INTO prefs VALUES ('blob', 'string', x'00ff'),"
            " ('wrong class', 'string', 42), ('too big', 'int', 1099511627776)");
    }
    // Find answers with nothing when the stored value does not fit its declared type, where a
    // narrowing read would give a wrong number.
    EXPECT_FALSE(PlayerPrefs::Find("wrong class"));
    EXPECT_FALSE(PlayerPrefs::Find("too big"));
    ASSERT_TRUE(PlayerPrefs::Find("int"));
    EXPECT_EQ(std::get<int32_t>(PlayerPrefs::Find("int")->Value), -7);

    // Stays open beside the store, so the rows compared below are those in the file and not the
    // store's own view of them.
    Sqlite raw(file);
    for (const char* key : {"text", "int", "float", "blob", "wrong class", "too big"}) {
        SCOPED_TRACE(key);
        const std::string aside = std::string(key) + " aside";
        auto copied = PlayerPrefs::TryCopyKey(key, aside);
        ASSERT_TRUE(copied.Ok()) << copied.Error();
        EXPECT_TRUE(copied.Value());
        ASSERT_TRUE(raw.Row(key));
        // Row shows the raw row, so this also covers values that the getters refuse.
        EXPECT_EQ(raw.Row(aside), raw.Row(key));
        // Once more: the same row is already there.
        auto again = PlayerPrefs::TryCopyKey(key, aside);
        ASSERT_TRUE(again.Ok());
        // True means that the target now holds the same row, whether this call or an earlier one
        // put it there, so a repeated copy is harmless.
        EXPECT_TRUE(again.Value());
    }

    // A key holding anything else (another value, another type, 1.0 against 1) stays as it is.
    PlayerPrefs::SetInt("one", 1);
    // SQL treats 1 and 1.0 as equal, so a plain comparison of values would call the two rows the
    // same; the storage class has to count as well.
    raw.Exec("INSERT INTO prefs VALUES ('one as real', 'int', 1.0)");
    for (const char* taken : {"text aside", "int aside", "one as real"}) {
        SCOPED_TRACE(taken);
        const auto before = raw.Row(taken);
        // The first two targets hold values other than the float, while the last differs from its
        // source in storage class alone. Comparing through std::string matches the text and not
        // the pointers.
        auto copied =
            PlayerPrefs::TryCopyKey(taken == std::string("one as real") ? "one" : "float", taken);
        ASSERT_TRUE(copied.Ok()) << copied.Error();
        // A taken key is not an error: the call succeeds and answers false, so the caller can pick
        // another name.
        EXPECT_FALSE(copied.Value());
        EXPECT_EQ(raw.Row(taken), before);
    }

    // A missing source is a failure, unlike a taken target, and it must not leave an empty row
    // behind.
    auto absent = PlayerPrefs::TryCopyKey("absent", "absent aside");
    EXPECT_FALSE(absent.Ok());
    EXPECT_NE(absent.Error().find("nothing is stored under \"absent\""), std::string::npos);
    EXPECT_FALSE(PlayerPrefs::HasKey("absent aside"));

    // A write the database refuses (as a full disk would) is a failure, not a quiet no-op.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(FAIL, 'full'); END");
    auto refused = PlayerPrefs::TryCopyKey("int", "int aside 2");
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(PlayerPrefs::HasKey("int aside 2"));
}

// Writes made together reach the file together: one the database refuses (as a full disk or a
// kill would stop it) takes the others back with it, and the store goes on as before.
TEST_F(PlayerPrefsTest, WritesMadeTogetherAreKeptAllOrNone) {
    ASSERT_TRUE(PlayerPrefs::Open(file).Ok());
    PlayerPrefs::SetInt("cash", 100);
    auto both = PlayerPrefs::TryWriteTogether([] {
        PlayerPrefs::SetInt("cash", 1100);
        // A group inside a group joins the outer one; SQLite has no nested BEGIN, so starting a
        // second transaction would fail.
        PlayerPrefs::TryWriteTogether([] { PlayerPrefs::SetString("pending", "[]"); });
    });
    ASSERT_TRUE(both.Ok()) << both.Error();
    Sqlite raw(file);
    // The parts are the declared type, SQLite's storage class and the value. Another connection
    // sees only committed data, so this also shows that the group was committed.
    EXPECT_EQ(raw.Row("cash"), "int|integer|1100");
    EXPECT_EQ(raw.Row("pending"), "string|text|'[]'");

    // Refuses just the second key, after the first write of the group has gone through. ABORT
    // undoes the failing statement but leaves the transaction open, so taking cash back from 2100
    // to 1100 is up to the store.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'pending'"
             " BEGIN SELECT RAISE(ABORT, 'full'); END");
    Engine::LogCapture log;
    auto none = PlayerPrefs::TryWriteTogether([] {
        PlayerPrefs::SetInt("cash", 2100);
        PlayerPrefs::SetString("pending", "[\"x\"]");
    });
    // The setters inside return nothing, so a refused write has to be remembered and turn the
    // result of the whole group into a failure.
    EXPECT_FALSE(none.Ok());
    EXPECT_EQ(raw.Row("cash"), "int|integer|1100");
    EXPECT_EQ(raw.Row("pending"), "string|text|'[]'");
    // Needs the write lock, so it also relies on the failed group having let go of the file.
    raw.Exec("DROP TRIGGER refuse");
    PlayerPrefs::SetInt("cash", 3100);
    // Seen from the other connection, so the plain setter committed on its own and was not caught
    // in a transaction left over from the failed group.
    EXPECT_EQ(raw.Row("cash"), "int|integer|3100");
}

}  // namespace
