/*
 * Maps type names to tables of fields and methods, and uses those tables to load and save objects.
 * Registration goes through Claim into one shared map; Find first runs the program's registrar, so
 * RegisterOnFirstUse has to come before it. ReadFields and WriteFields hand each field to its
 * codec, along with a context that turns references into objects or back.
 */
#include "platform/engine/TypeRegistry.h"

#include <mutex>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Engine {

std::map<std::string, const TypeInfo*, std::less<>>& TypeRegistry::ByName() {
    // Built on the first call, so types may register during static initialization whatever the
    // order of the files.
    static std::map<std::string, const TypeInfo*, std::less<>> byName;
    return byName;
}

bool TypeRegistry::Claim(std::string name, TypeInfo* info) {
    auto [it, added] = ByName().try_emplace(name, info);
    // The same type may claim again, even under a second name; both names then find it, and
    // info->name holds the one claimed last.
    if (!added && it->second != info) {
        Debug::LogError("[TypeRegistry] The name '" + name +
                        "' is already registered for another type; the second one is ignored.");
        return false;
    }
    info->name = std::move(name);
    return true;
}

namespace {
void (*programTypes)() = nullptr;
}  // namespace

void TypeRegistry::RegisterOnFirstUse(void (*registrar)()) {
    programTypes = registrar;
}

void TypeRegistry::RegisterProgramTypes() {
    static std::once_flag once;
    // The flag is spent even when no registrar is set, so one stored later never runs. The
    // registrar must not call Find, which would enter call_once again from inside it.
    std::call_once(once, [] {
        if (programTypes) programTypes();
    });
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    RegisterProgramTypes();
    auto& m = ByName();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Later registrations (a derived type's) win over earlier ones of the same name.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

void TypeInfo::ReadFields(void* holder, const Json& json, LoadContext& ctx) const {
    if (!json.is_object()) throw Json::type_error::create(302, "fields must be an object", &json);
    const std::string where = (name.empty() ? "" : " of " + name) + " in " + ctx.Source();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* f = FindField(it.key());
        if (!f) {
            Debug::LogWarning("Unknown field '" + it.key() + "'" + where + " ignored.");
            continue;
        }
        try {
            f->read(holder, it.value(), ctx);
        } catch (const std::exception& e) {
            Debug::LogWarning("Field '" + it.key() + "'" + where +
                              " has a bad value and was left as it was: " + e.what());
        }
    }
}

Json TypeInfo::WriteFields(const void* holder, SaveContext& ctx) const {
    Json out = Json::object();
    for (auto& f : fields) {
        Json value;
        f.write(holder, value, ctx);
        // When two fields share a name the later one overwrites the earlier, the same choice
        // FindField makes on reading.
        out[f.name] = std::move(value);
    }
    return out;
}

template <>
Object* FieldCodec<Ref<Object>>::Pick(GameObject* go) {
    return go;
}

void FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& r, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        r.Reset();
        return;
    }
    Object* o = ctx.Resolve(j, [](GameObject* go) -> Object* { return go; });
    // A reference that does not resolve, or resolves to something other than a GameObject, clears
    // r.
    r.Reset(o ? dynamic_cast<GameObject*>(o) : nullptr);
}

void FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& r, Json& j, SaveContext& ctx) {
    const Object* o = r.Get();
    j = o ? ctx.Reference(o) : Json(nullptr);
}

}  // namespace Engine
