/*
 * Checks the purchase flow from request to result in a headless runtime. A purchase opens a
 * dialog, which is answered by its buttons, by `Confirm` or `Cancel`, by the back key or by the
 * loaded behaviour; the result reaches the listeners in a later frame step, so the tests step
 * frames before they compare what was heard. Owned products and unconfirmed consumables are kept
 * in the player preferences, which stay open while `Launch` replaces the runtime, and that is how
 * a restart of the app is played through.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/Selectable.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/PurchaseComponents.h"
#include "platform/sdk/Purchasing.h"
#include "tests/platform/prefs/RawStore.h"
#include "tests/platform/sdk/SdkFixture.h"

namespace {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;
using Sdk::PurchaseButton;
using Sdk::PurchaseFailureReason;
using Sdk::PurchaseListener;
using Sdk::Purchasing;

// Notes the app's pauses, as a game component would see them.
class PauseProbe : public Engine::Behaviour {
  public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class PurchasingTest : public ::testing::Test {
  protected:
    // The order matters: the data directory and the preferences have to be in place before
    // `Launch`, because a starting runtime looks for the behaviour file and the owned products
    // there. `mkdtemp` writes the final name into `pattern` itself.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "purchasing-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        savedAssets = Engine::Paths::Assets();
        savedData = Engine::Paths::DataDir();
        Engine::Paths::SetDataDir(dir);  // the behaviour file is looked for there
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        Launch();
    }
    // The runtime goes first, while the preferences and paths it was started with are still in
    // place. The error code keeps a failed removal from throwing.
    void TearDown() override {
        runtime.reset();
        PlayerPrefs::Close();
        Engine::Paths::SetAssets(savedAssets);
        Engine::Paths::SetDataDir(savedData);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A start of the app: a fresh runtime with a listener that notes every result.
    void Launch() {
        // Ends the old runtime before the new one is built; the assignment below alone would
        // construct the second while the first still lived.
        runtime.reset();
        runtime = std::make_unique<App::HeadlessRuntime>();
        heard.clear();
        // With "wait" a dialog stays up until the test answers it. This also replaces whatever the
        // behaviour file had set.
        Purchasing::LoadBehaviour({{"answer", "wait"}});
        auto* listener = Engine::GameObject::Create("Listener")->AddComponent<PurchaseListener>();
        listener->onPurchaseComplete.Add(
            [this](const Sdk::Product& p) { heard.push_back("complete " + p.id); });
        listener->onPurchaseFailed.Add([this](const Sdk::Product& p, PurchaseFailureReason r) {
            heard.push_back("failed " + p.id + " " + std::string(Sdk::ToString(r)));
        });
    }
    PurchaseButton* Button(const std::string& productId) {
        auto* go = Engine::GameObject::Create(productId + "Bttn", true);
        // Inactive while it is put together, so that the purchase button first becomes active with
        // its product id and its `Button` in place.
        go->SetActive(false);
        go->AddComponent<Engine::UI::Button>();
        auto* button = go->AddComponent<PurchaseButton>();
        button->productId = productId;
        go->SetActive(true);
        return button;
    }
    // Presses and steps one frame, so the dialog is up on return. `Press` below does not step, and
    // its result is still to be told.
    void Tap(PurchaseButton* button) {
        button->GetComponent<Engine::UI::Button>()->Press();
        runtime->Step(1.f / 60.f);
    }
    void Frames(int n = 1) { runtime->StepFrames(n); }
    // A button of the dialog's overlay, tapped.
    void Press(const char* name) {
        // A failed `ASSERT_NE` leaves only this helper; the calling test goes on.
        Engine::GameObject* go = Engine::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<Engine::UI::Button>()->Press();
    }

    fs::path dir, savedAssets, savedData;
    std::unique_ptr<App::HeadlessRuntime> runtime;
    std::vector<std::string> heard;
    Engine::LogCapture log;
};

TEST_F(PurchasingTest, TheDialogsButtonsBuyCancelAndRefuseWhatIsOwned) {
    auto* removeAds = Button("removeads");
    auto* cash = Button("tarnfellcash1000");
    std::vector<std::string> buttonHeard;
    removeAds->onPurchaseComplete.Add([&](const Sdk::Product& p) { buttonHeard.push_back(p.id); });
    cash->onPurchaseComplete.Add([&](const Sdk::Product& p) { buttonHeard.push_back(p.id); });
    auto* probe = Engine::GameObject::Create("Game")->AddComponent<PauseProbe>();

    Tap(removeAds);
    auto dialog = Purchasing::Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->product.listing.TitleEnglish, "Remove Ads");
    EXPECT_FALSE(dialog->alreadyOwned);
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});  // the dialog covers the app
    ASSERT_NE(Engine::GameObject::Find("CancelBttn"), nullptr);
    Press("BuyBttn");
    EXPECT_TRUE(heard.empty());  // told in the next frame step
    Frames();
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(heard, std::vector<std::string>{"complete removeads"});
    EXPECT_EQ(buttonHeard, std::vector<std::string>{"removeads"});  // only its own product
    EXPECT_TRUE(Purchasing::IsOwned("removeads"));
    EXPECT_EQ(PlayerPrefs::GetString(Purchasing::kOwnedKey), "[\"removeads\"]");

    Tap(removeAds);
    ASSERT_TRUE(Purchasing::Dialog());
    EXPECT_TRUE(Purchasing::Dialog()->alreadyOwned);
    EXPECT_EQ(Engine::GameObject::Find("BuyBttn"), nullptr);
    Press("OkBttn");
    // The step inside this tap also tells the refusal left by "OkBttn". Each later tap likewise
    // delivers the answer before it: the cancellation with the second tap, the first completion
    // with the third. Only the last completion needs the `Frames` at the end.
    Tap(cash);
    Purchasing::Cancel();
    Tap(cash);
    Purchasing::Confirm();
    Tap(cash);
    Purchasing::Confirm();
    Frames();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "complete removeads", "failed removeads DuplicateTransaction",
                         "failed tarnfellcash1000 UserCancelled", "complete tarnfellcash1000",
                         "complete tarnfellcash1000"}));
    EXPECT_FALSE(Purchasing::IsOwned("tarnfellcash1000"));  // consumables are never owned
}

// Also in the frame the dialog was asked for, before it is drawn: it is on top already.
TEST_F(PurchasingTest, TheBackKeyCancelsTheDialogAndNeverReachesTheGame) {
    // The first round presses the button without stepping, so the back key arrives before any
    // frame has run; the second has the dialog up already.
    for (bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "in the frame of the tap" : "once the dialog is up");
        Launch();
        auto* cash = Button("tarnfellcash1000");
        auto* probe = Engine::GameObject::Create("Game")->AddComponent<SdkTest::BackProbe>();
        if (sameFrame) {
            cash->GetComponent<Engine::UI::Button>()->Press();
        } else {
            Tap(cash);
            ASSERT_TRUE(Purchasing::Dialog());
        }
        runtime->inputSource.Back();
        Frames(2);
        EXPECT_FALSE(Purchasing::Dialog());
        EXPECT_EQ(heard, std::vector<std::string>{"failed tarnfellcash1000 UserCancelled"});
        EXPECT_EQ(probe->backs, 0);
        // With the dialog gone the same key reaches the game, which shows that the probe works and
        // that the 0 above means something.
        runtime->inputSource.Back();
        Frames();
        EXPECT_EQ(probe->backs, 1);
    }
}

// Headless, the behaviour answers a dialog after a moment: confirm (or the product's failure)
// or cancel.
TEST_F(PurchasingTest, TheBehaviourAnswersHeadlessDialogs) {
    struct Case {
        const char* behaviour;
        const char* product;
        const char* outcome;
    };
    const Case cases[] = {
        {R"({})", "tarnfellcash1000", "complete tarnfellcash1000"},
        {R"({"answer": "cancel"})", "removeads", "failed removeads UserCancelled"},
        {R"({"products": {"removeads": {"failure": "PaymentDeclined"}}})", "removeads",
         "failed removeads PaymentDeclined"},
        {R"({"products": {"removeads": {"failure": "SignatureInvalid"}}})", "tarnfellcash1000",
         "complete tarnfellcash1000"},
        {R"({"answer": "later"})", "removeads", "complete removeads"},  // unusable: defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Launch();
        log.Clear();
        Purchasing::LoadBehaviour(Engine::JsonUtility::Parse(c.behaviour).Value());
        Purchasing::InitiatePurchase(c.product);
        // Brackets the answer: nothing two frames before the dialog's time is up, and the result
        // by two frames after it. If that time came to 60 frames, say, it would be silent at 58
        // and answered by 62.
        Frames(int(Purchasing::kDialogSeconds * 60) - 2);
        EXPECT_TRUE(heard.empty());
        Frames(4);
        EXPECT_EQ(heard, std::vector<std::string>{c.outcome});
        EXPECT_EQ(log.Messages(Engine::LogType::Error).size(),
                  std::string(c.behaviour).find("later") != std::string::npos ? 1u : 0u);
    }
}

TEST_F(PurchasingTest, TheBehaviourFileSetsFailuresPerProduct) {
    std::ofstream(dir / "sdk-sandbox.json")
        << R"({"purchases": {"products": {"removeads": {"failure": "Unknown"}}}})";
    // `Launch` is avoided here, as its own `LoadBehaviour` call would replace the failure read
    // from the file.
    runtime.reset();
    runtime = std::make_unique<App::HeadlessRuntime>();
    Purchasing::InitiatePurchase("removeads");
    Frames();
    Purchasing::Confirm();
    std::vector<std::string> failures;
    // Added after `Confirm` and still in time, since the result is not told before the next frame
    // step.
    Purchasing::OnPurchaseFailed().Add([&](const Sdk::Product& p, PurchaseFailureReason r) {
        failures.push_back(p.id + " " + std::string(Sdk::ToString(r)));
    });
    Frames();
    EXPECT_EQ(failures, std::vector<std::string>{"removeads Unknown"});
}

TEST_F(PurchasingTest, OwnedProductsAreRestoredAtStart) {
    PlayerPrefs::SetString(Purchasing::kOwnedKey, R"(["tarnfellpremiumskin01","removeads"])");
    Launch();
    // Restoring is told in the first frame, not during the start, so a listener created after the
    // runtime still hears it. The order is that of the stored list.
    EXPECT_TRUE(heard.empty());
    Frames();
    EXPECT_EQ(heard, (std::vector<std::string>{"complete tarnfellpremiumskin01",
                                                "complete removeads"}));
    // An unreadable list is kept aside and nothing is restored.
    PlayerPrefs::SetString(Purchasing::kOwnedKey, "removeads");
    Launch();
    Frames();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(PlayerPrefs::GetString(std::string(Purchasing::kOwnedKey) + "-unreadable"),
              "removeads");
    // The log has been capturing since before `SetUp`, so this also shows that the start with a
    // readable list logged no error.
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
}

// Whatever cannot be read under "IAP-Owned" is kept aside exactly as it is stored, under the
// first free "IAP-Owned-unreadable[-N]": a later one never overwrites an earlier one.
TEST_F(PurchasingTest, UnreadableOwnedListsAreEachKeptAsideAsStored) {
    // Each row is a type label and a value: text that is no JSON, a number, a blob labelled as a
    // string, a fraction, and an array with one element that is no string. That last one is
    // rejected whole; its valid "removeads" is not restored.
    const char* rows[] = {"'string', 'removeads'", "'int', 7", "'string', x'00ff'",
                          "'float', 1.5", "'string', '[\"removeads\", 3]'"};
    Sqlite raw(dir / "prefs.sqlite");
    for (int n = 1; n <= int(std::size(rows)); ++n) {
        SCOPED_TRACE(rows[n - 1]);
        raw.Exec(("INSERT OR REPLACE INTO prefs VALUES ('IAP-Owned', " +
                  std::string(rows[n - 1]) + ")").c_str());
        // Read before the start, which moves the row away. The first row goes to the name without
        // a number, the second to "-2" and the fifth to "-5".
        const auto stored = raw.Row("IAP-Owned");
        Launch();
        Frames();
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(Purchasing::Owned().empty());
        const std::string aside =
            std::string("IAP-Owned-unreadable") + (n > 1 ? "-" + std::to_string(n) : "");
        EXPECT_EQ(raw.Row(aside), stored);
        EXPECT_FALSE(raw.Row("IAP-Owned"));
    }
    EXPECT_EQ(raw.Row("IAP-Owned-unreadable"), "string|text|'removeads'");
    // Bought afterwards, it is kept under the key again.
    Purchasing::InitiatePurchase("removeads");
    Frames();
    Purchasing::Confirm();
    // No frame is stepped after `Confirm`: the purchase is stored before anyone is told of it.
    EXPECT_EQ(raw.Row("IAP-Owned"), "string|text|'[\"removeads\"]'");
}

// A consumable stays pending, on disk from the moment it is charged, until the game confirms
// it: a start finds every one not yet confirmed, and a confirmation ends one purchase only.
TEST_F(PurchasingTest, ABoughtConsumableStaysPendingUntilConfirmed) {
    for (int i = 0; i < 2; ++i) {
        Purchasing::InitiatePurchase("tarnfellcash1000");
        Frames();
        Purchasing::Confirm();
    }
    EXPECT_EQ(PlayerPrefs::GetString(Purchasing::kPendingKey),
              R"(["tarnfellcash1000","tarnfellcash1000"])");
    Frames();  // told, and nobody confirmed it
    Launch();
    ASSERT_EQ(Purchasing::PendingPurchases().size(), 2u);
    // Two equal entries are two purchases, so confirming one leaves the other. The start that
    // follows reads the list again and so proves that the removal was stored.
    Purchasing::ConfirmPendingPurchase(Purchasing::PendingPurchases()[0]);
    Launch();
    ASSERT_EQ(Purchasing::PendingPurchases().size(), 1u);
    EXPECT_EQ(Purchasing::PendingPurchases()[0].id, "tarnfellcash1000");
    EXPECT_FALSE(Purchasing::IsOwned("tarnfellcash1000"));
    // Cancelled or failed, nothing is pending.
    Purchasing::ConfirmPendingPurchase(Purchasing::PendingPurchases()[0]);
    // The list was emptied just before, so anything found after the restart would come from this
    // cancelled purchase.
    Purchasing::InitiatePurchase("tarnfellcash1000");
    Frames();
    Purchasing::Cancel();
    Launch();
    EXPECT_TRUE(Purchasing::PendingPurchases().empty());
}

TEST_F(PurchasingTest, PurchasesThatCannotStartFailAtOnce) {
    Purchasing::InitiatePurchase("gold");
    // This one opens the dialog and, with nobody answering, adds no result; it is there to make
    // the next request fail.
    Purchasing::InitiatePurchase("removeads");
    Purchasing::InitiatePurchase("tarnfellcash1000");  // a dialog is up already
    Frames();
    EXPECT_EQ(heard, (std::vector<std::string>{"failed gold ProductUnavailable",
                                                "failed tarnfellcash1000 ExistingPurchasePending"}));
    // Without a catalogue the service is unavailable: one line, and every purchase fails so.
    Engine::Paths::SetAssets(dir / "no-assets");
    // Cleared before the start so that the count below covers the start and the purchase together:
    // the missing catalogue is logged once, not again for the purchase.
    log.Clear();
    Launch();
    Purchasing::InitiatePurchase("removeads");
    Frames();
    EXPECT_EQ(heard, std::vector<std::string>{"failed removeads PurchasingUnavailable"});
    EXPECT_FALSE(Purchasing::IsAvailable());
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("The settings asset 'Store-Catalogue' is missing."));
}

}  // namespace
