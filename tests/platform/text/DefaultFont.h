#pragma once

#include <optional>

#include "platform/text/Font.h"

// The font the game draws with when none is named, loaded once for the whole test program;
// none when the font is missing.
inline const Engine::Font* DefaultFont() {
    static std::optional<Engine::Font> font = []() -> std::optional<Engine::Font> {
        auto loaded = Engine::Font::LoadDefault();
        if (!loaded) return std::nullopt;
        return std::move(loaded).Value();
    }();
    return font ? &*font : nullptr;
}
