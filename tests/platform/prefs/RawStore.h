#pragma once
// A plain SQLite connection to a preferences file, for building rows the store must cope with
// and reading rows back exactly as they are stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

struct Sqlite {
    explicit Sqlite(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
    ~Sqlite() { sqlite3_close(db); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), 0) << sql;
    }
    // "type|storage class|value as an SQL literal" of the key's row, or none.
    std::optional<std::string> Row(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT type || '|' || typeof(value) || '|' || quote(value) FROM prefs "
                           "WHERE key = ?1",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<std::string> row;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            row = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return row;
    }
    sqlite3* db = nullptr;
};
