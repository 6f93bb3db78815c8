#pragma once
// The in-app purchasing service. Its catalogue is the asset "Store-Catalogue"; a purchase opens
// the store's purchase dialog over the game (the app pauses behind it), which the player confirms
// or cancels (with the stand-ins' viewer left to the behaviour: the behaviour decides), and the
// result is told on the main thread, in a frame step after the dialog has closed, to the
// purchase buttons of that product and to every purchase listener.
//
// Non-consumable products stay bought: the service keeps them in the preferences store
// ("IAP-Owned") and, when it starts, reports each of them as bought again (a restore). Buying one
// that is owned already fails with DuplicateTransaction.
//
// A consumable bought stays pending ("IAP-Pending") until the game confirms it has credited it,
// as real stores keep a purchase the app has not finished: a game stopped before it heard the
// result finds it among PendingPurchases at its next start. Each list is written when the
// purchase is charged, before its result is told.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Callbacks.h"
#include "platform/engine/JsonMath.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/StoreProduct.h"

namespace Engine {
class Runtime;
}

namespace Sdk {

// As the service numbers and names them.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
std::string_view ToString(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

class StoreCatalogue : public Engine::DataAsset {
  public:
    static constexpr const char* kResourcePath = "Store-Catalogue";
    std::vector<CatalogueProduct> Products;
    static void Reflect(Engine::TypeBuilder& t);
};

class Purchasing {
  public:
    static constexpr const char* kOwnedKey = "IAP-Owned";
    static constexpr const char* kPendingKey = "IAP-Pending";
    // How long a headless dialog stays up before the behaviour answers it.
    static constexpr double kDialogSeconds = 1.0;

    // Starts the service of this runtime once: reads the catalogue and the owned products, and
    // queues the restore. Buttons and listeners start it; later calls do nothing.
    static void Initialize();
    // The catalogue was read and has products.
    static bool IsAvailable();
    static std::vector<Product> Products();
    static std::optional<Product> FindProduct(std::string_view id);
    static bool IsOwned(std::string_view id);
    // The non-consumables bought, in the order they were bought.
    static std::vector<std::string> Owned();
    // The consumables bought and not yet confirmed, one entry a purchase.
    static std::vector<Product> PendingPurchases();
    // The game has credited one purchase of `product`: it is no longer pending.
    static void ConfirmPendingPurchase(const Product& product);

    // Opens the dialog for `id`; failures (no service, no such product, another purchase under
    // way) are reported like any result.
    static void InitiatePurchase(std::string_view id);
    // The dialog that is up, if any.
    static std::optional<PurchaseDialogContent> Dialog();
    // The dialog's buttons: buy (or, for an owned product, OK) and cancel.
    static void Confirm();
    static void Cancel();

    // Every result, on the main thread (the listeners hear these; buttons filter by product).
    static Engine::Event<const Product&>& OnPurchaseComplete();
    static Engine::Event<const Product&, PurchaseFailureReason>& OnPurchaseFailed();

    // Sandbox: the "purchases" section of the behaviour file,
    //   {"answer": "confirm" | "cancel" | "wait", "products": {"ID": {"failure": "PaymentDeclined"}}}
    // "answer" is how headless dialogs end (default confirm; "wait" leaves it to Confirm/Cancel);
    // a product's failure is what confirming it gives instead of a purchase.
    static void LoadBehaviour(const Engine::Json& section);
    static void SetFailure(const std::string& productId,
                           std::optional<PurchaseFailureReason> reason);

    // The frame's step for `rt`, right after input: the dialog comes and goes, and a headless
    // one is answered as the behaviour says.
    static void Step(Engine::Runtime& rt);

};

}  // namespace Sdk
