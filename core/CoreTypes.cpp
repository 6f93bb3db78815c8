#include "core/CoreTypes.h"

#include "core/LifecycleCallbacks.h"

namespace Kelvo {

void RegisterCoreTypes() {
    Engine::TypeRegistry::Register<LifecycleCallbacks>("LifecycleCallbacks");
}

}  // namespace Kelvo
