#pragma once
// Small key/value containers kept as ordered lists, for a few dozen entries edited by hand.
// Keys compare exactly (case-sensitive); keyed operations scan in order and the first match wins.
// Entries have identity: containers hold them by shared pointer, and a copied container shares
// its entries with the original.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/json/JsonUtility.h"

namespace Kelvo::Generics {

struct KeyValue {
    std::string Key;
    std::string Value;

    KeyValue() = default;
    KeyValue(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
};
TARNFELL_JSON_RECORD(KeyValue, Key, Value)

// Keeps its keys unique: Add refuses a key that is present, and setting an absent key adds nothing.
class StringKeyValueDict {
  public:
    using Entry = std::shared_ptr<KeyValue>;

    std::vector<Entry> list;

    StringKeyValueDict() = default;
    StringKeyValueDict(const StringKeyValueDict& other) = default;
    StringKeyValueDict& operator=(const StringKeyValueDict& other) = default;

    int Count() const { return static_cast<int>(list.size()); }
    // False (and logged) when the key is already present; a null entry is refused.
    bool Add(Entry item);
    bool Add(std::string key, std::string value);
    bool ContainsKey(std::string_view key) const;
    // Removes the first entry with the key; false (and logged) when there is none.
    bool Remove(std::string_view key);
    // The first match's value; on a miss `value` becomes empty and the answer is false.
    bool TryGetValue(std::string_view key, std::string& value) const;
    // The first match's value, or none.
    std::optional<std::string> operator[](std::string_view key) const;
    // Replaces the first entry with the key by a new one; an absent key adds nothing.
    void Set(std::string_view key, std::string value);

    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
};

void to_json(Engine::Json& j, const StringKeyValueDict& dict);
void from_json(const Engine::Json& j, StringKeyValueDict& dict);

}  // namespace Kelvo::Generics

namespace Kelvo::Common {

// Any value, no uniqueness check.
class KeyValueDictionary {
  public:
    struct KeyValueEntry {
        std::string Key;
        std::any Value;

        KeyValueEntry() = default;
        KeyValueEntry(std::string key, std::any value)
            : Key(std::move(key)), Value(std::move(value)) {}
        // "key=value"; strings, numbers and bools print as themselves, an empty value as
        // nothing, anything else as its type name.
        std::string ToString() const;
    };
    using Entry = std::shared_ptr<KeyValueEntry>;

    std::vector<Entry> List;

    KeyValueDictionary() = default;
    // One entry per key, in the map's key order.
    explicit KeyValueDictionary(const std::map<std::string, std::any>& dictionary);
    // A copy of the list (the entries are shared).
    explicit KeyValueDictionary(std::span<const Entry> items) : List(items.begin(), items.end()) {}

    int Count() const { return static_cast<int>(List.size()); }
    // Appends, also when the key is present already.
    void Add(Entry item) { List.push_back(std::move(item)); }
    void Add(std::string key, std::any value);
    // By entry identity; Remove takes out the first occurrence.
    bool Remove(const Entry& item);
    bool Contains(const Entry& item) const;
    bool ContainsKey(std::string_view key) const;
    // The first entry with the key, or none.
    Entry operator[](std::string_view key) const;
    // Appends `entry`; the key is not used (the editor's keyed assignment always adds).
    void Set(std::string_view key, Entry entry);
    // The entry at a list position / replaces it; a position outside the list is a failure.
    Engine::Result<Entry> At(int index) const;
    Engine::Result<void> SetAt(int index, Entry entry);

    auto begin() const { return List.begin(); }
    auto end() const { return List.end(); }
};

// As KeyValueDictionary with text values.
class StringKeyValueDict {
  public:
    struct StringKeyValueEntry {
        std::string Key;
        std::string Value;

        StringKeyValueEntry() = default;
        StringKeyValueEntry(std::string key, std::string value)
            : Key(std::move(key)), Value(std::move(value)) {}
        std::string ToString() const { return Key + "=" + Value; }
    };
    using Entry = std::shared_ptr<StringKeyValueEntry>;

    std::vector<Entry> List;

    StringKeyValueDict() = default;
    explicit StringKeyValueDict(std::span<const Entry> items) : List(items.begin(), items.end()) {}

    int Count() const { return static_cast<int>(List.size()); }
    void Add(Entry item) { List.push_back(std::move(item)); }
    void Add(std::string key, std::string value);
    bool Remove(const Entry& item);
    bool Contains(const Entry& item) const;
    Entry operator[](std::string_view key) const;
    void Set(std::string_view key, Entry entry);
    Engine::Result<Entry> At(int index) const;
    Engine::Result<void> SetAt(int index, Entry entry);

    auto begin() const { return List.begin(); }
    auto end() const { return List.end(); }
};

TARNFELL_JSON_RECORD(StringKeyValueDict::StringKeyValueEntry, Key, Value)
void to_json(Engine::Json& j, const StringKeyValueDict& dict);
void from_json(const Engine::Json& j, StringKeyValueDict& dict);

}  // namespace Kelvo::Common
