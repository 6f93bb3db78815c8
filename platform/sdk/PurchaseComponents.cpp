/*
 * Connects purchasing to scene objects: clicks go in as purchase requests, and results come out as
 * the components' own events. Awake starts the service if nothing has yet, which queues owned
 * non-consumables to be reported as bought again. The result handlers capture this and live from
 * OnEnable to OnDisable.
 */
#include "platform/sdk/PurchaseComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"

namespace Sdk {

void PurchaseButton::Awake() {
    Purchasing::Initialize();
    button_ = GetComponent<Engine::UI::Button>();
    if (button_)
        click_ = button_->onClick.AddListener([this] { Purchasing::InitiatePurchase(productId); });
    else
        Engine::Debug::LogError("[PurchaseButton] '" + GetName() +
                                "' has no button to buy " + productId + " with.", this);
    // Set once, here; a product the catalogue does not have leaves the text as it was.
    if (priceText)
        if (auto product = Purchasing::FindProduct(productId)) priceText->text = product->listing.Price;
}

void PurchaseButton::OnEnable() {
    complete_ = Purchasing::OnPurchaseComplete().Add([this](const Product& p) {
        // The service's event carries the results of all products; this keeps the button to its
        // own.
        if (p.id == productId) onPurchaseComplete.Invoke(p);
    });
    failed_ = Purchasing::OnPurchaseFailed().Add([this](const Product& p, PurchaseFailureReason r) {
        if (p.id == productId) onPurchaseFailed.Invoke(p, r);
    });
}

void PurchaseButton::OnDisable() {
    Purchasing::OnPurchaseComplete().Remove(complete_);
    Purchasing::OnPurchaseFailed().Remove(failed_);
}

// The click listener is tied to Awake, not to enabling, and captures this, so it goes with the
// object.
void PurchaseButton::OnDestroy() {
    if (button_) button_->onClick.RemoveListener(click_);
}

void PurchaseButton::Reflect(Engine::TypeBuilder& t) {
    t.Field("productId", &PurchaseButton::productId);
    t.Field("priceText", &PurchaseButton::priceText);
}

void PurchaseListener::Awake() {
    Purchasing::Initialize();
}

void PurchaseListener::OnEnable() {
    complete_ = Purchasing::OnPurchaseComplete().Add(
        [this](const Product& p) { onPurchaseComplete.Invoke(p); });
    failed_ = Purchasing::OnPurchaseFailed().Add(
        [this](const Product& p, PurchaseFailureReason r) { onPurchaseFailed.Invoke(p, r); });
}

void PurchaseListener::OnDisable() {
    Purchasing::OnPurchaseComplete().Remove(complete_);
    Purchasing::OnPurchaseFailed().Remove(failed_);
}

}  // namespace Sdk
