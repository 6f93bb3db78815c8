#include "screens/StoreUI.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Selectable.h"
#include "platform/sdk/Purchasing.h"
#include "platform/sdk/PurchaseComponents.h"
#include "ads/AdsHelper.h"
#include "ads/AppOpenAdManager.h"
#include "ads/Purchases.h"
#include "localisation/Translation.h"
#include "progress/PlayerDataManager.h"
#include "screens/BackManager.h"
#include "screens/NotifyUI.h"
#include "screens/RewardPopup.h"
#include "screens/ScreenButtons.h"
#include "ui/UIAnimations.h"

using namespace Engine;
using Kelvo::BackManager;

namespace {

// Whether a free-cash video of this run is showing.
struct FreeCashVideo {
    // Takes the result of the request for a video and is cleared by the closing callback.
    bool open = false;
};

}  // namespace

void StoreUI::ShowFreeCashVideo() {
    FreeCashVideo& video = Runtime::Current().Facility<FreeCashVideo>();
    // A second tap while the video shows asks for nothing more.
    if (video.open) return;
    auto onEarned = [] {
        PlayerDataManager::Data().Cash += kFreeCashAmount;
        PlayerDataManager::SaveData();
        RewardPopup::Show(kFreeCashAmount);
    };
    auto onEnded = [] { Runtime::Current().Facility<FreeCashVideo>().open = false; };
    video.open = Screens::AskForVideo("main_menu_gift", onEarned, onEnded);
}

void PurchaseFailedToast(const Sdk::Product&, Sdk::PurchaseFailureReason reason) {
    // A second tap while the first purchase is still open is no failure of the player's.
    if (reason == Sdk::PurchaseFailureReason::ExistingPurchasePending) return;
    NotifyUI::Show(Kelvo::Translation::GetFixed("error"));
}

void StoreUI::Reflect(TypeBuilder& t) {
    t.Field("AnimGroup", &StoreUI::AnimGroup);
    t.Field("Root", &StoreUI::Root);
    t.Field("FreeCashBttn", &StoreUI::FreeCashBttn);
    t.Field("CashPackBttn", &StoreUI::CashPackBttn);
    t.Field("NotEnoughLabel", &StoreUI::NotEnoughLabel);
}

void StoreUI::Awake() {
    Instancer<StoreUI>::Awake();
    if (Root) Root->SetActive(false);
    Ref<StoreUI> self(this);
    if (auto* group = AnimGroup.Get()) {
        group->OutImmediate();
        group->OnOutComplete.listeners.Add([self] {
            if (StoreUI* s = self.Get()) s->OnClosed();
        });
        group->OnInComplete.listeners.Add([self] {
            if (StoreUI* s = self.Get()) s->OnOpened();
        });
    }
    if (FreeCashBttn) FreeCashBttn->onClick.AddListener([self] {
            if (StoreUI* s = self.Get()) s->OnFreeCash();
        });
    if (Sdk::PurchaseButton* pack = CashPackBttn.Get()) {
        pack->onPurchaseComplete.Add([self](const Sdk::Product& product) {
            if (StoreUI* s = self.Get()) s->OnPurchaseComplete(product);
        });
        pack->onPurchaseFailed.Add(PurchaseFailedToast);
        // Back from the purchase dialog, no app-open advertisement.
        if (auto* button = pack->GetComponent<UI::Button>())
            button->onClick.AddListener([] { AppOpenAdManager::CanShowAds = false; });
    }
}

void StoreUI::OnPurchaseComplete(const Sdk::Product& product) {
    if (Kelvo::Ads::CreditPurchase(product)) RewardPopup::Show(Kelvo::Ads::kCashPackAmount);
}

// Still true while the out animation runs, because Root goes inactive only at its end.
bool StoreUI::IsOpen() const {
    return Root && Root->ActiveSelf();
}

void StoreUI::Show(bool showNotEnoughLabel) {
    if (StoreUI* store = Instance()) return store->Open(showNotEnoughLabel);
    Debug::LogWarning("[StoreUI] No store in the scene.");
}

void StoreUI::Open(bool showNotEnoughLabel) {
    switch (state_) {
        case State::Opening:
        case State::Open:
            // Already up with its one back handler: only the label follows the newest request.
            if (NotEnoughLabel) NotEnoughLabel->SetActive(showNotEnoughLabel);
            return;
        case State::Closing:
            // The animation plays one way at a time: the store opens again once it is closed.
            // Back stays off meanwhile, so that nothing beneath it is undone first.
            reopenWithLabel_ = showNotEnoughLabel;
            BackManager::SetCanBack(false);
            return;
        case State::Closed:
            break;
    }
    state_ = State::Opening;
    TakeTaps(true);
    if (Root) Root->SetActive(true);
    if (NotEnoughLabel) NotEnoughLabel->SetActive(showNotEnoughLabel);
    // Back stays off until the store has animated in.
    BackManager::SetCanBack(false);
    ListenForBack();
    if (AnimGroup)
        AnimGroup->In();
    else
        OnOpened();
}

void StoreUI::ListenForBack() {
    Ref<StoreUI> self(this);
    BackManager::RegisterBack([self] {
        if (StoreUI* s = self.Get()) s->Close();
    });
}

bool StoreUI::CoveredByItsOffer() {
    return Sdk::Purchasing::Dialog().has_value() ||
           Runtime::Current().Facility<FreeCashVideo>().open;
}

void StoreUI::Close() {
    // Back undoes what is on top first: while its purchase dialog or its video is up, or asked
    // for and not up yet, the store neither closes under it nor asks for an advertisement over
    // it, and keeps its back handler for the back key after.
    if (CoveredByItsOffer()) return ListenForBack();
    Kelvo::Ads::AdsHelper::ShowInterstitialByOrder(false, "back_store");
    state_ = State::Closing;
    // Once it starts closing its offers are gone: a tap on one now would open a purchase or a
    // video over the advertisement the close asked for.
    TakeTaps(false);
    if (AnimGroup)
        AnimGroup->Out();
    else
        OnClosed();
}

void StoreUI::TakeTaps(bool take) {
    if (auto* group = Root ? Root->GetComponent<UI::CanvasGroup>() : nullptr)
        group->interactable = take;
}

void StoreUI::OnOpened() {
    state_ = State::Open;
    BackManager::SetCanBack(true);
}

void StoreUI::OnClosed() {
    state_ = State::Closed;
    if (Root) Root->SetActive(false);
    if (auto label = std::exchange(reopenWithLabel_, std::nullopt)) Open(*label);
}

void StoreUI::OnFreeCash() {
    ShowFreeCashVideo();
    Screens::LogClick("free_cash_store");
}
