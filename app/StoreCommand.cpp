// tarnfell store: the in-app store's catalogue, and a purchase as the game makes one.
#include <cstdio>
#include <optional>
#include <string>

#include "ads/Purchases.h"
#include "app/Commands.h"
#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/sdk/PurchaseComponents.h"
#include "platform/sdk/Purchasing.h"
#include "progress/PlayerDataManager.h"

namespace App {

namespace {

using Sdk::Purchasing;

// Simulated seconds per step. The 300 answer frames below therefore span five simulated seconds.
constexpr float kFrame = 1.f / 60.f;
// Longer than the headless dialog stays up before the behaviour answers it.
constexpr int kAnswerFrames = 5 * 60;

constexpr const char* kStoreHelp =
    "usage: tarnfell store list | buy PRODUCT\n\n"
    "  list   every product of the catalogue (tab separated: id, type, price, owned or -,\n"
    "         title)\n"
    "  buy    buys PRODUCT through the store's purchase dialog and grants it as the game does\n"
    "         (remove-ads, the premium character, the cash pack's 1000 cash as the store\n"
    "         screen credits it); exits 1 when the purchase fails, with the reason (an owned\n"
    "         product: DuplicateTransaction; a cancelled dialog: UserCancelled)\n\n"
    "Both first grant what was bought before, as every start of the game does. The dialog is\n"
    "answered as sdk-sandbox.json in the data directory says (confirm by default), after a\n"
    "second, and can fail per product:\n"
    "  {\"purchases\": {\"answer\": \"cancel\"}}\n"
    "  {\"purchases\": {\"products\": {\"removeads\": {\"failure\": \"PaymentDeclined\"}}}}\n";

// Define binds the arguments, then Run opens the store, brings up a headless runtime and restores
// earlier purchases before it lists or buys. Buying depends on events: the purchase is started,
// then frames are stepped until a handler records the answer or the frames run out.
class Store final : public Command {
  public:
    Store() : Command("store", "the in-app store's catalogue, and purchases", kStoreHelp) {}

    void Define(CLI::App& cli) override {
        cli.require_subcommand(1);
        list_ = cli.add_subcommand("list");
        buy_ = cli.add_subcommand("buy");
        buy_->add_option("PRODUCT", product_)->required();
    }

    int Run() override {
        if (!OpenStore()) return kFailed;
        // Lives until Run returns, so it outlasts the objects and handlers that Buy sets up in it.
        App::HeadlessRuntime rt;
        // Comes before both actions, so that the listing's owned column and a new purchase start
        // from what was already bought.
        Kelvo::Ads::RestorePurchases();
        if (list_->parsed()) return List();
        return Buy(rt);
    }

  private:
    int List() {
        // Without this test an unreadable catalogue could pass for an empty one.
        if (!Purchasing::IsAvailable()) return Fail("the store's catalogue cannot be read");
        for (const auto& p : Purchasing::Products())
            std::printf("%s\t%s\t%s\t%s\t%s\n", p.id.c_str(),
                        p.type == Sdk::ProductType::Consumable ? "Consumable" : "NonConsumable",
                        p.listing.Price.c_str(), Purchasing::IsOwned(p.id) ? "owned" : "-",
                        p.listing.TitleEnglish.c_str());
        return kOk;
    }

    int Buy(Engine::Runtime& rt) {
        // The game's listener grants what is bought for good; a consumable is credited as the
        // store screen credits it.
        auto* go = Engine::GameObject::Create("[Purchases]");
        // Both components must be in place before the first step, which is when restored purchases
        // are reported.
        auto* listener = go->AddComponent<Sdk::PurchaseListener>();
        go->AddComponent<Kelvo::Ads::IAPPurchaseListener>();
        // The first frame tells what the service restored; the purchase's answer comes after.
        rt.Step(kFrame);
        // Holds three states: no value while the answer is pending, an empty string once bought,
        // and otherwise the reason for the failure. The wait loop tests only whether there is a
        // value, so success has to store the empty string rather than leave it unset.
        std::optional<std::string> failure;  // empty: bought
        bool credited = false;
        // Added after the first step, so a restored purchase reported there is not mistaken for
        // the answer to this one. The handlers hold references to locals of this method and must
        // not be called once it has returned.
        listener->onPurchaseComplete.Add([&](const Sdk::Product& p) {
            // The first answer for this product counts and later ones are ignored, so a repeated
            // completion cannot credit the cash twice. An empty string still counts as an answer
            // here, because the test is for a value and not for text.
            if (p.id != product_ || failure) return;
            failure = "";
            if (p.type == Sdk::ProductType::Consumable) credited = Kelvo::Ads::CreditPurchase(p);
        });
        listener->onPurchaseFailed.Add([&](const Sdk::Product& p, Sdk::PurchaseFailureReason r) {
            if (p.id == product_ && !failure) failure = Sdk::ToString(r);
        });
        // Started only once both handlers are attached, so even an answer given during this call
        // is caught; the loop below would then not step at all.
        Purchasing::InitiatePurchase(product_);
        // Ends at the first answer or after 300 frames, so a dialog that is never answered cannot
        // hang the command.
        for (int frame = 0; frame < kAnswerFrames && !failure; ++frame)
            rt.Step(kFrame);
        if (!failure)
            return Fail(product_ +
                        ": the store's dialog was not answered (sdk-sandbox.json leaves it to "
                        "the player with \"answer\": \"wait\"); nothing was bought");
        // An answer exists from here on; text in it, such as UserCancelled, means the purchase
        // failed.
        if (!failure->empty()) return Fail(product_ + ": the purchase failed (" + *failure + ")");
        // Checked before success is printed: a purchase whose progress could not be saved must not
        // be reported as done.
        if (!PlayerDataManager::SaveProblem().empty()) return kFailed;
        // True only when a consumable completed and CreditPurchase reported success; the total is
        // read afterwards and so includes the new cash.
        if (credited)
            std::printf("bought %s: +%d cash, %d in all\n", product_.c_str(),
                        Kelvo::Ads::kCashPackAmount, PlayerDataManager::Data().Cash);
        else
            std::printf("bought %s\n", product_.c_str());
        return kOk;
    }

    // Set in Define and owned by the parser. Run reads list_ to choose the action, and product_ is
    // filled only for buy.
    CLI::App *list_ = nullptr, *buy_ = nullptr;
    std::string product_;
};

}  // namespace

std::unique_ptr<Command> StoreCommand() {
    return std::make_unique<Store>();
}

}  // namespace App
