#include "core/CoreTypes.h"

#include "core/FPS_Counter.h"
#include "core/LifecycleCallbacks.h"

namespace Kelvo {

void RegisterCoreTypes() {
    Engine::TypeRegistry::Register<LifecycleCallbacks>("LifecycleCallbacks");
    Engine::TypeRegistry::Register<FPS_Counter>("FPS_Counter");
}

}  // namespace Kelvo
