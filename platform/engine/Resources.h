#pragma once
// Resources by path under assets/resources/ (no extension): object templates, data assets and
// whatever asset kinds facilities register loaders for. Loaded once, cached for the runtime.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/ComponentSearch.h"
#include "platform/engine/JsonMath.h"
#include "platform/engine/Object.h"
#include "platform/engine/Result.h"

namespace Engine {

class Component;
class GameObject;
class Transform;

// An object template: a JSON object tree that Instantiate turns into live objects.
class Prefab : public Object {
  public:
    explicit Prefab(Json document, std::string path)
        : document_(std::move(document)), path_(std::move(path)) {
        const bool named = document_.is_object() && document_.contains("name") &&
                           document_["name"].is_string();
        SetName(named ? document_["name"].get<std::string>() : path_);
    }
    const Json& Document() const { return document_; }
    const std::string& Path() const { return path_; }

  private:
    Json document_;
    std::string path_;
};

// Base of data assets: typed records whose fields come from a JSON file through the registry.
class DataAsset : public Object {};

class ResourceCache {
  public:
    using Loader = std::function<std::shared_ptr<Object>(const std::string& path)>;
    std::shared_ptr<Object> Load(std::type_index type, const std::string& path);
    void Clear() { cache_.clear(); }

    static void RegisterLoader(std::type_index type, Loader loader);

  private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Object>> cache_;
};

class Resources {
  public:
    // Null when there is no such resource (or it cannot be read; the reason is logged).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadErased(typeid(T), std::string(path)));
    }
    template <class T>
    static void RegisterLoader(ResourceCache::Loader loader) {
        ResourceCache::RegisterLoader(typeid(T), std::move(loader));
    }
    // Data assets: a type with Reflect() deriving DataAsset, loaded from PATH.json.
    template <class T>
    static void RegisterDataAsset();

    static std::shared_ptr<Object> LoadErased(std::type_index type, const std::string& path);
    static Result<Json> ReadJson(const std::string& path);
};

// Creates live objects from a template (under `parent` when given), or copies a live subtree
// with references inside the copy remapped to the copy.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& originalComponent, Transform* parent = nullptr);
// The copy of a component's object, answering the copy's component in the original's place (or
// else its first that `cast` takes) through `cast`.
void* InstantiateComponent(const Component& original, Transform* parent, ComponentCast cast);

}  // namespace Engine

#include "platform/engine/Serialization.h"

namespace Engine {

template <class T>
void Resources::RegisterDataAsset() {
    RegisterLoader<T>([](const std::string& path) -> std::shared_ptr<Object> {
        auto json = ReadJson(path);
        if (!json) return nullptr;
        auto asset = std::make_shared<T>();
        asset->SetName(path);
        if (!ReadRecord(TypeRegistry::Of<T>(), TypeRegistry::HolderOf(asset.get()), json.Value(),
                        path))
            return nullptr;
        return asset;
    });
}

template <class T>
T* Instantiate(const T& originalComponent, Transform* parent) {
    return static_cast<T*>(InstantiateComponent(originalComponent, parent, &CastTo<T>));
}

}  // namespace Engine
