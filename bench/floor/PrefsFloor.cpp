// The floor of `tarnfell prefs set KEY int 1`: the least a program can do to keep one value as the
// game keeps it. It opens the SQLite file, asks for the same log and sync (WAL, synchronous FULL)
// and commits one INSERT OR REPLACE in a transaction of its own, so the command's figures can be
// given as a ratio of this program's.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: prefs-floor FILE KEY INT\n");
        return 2;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* put = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                          " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                          " value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(
            db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'int', ?2)", -1, &put,
            nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(put, 1, argv[2], -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(put, 2, std::atoi(argv[3]));
    if (rc == SQLITE_OK) rc = sqlite3_step(put) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    if (rc != SQLITE_OK) std::fprintf(stderr, "prefs-floor: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(put);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
