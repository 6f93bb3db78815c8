/*
 * Loads assets by type and path, and builds scene objects from templates or from existing objects.
 * LoadErased checks the path, then the Runtime's ResourceCache returns a cached asset or runs the
 * loader registered for the type. Both Instantiate overloads reduce their source to a JSON array
 * and pass it to BuildObjects, so copying a live object takes the same route as a template.
 */
#include "platform/engine/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace Engine {

namespace {

// A function static, so the table exists on first use even if RegisterLoader is called during
// static initialisation. It starts with the Prefab loader, which refuses any document that is not
// a JSON object.
std::map<std::type_index, ResourceCache::Loader>& Loaders() {
    static std::map<std::type_index, ResourceCache::Loader> loaders{
        {typeid(Prefab), [](const std::string& path) -> std::shared_ptr<Object> {
             auto json = Resources::ReadJson(path);
             if (!json) return nullptr;
             if (!json.Value().is_object()) {
                 Debug::LogError("Template '" + path + "' is not a JSON object; refused.");
                 return nullptr;
             }
             return std::make_shared<Prefab>(std::move(json).Value(), path);
         }}};
    return loaders;
}

}  // namespace

void ResourceCache::RegisterLoader(std::type_index type, Loader loader) {
    // Replaces an earlier loader for the type; assets already cached are still returned as they
    // are.
    Loaders()[type] = std::move(loader);
}

std::shared_ptr<Object> ResourceCache::Load(std::type_index type, const std::string& path) {
    // The type is part of the key, so one path can hold separate assets of different types.
    auto key = std::make_pair(type, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Debug::LogError("No loader for the resource kind of '" + path + "'.");
        return nullptr;
    }
    auto asset = loader->second(path);
    // Failures are not cached, so a later call runs the loader again.
    if (asset) cache_[key] = asset;
    return asset;
}

std::shared_ptr<Object> Resources::LoadErased(std::type_index type, const std::string& path) {
    if (!Paths::IsSafeRelative(path)) {
        Debug::LogError("Resource path '" + path + "' is not a path under the resources folder.");
        return nullptr;
    }
    return Runtime::Current().Resources().Load(type, path);
}

// Takes a path without its ".json" ending. A file that cannot be opened returns a Failure without
// logging, leaving the caller to decide whether that matters; malformed JSON is logged too.
Result<Json> Resources::ReadJson(const std::string& path) {
    auto file = Paths::Resource(path + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{"no resource '" + path + "'"};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a parse error yields a discarded value, tested next.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError("Resource '" + path + "' is not valid JSON (" + file.string() + ").");
        return Failure{"resource '" + path + "' is not valid JSON"};
    }
    return j;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->GetScene() : Runtime::Current().Scenes().Active();
    // BuildObjects takes a list of roots, so the single template is wrapped in an array.
    auto roots = BuildObjects(Json::array({prefab.Document()}), scene, parent, prefab.Path());
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Json doc = SaveSubtree(original);
    Scene* scene = parent ? parent->gameObject()->GetScene() : original.GetScene();
    if (!scene) scene = Runtime::Current().Scenes().Active();
    if (!parent) {
        // A copy of a child keeps the original's world pose at the root.
        const Transform* t = original.transform();
        // A child at local x 1 under an unrotated, unscaled parent at x 5 gets 6 written here; its
        // saved local position would put the copy at 1.
        doc[0]["transform"]["position"] = t->position();
        doc[0]["transform"]["rotation"] = t->eulerAngles();
    }
    auto roots = BuildObjects(doc, scene, parent, "copy of " + original.GetName());
    return roots.empty() ? nullptr : roots.front();
}

// Copies the whole object that owns the component, then returns the copy's counterpart through
// `cast`. Matching by index keeps the choice right when an object has several components of one
// type: the original's third component maps to the copy's third.
void* InstantiateComponent(const Component& original, Transform* parent, ComponentCast cast) {
    const GameObject& source = *original.gameObject();
    GameObject* copy = Instantiate(source, parent);
    if (!copy) return nullptr;
    // The matching component: same type, same position among the object's components.
    auto& from = source.Components();
    auto& to = copy->Components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == &original) return cast(to[i].get());
    // Reached when the copy has no component at that index; the first one that `cast` accepts is
    // used instead.
    return FirstComponent(copy, cast);
}

}  // namespace Engine
