/*
 * Implements the list-backed containers on shared templates that search by key, remove by identity
 * and check positions. The Generics container tests for an existing key before it adds, while the
 * Common ones append freely, so their keyed lookup reaches only the first of several equal keys.
 * Lists may hold null entries: key searches skip them, and JSON carries them as null in both
 * directions. JSON loading fills a separate list and moves it in last, so an exception on the way
 * leaves the container as it was.
 */
#include "core/KeyValueDictionaries.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/CharConv.h"
#include "platform/engine/Debug.h"

namespace Kelvo {

namespace {

// Yields an iterator that follows the constness of the list passed in, which is what lets Set
// assign through it. The null test must come before the key is read.
template <class Entries>
auto FindKey(Entries& entries, std::string_view key) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const auto& e) { return e && e->Key == key; });
}

// Compares pointers, not contents: a separately made entry with the same key and value does not
// match. Only the first occurrence goes, and the order of the rest is kept.
template <class Entries, class Entry>
bool RemoveItem(Entries& entries, const Entry& item) {
    auto it = std::find(entries.begin(), entries.end(), item);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

std::string OutOfRange(int index, size_t count) {
    return "index " + std::to_string(index) + " is outside the list of " + std::to_string(count) +
           " entries";
}

template <class Entries>
Engine::Result<typename Entries::value_type> EntryAt(const Entries& entries, int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return Engine::Failure{OutOfRange(index, entries.size())};
    return entries[static_cast<size_t>(index)];
}

template <class Entries>
Engine::Result<void> ReplaceAt(Entries& entries, int index, typename Entries::value_type entry) {
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return Engine::Failure{OutOfRange(index, entries.size())};
    // Swaps the pointer in this list only; another container sharing the old entry still holds it.
    entries[static_cast<size_t>(index)] = std::move(entry);
    return {};
}

template <class Number>
std::string NumberText(Number n) {
    char buffer[64];
    auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, n);
    // A failed conversion gives empty text instead of a partly filled buffer.
    return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the name is copied into a string before
    // free. If demangling fails, the raw type name is used, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// Tries the listed types in order and stops at the first exact match; the comma expression makes
// the append count as true. The type test guards the any_cast, which would throw on another type.
// False means no listed type matched and `out` is unchanged.
template <class... Numbers>
bool AppendNumber(const std::any& value, std::string& out) {
    return ((value.type() == typeid(Numbers) &&
             (out += NumberText(std::any_cast<Numbers>(value)), true)) ||
            ...);
}

// The pointer form of any_cast answers null on a mismatch instead of throwing, so the types can be
// tried in turn. Matching is exact, with no conversions: a double 1.5 under key "a" prints as
// "a=1.5" through ToString, while a plain char falls through to its type name.
std::string AnyText(const std::any& value) {
    if (!value.has_value()) return "";
    if (auto* s = std::any_cast<std::string>(&value)) return *s;
    if (auto* s = std::any_cast<const char*>(&value)) return *s ? *s : "";
    if (auto* s = std::any_cast<std::string_view>(&value)) return std::string(*s);
    if (auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
    std::string out;
    if (AppendNumber<int, unsigned, long, unsigned long, long long, unsigned long long, short,
                     unsigned short, signed char, unsigned char, float, double>(value, out))
        return out;
    return TypeName(value.type());
}

}  // namespace

namespace Generics {

// Null is refused before the key is read, and without a log line. An accepted entry is shared with
// the caller, so later edits to it show up in this list.
bool StringKeyValueDict::Add(Entry item) {
    if (!item) return false;
    if (ContainsKey(item->Key)) {
        Engine::Debug::Log("[StringKeyValueDict]:Failed to add (" + item->Key +
                           "), Key already exists.");
        return false;
    }
    list.push_back(std::move(item));
    return true;
}

bool StringKeyValueDict::Add(std::string key, std::string value) {
    return Add(std::make_shared<KeyValue>(std::move(key), std::move(value)));
}

bool StringKeyValueDict::ContainsKey(std::string_view key) const {
    return FindKey(list, key) != list.end();
}

bool StringKeyValueDict::Remove(std::string_view key) {
    auto it = FindKey(list, key);
    if (it == list.end()) {
        Engine::Debug::Log("[StringKeyValueDict]: Failed to remove (" + std::string(key) +
                           "), No such key.");
        return false;
    }
    list.erase(it);
    return true;
}

bool StringKeyValueDict::TryGetValue(std::string_view key, std::string& value) const {
    auto it = FindKey(list, key);
    if (it == list.end()) {
        value.clear();
        return false;
    }
    value = (*it)->Value;
    return true;
}

// Unlike an empty string, nullopt tells a missing key from one stored with empty text. The value
// is a copy, so changing it does not touch the entry.
std::optional<std::string> StringKeyValueDict::operator[](std::string_view key) const {
    auto it = FindKey(list, key);
    if (it == list.end()) return std::nullopt;
    return (*it)->Value;
}

// The new entry takes the old one's place in the order. It is built with its own copy of the key
// before the old entry is released, so `key` may be a view into that old entry.
void StringKeyValueDict::Set(std::string_view key, std::string value) {
    auto it = FindKey(list, key);
    // A new entry, not an edit in place: copies of this container keep the old one.
    if (it != list.end()) *it = std::make_shared<KeyValue>(std::string(key), std::move(value));
}

void to_json(Engine::Json& j, const StringKeyValueDict& dict) {
    Engine::Json entries = Engine::Json::array();
    for (const auto& e : dict.list)
        entries.push_back(e ? Engine::Json(*e) : Engine::Json());
    j = Engine::Json{{"list", std::move(entries)}};
}

// Without a "list" member the container is left unchanged, not emptied. An empty array does empty
// it.
void from_json(const Engine::Json& j, StringKeyValueDict& dict) {
    auto it = j.find("list");
    if (it == j.end()) return;
    std::vector<StringKeyValueDict::Entry> entries;
    for (const auto& e : it->get_ref<const Engine::Json::array_t&>())
        entries.push_back(e.is_null() ? nullptr : std::make_shared<KeyValue>(e.get<KeyValue>()));
    dict.list = std::move(entries);
}

}  // namespace Generics

namespace Common {

std::string KeyValueDictionary::KeyValueEntry::ToString() const {
    return Key + "=" + AnyText(Value);
}

// Each value is copied into a fresh entry, so later changes to the map do not reach this
// container.
KeyValueDictionary::KeyValueDictionary(const std::map<std::string, std::any>& dictionary) {
    List.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary)
        List.push_back(std::make_shared<KeyValueEntry>(key, value));
}

void KeyValueDictionary::Add(std::string key, std::any value) {
    List.push_back(std::make_shared<KeyValueEntry>(std::move(key), std::move(value)));
}

bool KeyValueDictionary::Remove(const Entry& item) {
    return RemoveItem(List, item);
}

bool KeyValueDictionary::Contains(const Entry& item) const {
    return std::find(List.begin(), List.end(), item) != List.end();
}

bool KeyValueDictionary::ContainsKey(std::string_view key) const {
    return FindKey(List, key) != List.end();
}

// Hands out the shared entry itself: editing it changes what each container holding it sees.
KeyValueDictionary::Entry KeyValueDictionary::operator[](std::string_view key) const {
    auto it = FindKey(List, key);
    return it == List.end() ? nullptr : *it;
}

// Lookups take the first match, so after setting a key that is already present, operator[] still
// returns the earlier entry.
void KeyValueDictionary::Set(std::string_view, Entry entry) {
    List.push_back(std::move(entry));
}

// Success only means the position exists; the entry there may itself be null, so callers check
// both.
Engine::Result<KeyValueDictionary::Entry> KeyValueDictionary::At(int index) const {
    return EntryAt(List, index);
}

Engine::Result<void> KeyValueDictionary::SetAt(int index, Entry entry) {
    return ReplaceAt(List, index, std::move(entry));
}

void StringKeyValueDict::Add(std::string key, std::string value) {
    List.push_back(std::make_shared<StringKeyValueEntry>(std::move(key), std::move(value)));
}

// Needs the pointer held in the list, for instance one obtained from operator[] or At; a new entry
// with equal text is not found.
bool StringKeyValueDict::Remove(const Entry& item) {
    return RemoveItem(List, item);
}

bool StringKeyValueDict::Contains(const Entry& item) const {
    return std::find(List.begin(), List.end(), item) != List.end();
}

StringKeyValueDict::Entry StringKeyValueDict::operator[](std::string_view key) const {
    auto it = FindKey(List, key);
    return it == List.end() ? nullptr : *it;
}

void StringKeyValueDict::Set(std::string_view, Entry entry) {
    List.push_back(std::move(entry));
}

Engine::Result<StringKeyValueDict::Entry> StringKeyValueDict::At(int index) const {
    return EntryAt(List, index);
}

// The key of the new entry is not compared with the others, and the list's length stays the same.
Engine::Result<void> StringKeyValueDict::SetAt(int index, Entry entry) {
    return ReplaceAt(List, index, std::move(entry));
}

// The member is "List" with a capital, while the Generics container writes "list". Names match
// exactly, so text saved from one leaves the other unchanged on loading.
void to_json(Engine::Json& j, const StringKeyValueDict& dict) {
    Engine::Json entries = Engine::Json::array();
    for (const auto& e : dict.List)
        entries.push_back(e ? Engine::Json(*e) : Engine::Json());
    j = Engine::Json{{"List", std::move(entries)}};
}

void from_json(const Engine::Json& j, StringKeyValueDict& dict) {
    auto it = j.find("List");
    if (it == j.end()) return;
    std::vector<StringKeyValueDict::Entry> entries;
    // Null elements stay as null entries, so the positions used by At match those in the saved
    // array.
    for (const auto& e : it->get_ref<const Engine::Json::array_t&>())
        entries.push_back(e.is_null() ? nullptr
                                      : std::make_shared<StringKeyValueDict::StringKeyValueEntry>(
                                            e.get<StringKeyValueDict::StringKeyValueEntry>()));
    dict.List = std::move(entries);
}

}  // namespace Common

}  // namespace Kelvo
