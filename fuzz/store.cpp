// The store's catalogue and the owned products: the input is the "Store-Catalogue" asset, then a
// NUL byte and the text stored under "IAP-Owned" (absent without the NUL). The game's purchase
// listener starts the service, every product is bought, and a new runtime (the next start of the
// game) must find every non-consumable that was bought owned.
#include "ads/Purchases.h"
#include "app/Frame.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/StoreRun.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/PurchaseComponents.h"
#include "progress/PlayerDataManager.h"

using Engine::PlayerPrefs;
using Sdk::Purchasing;

namespace {
std::filesystem::path assets;

// The game's listeners, which grant what is bought.
void Listen() {
    auto* go = Engine::GameObject::Create("[Purchases]");
    go->AddComponent<Sdk::PurchaseListener>();
    go->AddComponent<Kelvo::Ads::IAPPurchaseListener>();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    assets = Fuzz::MirroredAssets({"resources/Store-Catalogue.json"});
    if (!PlayerPrefs::Open(Fuzz::Scratch() / "prefs.sqlite")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = Fuzz::AsText(data, size);
    const size_t nul = input.find('\0');
    Fuzz::WriteFile(assets / "resources" / "Store-Catalogue.json", input.substr(0, nul));
    PlayerPrefs::DeleteAll();
    if (nul != std::string_view::npos)
        PlayerPrefs::SetString(Purchasing::kOwnedKey, std::string(input.substr(nul + 1)));
    std::vector<Sdk::Product> bought;
    {
        App::HeadlessRuntime rt;
        Listen();
        bought = Fuzz::BuyEveryProduct(rt);
        PlayerDataManager::Forget();
    }
    Engine::Runtime next;
    Listen();
    next.Step(1.f / 60.f);
    for (const auto& p : bought)
        if (p.type == Sdk::ProductType::NonConsumable && !Purchasing::IsOwned(p.id)) std::abort();
    PlayerDataManager::Forget();
    return 0;
}
