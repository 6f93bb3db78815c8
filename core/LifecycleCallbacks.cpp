/*
 * Registers the five events with the engine's type builder, each under its member's own name,
 * which is the name that scene data has to use.
 */
#include "core/LifecycleCallbacks.h"

namespace Kelvo {

void LifecycleCallbacks::Reflect(Engine::TypeBuilder& t) {
    t.Field("CreatedCallbacks", &LifecycleCallbacks::CreatedCallbacks);
    t.Field("FirstFrameCallbacks", &LifecycleCallbacks::FirstFrameCallbacks);
    t.Field("EnabledCallbacks", &LifecycleCallbacks::EnabledCallbacks);
    t.Field("DisabledCallbacks", &LifecycleCallbacks::DisabledCallbacks);
    t.Field("DestroyedCallbacks", &LifecycleCallbacks::DestroyedCallbacks);
}

}  // namespace Kelvo
