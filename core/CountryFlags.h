#pragma once
// Country flags by code ("sa", "GB", ...), from the sprites under "Flags-Shiny-64/".
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Sprite;
}

namespace Kelvo::Common {

class CountryFlags {
  public:
    static constexpr const char* SpritesPath = "Flags-Shiny-64";
    static constexpr const char* DefaultSpriteName = "_unknown";

    // The flag of the code (any case); the "_unknown" flag for an empty code or one without a
    // sprite. Codes without a sprite are not remembered, so they are looked up again next time.
    static std::shared_ptr<Engine::Sprite> GetFlag(std::string_view countryCode);

  private:
    static inline std::map<std::string, std::shared_ptr<Engine::Sprite>> _cachedFlags;
};

}  // namespace Kelvo::Common
