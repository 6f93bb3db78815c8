/*
 * Turns JSON documents into live objects and live objects back into JSON. BuildObjects works in
 * three passes: a Builder makes the whole tree, its Finish reads the component fields once all
 * possible targets exist, and only then are the roots awakened. References in fields are looked up
 * in a DocumentContext, one for the document and one more for each template instance. SaveSubtree
 * writes the form that BuildObjects reads, numbering the objects in the order they will be
 * rebuilt, so a copy's inner references land on the copy. ReadRecord fills a single holder with
 * the same field reader but refuses scene references.
 */
#include "platform/engine/Serialization.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace Engine {

namespace {

Component* ComponentByType(GameObject* go, const Json& ref) {
    if (!ref["component"].is_string())
        throw Json::type_error::create(302, "\"component\" names a type", &ref);
    const std::string& type = ref["component"].get_ref<const std::string&>();
    // The index counts only components of the named type. With index 1 the first match lowers it
    // to 0 and the second is returned; components of other types leave it alone.
    int index = ref.contains("index") ? JsonNumber<int>(ref["index"]) : 0;
    for (auto& c : go->Components())
        if (c->Type() && c->Type()->name == type && index-- == 0) return c.get();
    return nullptr;
}

// The objects of one document (a scene, a template, a copied subtree): by path from its roots,
// and by their place in it (pre-order, as a copy numbers them).
class DocumentContext : public LoadContext {
  public:
    explicit DocumentContext(std::string source) : source_(std::move(source)) {}
    const std::string& Source() const override { return source_; }
    // Must be called in pre-order, parent before children, because the position in inOrder_ is the
    // number a "node" reference uses. When siblings share a path, the path finds the first of
    // them, while each still has its own number.
    void Add(const std::string& path, GameObject* go) {
        byPath_.emplace(path, go);
        inOrder_.push_back(go);
    }

    // Accepts three forms: "ref" is a path within this document, "node" a pre-order number within
    // it, and "object" the instance id of a live object anywhere in the runtime. A form that finds
    // nothing is logged and gives null. With "component" the named type is looked up on the
    // object; otherwise the caller's `pick` chooses what to take from it.
    Object* Resolve(const Json& ref, const std::function<Object*(GameObject*)>& pick) override {
        GameObject* go = nullptr;
        if (ref.is_object() && ref.contains("ref") && ref["ref"].is_string()) {
            auto it = byPath_.find(ref["ref"].get<std::string>());
            if (it != byPath_.end()) go = it->second;
        } else if (ref.is_object() && ref.contains("node") && ref["node"].is_number_unsigned()) {
            const uint64_t node = ref["node"].get<uint64_t>();
            if (node < inOrder_.size()) go = inOrder_[node];
        } else if (ref.is_object() && ref.contains("object") &&
                   ref["object"].is_number_unsigned()) {
            go = Runtime::Current().FindByInstanceId(ref["object"].get<uint64_t>());
        }
        if (!go) {
            Debug::LogWarning("Unresolved reference " + ref.dump() + " in " + source_);
            return nullptr;
        }
        if (ref.contains("component")) return ComponentByType(go, ref);
        return pick(go);
    }

  private:
    std::string source_;
    std::map<std::string, GameObject*> byPath_;
    std::vector<GameObject*> inOrder_;
};

// What a member of an object or of a component entry must hold, when it is there.
enum class Expect { String, Bool, Array, Object, Layer };
struct Member {
    const char* name;
    Expect expect;
};
// Build reads these members without testing their types again, so a member it starts to read needs
// a row here. Members that are not listed pass unnoticed.
constexpr Member kObjectMembers[] = {
    {"name", Expect::String},      {"tag", Expect::String},      {"layer", Expect::Layer},
    {"active", Expect::Bool},      {"template", Expect::String}, {"transform", Expect::Object},
    {"rect", Expect::Object},      {"components", Expect::Array}, {"children", Expect::Array}};
constexpr Member kComponentMembers[] = {{"type", Expect::String},
                                        {"enabled", Expect::Bool},
                                        {"override", Expect::Bool},
                                        {"fields", Expect::Object}};
constexpr int kLayerCount = 32;

// The first member of `node` that does not hold what it must, said as a reason; none when all
// are sound. A loader skips such an object whole rather than build half of it.
template <size_t N>
std::optional<std::string> BadMember(const Json& node, const Member (&members)[N]) {
    for (const Member& m : members) {
        auto it = node.find(m.name);
        // Absent members are fine; the loader then keeps a default or the template's value.
        if (it == node.end()) continue;
        const Json& v = *it;
        const std::string quoted = std::string("\"") + m.name + "\"";
        switch (m.expect) {
            case Expect::String:
                if (!v.is_string()) return quoted + " is not a string";
                break;
            case Expect::Bool:
                if (!v.is_boolean()) return quoted + " is not true or false";
                break;
            case Expect::Array:
                if (!v.is_array()) return quoted + " is not a list";
                break;
            case Expect::Object:
                if (!v.is_object()) return quoted + " is not a JSON object";
                break;
            case Expect::Layer: {
                // Anything but a number becomes -1 and fails the range test. 3 and 3.0 pass; 3.5,
                // -1 and 32 do not.
                const double layer = v.is_number() ? v.get<double>() : -1;
                if (!(layer >= 0 && layer < kLayerCount && layer == std::trunc(layer)))
                    return quoted + " is not a layer number from 0 to " +
                           std::to_string(kLayerCount - 1);
                break;
            }
        }
    }
    return std::nullopt;
}

// One component's fields, waiting for Finish. It points into the JSON and the context instead of
// copying them, so both must stay alive and unmoved until then.
struct PendingFields {
    Component* component;
    const Json* fields;
    DocumentContext* context;
};

// Makes objects from nodes in two steps: call Build for each top node, then Finish once. Between
// the two, components exist but their fields have not been read.
class Builder {
  public:
    Builder(Scene* scene, std::string source) : scene_(scene), source_(std::move(source)) {}

    // Makes the object for one node, then its components, then its children, each child by the
    // same method. A node that can't be used is logged and gives null, and its children go with
    // it; its siblings are still built.
    GameObject* Build(const Json& node, Transform* parent, DocumentContext& ctx,
                      const std::string& parentPath) {
        const std::string under = parentPath.empty() ? "" : " under '" + parentPath + "'";
        if (!node.is_object()) {
            Debug::LogWarning("An object" + under + " in " + source_ +
                              " is not a JSON object; skipped.");
            return nullptr;
        }
        if (auto problem = BadMember(node, kObjectMembers)) {
            const std::string which = node.contains("name") && node["name"].is_string()
                                          ? "Object '" + node["name"].get<std::string>() + "'"
                                          : "An object";
            Debug::LogWarning(which + under + " in " + source_ + ": " + *problem + "; skipped.");
            return nullptr;
        }
        GameObject* go = nullptr;
        std::string name = node.value("name", "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (node.contains("template")) {
            // The instance comes back complete with the template's own components and children.
            // What follows lays this node's members over it.
            go = BuildTemplate(node["template"].get<std::string>(), parent);
            if (!go) return nullptr;
            // Without a name in the node, the instance keeps the one from its template.
            if (node.contains("name")) go->SetName(name);
        } else {
            bool rect = node.contains("rect");
            // Only an object without a parent is given the scene; a child is placed by its parent
            // on the next line.
            go = Runtime::Current().NewObject(name, rect, parent ? nullptr : scene_);
            if (parent) go->transform()->SetParent(parent, false);
        }
        // Filed before the children are built, which keeps the numbering pre-order. For a template
        // only the instance's root is filed here; the objects inside it are in the template's own
        // context.
        ctx.Add(path, go);
        // The present tag is the fallback, so a template's tag survives when the node names none.
        go->tag = node.value("tag", go->tag);
        // Read as a double because 3.0 is accepted as a layer; BadMember has already made sure
        // that it fits.
        if (node.contains("layer")) go->layer = static_cast<int>(node["layer"].get<double>());
        if (node.contains("active")) SetActiveFlag(go, node["active"].get<bool>());
        // A malformed value costs only the rest of the transform. If "rotation" is bad, the
        // position read before it stays, the scale is not read, and the object is still built.
        try {
            ReadTransform(node, go->transform());
        } catch (const std::exception& e) {
            Debug::LogWarning("Bad transform of '" + path + "' in " + source_ + ": " + e.what());
        }
        if (node.contains("components")) ReadComponents(node["components"], go, ctx, path);
        if (node.contains("children"))
            for (const Json& child : node["children"])
                Build(child, go->transform(), ctx, path);
        return go;
    }

    // Runs after every object is built, so a field may refer to an object that comes later in the
    // document. Entries run in the order they were queued: a template's fields were queued while
    // its instance was built, before those of the node using it, so the node's values are written
    // last and win.
    void Finish() {
        for (auto& p : pending_) {
            if (!*p.component->HandleToken()) continue;
            try {
                p.component->Type()->ReadFields(TypeRegistry::HolderOf(p.component), *p.fields,
                                                *p.context);
            } catch (const std::exception& e) {
                Debug::LogWarning("Fields of " + p.component->Type()->name + " on '" +
                                  p.component->GetName() + "' in " + source_ + ": " + e.what());
            }
        }
    }

    DocumentContext& NewContext(const std::string& source) {
        // Held by pointer so that a context keeps its address when the vector grows; pending
        // fields point to it.
        contexts_.push_back(std::make_unique<DocumentContext>(source));
        return *contexts_.back();
    }

  private:
    static void SetActiveFlag(GameObject* go, bool active) {
        go->SetActiveFlagSilently(active);
        // An object without a parent counts as having an active one.
        Transform* parent = go->transform()->parent();
        InitHierarchy(go, !parent || parent->gameObject()->ActiveInHierarchy());
    }
    // A template instance already has its children, so the flag reaches down to them.
    static void InitHierarchy(GameObject* go, bool parentActive) {
        // An object is active in the hierarchy only if it and everything above it are: under an
        // inactive parent, a child whose own flag is on still gets false.
        const bool active = parentActive && go->ActiveSelf();
        go->InitHierarchyActive(active);
        Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) InitHierarchy(t->GetChild(i)->gameObject(), active);
    }

    GameObject* BuildTemplate(const std::string& path, Transform* parent) {
        auto prefab = Resources::Load<Prefab>(path);
        if (!prefab) {
            Debug::LogWarning("Template '" + path + "' used in " + source_ + " was not found.");
            return nullptr;
        }
        // A template that contains itself would recurse without end. Sixteen nested levels are
        // built; the seventeenth is logged and left out. The count drops again on the way out, so
        // templates side by side do not add up.
        if (++depth_ > 16) {
            Debug::LogError("Templates nest too deeply at '" + path + "' in " + source_);
            --depth_;
            return nullptr;
        }
        // Each instance has its own names and numbers, so two instances of one template do not mix
        // up their references. The empty parent path makes paths start at the template's root.
        DocumentContext& inner = NewContext(path);
        GameObject* go = Build(prefab->Document(), parent, inner, "");
        --depth_;
        return go;
    }

    // Members that are absent leave the present value alone, which is how a node overrides only
    // part of a template's transform. A value of the wrong shape throws, and Build catches it.
    static void ReadTransform(const Json& node, Transform* t) {
        if (node.contains("transform")) {
            const Json& j = node["transform"];
            if (j.contains("position")) t->localPosition = j["position"].get<Vector3>();
            if (j.contains("rotation"))
                t->localRotation = Transform::FromEuler(j["rotation"].get<Vector3>());
            if (j.contains("scale")) t->localScale = j["scale"].get<Vector3>();
        }
        // A "rect" laid over an instance whose transform is a plain one is ignored.
        if (auto* r = dynamic_cast<RectTransform*>(t); r && node.contains("rect")) {
            const Json& j = node["rect"];
            if (j.contains("anchorMin")) r->anchorMin = j["anchorMin"].get<Vector2>();
            if (j.contains("anchorMax")) r->anchorMax = j["anchorMax"].get<Vector2>();
            if (j.contains("pivot")) r->pivot = j["pivot"].get<Vector2>();
            if (j.contains("anchoredPosition"))
                r->anchoredPosition = j["anchoredPosition"].get<Vector2>();
            if (j.contains("sizeDelta")) r->sizeDelta = j["sizeDelta"].get<Vector2>();
        }
    }

    // Finds or makes the component for each entry and queues its fields. A bad entry is logged and
    // skipped, and the rest of the list goes on.
    void ReadComponents(const Json& list, GameObject* go, DocumentContext& ctx,
                        const std::string& path) {
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                Debug::LogWarning("A component of '" + path + "' in " + source_ +
                                  " is not a JSON object; skipped.");
                continue;
            }
            if (auto problem = BadMember(entry, kComponentMembers)) {
                Debug::LogWarning("A component of '" + path + "' in " + source_ + ": " +
                                  *problem + "; skipped.");
                continue;
            }
            std::string type = entry.value("type", "");
            const TypeInfo* info = TypeRegistry::Find(type);
            // A type can be registered without a way to create it; such a type can't be used as a
            // component here.
            if (!info || !info->create) {
                Debug::LogWarning("Unknown component type '" + type + "' on '" + path + "' in " +
                                  source_ + "; skipped.");
                continue;
            }
            if (info->needsRect && !dynamic_cast<RectTransform*>(go->transform())) {
                Debug::LogWarning("Component '" + type + "' of '" + path + "' in " + source_ +
                                  " needs a rectangle transform (\"rect\"); skipped.");
                continue;
            }
            // A template instance may already carry the component: its fields are overridden.
            Component* c = nullptr;
            // Overriding is the default, and it also matches components made by earlier entries of
            // this same list: two entries of one type end up on one component unless the second
            // says "override": false. When several match, the last one is taken.
            if (entry.value("override", true))
                for (auto& existing : go->Components())
                    if (existing->Type() == info) c = existing.get();
            if (!c) {
                auto owned = info->create();
                c = owned.get();
                go->Attach(std::move(owned), info, false);
            }
            if (auto* b = dynamic_cast<Behaviour*>(c); b && entry.contains("enabled"))
                b->SetEnabled(entry.value("enabled", true));
            // Only queued, since objects the fields refer to may not exist yet.
            if (entry.contains("fields")) pending_.push_back({c, &entry["fields"], &ctx});
        }
    }

    Scene* scene_;
    std::string source_;
    std::vector<PendingFields> pending_;
    std::vector<std::unique_ptr<DocumentContext>> contexts_;
    int depth_ = 0;
};

// References inside the saved subtree by the target's place in it (pre-order, the order the copy
// is built in), so each one lands on the copy of its own target even among same-named siblings;
// references outside it by identity.
class SubtreeSaveContext : public SaveContext {
  public:
    // Gives each object its place in the walk: the root is 0, its first child 1, that child's
    // first child 2. These numbers must agree with the order in which Builder files objects in its
    // context.
    explicit SubtreeSaveContext(const GameObject& root) {
        root.ForEachInTree(true, [&](GameObject& g) {
            order_.emplace(&g, order_.size());
            return true;
        });
    }

    Json Reference(const Object* target) override {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        const Component* comp = dynamic_cast<const Component*>(target);
        if (comp) go = comp->gameObject();
        // Null, or a target that is neither an object nor a component, is written as JSON null.
        if (!go) return nullptr;
        Json ref = Json::object();
        if (auto it = order_.find(go); it != order_.end())
            ref["node"] = it->second;
        else
            ref["object"] = go->GetInstanceID();
        if (comp) {
            // Loading finds a component by its type name, so one without a name can't be referred
            // to.
            if (!comp->Type() || comp->Type()->name.empty()) return nullptr;
            ref["component"] = comp->Type()->name;
            int index = 0;
            for (auto& c : go->Components()) {
                if (c.get() == comp) break;
                if (c->Type() == comp->Type()) ++index;
            }
            // Left out when 0, which is what ComponentByType assumes. The third component of a
            // type gets index 2.
            if (index) ref["index"] = index;
        }
        return ref;
    }

  private:
    std::unordered_map<const GameObject*, size_t> order_;
};

// Writes an object and everything below it with the members that Build reads. Template instances
// are written out in full, with no "template" member, so changes made since they were built are
// copied too.
Json SaveObject(const GameObject& go, SubtreeSaveContext& ctx) {
    Json node = Json::object();
    node["name"] = go.GetName();
    node["tag"] = go.tag;
    node["layer"] = go.layer;
    node["active"] = go.ActiveSelf();
    const Transform* t = go.transform();
    // The rotation is written as Euler angles because ReadTransform turns them back with
    // FromEuler.
    node["transform"] = {{"position", t->localPosition.value()},
                         {"rotation", t->localEulerAngles()},
                         {"scale", t->localScale.value()}};
    if (auto* r = dynamic_cast<const RectTransform*>(t))
        node["rect"] = {{"anchorMin", r->anchorMin},
                        {"anchorMax", r->anchorMax},
                        {"pivot", r->pivot},
                        {"anchoredPosition", r->anchoredPosition},
                        {"sizeDelta", r->sizeDelta}};
    Json components = Json::array();
    for (auto& c : go.Components()) {
        // The transform is listed among the components, but its values are already written above.
        if (c.get() == t) continue;
        const TypeInfo* type = c->Type();
        if (!type || type->name.empty()) {
            Debug::LogWarning("A component of '" + go.GetName() +
                              "' has no registered type and is not copied.");
            continue;
        }
        // Without "override": false, two components of one type would collapse into one when the
        // copy is built.
        Json entry = {{"type", type->name}, {"override", false}};
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) entry["enabled"] = b->Enabled();
        entry["fields"] = type->WriteFields(TypeRegistry::HolderOf(c.get()), ctx);
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    // Parent first, then the children in order: the same pre-order that the "node" numbers rely
    // on.
    for (Transform* child : t->Children())
        children.push_back(SaveObject(*child->gameObject(), ctx));
    node["children"] = std::move(children);
    return node;
}

// The context for records, which have no scene around them: each reference is logged and read as
// null.
class NoReferences : public LoadContext {
  public:
    explicit NoReferences(std::string source) : source_(std::move(source)) {}
    const std::string& Source() const override { return source_; }
    Object* Resolve(const Json& ref, const std::function<Object*(GameObject*)>&) override {
        Debug::LogWarning("Scene references are not allowed in " + source_ + ": " + ref.dump());
        return nullptr;
    }

  private:
    std::string source_;
};

}  // namespace

// Builds a list of nodes under `parent`, or as roots of `scene` when there is none. The result
// holds only the top objects that could be built, so it may be shorter than the list.
std::vector<GameObject*> BuildObjects(const Json& objects, Scene* scene, Transform* parent,
                                      const std::string& source) {
    std::vector<GameObject*> roots;
    if (!objects.is_array()) {
        Debug::LogError("The objects of " + source + " are not a JSON array.");
        return roots;
    }
    Builder builder(scene, source);
    // One context serves all top nodes, so objects under different roots can refer to each other.
    DocumentContext& ctx = builder.NewContext(source);
    for (const Json& node : objects)
        if (GameObject* go = builder.Build(node, parent, ctx, "")) roots.push_back(go);
    builder.Finish();
    // Awakened only after Finish, so code that runs on creation finds its fields filled and the
    // other roots already built.
    for (GameObject* go : roots)
        if (*go->HandleToken()) Runtime::Current().AwakenObject(go);
    return roots;
}

Json SaveSubtree(const GameObject& root) {
    SubtreeSaveContext ctx(root);
    // Wrapped in an array because BuildObjects takes a list of nodes.
    return Json::array({SaveObject(root, ctx)});
}

// Fills `holder`, which must be an instance of `type`, from one JSON object. On false the error
// has been logged, and fields read before the failure may already have been changed.
bool ReadRecord(const TypeInfo* type, void* holder, const Json& json, const std::string& source) {
    if (!json.is_object()) {
        Debug::LogError(source + " is not a JSON object.");
        return false;
    }
    NoReferences ctx(source);
    try {
        type->ReadFields(holder, json, ctx);
    } catch (const std::exception& e) {
        Debug::LogError(source + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace Engine
