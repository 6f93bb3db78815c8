/*
 * Turns calls named in scene data into method calls: Raise finds each target's type, looks the
 * method up by name and passes the fixed or raised argument.
 */
#include "platform/engine/BoundEvent.h"

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Engine {

MethodArg ArgFromJson(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_string()) return j.get<std::string>();
    // Integers are tested first because is_number is true for them too.
    try {
        if (j.is_number_integer()) return JsonNumber<int>(j);
        if (j.is_number()) return JsonNumber<float>(j);
    } catch (const Json::exception&) {
        // A number no argument can hold: the method gets its default.
    }
    return {};
}

void BoundEvent::Raise(const MethodArg& arg) const {
    // A called method may change `calls`, or even destroy this event's list entries, while the
    // loop runs; the copy keeps the iteration valid.
    auto snapshot = calls;
    for (const BoundCall& call : snapshot) {
        Object* target = call.target.Get();
        if (!target) continue;  // a destroyed or missing target is skipped
        const TypeInfo* type = nullptr;
        if (auto* c = dynamic_cast<Component*>(target))
            type = c->Type();
        else if (dynamic_cast<GameObject*>(target))
            type = TypeRegistry::Of<GameObject>();
        const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
        if (!m) {
            Debug::LogWarning("Bound method '" + call.method + "' not found on " +
                              target->GetName() + ".");
            continue;
        }
        // A fixed argument from the scene wins over the raised one.
        m->call(TypeRegistry::HolderOf(target), call.arg.is_null() ? arg : ArgFromJson(call.arg));
    }
    listeners.Invoke();
}

}  // namespace Engine
