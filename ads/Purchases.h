#pragma once
// What the game does with the purchasing service's results: the listener that grants the
// products (again when the service restores them at start, a cash pack as the store credits it)
// and reports purchases to analytics,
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

// A cash pack is worth this much cash.
inline constexpr int kCashPackAmount = 1000;

// Credits a completed purchase as the store does: a product whose id holds "cash" adds
// kCashPackAmount, saves the record and is confirmed to the purchasing service, which holds it
// pending till then. Answers whether it was credited (other products give nothing here).
bool CreditPurchase(const Sdk::Product& product);

// How a failed purchase of the remove-ads button is told to the player (the screens' toast,
// which the screens install with their types); until then it is not told.
void SetFailureNotice(void (*notice)(const std::string& text));

// Grants what the store holds for the player, once per runtime: every owned non-consumable, and
// every consumable bought but not yet credited (the game stopped before it heard the result).
// Wherever the game starts (the splash, the game scene, the menu's listener, the commands), this
// runs before anything asks whether an advertisement may show.
void RestorePurchases();

// Makes the purchase components loadable by name from scenes and templates.
void RegisterPurchasesTypes();

}  // namespace Kelvo::Ads
