/*
 * Serves texts by key. Get and GetFixed both go through Lookup, which takes the table from
 * Instance, searches it with Find and logs a miss; the language is chosen afterwards, at each
 * call. Instance keeps a loaded table in a facility of the current runtime.
 */
#include "localisation/Translation.h"

#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"

namespace Kelvo {

namespace {

// The pointer leads into the table's vector and outlives the local `table` only because
// LoadedTranslation still holds the asset; changing LocalizedWords can invalidate it. A table that
// is not there gives the same message as an unknown key.
const LocalizedWordEntry* Lookup(std::string_view key) {
    auto table = Translation::Instance();
    const LocalizedWordEntry* entry = table ? table->Find(key) : nullptr;
    if (!entry) Engine::Debug::LogError("[Translation]: No such key! , " + std::string(key));
    return entry;
}

}  // namespace

Translation::Translation() {
    LocalizedWords = {
        {"quit-msg", {"الخروج من اللعبة", "Quit"}},
        {"are-you-sure", {"هل انت متأكد؟", "Are you sure?"}},
        {"ok", {"حسناً", "OK"}},
        {"cancel", {"إلغاء", "CANCEL"}},
    };
}

namespace {

// The table belongs to one runtime: the next one loads its own.
struct LoadedTranslation {
    std::shared_ptr<Translation> table;
};

}  // namespace

std::shared_ptr<Translation> Translation::Instance() {
    // Without a runtime there is no place to keep the table, so each key counts as missing.
    if (!Engine::Runtime::HasCurrent()) return nullptr;
    auto& loaded = Engine::Runtime::Current().Facility<LoadedTranslation>();
    if (loaded.table) return loaded.table;
    // Lookups work whether or not the app registered the asset kind.
    static const bool registered = [] {
        // Runs once per process, as the initialiser of a static, although each runtime loads its
        // own table.
        Engine::Resources::RegisterDataAsset<Translation>();
        return true;
    }();
    (void)registered;
    loaded.table = Engine::Resources::Load<Translation>(kResourcePath);
    return loaded.table;
}

const LocalizedWordEntry* Translation::Find(std::string_view key) const {
    for (const auto& entry : LocalizedWords)
        if (entry.Key == key) return &entry;
    return nullptr;
}

std::string Translation::Get(std::string_view key) {
    const LocalizedWordEntry* entry = Lookup(key);
    if (!entry) return std::string(key);
    return LanguageSelector::IsEnglish() ? entry->Value.English : entry->Value.Arabic;
}

std::string Translation::GetFixed(std::string_view key) {
    const LocalizedWordEntry* entry = Lookup(key);
    if (!entry) return std::string(key);
    const std::string& text =
        LanguageSelector::IsEnglish() ? entry->Value.English : entry->Value.Arabic;
    return Common::StringExtension::FixRtlLetters(std::string_view(text));
}

void Translation::Reflect(Engine::TypeBuilder& t) {
    t.Field("LocalizedWords", &Translation::LocalizedWords);
}

}  // namespace Kelvo
