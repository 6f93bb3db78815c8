/*
 * Turns a template field into live objects from one of two sources, a scene object or a loaded
 * prefab. Pose queries and copies try the scene object first, then the prefab, and otherwise give
 * the origin, no rotation or null. The codec at the end fills the field from JSON and writes it
 * back in the same forms. Each constructor sets a single source.
 */
#include "gameplay/ObjectTemplate.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

using namespace Engine;

namespace {

// The pose a template document gives its root.
void DocumentPose(const Json& doc, Vector3& position, Quaternion& rotation) {
    // Set first, so a missing transform or key leaves the origin and the identity rotation (w
    // comes first).
    position = {0, 0, 0};
    rotation = {1, 0, 0, 0};
    if (!doc.is_object() || !doc.contains("transform")) return;
    const Json& t = doc["transform"];
    try {
        // Position is stored before the rotation is parsed, so a bad rotation doesn't discard a
        // good position.
        if (t.contains("position")) position = t["position"].get<Vector3>();
        if (t.contains("rotation")) rotation = Transform::FromEuler(t["rotation"].get<Vector3>());
    } catch (const std::exception&) {
        // A malformed pose was already reported when the template was built; keep the origin.
    }
}

}  // namespace

ObjectTemplate::ObjectTemplate(GameObject* original) : original_(original) {}

Vector3 ObjectTemplate::Position() const {
    if (GameObject* o = original_.Get()) return o->transform()->position();
    Vector3 p;
    Quaternion r;
    if (prefab_) DocumentPose(prefab_->Document(), p, r);
    return prefab_ ? p : Vector3(0, 0, 0);
}

Quaternion ObjectTemplate::Rotation() const {
    if (GameObject* o = original_.Get()) return o->transform()->rotation();
    Vector3 p;
    Quaternion r{1, 0, 0, 0};
    if (prefab_) DocumentPose(prefab_->Document(), p, r);
    return r;
}

GameObject* ObjectTemplate::Instantiate() const {
    if (GameObject* o = original_.Get()) {
        // A scene original is usually kept hidden as the template; its copies are live.
        GameObject* copy = Engine::Instantiate(*o);
        if (copy && !copy->ActiveSelf()) copy->SetActive(true);
        return copy;
    }
    if (prefab_) return Engine::Instantiate(*prefab_);
    return nullptr;
}

GameObject* ObjectTemplate::Instantiate(Vector3 position, Quaternion rotation) const {
    GameObject* go = Instantiate();
    if (!go) return nullptr;
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    return go;
}

namespace Engine {

void FieldCodec<ObjectTemplate>::Read(ObjectTemplate& t, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        t = ObjectTemplate();
        return;
    }
    if (j.is_string()) {
        const auto path = j.get<std::string>();
        auto prefab = Resources::Load<Prefab>(path);
        // A path that can't be loaded leaves the template unset, and its Instantiate then returns
        // null.
        if (!prefab) Debug::LogWarning("Object template '" + path + "' was not found.");
        t = prefab ? ObjectTemplate(std::move(prefab)) : ObjectTemplate();
        return;
    }
    Object* o = ctx.Resolve(j, [](GameObject* go) -> Object* { return go; });
    GameObject* go = dynamic_cast<GameObject*>(o);
    // The reference may lead to a component; the object that owns it becomes the original.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    t = go ? ObjectTemplate(go) : ObjectTemplate();
}

// Writes the forms Read accepts: a path string, a scene reference, or null when unset.
void FieldCodec<ObjectTemplate>::Write(const ObjectTemplate& t, Json& j, SaveContext& ctx) {
    if (t.prefab())
        j = t.prefab()->Path();
    else if (t.original())
        j = ctx.Reference(t.original());
    else
        j = nullptr;
}

}  // namespace Engine
