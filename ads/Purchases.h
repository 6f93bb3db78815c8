#pragma once
// What the game does with the purchasing service's results: the listener that grants the
// products (again when the service restores them at start) and reports purchases to analytics,
// the button that opens the mediation debugger, and (ads/RemoveAdsBttn.h) the remove-ads button.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/Purchasing.h"

namespace Sdk {
class PurchaseListener;
}

namespace Kelvo::Ads {

// Needs the purchasing service's listener on its object.
class IAPPurchaseListener : public Engine::Behaviour {
  public:
    void Awake() override;
    void OnDestroy() override;
    // Grants a product by its lower-cased id.
    void ProcessProduct(const std::string& productId);

  private:
    void OnPurchaseComplete(const Sdk::Product& product);
    void OnPurchaseFailed(const Sdk::Product& product, Sdk::PurchaseFailureReason reason);

    Engine::Ref<Sdk::PurchaseListener> listener;
    uint64_t completeHandler = 0, failedHandler = 0;
};

// Needs a UI button on its object.
class TestSuiteBttn : public Engine::Behaviour {
  public:
    void Awake() override;

  private:
    static void OnClick();
};

// Grants what the store holds for the player, once per runtime: every owned non-consumable, and
// every consumable bought but not yet credited (the game stopped before it heard the result).
// Wherever the game starts (the splash, the game scene, the menu's listener, the commands), this
// runs before anything asks whether an advertisement may show.
void RestorePurchases();

// Makes the purchase components loadable by name from scenes and templates.
void RegisterPurchasesTypes();

}  // namespace Kelvo::Ads
