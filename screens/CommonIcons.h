#pragma once
// The shared icon registry: named sprites filled into a list in the scene and looked up by key
// ("!" for notices, "error" for the error popup, ...). It is placed in a scene with its list and
// then survives scene loads.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "platform/render/Texture.h"

namespace Kelvo::Common {

struct IconKeyValue {
    std::string Key;
    std::shared_ptr<Engine::Sprite> Icon;
    static void Reflect(Engine::TypeBuilder& t);
};

class CommonIcons : public Generics::Singleton<CommonIcons> {
  public:
    // Read once when the component is created, then dropped.
    std::vector<IconKeyValue> Icons;

    // The sprite under `key`; none, with an error line, for a key that is not registered.
    static std::shared_ptr<Engine::Sprite> GetIcon(const std::string& key);
    std::shared_ptr<Engine::Sprite> operator[](const std::string& key) const;

    // Builds the registry from `Icons`; of two entries with one key the first is kept.
    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    std::unordered_map<std::string, std::shared_ptr<Engine::Sprite>> icons;
};

}  // namespace Kelvo::Common
