/*
 * Grants what the player has bought, by three routes: the remove-ads button, the general purchase
 * listener and a restore at start. Remove-ads is kept both as stored state and as a flag in
 * AdsManager; the premium skin and the cash live in the player's saved record. The routes may meet
 * on the same product, so the skin is granted through a function that tolerates repeats, and cash
 * is tied to confirming the pending purchase. RestorePurchases() does its work once per runtime.
 */
#include "ads/Purchases.h"

#include <algorithm>
#include <cctype>

#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/RemoveAdsBttn.h"
#include "localisation/Translation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Selectable.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/PurchaseComponents.h"
#include "progress/PlayerDataManager.h"
#include "services/AnalyticsMan.h"

namespace {

using Kelvo::AnalyticsMan;
using Kelvo::Ads::AdsManager;
using Sdk::PurchaseFailureReason;

// Written into the saved OwnedCharacterSkins. Records that already hold 4 would get a second entry
// if this value changed.
constexpr int kPremiumSkin = 4;

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool Contains(const std::string& text, std::string_view part) {
    // The match is case-sensitive, so product ids go through Lower() before they are compared with
    // the lower-case names used here.
    return text.find(part) != std::string::npos;
}

std::string FailureLine(const char* who, const Sdk::Product& product,
                        PurchaseFailureReason reason) {
    return std::string("[") + who + "]: OnPurchaseFailed: id=" + product.id +
           ", cause:" + std::string(Sdk::ToString(reason));
}

// The component T on the object of `owner`; a missing one is logged (the object is set up wrong
// in its scene) and answered with null.
template <class T>
T* Needed(Engine::Behaviour* owner, const char* who, const char* what) {
    T* found = owner->GetComponent<T>();
    if (!found)
        Engine::Debug::LogError(std::string("[") + who + "]: '" + owner->gameObject()->GetName() +
                                    "' has no " + what + ".",
                                owner);
    return found;
}

void OwnRemoveAds() {
    // Both have to be set: the stored state is what later starts read, and the flag is what
    // RemoveAdsBttn::Awake() checks in this one.
    RemoveAdsBttn::SetRemoveAds(true);
    AdsManager::RemoveAds = true;
}

// Adds the premium skin to the record once; answers whether it was added now.
bool OwnPremiumSkin() {
    auto& owned = PlayerDataManager::Data().OwnedCharacterSkins;
    // A repeated grant ends here without a save. Its false answer also keeps callers from logging
    // the same skin twice, for example when the restore at start and the purchase listener both
    // see it.
    if (std::find(owned.begin(), owned.end(), kPremiumSkin) != owned.end()) return false;
    owned.push_back(kPremiumSkin);
    PlayerDataManager::SaveData();
    return true;
}

// How the screens tell the player that a purchase failed.
void (*failureNotice)(const std::string& text) = nullptr;

// Whether this runtime has restored the purchases.
struct Restored {
    bool done = false;
};

}  // namespace

// ---- RemoveAdsBttn (its stored state is in RemoveAdsBttn.cpp) ----

void RemoveAdsBttn::Awake() {
    // This reads the flag, not the stored state, and so relies on the flag having been filled, as
    // IAPPurchaseListener::Awake() does. Returning here leaves purchase unset, which OnDestroy()
    // allows for.
    if (DestroyIfPurchased && AdsManager::RemoveAds) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    purchase = Needed<Sdk::PurchaseButton>(this, "RemoveAdsBttn", "purchase button");
    if (purchase) {
        completeHandler = purchase->onPurchaseComplete.Add(
            [this](const Sdk::Product& p) { OnPurchaseComplete(p); });
        failedHandler = purchase->onPurchaseFailed.Add(
            [this](const Sdk::Product& p, PurchaseFailureReason r) { OnPurchaseFailed(p, r); });
    }
    button = Needed<Engine::UI::Button>(this, "RemoveAdsBttn", "button");
    // OnClick is registered without an object and uses no members, so OnDestroy() need not remove
    // it.
    if (button) button->onClick.AddListener(&RemoveAdsBttn::OnClick);
}

void RemoveAdsBttn::OnDestroy() {
    // Both handlers capture this and must not outlive the button. The component may be absent,
    // hence the null check.
    if (Sdk::PurchaseButton* p = purchase.Get()) {
        p->onPurchaseComplete.Remove(completeHandler);
        p->onPurchaseFailed.Remove(failedHandler);
    }
}

void RemoveAdsBttn::OnClick() {
    // Coming back from the store's purchase dialog must not bring up an app-open advertisement.
    AppOpenAdManager::CanShowAds = false;
    AnalyticsMan::LogEvent("bttn_click", "value", "remove_ads_main");
}

void RemoveAdsBttn::OnPurchaseComplete(const Sdk::Product& product) {
    if (!IsRemoveAdsProduct(product.id)) return;
    OwnRemoveAds();
    // Disabled at once so that a button which stays on screen cannot start the same purchase
    // again.
    if (button) button->SetInteractable(false);
    if (DestroyIfPurchased) Engine::Object::Destroy(gameObject());
}

void RemoveAdsBttn::OnPurchaseFailed(const Sdk::Product& product, PurchaseFailureReason reason) {
    // A duplicate transaction means that the store already has this purchase on record, so it is
    // granted like a new one and the player sees no error. Duplicates of other products go on to
    // the notice below.
    if (reason == PurchaseFailureReason::DuplicateTransaction && IsRemoveAdsProduct(product.id)) {
        Engine::Debug::Log(FailureLine("RemoveAdsBttn", product, reason));
        OwnRemoveAds();
        if (button) button->SetInteractable(false);
        return;
    }
    // Until SetFailureNotice() has been called the pointer is null and the failure passes without
    // a message.
    if (failureNotice) failureNotice(Kelvo::Translation::GetFixed("error"));
}

void RemoveAdsBttn::Reflect(Engine::TypeBuilder& t) {
    t.Field("DestroyIfPurchased", &RemoveAdsBttn::DestroyIfPurchased);
}

namespace Kelvo::Ads {

// ---- IAPPurchaseListener ----

void IAPPurchaseListener::Awake() {
    // The restore and the flag come before the component lookup, so both still happen on an object
    // that has no purchase listener.
    RestorePurchases();
    AdsManager::RemoveAds = RemoveAdsBttn::RemoveAds();
    listener = Needed<Sdk::PurchaseListener>(this, "IAPPurchaseListener", "purchase listener");
    if (!listener) return;
    completeHandler = listener->onPurchaseComplete.Add(
        [this](const Sdk::Product& p) { OnPurchaseComplete(p); });
    failedHandler = listener->onPurchaseFailed.Add(
        [this](const Sdk::Product& p, PurchaseFailureReason r) { OnPurchaseFailed(p, r); });
}

void IAPPurchaseListener::OnDestroy() {
    if (Sdk::PurchaseListener* l = listener.Get()) {
        l->onPurchaseComplete.Remove(completeHandler);
        l->onPurchaseFailed.Remove(failedHandler);
    }
}

void IAPPurchaseListener::OnPurchaseComplete(const Sdk::Product& product) {
    // Lowered once for both uses: ProcessProduct() expects a lower-case id, and the analytics get
    // a single spelling per product.
    const std::string id = Lower(product.id);
    ProcessProduct(id);
    AnalyticsMan::LogEvent("iap_complete", "value", id);
}

void IAPPurchaseListener::OnPurchaseFailed(const Sdk::Product& product,
                                           PurchaseFailureReason reason) {
    // Sent for each failure, including the duplicates that are then granted below.
    AnalyticsMan::LogEvent("iap_failed", "value", Sdk::ToString(reason));
    // An already-owned product is granted again.
    if (reason == PurchaseFailureReason::DuplicateTransaction) {
        Engine::Debug::Log(FailureLine("IAPPurchaseListener", product, reason));
        ProcessProduct(Lower(product.id));
    } else {
        Engine::Debug::LogError(FailureLine("IAPPurchaseListener", product, reason));
    }
}

void IAPPurchaseListener::ProcessProduct(const std::string& productId) {
    if (RemoveAdsBttn::IsRemoveAdsProduct(productId)) {
        OwnRemoveAds();
        Engine::Debug::Log("Remove Ads");
        AnalyticsMan::LogEvent("remove_ads_restore");
        return;
    }
    // A substring match, so an id with a store prefix, such as "shop.tarnfellpremiumskin01",
    // counts too. OwnPremiumSkin() stands second because it changes the record and must run only
    // for this product.
    if (Contains(productId, "tarnfellpremiumskin01") && OwnPremiumSkin())
        AnalyticsMan::LogEvent("premium_skin_restore", "value", 1);
    // Other products (the store's cash packs) are granted by the screens that sell them.
}

// ---- TestSuiteBttn ----

void TestSuiteBttn::Awake() {
    if (auto* button = Needed<Engine::UI::Button>(this, "TestSuiteBttn", "button"))
        button->onClick.AddListener(&TestSuiteBttn::OnClick);
}

void TestSuiteBttn::OnClick() {
    Sdk::AdMediation::Current()->ShowMediationDebugger();
}

// ---- cash packs ----

void SetFailureNotice(void (*notice)(const std::string& text)) {
    // There is one slot: a later call replaces the earlier notice, and null turns notices off.
    failureNotice = notice;
}

bool CreditPurchase(const Sdk::Product& product) {
    std::string id = product.id;
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Other products are left alone and stay pending; false therefore means "not credited here"
    // and not necessarily an error.
    if (id.find("cash") == std::string::npos) return false;
    // The cash and the end of the pending purchase reach the disk together, or neither does and
    // the purchase is credited at the next start: never twice, never lost.
    auto together = Engine::PlayerPrefs::TryWriteTogether([&] {
        PlayerDataManager::Data().Cash += kCashPackAmount;
        // Confirmed only after a successful save: a confirmed purchase is no longer pending, so
        // the next start would have nothing left to credit.
        if (PlayerDataManager::SaveData()) Sdk::Purchasing::ConfirmPendingPurchase(product);
    });
    if (together) return true;
    Engine::Debug::LogError("[StoreUI] " + product.id + " is not credited now (" +
                            together.Error() + "); it is credited at the next start.");
    // Takes back what was added in memory. With 100 in hand and a pack of, say, 50, the balance
    // goes to 150, the write fails, and it returns to 100, matching the disk.
    PlayerDataManager::Data().Cash -= kCashPackAmount;  // as it is stored
    return false;
}

// ---- the restore at start ----

void RestorePurchases() {
    bool& done = Engine::Runtime::Current().Facility<Restored>().done;
    if (done) return;
    // Set before the work starts, so a nested call returns at once. What could not be credited now
    // waits for the next runtime.
    done = true;
    // Remove-ads is reported when the service's own restore reaches a purchase listener; the
    // skin is reported by whichever grants it first.
    auto late = [](const std::string& id) {
        Engine::Debug::Log("[Purchases] " + id + ", bought before the game stopped, is granted now.");
    };
    for (const std::string& id : Sdk::Purchasing::Owned()) {
        if (RemoveAdsBttn::IsRemoveAdsProduct(id)) {
            // Stored and logged only when new, while the flag below is set in either case.
            if (!RemoveAdsBttn::RemoveAds()) {
                RemoveAdsBttn::SetRemoveAds(true);
                late(id);
            }
            AdsManager::RemoveAds = true;
        } else if (Contains(Lower(id), "tarnfellpremiumskin01") && OwnPremiumSkin()) {
            late(id);
            AnalyticsMan::LogEvent("premium_skin_restore", "value", 1);
        }
    }
    // Purchases that CreditPurchase() turns down, whether not cash or not written, stay pending
    // and are not logged as granted.
    for (const Sdk::Product& product : Sdk::Purchasing::PendingPurchases())
        if (CreditPurchase(product)) late(product.id);
}

void RegisterPurchasesTypes() {
    using Engine::TypeRegistry;
    // The leading :: is needed to say plainly that this class sits in the global namespace, unlike
    // the two after it.
    TypeRegistry::Register<::RemoveAdsBttn>("RemoveAdsBttn");
    TypeRegistry::Register<IAPPurchaseListener>("IAPPurchaseListener");
    TypeRegistry::Register<TestSuiteBttn>("TestSuiteBttn");
}

}  // namespace Kelvo::Ads
