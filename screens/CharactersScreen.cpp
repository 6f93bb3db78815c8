/*
 * Runs the characters panel around currentDisplayed, the index of the character on the preview.
 * Browsing changes that index, swaps the models and calls UpdateBuyBttn(), which brings the buy
 * area in line with it. Ownership and selection live in the player record, while counts of watched
 * videos live in the preferences store. Cash and video purchases end in Grant(), the store
 * purchase in GrantPremium(); both celebrate only a character that is newly owned and on show.
 */
#include "screens/CharactersScreen.h"

#include <algorithm>

#include "ads/AppOpenAdManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/PurchaseComponents.h"
#include "progress/CharacterSelector.h"
#include "progress/PlayerDataManager.h"
#include "progress/PlayerSettings.h"
#include "screens/ScreenButtons.h"
#include "screens/StoreUI.h"
#include "ui/UITweens.h"

using namespace Engine;

namespace {

bool Owns(int index) {
    const auto& owned = PlayerDataManager::Data().OwnedCharacterSkins;
    return std::find(owned.begin(), owned.end(), index) != owned.end();
}

}  // namespace

void CharactersScreen::Pricing::Reflect(TypeBuilder& t) {
    t.Field("Price", &Pricing::Price);
    t.Field("AdsPrice", &Pricing::AdsPrice);
}

void CharactersScreen::Reflect(TypeBuilder& t) {
    t.Field("Selector", &CharactersScreen::Selector);
    t.Field("NextBttn", &CharactersScreen::NextBttn);
    t.Field("PreviousBttn", &CharactersScreen::PreviousBttn);
    t.Field("SkinPrices", &CharactersScreen::SkinPrices);
    t.Field("BuyButtonGroup", &CharactersScreen::BuyButtonGroup);
    t.Field("Owned", &CharactersScreen::Owned);
    t.Field("BuyBttn", &CharactersScreen::BuyBttn);
    t.Field("PriceTxt", &CharactersScreen::PriceTxt);
    t.Field("BuyWithAdsBttn", &CharactersScreen::BuyWithAdsBttn);
    t.Field("AdsPriceTxt", &CharactersScreen::AdsPriceTxt);
    t.Field("IapBuyBttn", &CharactersScreen::IapBuyBttn);
    t.Field("StoreBttn", &CharactersScreen::StoreBttn);
    t.Field("CelebrationSound", &CharactersScreen::CelebrationSound);
    t.Method("NextCharacter", &CharactersScreen::NextCharacter);
    t.Method("PreviousCharacter", &CharactersScreen::PreviousCharacter);
}

int CharactersScreen::SelectedCharacter() {
    return PlayerDataManager::Data().SelectedCharacterSkin;
}

int CharactersScreen::PreviewedSelection() const {
    // A record naming a character the set does not have shows the first one, as the models do.
    const int selected = SelectedCharacter();
    // With no models to check against, the stored number is taken as it stands. With 5 models, 0
    // to 4 pass, while 5 or -1 gives 0.
    const bool inSet = Count() == 0 || (selected >= 0 && selected < Count());
    return inSet ? selected : 0;
}

// Saves and announces the record even when the index is unchanged. Grant() relies on this to store
// the cash and ownership changed in memory just before.
void CharactersScreen::SetSelectedCharacter(int index) {
    PlayerDataManager::Data().SelectedCharacterSkin = index;
    PlayerDataManager::SaveData();
}

// The key is the only link to counts already stored: changing either piece of text would make them
// all read as 0.
std::string CharactersScreen::WatchedAdsKey(int character) {
    return "wqewqe" + std::to_string(character) + "8927sjadkl";
}

int CharactersScreen::CurrentWatchedAds() const {
    return PlayerPrefs::GetInt(WatchedAdsKey(currentDisplayed), 0);
}

void CharactersScreen::SetCurrentWatchedAds(int count) const {
    PlayerPrefs::SetInt(WatchedAdsKey(currentDisplayed), count);
}

int CharactersScreen::Count() const {
    return Selector ? static_cast<int>(Selector->Characters.size()) : 0;
}

void CharactersScreen::ShowModel(int index, bool shown) const {
    if (!Selector || index < 0 || index >= Count()) return;
    GameObject* model = Selector->Characters[index].Get();
    if (!model) return;
    model->SetActive(shown);
    // The preview's pose moves the model now shown.
    if (shown)
        if (auto* animator = Selector->GetComponentInParent<Animator>()) animator->Rebind();
}

const CharactersScreen::Pricing& CharactersScreen::PriceOf(int index) const {
    // A character the editor gave no price to is not for sale with cash or videos.
    static const Pricing unpriced{1 << 30, 1 << 30};
    // The unpriced value, 1 << 30, is 1073741824. It still fits a 32-bit int, so taking a watched
    // count off it in UpdateBuyBttn() does not overflow.
    if (index < 0 || index >= static_cast<int>(SkinPrices.size())) return unpriced;
    return SkinPrices[index];
}

void CharactersScreen::Awake() {
    sound_ = gameObject()->AddComponent<AudioSource>();
    // Must come before the refresh below: currentDisplayed starts at 0, and UpdateBuyBttn() would
    // save character 0, if owned, as the selection.
    currentDisplayed = PreviewedSelection();
    UpdateBuyBttn();
    Ref<CharactersScreen> self(this);
    auto bind = [this](const Ref<UI::Button>& button, void (CharactersScreen::*handler)()) {
        Screens::OnClick(button, this, handler);
    };
    bind(NextBttn, &CharactersScreen::NextCharacter);
    bind(PreviousBttn, &CharactersScreen::PreviousCharacter);
    bind(BuyBttn, &CharactersScreen::BuyWithCash);
    bind(BuyWithAdsBttn, &CharactersScreen::BuyWithAds);
    if (StoreBttn) StoreBttn->onClick.AddListener([] { StoreUI::Show(false); });
    if (Sdk::PurchaseButton* iap = IapBuyBttn.Get()) {
        // The purchase may complete after the panel is gone, so the callback asks the Ref before
        // using it.
        iap->onPurchaseComplete.Add([self](const Sdk::Product&) {
            if (CharactersScreen* s = self.Get()) s->GrantPremium();
        });
        iap->onPurchaseFailed.Add(PurchaseFailedToast);
        // Back from the purchase dialog, no app-open advertisement.
        if (auto* button = iap->GetComponent<UI::Button>())
            button->onClick.AddListener([] { AppOpenAdManager::CanShowAds = false; });
    }
}

void CharactersScreen::OnDisable() {
    if (!Selector) return;
    // The preview always reopens on the selected character.
    ShowModel(currentDisplayed, false);
    // Changed only after the old model is hidden, since this index is the panel's only note of
    // which model is showing.
    currentDisplayed = PreviewedSelection();
    ShowModel(currentDisplayed, true);
    UpdateBuyBttn();
}

// More than a redraw: an owned character on show is also selected and saved, which raises
// OnDataChange. A listener of that event must therefore not call this, or the two would call each
// other without end. Browsing from owned 0 to unowned 2 leaves the selection at 0; going on to
// owned 3 makes it 3.
void CharactersScreen::UpdateBuyBttn() {
    auto show = Screens::SetShown;
    auto showIap = [this](bool shown) {
        if (IapBuyBttn) IapBuyBttn->gameObject()->SetActive(shown);
    };
    if (Owns(currentDisplayed)) {
        SetSelectedCharacter(currentDisplayed);
        show(BuyButtonGroup, false);
        showIap(false);
        show(Owned, true);
        return;
    }
    show(BuyButtonGroup, currentDisplayed != kPremiumCharacter);
    showIap(currentDisplayed == kPremiumCharacter);
    show(Owned, false);
    const Pricing& price = PriceOf(currentDisplayed);
    if (PriceTxt) PriceTxt->SetText(std::to_string(price.Price));
    // Shows the videos still to watch: with a price of 5 and 2 watched, the text is 3.
    if (AdsPriceTxt) AdsPriceTxt->SetText(std::to_string(price.AdsPrice - CurrentWatchedAds()));
}

void CharactersScreen::NextCharacter() {
    if (Count() == 0) return;
    ShowModel(currentDisplayed, false);
    currentDisplayed += 1;
    // With 5 models, 4 steps to 5 and wraps to 0; PreviousCharacter() goes from 0 to -1 and wraps
    // to 4.
    if (currentDisplayed >= Count()) currentDisplayed = 0;
    ShowModel(currentDisplayed, true);
    UpdateBuyBttn();
}

void CharactersScreen::PreviousCharacter() {
    if (Count() == 0) return;
    ShowModel(currentDisplayed, false);
    currentDisplayed -= 1;
    if (currentDisplayed < 0) currentDisplayed = Count() - 1;
    ShowModel(currentDisplayed, true);
    UpdateBuyBttn();
}

void CharactersScreen::BuyWithCash() {
    const Pricing& price = PriceOf(currentDisplayed);
    auto& data = PlayerDataManager::Data();
    // Cash equal to the price is enough: 100 against a price of 100 buys and leaves 0.
    if (data.Cash < price.Price) {
        StoreUI::Show(true);
        return;
    }
    // Changed only in memory here. The save inside Grant() stores the lower cash together with the
    // new character, so neither is written without the other.
    data.Cash -= price.Price;
    Grant(currentDisplayed);
}

void CharactersScreen::BuyWithAds() {
    // Ignores further taps while a video is open; onEnded clears the flag.
    if (videoOpen_) return;
    // The video counts for the character on show when it was asked for.
    const int character = currentDisplayed;
    Ref<CharactersScreen> self(this);
    auto onEarned = [self, character] {
        CharactersScreen* s = self.Get();
        if (!s) return;
        const std::string key = WatchedAdsKey(character);
        const int watched = PlayerPrefs::GetInt(key, 0) + 1;
        PlayerPrefs::SetInt(key, watched);
        // The new count is stored before this check, so progress is kept while the price is not
        // yet reached. With a price of 3, the first and second videos only count and the third
        // grants the character.
        if (watched >= s->PriceOf(character).AdsPrice) s->Grant(character);
        s->UpdateBuyBttn();
    };
    auto onEnded = [self] {
        if (CharactersScreen* s = self.Get()) s->videoOpen_ = false;
    };
    videoOpen_ = Screens::AskForVideo("buy_skin", onEarned, onEnded);
}

// A purchase completes once, but the store reports owned products again at every start.
void CharactersScreen::GrantPremium() {
    auto& owned = PlayerDataManager::Data().OwnedCharacterSkins;
    // Tells a first purchase from a repeated report, which must neither add a second entry nor
    // cheer again.
    const bool got = std::find(owned.begin(), owned.end(), kPremiumCharacter) == owned.end();
    if (got) {
        owned.push_back(kPremiumCharacter);
        PlayerDataManager::SaveData();
    }
    // Selects the premium character only if it is on show, so a report that comes while another is
    // previewed does not switch the player to it.
    UpdateBuyBttn();
    if (got && currentDisplayed == kPremiumCharacter) Celebrate();
}

// Adds the character once, selects it and saves. If the player has browsed on to another owned
// character during a video, UpdateBuyBttn() then selects that one again, and nothing is
// celebrated.
void CharactersScreen::Grant(int index) {
    auto& owned = PlayerDataManager::Data().OwnedCharacterSkins;
    const bool got = std::find(owned.begin(), owned.end(), index) == owned.end();
    if (got) owned.push_back(index);
    SetSelectedCharacter(index);
    UpdateBuyBttn();
    if (got && index == currentDisplayed) Celebrate();
}

void CharactersScreen::Celebrate() {
    if (Selector) Selector->Celebrate();
    if (AudioSource* sound = sound_.Get(); sound && CelebrationSound)
        sound->PlayOneShot(CelebrationSound, PlayerSettings::SoundOn() ? 1.f : 0.f);
    if (Owned) {
        Ref<Transform> badge(Owned->transform());
        // Gives the tween its starting size. The badge is already visible, because both callers
        // run UpdateBuyBttn() before celebrating; OutBack then carries it slightly past full size
        // before it settles at 1.
        badge->localScale = Vector3(0.6f);
        Kelvo::UI::Tweens::Scale(badge, 1.f, 0.35f).SetEase(Ease::OutBack);
    }
}
