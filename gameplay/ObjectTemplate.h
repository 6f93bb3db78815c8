#pragma once
// An object template field: either a template by resource path ("Templates/Player") or an
// object of the same scene used as the original ({"ref": "Effects/Blood"}), which may be kept
// inactive: its copies are made active. Effects and the respawned player are made from these.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {
class GameObject;
}

class ObjectTemplate {
  public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::shared_ptr<Engine::Prefab> prefab) : prefab_(std::move(prefab)) {}
    explicit ObjectTemplate(Engine::GameObject* original);

    bool IsSet() const { return prefab_ || original_; }
    explicit operator bool() const { return IsSet(); }

    // The template's own pose (where a plain instance appears).
    Engine::Vector3 Position() const;
    Engine::Quaternion Rotation() const;

    // A new live copy at the template's own pose; null when the template is not set.
    Engine::GameObject* Instantiate() const;
    // A new live copy placed at `position` with `rotation`.
    Engine::GameObject* Instantiate(Engine::Vector3 position, Engine::Quaternion rotation) const;

    const std::shared_ptr<Engine::Prefab>& prefab() const { return prefab_; }
    Engine::GameObject* original() const { return original_.Get(); }

  private:
    std::shared_ptr<Engine::Prefab> prefab_;
    Engine::Ref<Engine::GameObject> original_;
};

namespace Engine {

template <>
struct FieldCodec<ObjectTemplate> {
    static void Read(ObjectTemplate& t, const Json& j, LoadContext& ctx);
    static void Write(const ObjectTemplate& t, Json& j, SaveContext& ctx);
};

}  // namespace Engine
