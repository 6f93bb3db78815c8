/*
 * Registers the purchase button and listener types with the engine under the names scenes and
 * templates use.
 */
#include "platform/sdk/SdkTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/PurchaseComponents.h"

namespace Sdk {

void RegisterSdkTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<PurchaseButton>("PurchaseButton");
    TypeRegistry::Register<PurchaseListener>("PurchaseListener");
}

}  // namespace Sdk
