/*
 * Enters three component types in the type registry under plain names without their namespaces,
 * which scenes and templates must spell alike.
 */
#include "core/CoreTypes.h"

#include "core/FPS_Counter.h"
#include "core/LifecycleCallbacks.h"
#include "core/ObjectPooler.h"

namespace Kelvo {

void RegisterCoreTypes() {
    Engine::TypeRegistry::Register<LifecycleCallbacks>("LifecycleCallbacks");
    Engine::TypeRegistry::Register<FPS_Counter>("FPS_Counter");
    Engine::TypeRegistry::Register<Common::PoolObjectBase>("PoolObjectBase");
}

}  // namespace Kelvo
