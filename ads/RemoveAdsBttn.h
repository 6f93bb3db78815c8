#pragma once
// The remove-ads purchase button. Its stored state, preference "score_a" (1 when the player owns
// remove-ads; any other value or none means not owned), is read by every advertisement the
// player did not ask for (AdsManager::RemoveAdsOwned), whether or not the purchase listener has
// copied it into AdsManager::RemoveAds yet.
//
// The stored state belongs to the ads library. The component, which keeps the button in step
// with a purchase and tells the player when one fails (through the notice the screens install),
// is built in the purchases library (ads/Purchases.cpp).
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/Purchasing.h"

namespace Engine::UI {
class Button;
}
namespace Sdk {
class PurchaseButton;
}

class RemoveAdsBttn : public Engine::Behaviour {
  public:
    static constexpr const char* kKey = "score_a";

    static bool RemoveAds();
    static void SetRemoveAds(bool owned);
    // Whether a product id names remove-ads: it holds "removeads" in any mix of cases.
    static bool IsRemoveAdsProduct(std::string_view productId);

    // Remove the button's object once remove-ads is owned.
    bool DestroyIfPurchased = false;

    // Needs the purchasing service's purchase button and a UI button on its object.
    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void OnPurchaseComplete(const Sdk::Product& product);
    void OnPurchaseFailed(const Sdk::Product& product, Sdk::PurchaseFailureReason reason);
    static void OnClick();

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Sdk::PurchaseButton> purchase;
    uint64_t completeHandler = 0, failedHandler = 0;
};
