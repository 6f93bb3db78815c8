/*
 * Finds flag sprites through a map shared by the whole program, which keeps each sprite once it
 * has loaded. Nothing here locks the map, so calls must not overlap.
 */
#include "core/CountryFlags.h"

#include <cctype>

#include "platform/engine/Resources.h"
#include "platform/render/Texture.h"

namespace Kelvo::Common {

std::shared_ptr<Engine::Sprite> CountryFlags::GetFlag(std::string_view countryCode) {
    if (!countryCode.empty()) {
        std::string code(countryCode);
        // Upper case before the lookup lets "sa" and "SA" share one entry.
        for (char& c : code)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (auto it = _cachedFlags.find(code); it != _cachedFlags.end()) return it->second;
        // Codes stay inside the flags folder: a code with a path separator finds nothing.
        if (code.find_first_of("/\\.") == std::string::npos)
            if (auto sprite = Engine::Resources::Load<Engine::Sprite>(std::string(SpritesPath) +
                                                                      "/" + code)) {
                _cachedFlags[code] = sprite;
                return sprite;
            }
    }
    // The first use creates a null entry. If the load fails it stays null, so null is returned and
    // the next call tries again.
    auto& fallback = _cachedFlags[DefaultSpriteName];
    if (!fallback)
        fallback = Engine::Resources::Load<Engine::Sprite>(std::string(SpritesPath) + "/" +
                                                           DefaultSpriteName);
    return fallback;
}

}  // namespace Kelvo::Common
