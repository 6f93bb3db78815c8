// Purchases as the game handles them: the remove-ads button, the listener's grants and
// analytics, restores at start, duplicate transactions, failures, the mediation debugger button.
#include "ads/Purchases.h"
#include "ads/RemoveAdsBttn.h"
#include "app/Frame.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Gui.h"
#include "platform/sdk/PurchaseComponents.h"
#include "platform/sdk/Purchasing.h"
#include "progress/PlayerDataManager.h"
#include "screens/NotifyUI.h"
#include "screens/ScreenTypes.h"
#include "screens/StoreUI.h"
#include "tests/platform/prefs/RawStore.h"
#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Engine::GameObject;
using Engine::PlayerPrefs;
using Kelvo::Ads::IAPPurchaseListener;
using Sdk::Purchasing;

class Purchases : public AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Engine::RegisterGuiTypes();
        Kelvo::Ads::RegisterPurchasesTypes();
        PlayerDataManager::Forget();
        Purchasing::LoadBehaviour({{"answer", "wait"}});
    }
    void TearDown() override {
        AdsFixture::TearDown();
        PlayerDataManager::Forget();
    }

    void Listener() {
        auto* go = GameObject::Create("[Purchases]");
        go->AddComponent<Sdk::PurchaseListener>();
        go->AddComponent<IAPPurchaseListener>();
    }
    // The remove-ads button of a screen: a UI button, the purchase button, the game's button.
    GameObject* RemoveAdsButton(bool destroyIfPurchased) {
        GameObject* go = GameObject::Create("RemoveAdsBttn", true);
        go->SetActive(false);
        go->AddComponent<Engine::UI::Button>();
        go->AddComponent<Sdk::PurchaseButton>()->productId = "removeads";
        go->AddComponent<RemoveAdsBttn>()->DestroyIfPurchased = destroyIfPurchased;
        go->SetActive(true);
        return go;
    }
    static Engine::UI::Button* UiButton(GameObject* go) {
        return go->GetComponent<Engine::UI::Button>();
    }
    // The engine service's events with their value, as "name value".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(Sdk::EventLog::Path());
        for (std::string line; std::getline(in, line);) {
            auto e = Engine::Json::parse(line);
            if (e["service"] != "engine-analytics") continue;
            std::string text = e["name"];
            if (e["parameters"].is_object() && e["parameters"].contains("value"))
                text += " " + e["parameters"]["value"].dump();
            out.push_back(text);
        }
        return out;
    }
    bool OwnsPremium() const {
        auto& skins = PlayerDataManager::Data().OwnedCharacterSkins;
        return std::count(skins.begin(), skins.end(), 4) == 1;
    }
};

TEST_F(Purchases, BuyingRemoveAdsGrantsItAndReportsItOnce) {
    Listener();
    GameObject* go = RemoveAdsButton(false);
    AppOpenAdManager::CanShowAds = true;
    UiButton(go)->Press();
    EXPECT_FALSE(AppOpenAdManager::CanShowAds);  // no app-open ad on the way back
    Frames(1);
    ASSERT_TRUE(Purchasing::Dialog());
    Purchasing::Confirm();
    Frames(1);
    EXPECT_TRUE(RemoveAdsBttn::RemoveAds());
    EXPECT_TRUE(AdsManager::RemoveAds);
    EXPECT_FALSE(UiButton(go)->interactable);
    EXPECT_EQ(Events(), (std::vector<std::string>{"bttn_click \"remove_ads_main\"",
                                                   "remove_ads_restore",
                                                   "iap_complete \"removeads\""}));
}

// An owned product bought again fails as a duplicate transaction, which grants it again; the
// button keeps its object then, even with DestroyIfPurchased.
TEST_F(Purchases, ADuplicateTransactionGrantsTheOwnedProductAgain) {
    PlayerPrefs::SetString(Purchasing::kOwnedKey, R"(["removeads"])");
    Frames(1);  // the service has not started: nothing is restored yet
    GameObject* go = RemoveAdsButton(true);
    Listener();
    AdsManager::RemoveAds = false;  // created before the listener: the button stays on screen
    Frames(1);  // the restore: granted as bought, and the button goes at the frame's end
    EXPECT_TRUE(RemoveAdsBttn::RemoveAds());
    EXPECT_EQ(GameObject::Find("RemoveAdsBttn"), nullptr);

    // Wiped state (the record of the grant lost, the store's kept): the button is back and a
    // purchase is refused as a duplicate.
    RemoveAdsBttn::SetRemoveAds(false);
    AdsManager::RemoveAds = false;
    go = RemoveAdsButton(true);
    UiButton(go)->Press();
    Frames(1);
    ASSERT_TRUE(Purchasing::Dialog() && Purchasing::Dialog()->alreadyOwned);
    Purchasing::Confirm();
    Frames(2);
    EXPECT_TRUE(RemoveAdsBttn::RemoveAds());
    EXPECT_TRUE(AdsManager::RemoveAds);
    EXPECT_EQ(GameObject::Find("RemoveAdsBttn"), go);
    EXPECT_FALSE(UiButton(go)->interactable);
    EXPECT_EQ(log.Count("[RemoveAdsBttn]: OnPurchaseFailed: id=removeads, cause:DuplicateTransaction"), 1);
    EXPECT_EQ(log.Count("[IAPPurchaseListener]: OnPurchaseFailed: id=removeads, cause:DuplicateTransaction"), 1);
    auto events = Events();
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"bttn_click \"remove_ads_main\"",
                                        "iap_failed \"DuplicateTransaction\"",
                                        "remove_ads_restore"}));
}

// At start the owned products are restored; a remove-ads button made after the listener, with
// "score_a" already 1, removes itself at once; the premium skin is added once however often it
// is granted.
TEST_F(Purchases, OwnedProductsAreRestoredAtStartAndGrantedOnce) {
    PlayerPrefs::SetString(Purchasing::kOwnedKey, R"(["tarnfellpremiumskin01"])");
    RemoveAdsBttn::SetRemoveAds(true);
    Listener();
    EXPECT_TRUE(AdsManager::RemoveAds);  // copied from "score_a" by the listener
    RemoveAdsButton(true);
    Frames(1);
    EXPECT_EQ(GameObject::Find("RemoveAdsBttn"), nullptr);
    EXPECT_TRUE(OwnsPremium());
    Purchasing::InitiatePurchase("tarnfellpremiumskin01");
    Frames(1);
    Purchasing::Confirm();  // owned: a duplicate, granted again
    Frames(1);
    EXPECT_TRUE(OwnsPremium());
    auto events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "premium_skin_restore 1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "iap_complete \"tarnfellpremiumskin01\""),
              1);
}

// Any other failure: the button's toast (the notice the screens install) says "error", the
// listener logs it on the error channel and reports it.
TEST_F(Purchases, AFailedPurchaseShowsTheErrorToast) {
    RegisterScreenTypes();
    GameObject* toast = GameObject::Create("[NotifyUI]", true);
    toast->SetActive(false);
    auto* notify = toast->AddComponent<NotifyUI>();
    notify->Holder = toast->AddComponent<Engine::UI::Image>();
    GameObject* label = GameObject::Create("Label", true);
    label->transform()->SetParent(toast->transform(), false);
    notify->Label = label->AddComponent<Engine::UI::Text>();
    toast->SetActive(true);
    Listener();
    Purchasing::SetFailure("removeads", Sdk::PurchaseFailureReason::PaymentDeclined);
    GameObject* go = RemoveAdsButton(false);
    UiButton(go)->Press();
    Frames(1);
    Purchasing::Confirm();
    Frames(1);
    EXPECT_EQ(notify->Label->text, Kelvo::Translation::GetFixed("error"));
    EXPECT_FALSE(RemoveAdsBttn::RemoveAds());
    EXPECT_TRUE(UiButton(go)->interactable);
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              std::vector<std::string>{
                  "[IAPPurchaseListener]: OnPurchaseFailed: id=removeads, cause:PaymentDeclined"});
    auto events = Events();
    EXPECT_EQ(events.back(), "iap_failed \"PaymentDeclined\"");
}

// A purchase stopped after the store's charge and before the game's grant is granted at the next
// start, once. A trigger refuses the grant's write, as a kill right there would stop it: the
// remove-ads grant, the skin or the cash in the record, the end of the pending cash pack; or no
// screen hears the cash pack at all.
struct Stop {
    const char* name;
    const char* product;
    const char* refusedWrite;  // SQL condition on the row written; none: nothing is refused
    bool storeScreen;          // the store screen is open and hears the cash pack
};

void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

class PurchaseStopped : public Purchases, public ::testing::WithParamInterface<Stop> {
  protected:
    // The next start of the game, as every start begins.
    void Restart() {
        runtime.reset();
        PlayerDataManager::Forget();
        AdsManager::RemoveAds = false;
        runtime = std::make_unique<App::HeadlessRuntime>();
        Purchasing::LoadBehaviour({{"answer", "wait"}});
        Kelvo::Ads::RestorePurchases();
    }
};

TEST_P(PurchaseStopped, IsGrantedAtTheNextStartOnce) {
    const Stop& stop = GetParam();
    Listener();
    RemoveAdsButton(false);
    if (stop.storeScreen) {
        GameObject* pack = GameObject::Create("CashPackBttn", true);
        pack->AddComponent<Engine::UI::Button>();
        pack->AddComponent<Sdk::PurchaseButton>()->productId = "tarnfellcash1000";
        GameObject* store = GameObject::Create("[Store]", true);
        store->SetActive(false);
        store->AddComponent<StoreUI>()->CashPackBttn = pack->GetComponent<Sdk::PurchaseButton>();
        store->SetActive(true);
    }
    const int cash = PlayerDataManager::Data().Cash;
    Sqlite raw(data.Path() / "prefs.sqlite");
    if (stop.refusedWrite)
        raw.Exec((std::string("CREATE TRIGGER stop BEFORE INSERT ON prefs WHEN ") +
                  stop.refusedWrite + " BEGIN SELECT RAISE(ABORT, 'stopped'); END")
                     .c_str());
    Purchasing::InitiatePurchase(stop.product);
    Frames(1);
    Purchasing::Confirm();
    Frames(2);
    if (stop.refusedWrite) raw.Exec("DROP TRIGGER stop");

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Restart();
        EXPECT_TRUE(Purchasing::PendingPurchases().empty());
        const std::string product = stop.product;
        if (product == "removeads") {
            EXPECT_TRUE(RemoveAdsBttn::RemoveAds());
            EXPECT_TRUE(AdsManager::RemoveAds);
        } else if (product == "tarnfellpremiumskin01") {
            EXPECT_TRUE(OwnsPremium());
        } else {
            EXPECT_EQ(PlayerDataManager::Data().Cash, cash + Kelvo::Ads::kCashPackAmount);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, PurchaseStopped,
    ::testing::Values(
        Stop{"RemoveAdsGrant", "removeads", "NEW.key = 'score_a'", false},
        Stop{"PremiumSkinInTheRecord", "tarnfellpremiumskin01", "NEW.key = 'PdP'", false},
        Stop{"CashInTheRecord", "tarnfellcash1000", "NEW.key = 'PdP'", true},
        Stop{"EndOfThePendingCashPack", "tarnfellcash1000",
             "NEW.key = 'IAP-Pending' AND NEW.value = '[]'", true},
        Stop{"CashPackNoScreenHears", "tarnfellcash1000", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Purchases, TheTestSuiteButtonOpensTheMediationDebugger) {
    GameObject* go = GameObject::Create("TestSuiteBttn", true);
    go->SetActive(false);
    go->AddComponent<Engine::UI::Button>();
    go->AddComponent<Kelvo::Ads::TestSuiteBttn>();
    go->SetActive(true);
    UiButton(go)->Press();
    Frames(2);
    EXPECT_NE(GameObject::Find("[Mediation debugger]"), nullptr);
}

}  // namespace
}  // namespace AdsTest
