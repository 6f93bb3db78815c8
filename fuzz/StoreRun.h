#pragma once
// Purchases as the game makes them, for the targets that feed the store: every product of the
// catalogue bought in turn through the service, each answer awaited for as long as the store's
// dialog may stay up.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/sdk/Purchasing.h"

namespace Fuzz {

// The products that were bought, in order. A purchase that is not answered once, and only once,
// within the dialog's time aborts; one the behaviour leaves waiting is cancelled.
inline std::vector<Sdk::Product> BuyEveryProduct(Engine::Runtime& rt) {
    using Sdk::Purchasing;
    constexpr float kFrame = 1.f / 60.f;
    constexpr int kDialogFrames = int(Purchasing::kDialogSeconds * 60);
    std::vector<Sdk::Product> bought;
    rt.Step(kFrame);  // what the service restored is told first
    for (const Sdk::Product& product : Purchasing::Products()) {
        int answers = 0;
        auto done = Purchasing::OnPurchaseComplete().Add([&](const Sdk::Product& p) {
            if (p.id != product.id) return;
            ++answers;
            bought.push_back(p);
        });
        auto failed = Purchasing::OnPurchaseFailed().Add(
            [&](const Sdk::Product& p, Sdk::PurchaseFailureReason) {
                answers += p.id == product.id;
            });
        Purchasing::InitiatePurchase(product.id);
        for (int frame = 0; frame < kDialogFrames + 20 && answers == 0; ++frame) {
            if (frame == kDialogFrames + 5 && Purchasing::Dialog()) Purchasing::Cancel();
            rt.Step(kFrame);
        }
        rt.Step(kFrame);
        Purchasing::OnPurchaseComplete().Remove(done);
        Purchasing::OnPurchaseFailed().Remove(failed);
        if (answers != 1) std::abort();
    }
    return bought;
}

}  // namespace Fuzz
