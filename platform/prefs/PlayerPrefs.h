#pragma once
// The persistent key-value preferences store: int, float and string values by key, kept in one
// SQLite table. Every write is its own committed transaction (WAL journal, synchronous FULL), so a
// value is on disk when its setter returns. A file that is not a usable database of ours is
// reported and never modified; while the store is unusable, getters answer their defaults and
// setters report an error and store nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Result.h"

namespace Engine {

enum class PrefType { Int, Float, String };

// "int", "float" or "string": the names stored in the table's type column.
std::string_view ToString(PrefType type);

struct PrefEntry {
    std::string Key;
    PrefType Type = PrefType::Int;
    std::variant<std::int32_t, float, std::string> Value;
};

class PlayerPrefs {
  public:
    PlayerPrefs() = delete;

    // Opens or creates the database file, creating missing parent folders. Closes the store that
    // was open before. Without a call, the first use opens Paths::DataDir() / "prefs.sqlite".
    static Result<void> Open(const std::filesystem::path& path);
    // Back to the state at start: the next use opens the default location.
    static void Close();
    // The file given to Open since the last Close, else the default location.
    static std::filesystem::path Path();
    // Whether the store opens and can be used, with the reason when it cannot.
    static Result<void> Status();

    // Setters report failures on the error log channel. A key stored with another type is
    // replaced.
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // A key that is absent, stored with another type, or unreadable answers the default.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // The key's type and value; none when it is absent, or its row holds something no getter
    // can answer (another storage class than its type says, an int out of range).
    static std::optional<PrefEntry> Find(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Kept for callers: every write is already durable.
    static void Save() {}

    // Every key with its type and value, sorted by key (byte order of the UTF-8 text).
    static Result<std::vector<PrefEntry>> Entries();

    // The same operations with the failure returned instead of logged, for tools.
    static Result<void> TrySetInt(std::string_view key, std::int32_t value);
    static Result<void> TrySetFloat(std::string_view key, float value);
    static Result<void> TrySetString(std::string_view key, std::string_view value);
    static Result<void> TryDeleteKey(std::string_view key);
    // Copies the row of `from` to `to` exactly as it is stored, even one that Find cannot answer,
    // for keeping a value aside before it is replaced. Answers whether `to` now holds that very
    // row: true once copied (or when it already did), false when `to` holds something else,
    // which is left as it is. Fails when `from` is absent or the copy cannot be written.
    static Result<bool> TryCopyKey(std::string_view from, std::string_view to);
    // Copies the row of `key`, exactly, to the first of `aside`, `aside-2`, `aside-3`, ... that is
    // free or already holds that row, so that no value kept aside before is overwritten; answers
    // the key it is kept under.
    static Result<std::string> TryKeepAside(std::string_view key, std::string_view aside);
    // Runs `writes` (this store's setters, called on this thread) as one transaction: when it
    // returns all their values are on disk, or none is when one of them failed (or the process
    // died on the way). Other threads' operations wait until it ends.
    static Result<void> TryWriteTogether(const std::function<void()>& writes);
    static Result<void> TryDeleteAll();
};

}  // namespace Engine
