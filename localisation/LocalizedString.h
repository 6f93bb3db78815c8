#pragma once
// A text in both languages, picked by the stored language wherever it is read.
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/JsonUtility.h"

namespace Kelvo {

struct LocalizedString {
    std::string Arabic;
    std::string English;

    LocalizedString() = default;
    LocalizedString(std::string arabic, std::string english)
        : Arabic(std::move(arabic)), English(std::move(english)) {}

    // English when the stored language is 1, else Arabic (also for values outside the enum).
    std::string GetValue() const;
    operator std::string() const { return GetValue(); }
    // As GetValue, with the Arabic text put in display form.
    std::string GetValueFixed() const;
    std::string ToString() const { return GetValueFixed(); }

    bool operator==(const LocalizedString&) const = default;
    static void Reflect(Engine::TypeBuilder& t);
};
TARNFELL_JSON_RECORD(LocalizedString, Arabic, English)

struct LocalizedWordEntry {
    std::string Key;
    LocalizedString Value;

    static void Reflect(Engine::TypeBuilder& t);
};
TARNFELL_JSON_RECORD(LocalizedWordEntry, Key, Value)

}  // namespace Kelvo
