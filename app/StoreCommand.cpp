// tarnfell store: the in-app store's catalogue, and a purchase as the game makes one.
#include <cstdio>
#include <optional>
#include <string>

#include "ads/Purchases.h"
#include "app/Commands.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/Selectable.h"
#include "platform/sdk/PurchaseComponents.h"
#include "platform/sdk/Purchasing.h"
#include "progress/PlayerDataManager.h"

namespace App {

namespace {

using Sdk::Purchasing;

// Length in seconds of one step of game time.
constexpr float kFrame = 1.f / 60.f;

constexpr const char* kHelp =
    "usage: tarnfell store list | buy PRODUCT\n\n"
    "  list   every product of the catalogue (tab separated: id, type, price, owned or -,\n"
    "         title)\n"
    "  buy    buys PRODUCT through the store's purchase dialog, confirming it, and grants it\n"
    "         as the game does (remove-ads, the premium character); exits 1 when the\n"
    "         purchase fails, with the reason (an owned product: DuplicateTransaction)\n\n"
    "A cash pack is credited by the game's store screen; bought here it is only recorded.\n"
    "Failures can be set per product in sdk-sandbox.json in the data directory:\n"
    "  {\"purchases\": {\"products\": {\"removeads\": {\"failure\": \"PaymentDeclined\"}}}}\n";

class Store final : public Command {
  public:
    Store() : Command("store", "the in-app store's catalogue, and purchases", kHelp) {}

    void Define(CLI::App& cli) override {
        cli.require_subcommand(1);
        list_ = cli.add_subcommand("list");
        buy_ = cli.add_subcommand("buy");
        buy_->add_option("PRODUCT", product_)->required();
    }

    int Run() override {
        if (!OpenStore()) return kFailed;
        // Both subcommands work inside this Runtime. Buy also receives it, because the purchase
        // moves on only as frames are stepped there.
        Engine::Runtime rt;
        if (list_->parsed()) return List();
        return Buy(rt);
    }

  private:
    int List() {
        // Tells a catalogue that cannot be read from an empty one, which would print nothing and
        // succeed.
        if (!Purchasing::IsAvailable()) return Fail("the store's catalogue cannot be read");
        for (const auto& p : Purchasing::Products())
            std::printf("%s\t%s\t%s\t%s\t%s\n", p.id.c_str(),
                        p.type == Sdk::ProductType::Consumable ? "Consumable" : "NonConsumable",
                        p.listing.Price.c_str(), Purchasing::IsOwned(p.id) ? "owned" : "-",
                        p.listing.TitleEnglish.c_str());
        return kOk;
    }

    // Carries a purchase through as a player would: set up the listeners, step a frame, start the
    // purchase, press the dialog's button, then step until an answer arrives. The answer comes
    // through the callbacks, not from InitiatePurchase.
    int Buy(Engine::Runtime& rt) {
        // The game's listener, so that what is bought is granted as in the game.
        auto* go = Engine::GameObject::Create("[Purchases]");
        auto* listener = go->AddComponent<Sdk::PurchaseListener>();
        go->AddComponent<Kelvo::Ads::IAPPurchaseListener>();
        // The first frame tells what the service restored; the purchase's answer comes after.
        rt.Step(kFrame);
        // No value means no answer yet, and a text that is not empty is the reason for a failure.
        // Both callbacks ignore other products and keep the first answer. They are added after the
        // first frame, so a purchase restored in that frame is not taken for this one.
        std::optional<std::string> failure;  // empty: bought
        listener->onPurchaseComplete.Add([&](const Sdk::Product& p) {
            if (p.id == product_ && !failure) failure = "";
        });
        listener->onPurchaseFailed.Add([&](const Sdk::Product& p, Sdk::PurchaseFailureReason r) {
            if (p.id == product_ && !failure) failure = Sdk::ToString(r);
        });
        Purchasing::InitiatePurchase(product_);
        // One frame passes before the dialog is looked for. If none is open, the wait below still
        // runs, since an answer may come without one.
        rt.Step(kFrame);
        if (auto dialog = Purchasing::Dialog()) {
            // The dialog's own confirming button: buy, or OK for a product owned already.
            auto* confirm = Engine::GameObject::Find(dialog->alreadyOwned ? "OkBttn" : "BuyBttn");
            auto* button = confirm ? confirm->GetComponent<Engine::UI::Button>() : nullptr;
            // Covers both a missing object and an object without a Button.
            if (!button) return Fail("the purchase dialog has no button to confirm with");
            button->Press();
        }
        // Waits at most ten frames, about 0.17 s of game time, and not at all when the answer has
        // already come.
        for (int frame = 0; frame < 10 && !failure; ++frame)
            rt.Step(kFrame);
        // This test must stay ahead of the next one, which reads the value inside failure.
        if (!failure) return Fail("the store did not answer");
        if (!failure->empty()) return Fail(product_ + ": the purchase failed (" + *failure + ")");
        // The store has said yes by now, but if the player's record has a save problem the command
        // still reports failure.
        if (!PlayerDataManager::SaveProblem().empty()) return kFailed;
        std::printf("bought %s\n", product_.c_str());
        return kOk;
    }

    CLI::App *list_ = nullptr, *buy_ = nullptr;
    std::string product_;
};

}  // namespace

std::unique_ptr<Command> StoreCommand() {
    return std::make_unique<Store>();
}

}  // namespace App
