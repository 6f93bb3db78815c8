// One preferences write against a bare SQLite INSERT OR REPLACE in its own transaction, on the
// same database file with the same connection settings (WAL, synchronous FULL). Both are bound by
// the sync at commit; the store's own cost is what lies above the bare insert.
// The database lives in $TARNFELL_BENCH_DIR, else the system's temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using Engine::PlayerPrefs;

namespace {

const std::string kRecord(200, 'r');  // about the size of the enciphered player record

struct Database {
    Database() {
        const char* env = std::getenv("TARNFELL_BENCH_DIR");
        fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
        std::string pattern = (base / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        if (!PlayerPrefs::Open(dir / "prefs.sqlite").Ok()) std::abort();

        // A second connection set up as the store sets up its own.
        if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &bare,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_busy_timeout(bare, 500);
        sqlite3_exec(bare, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr);
        if (sqlite3_prepare_v2(
                bare, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                &insert, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~Database() {
        sqlite3_finalize(insert);
        sqlite3_close(bare);
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    sqlite3* bare = nullptr;
    sqlite3_stmt* insert = nullptr;
};

Database& Db() {
    static Database db;
    return db;
}

void BareInsert(sqlite3_stmt* stmt, const char* key, const char* type, auto bindValue) {
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
    bindValue(stmt);
    if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
    sqlite3_reset(stmt);
}

void BM_PrefsSetInt(benchmark::State& state) {
    Db();
    int value = 0;
    for (auto _ : state)
        PlayerPrefs::SetInt("bench-int", ++value);
    if (PlayerPrefs::GetInt("bench-int") != value) state.SkipWithError("the value was not stored");
}
BENCHMARK(BM_PrefsSetInt);

void BM_BareInsertInt(benchmark::State& state) {
    sqlite3_stmt* stmt = Db().insert;
    int value = 0;
    for (auto _ : state)
        BareInsert(stmt, "bare-int", "int",
                   [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, ++value); });
}
BENCHMARK(BM_BareInsertInt);

void BM_PrefsSetString(benchmark::State& state) {
    Db();
    for (auto _ : state)
        PlayerPrefs::SetString("bench-record", kRecord);
    if (PlayerPrefs::GetString("bench-record") != kRecord)
        state.SkipWithError("the value was not stored");
    state.counters["value_bytes"] = static_cast<double>(kRecord.size());
}
BENCHMARK(BM_PrefsSetString);

void BM_BareInsertString(benchmark::State& state) {
    sqlite3_stmt* stmt = Db().insert;
    for (auto _ : state)
        BareInsert(stmt, "bare-record", "string", [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 3, kRecord.data(), static_cast<int>(kRecord.size()),
                              SQLITE_STATIC);
        });
}
BENCHMARK(BM_BareInsertString);

}  // namespace
