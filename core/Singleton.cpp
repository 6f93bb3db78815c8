/*
 * Puts a ready-made component on a fresh object for Singleton's first access.
 */
#include "core/Singleton.h"

#include "platform/engine/GameObject.h"

namespace Kelvo::Generics::detail {

void CreateHolderObject(const std::string& name, std::unique_ptr<Engine::Component> component,
                        const Engine::TypeInfo* type) {
    Engine::GameObject* go = Engine::GameObject::Create();
    // Awake must register the component before this returns: Instance() reads the holder next.
    go->Attach(std::move(component), type, true);
    go->SetName("[" + name + "]");
    Engine::Debug::Log("A New Instance of [" + name + "] Created.");
}

}  // namespace Kelvo::Generics::detail
