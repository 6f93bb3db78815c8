#pragma once
// The key-based translation table: a data asset at resource path "Translation", loaded on the
// first lookup and kept for the rest of the run. A table that cannot be loaded counts as empty
// (and loading is tried again at the next lookup).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/LocalizedString.h"
#include "platform/engine/Resources.h"

namespace Kelvo {

class Translation : public Engine::DataAsset {
  public:
    static constexpr const char* kResourcePath = "Translation";

    std::vector<LocalizedWordEntry> LocalizedWords;

    // The four entries a table starts with until its saved content replaces them.
    Translation();

    // The loaded table, or null while it cannot be loaded.
    static std::shared_ptr<Translation> Instance();

    // The text of the first entry whose key matches exactly, in the current language. A key
    // that is not in the table is logged and returned as it is.
    static std::string Get(std::string_view key);
    // As Get, passed through the right-to-left display form (the English text too); a missing
    // key comes back unshaped.
    static std::string GetFixed(std::string_view key);

    // The first entry with `key`, or null.
    const LocalizedWordEntry* Find(std::string_view key) const;

    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo
