/*
 * Turns the list of keys and sprites into a hash map when the component awakes, and answers
 * lookups from that map. GetIcon() goes through the shared instance and returns null without a log
 * line when there is none; operator[] returns null and logs when the key is unknown.
 */
#include "screens/CommonIcons.h"

#include "platform/engine/Debug.h"
#include "platform/gui/Sprites.h"

namespace Kelvo::Common {

void IconKeyValue::Reflect(Engine::TypeBuilder& t) {
    t.Field("Key", &IconKeyValue::Key);
    t.Field("Icon", &IconKeyValue::Icon);
}

void CommonIcons::Reflect(Engine::TypeBuilder& t) {
    t.Field("Icons", &CommonIcons::Icons);
}

void CommonIcons::Awake() {
    Singleton::Awake();
    // A component that is not the shared instance stops here and leaves its list unread.
    if (Instance() != this) return;
    icons.reserve(Icons.size());
    for (auto& entry : Icons)
        if (!icons.try_emplace(entry.Key, entry.Icon).second)
            Engine::Debug::LogError("[CommonIcons]: Duplicate key `" + entry.Key +
                                        "`; the first icon under it is kept.",
                                    this);
    Icons.clear();
    Icons.shrink_to_fit();
}

std::shared_ptr<Engine::Sprite> CommonIcons::GetIcon(const std::string& key) {
    CommonIcons* registry = Instance();
    return registry ? (*registry)[key] : nullptr;
}

std::shared_ptr<Engine::Sprite> CommonIcons::operator[](const std::string& key) const {
    auto it = icons.find(key);
    if (it != icons.end()) return it->second;
    Engine::Debug::LogError("[CommonIcons]: Invalid key `" + key + "`.");
    return nullptr;
}

}  // namespace Kelvo::Common
