#include "platform/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PrivateFiles.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "[PlayerPrefs] ";
// Long enough to ride out another process's write (the command line tool), short enough not to
// stall a frame for long when a file stays locked.
constexpr int kBusyTimeoutMs = 500;
const std::string kOpenFailed = "Could not open the preferences store: ";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

struct Connection {
    Db db;  // declared first: closed after the statements are finalized
    Stmt put, get, has, erase, eraseAll, list, copy, same;
};

struct Store {
    // Recursive: the writes of TryWriteTogether take it again on the thread that holds it.
    std::recursive_mutex mutex;
    bool together = false;        // a TryWriteTogether transaction is open
    bool togetherFailed = false;  // and one of its writes failed
    fs::path path;        // given to Open; empty means the default location
    bool tried = false;   // an open was attempted since start or the last Close
    std::string failure;  // why the last open failed
    std::unique_ptr<Connection> connection;
};

Store& TheStore() {
    static Store store;
    return store;
}

fs::path CurrentPath(const Store& store) {
    return store.path.empty() ? Paths::DataDir() / "prefs.sqlite" : store.path;
}

std::string Quoted(const fs::path& path) {
    std::string text(1, '"');
    text.append(path.native()).push_back('"');
    return text;
}

std::string Reason(sqlite3* db, int rc) {
    std::string text;
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            text = "it is not an SQLite database";
            break;
        case SQLITE_CORRUPT:
            text = "the database is damaged or truncated";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            text = "it is locked by another program";
            break;
        case SQLITE_READONLY:
            text = "it is read-only";
            break;
        case SQLITE_FULL:
            text = "the disk is full";
            break;
        default:
            text = sqlite3_errstr(rc);
            break;
    }
    if (db && std::string_view(sqlite3_errmsg(db)) != text)
        text += std::string(" (") + sqlite3_errmsg(db) + ")";
    return text;
}

int Prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Steps a statement to its end, ignoring rows (pragmas that answer their new value).
int Run(sqlite3* db, const char* sql) {
    Stmt stmt;
    int rc = Prepare(db, sql, stmt);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Only reads. A file that is not a sound database of ours fails here, before anything is written.
std::optional<std::string> Inspect(sqlite3* db) {
    // The full check: the quick one does not see an index that disagrees with its rows, and
    // such an index makes deleted keys stay and set keys come twice.
    Stmt check;
    int rc = Prepare(db, "PRAGMA integrity_check(1)", check);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Reason(db, rc);
    auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string verdict = first ? first : "";
    if (verdict != "ok") return "the database is damaged (" + verdict + ")";
    check.reset();

    // Anything else by our table's name (a view, an index) is not ours to write through.
    Stmt kind;
    rc = Prepare(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", kind);
    if (rc != SQLITE_OK) return Reason(db, rc);
    while ((rc = sqlite3_step(kind.get())) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 0));
        const std::string type = text ? text : "";
        if (type != "table")
            return "its \"prefs\" is " + std::string(type == "index" ? "an " : "a ") + type +
                   ", not a preferences table";
    }
    if (rc != SQLITE_DONE) return Reason(db, rc);

    Stmt columns;
    rc = Prepare(db, "PRAGMA table_info(prefs)", columns);
    if (rc != SQLITE_OK) return Reason(db, rc);
    std::vector<std::string> names;
    std::vector<int> keys;  // place in the primary key: ours is the key column alone
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        names.emplace_back(name ? name : "");
        keys.push_back(sqlite3_column_int(columns.get(), 5));
    }
    if (rc != SQLITE_DONE) return Reason(db, rc);
    // A database of someone else's is fine to add our table to, but not to take theirs over.
    if (!names.empty() && (names != std::vector<std::string>{"key", "type", "value"} ||
                           keys != std::vector<int>{1, 0, 0}))
        return "its table \"prefs\" is not a preferences table";
    return std::nullopt;
}

struct Connected {
    std::unique_ptr<Connection> connection;
    std::string error;
};

Connected Connect(const fs::path& path) {
    auto fail = [&](std::string reason, bool existed) {
        std::string message = "the preferences file " + Quoted(path) + " cannot be used: " + reason;
        if (existed) message += "; the file is left untouched";
        return Connected{nullptr, std::move(message)};
    };
    if (path.empty()) return fail("no file name given", false);

    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    bool existed = fs::exists(status);
    if (existed) {
        if (fs::is_directory(status)) return fail("it is a folder", false);
        if (!fs::is_regular_file(status)) return fail("it is not a regular file", true);
    } else {
        if (ec && ec != std::errc::no_such_file_or_directory)
            return fail("it cannot be examined (" + ec.message() + ")", false);
        if (fs::path parent = path.parent_path(); !parent.empty()) {
            ec = CreatePrivateFolders(parent);
            if (ec)
                return fail(
                    "the folder " + Quoted(parent) + " cannot be created (" + ec.message() + ")",
                    false);
        }
        // Made here, private, rather than by SQLite with the umask's mode; its log and index
        // files take the mode of the database file.
        const int fd = OpenPrivateFile(path, O_RDWR);
        if (fd < 0)
            return fail(std::string("it cannot be created (") + std::strerror(errno) + ")", false);
        ::close(fd);
    }

    // An existing file is opened without the create flag so that nothing replaces it.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (existed ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    auto connection = std::make_unique<Connection>();
    connection->db.reset(raw);
    sqlite3* db = raw;
    if (rc != SQLITE_OK) return fail(Reason(db, rc), existed);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite quietly falls back to reading when the file cannot be written.
    if (sqlite3_db_readonly(db, "main") == 1) return fail("it is read-only", existed);
    if (auto problem = Inspect(db)) return fail(*problem, existed);

    // WAL with synchronous FULL syncs the log at every commit: a value is on disk when its
    // single-statement transaction returns, even if the process dies or the power fails next.
    if ((rc = Run(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (rc = Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (rc = Run(db,
                  "CREATE TABLE IF NOT EXISTS prefs ("
                  " key TEXT PRIMARY KEY NOT NULL,"
                  " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                  " value"  // no affinity: each value keeps the storage class it was bound with
                  ") WITHOUT ROWID")) != SQLITE_OK)
        return fail(Reason(db, rc), existed);

    const std::pair<Stmt Connection::*, const char*> statements[] = {
        {&Connection::put, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&Connection::get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&Connection::has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&Connection::erase, "DELETE FROM prefs WHERE key = ?1"},
        {&Connection::eraseAll, "DELETE FROM prefs"},
        {&Connection::list, "SELECT key, type, value FROM prefs ORDER BY key"},
        {&Connection::copy,
         "INSERT INTO prefs (key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1"},
        // Same type, storage class and value: 1 and 1.0, or a text and a blob, differ.
        {&Connection::same,
         "SELECT a.type IS b.type AND typeof(a.value) = typeof(b.value) AND a.value IS b.value"
         " FROM prefs AS a, prefs AS b WHERE a.key = ?1 AND b.key = ?2"},
    };
    for (const auto& [member, sql] : statements) {
        if ((rc = Prepare(db, sql, (*connection).*member)) != SQLITE_OK)
            return fail(Reason(db, rc), existed);
    }
    return Connected{std::move(connection), {}};
}

// Holds the store's lock for one operation. Errors are logged after the lock is released, so a
// log sink may use the store.
class Session {
  public:
    Session() : store_(TheStore()), lock_(store_.mutex) {}
    ~Session() {
        lock_.unlock();
        for (const auto& message : errors_)
            Debug::LogError(message);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Store& store() { return store_; }
    void Report(std::string message) { errors_.push_back(std::string(kTag) + message); }

    // The open connection, opening the current path on first use. Without one, `reason` says why.
    // A write reports the failure in its own message, so that a failed setter logs one line.
    Connection* Use(std::string* reason, bool reportOpenFailure) {
        if (!store_.connection && !store_.tried) Attempt(CurrentPath(store_), reportOpenFailure);
        if (!store_.connection && reason) *reason = store_.failure;
        return store_.connection.get();
    }

    std::string Attempt(const fs::path& path, bool report) {
        store_.connection.reset();
        store_.tried = true;
        Connected result = Connect(path);
        store_.connection = std::move(result.connection);
        store_.failure = result.error;
        if (!store_.connection && report) Report(kOpenFailed + result.error);
        return result.error;
    }

  private:
    Store& store_;
    std::unique_lock<std::recursive_mutex> lock_;
    std::vector<std::string> errors_;
};

// Resets and unbinds a cached statement when an operation ends, however it ends.
class Bound {
  public:
    explicit Bound(const Stmt& stmt) : stmt_(stmt.get()) {}
    ~Bound() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) return false;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

// The stored value of a row, or none when the row does not hold what its type column says
// (edited by hand, for instance).
std::optional<PrefEntry> Decode(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, typeColumn));
    std::string_view type = typeText ? typeText : "";
    int storage = sqlite3_column_type(stmt, valueColumn);
    PrefEntry entry;
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(stmt, valueColumn);
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        entry.Type = PrefType::Int;
        entry.Value = static_cast<std::int32_t>(value);
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        entry.Type = PrefType::Float;
        entry.Value = static_cast<float>(sqlite3_column_double(stmt, valueColumn));
    } else if (type == "float" && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        entry.Type = PrefType::Float;
        entry.Value = std::numeric_limits<float>::quiet_NaN();
    } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, valueColumn));
        int size = sqlite3_column_bytes(stmt, valueColumn);
        entry.Type = PrefType::String;
        entry.Value = std::string(bytes ? bytes : "", bytes ? static_cast<size_t>(size) : 0);
    } else {
        return std::nullopt;
    }
    return entry;
}

std::optional<PrefEntry> Fetch(std::string_view key) {
    Session session;
    Connection* c = session.Use(nullptr, true);
    if (!c) return std::nullopt;
    Bound stmt(c->get);
    if (!BindText(stmt.get(), 1, key)) return std::nullopt;
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) return Decode(stmt.get(), 0, 1);
    if (rc != SQLITE_DONE)
        session.Report("Could not read \"" + std::string(key) + "\": " + Reason(c->db.get(), rc));
    return std::nullopt;
}

// Runs one write statement as its own transaction. `action` names it in messages; `changed`,
// when given, receives the number of rows written.
template <class Bind>
Result<void> Write(const std::string& action, Stmt Connection::*which, Bind bind,
                   int* changed = nullptr) {
    Session session;
    std::string reason;
    Connection* c = session.Use(&reason, false);
    if (!c) return Failure{"Could not " + action + ": " + reason};
    Bound stmt(c->*which);
    // A failed write inside TryWriteTogether undoes the others.
    bool& failed = session.store().togetherFailed;
    if (!bind(stmt.get())) {
        failed = true;
        return Failure{"Could not " + action + ": the value is too large"};
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) {
        failed = true;
        return Failure{"Could not " + action + ": " + Reason(c->db.get(), rc)};
    }
    if (changed) *changed = sqlite3_changes(c->db.get());
#ifdef __EMSCRIPTEN__
    // A page's data folder lives in memory: the browser's storage gets it after every commit.
    EM_ASM({
        if (Module.tarnfellPersist) Module.tarnfellPersist();
    });
#endif
    return {};
}

Result<void> Put(std::string_view key, PrefType type,
                 const std::variant<std::int32_t, float, std::string_view>& value) {
    return Write("store \"" + std::string(key) + "\"", &Connection::put, [&](sqlite3_stmt* s) {
        if (!BindText(s, 1, key)) return false;
        std::string_view typeName = ToString(type);
        if (!BindText(s, 2, typeName)) return false;
        if (auto* i = std::get_if<std::int32_t>(&value))
            return sqlite3_bind_int(s, 3, *i) == SQLITE_OK;
        if (auto* f = std::get_if<float>(&value)) return sqlite3_bind_double(s, 3, *f) == SQLITE_OK;
        return BindText(s, 3, std::get<std::string_view>(value));
    });
}

void LogIfFailed(const Result<void>& result) {
    if (!result) Debug::LogError(std::string(kTag) + result.Error());
}

}  // namespace

std::string_view ToString(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}

Result<void> PlayerPrefs::Open(const fs::path& path) {
    Session session;
    std::error_code ec;
    fs::path absolute = path.empty() ? path : fs::absolute(path, ec);
    session.store().path = ec ? path : absolute;
    std::string error = session.Attempt(session.store().path, true);
    if (!error.empty()) return Failure{kOpenFailed + error};
    return {};
}

void PlayerPrefs::Close() {
    Session session;
    session.store().connection.reset();
    session.store().path.clear();
    session.store().tried = false;
    session.store().failure.clear();
}

fs::path PlayerPrefs::Path() {
    Session session;
    return CurrentPath(session.store());
}

Result<void> PlayerPrefs::Status() {
    Session session;
    std::string reason;
    if (!session.Use(&reason, true)) return Failure{kOpenFailed + reason};
    return {};
}

Result<void> PlayerPrefs::TrySetInt(std::string_view key, std::int32_t value) {
    return Put(key, PrefType::Int, value);
}

Result<void> PlayerPrefs::TrySetFloat(std::string_view key, float value) {
    return Put(key, PrefType::Float, value);
}

Result<void> PlayerPrefs::TrySetString(std::string_view key, std::string_view value) {
    return Put(key, PrefType::String, value);
}

Result<void> PlayerPrefs::TryDeleteKey(std::string_view key) {
    return Write("delete \"" + std::string(key) + "\"", &Connection::erase,
                 [&](sqlite3_stmt* s) { return BindText(s, 1, key); });
}

Result<void> PlayerPrefs::TryDeleteAll() {
    return Write("delete all keys", &Connection::eraseAll, [](sqlite3_stmt*) { return true; });
}

Result<bool> PlayerPrefs::TryCopyKey(std::string_view from, std::string_view to) {
    const std::string action =
        "keep \"" + std::string(from) + "\" under \"" + std::string(to) + "\"";
    const std::string absent =
        "Could not " + action + ": nothing is stored under \"" + std::string(from) + "\"";
    if (HasKey(to)) {
        Session session;
        std::string reason;
        Connection* c = session.Use(&reason, false);
        if (!c) return Failure{"Could not " + action + ": " + reason};
        Bound stmt(c->same);
        if (!BindText(stmt.get(), 1, from) || !BindText(stmt.get(), 2, to))
            return Failure{"Could not " + action + ": the key is too large"};
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) return sqlite3_column_int(stmt.get(), 0) == 1;
        if (rc == SQLITE_DONE) return Failure{absent};
        return Failure{"Could not " + action + ": " + Reason(c->db.get(), rc)};
    }
    int copied = 0;
    auto written = Write(
        action, &Connection::copy,
        [&](sqlite3_stmt* s) { return BindText(s, 1, from) && BindText(s, 2, to); }, &copied);
    if (!written) return Failure{written.Error()};
    if (copied != 1) return Failure{absent};
    return true;
}

Result<void> PlayerPrefs::TryWriteTogether(const std::function<void()>& writes) {
    Session session;
    Store& store = session.store();
    if (store.together) {
        writes();  // part of the transaction already open
        return {};
    }
    std::string reason;
    Connection* c = session.Use(&reason, false);
    if (!c) return Failure{"Could not write together: " + reason};
    sqlite3* db = c->db.get();
    if (int rc = Run(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return Failure{"Could not write together: " + Reason(db, rc)};
    store.together = true;
    store.togetherFailed = false;
    writes();
    store.together = false;
    if (!store.togetherFailed) {
        if (int rc = Run(db, "COMMIT"); rc != SQLITE_OK) {
            Run(db, "ROLLBACK");
            return Failure{"Could not write together: " + Reason(db, rc)};
        }
        return {};
    }
    Run(db, "ROLLBACK");
    return Failure{"Could not write together: one of the writes failed, so none is kept"};
}

Result<std::string> PlayerPrefs::TryKeepAside(std::string_view key, std::string_view aside) {
    for (int n = 1;; ++n) {
        std::string to(aside);
        if (n > 1) to += "-" + std::to_string(n);
        auto kept = TryCopyKey(key, to);
        if (!kept) return Failure{kept.Error()};
        if (kept.Value()) return to;
    }
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    LogIfFailed(TrySetInt(key, value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    LogIfFailed(TrySetFloat(key, value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    LogIfFailed(TrySetString(key, value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    LogIfFailed(TryDeleteKey(key));
}

void PlayerPrefs::DeleteAll() {
    LogIfFailed(TryDeleteAll());
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    auto entry = Fetch(key);
    return entry && entry->Type == PrefType::Int ? std::get<std::int32_t>(entry->Value)
                                                 : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto entry = Fetch(key);
    return entry && entry->Type == PrefType::Float ? std::get<float>(entry->Value) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto entry = Fetch(key);
    if (entry && entry->Type == PrefType::String) return std::get<std::string>(entry->Value);
    return std::string(defaultValue);
}

std::optional<PrefEntry> PlayerPrefs::Find(std::string_view key) {
    auto entry = Fetch(key);
    if (entry) entry->Key = key;
    return entry;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Session session;
    Connection* c = session.Use(nullptr, true);
    if (!c) return false;
    Bound stmt(c->has);
    if (!BindText(stmt.get(), 1, key)) return false;
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        session.Report("Could not read \"" + std::string(key) + "\": " + Reason(c->db.get(), rc));
    return rc == SQLITE_ROW;
}

Result<std::vector<PrefEntry>> PlayerPrefs::Entries() {
    Session session;
    std::string reason;
    Connection* c = session.Use(&reason, true);
    if (!c) return Failure{kOpenFailed + reason};
    Bound stmt(c->list);
    std::vector<PrefEntry> entries;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        // Rows that do not decode are not values a getter would answer; they are left out.
        if (auto entry = Decode(stmt.get(), 1, 2)) {
            auto* key = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 0));
            entry->Key.assign(key ? key : "",
                              static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
            entries.push_back(std::move(*entry));
        }
    }
    if (rc != SQLITE_DONE) return Failure{"Could not list the keys: " + Reason(c->db.get(), rc)};
    return entries;
}

}  // namespace Engine
