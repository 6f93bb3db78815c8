#pragma once
// The characters panel of the menu: browse the characters one by one on a 3D preview and get new
// ones with cash, by watching videos for a character, or (the premium character only) by a
// purchase. Browsing onto an owned character selects it at once; one just got is celebrated: the
// model cheers, a fanfare sounds and the owned badge pops in.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine {
class AudioClip;
class AudioSource;
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

class CharacterSelector;

namespace Sdk {
class PurchaseButton;
}

class CharactersScreen : public Engine::Behaviour {
  public:
    struct Pricing {
        int Price = 0;    // cash
        int AdsPrice = 0;  // videos to watch
        static void Reflect(Engine::TypeBuilder& t);
    };

    // The premium character, sold only through the store.
    static constexpr int kPremiumCharacter = 4;

    Engine::Ref<CharacterSelector> Selector;
    Engine::Ref<Engine::UI::Button> NextBttn;
    Engine::Ref<Engine::UI::Button> PreviousBttn;
    std::vector<Pricing> SkinPrices;
    Engine::Ref<Engine::GameObject> BuyButtonGroup;
    Engine::Ref<Engine::GameObject> Owned;
    Engine::Ref<Engine::UI::Button> BuyBttn;
    Engine::Ref<Engine::UI::Text> PriceTxt;
    Engine::Ref<Engine::UI::Button> BuyWithAdsBttn;
    Engine::Ref<Engine::UI::Text> AdsPriceTxt;
    // Buys the premium character (product "tarnfellpremiumskin01").
    Engine::Ref<Sdk::PurchaseButton> IapBuyBttn;
    Engine::Ref<Engine::UI::Button> StoreBttn;
    std::shared_ptr<Engine::AudioClip> CelebrationSound;
    int currentDisplayed = 0;

    // The selected character of the player record; setting it saves the record.
    static int SelectedCharacter();
    static void SetSelectedCharacter(int index);
    // Videos watched towards the character on the preview (kept per character, never reset).
    int CurrentWatchedAds() const;
    void SetCurrentWatchedAds(int count) const;
    static std::string WatchedAdsKey(int character);

    void NextCharacter();
    void PreviousCharacter();
    void UpdateBuyBttn();

    void Awake() override;
    void OnDisable() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    int Count() const;
    // The selected character, or the first one when the record names one the set lacks.
    int PreviewedSelection() const;
    void ShowModel(int index, bool shown) const;
    const Pricing& PriceOf(int index) const;
    void BuyWithCash();
    void BuyWithAds();
    void Grant(int index);
    void GrantPremium();
    void Celebrate();
    bool videoOpen_ = false;
    Engine::Ref<Engine::AudioSource> sound_;
};
