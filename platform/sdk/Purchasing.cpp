#include "platform/sdk/Purchasing.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <variant>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Sandbox.h"
#include "platform/sdk/Settings.h"

namespace Sdk {

namespace {

using Engine::PlayerPrefs;

// Indexed by the value of PurchaseFailureReason, in both directions, so the order here must follow
// the enumerators.
constexpr std::string_view kReasonNames[] = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable", "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

// How a dialog is answered when the behaviour decides; Wait leaves it open for a button, the back
// key or a direct call.
enum class Answer { Confirm, Cancel, Wait };

// Holds its own copy of the product: the dialog is gone by the time the result is told, and an
// unlisted product has no catalogue entry to point to.
struct Result {
    Product product;
    std::optional<PurchaseFailureReason> failure;  // none: bought
};

// A list of product ids kept in the preferences store as a JSON array.
struct StoredIds {
    const char* key;
    std::vector<std::string> ids;
    // False when what was stored could not be read nor kept aside: it is not written over.
    bool writable = true;
};

struct Service {
    explicit Service(Engine::Runtime& r) : rt(r) {}
    void Step();

    Engine::Runtime& rt;
    std::unique_ptr<PurchaseDialogOverlay> overlay;  // up while the app is paused behind it
    bool started = false;
    std::vector<Product> catalogue;
    StoredIds owned{Purchasing::kOwnedKey, {}, true};  // non-consumables, in buying order
    StoredIds pending{Purchasing::kPendingKey, {}, true};  // consumables not yet confirmed
    std::optional<PurchaseDialogContent> dialog;
    double dialogOpened = -1;  // engine time the dialog went up; -1 until the step sees it
    std::deque<Result> results;
    Answer answer = Answer::Confirm;
    std::map<std::string, PurchaseFailureReason> failures;  // by product id; "" for all
    Engine::Event<const Product&> completed;
    Engine::Event<const Product&, PurchaseFailureReason> failed;
};

Service& S() {
    return Engine::Runtime::Current().Facility<Service>();
}

std::optional<ProductType> ParseType(const std::string& text) {
    if (text == "Consumable") return ProductType::Consumable;
    if (text == "NonConsumable") return ProductType::NonConsumable;
    return std::nullopt;
}

// The catalogue's products; an entry without an id or with an unknown type is left out (logged).
std::vector<Product> ReadCatalogue() {
    auto catalogue = LoadSettings<StoreCatalogue>(StoreCatalogue::kResourcePath, "[Purchasing]");
    std::vector<Product> products;
    if (!catalogue) return products;
    for (const auto& entry : catalogue->Products) {
        auto type = ParseType(entry.Type);
        if (entry.Id.empty() || !type) {
            Engine::Debug::LogError("[Purchasing] Store-Catalogue: the product '" + entry.Id +
                                    "' needs an Id and a Type of Consumable or NonConsumable; "
                                    "it is not for sale.");
            continue;
        }
        products.push_back(Product{entry.Id, *type, entry});
    }
    return products;
}

// The list as stored. An unreadable value (not an array of ids, or stored as another type) is
// kept aside exactly as it is stored, under the first free "KEY-unreadable[-N]", and read as
// none.
StoredIds ReadIds(const char* key) {
    StoredIds list{key, {}, true};
    if (!PlayerPrefs::HasKey(key)) return list;
    auto entry = PlayerPrefs::Find(key);
    if (entry && entry->Type == Engine::PrefType::String) {
        auto parsed = Engine::JsonUtility::Parse(std::get<std::string>(entry->Value));
        bool readable = parsed && parsed.Value().is_array();
        if (readable)
            for (const auto& id : parsed.Value()) {
                if (!id.is_string()) {
                    readable = false;
                    break;
                }
                list.ids.push_back(id.get<std::string>());
            }
        if (readable) return list;
        list.ids.clear();
    }
    const std::string what = std::string("[Purchasing] The products under '") + key + "' cannot be read";
    auto kept = PlayerPrefs::TryKeepAside(key, std::string(key) + "-unreadable");
    if (!kept) {
        list.writable = false;
        Engine::Debug::LogError(what + " and cannot be kept aside (" + kept.Error() +
                                "); none restored, and nothing bought is saved there.");
        return list;
    }
    Engine::Debug::LogError(what + "; kept under '" + kept.Value() + "', none restored.");
    PlayerPrefs::DeleteKey(key);
    return list;
}

void Write(const StoredIds& list) {
    if (!list.writable) {
        Engine::Debug::LogError(std::string("[Purchasing] Not saved under '") + list.key +
                                "': what is stored there cannot be read and is kept as it is.");
        return;
    }
    PlayerPrefs::SetString(list.key, Engine::JsonUtility::Dump(Engine::Json(list.ids)));
}

// The pointer goes into the catalogue and holds only while that vector is unchanged. With two
// entries of one id, the first is found.
const Product* Find(const Service& s, std::string_view id) {
    for (const auto& p : s.catalogue)
        if (p.id == id) return &p;
    return nullptr;
}

void Fail(Service& s, Product product, PurchaseFailureReason reason) {
    s.results.push_back(Result{std::move(product), reason});
}

// A product the catalogue does not have, as results carry it.
Product Unlisted(std::string_view id) {
    Product p;
    p.id = std::string(id);
    p.listing.Id = p.id;
    return p;
}

void Close(Service& s, std::optional<PurchaseFailureReason> failure) {
    if (!s.dialog) return;
    Result result{s.dialog->product, failure};
    if (!failure) {
        StoredIds& list =
            result.product.type == ProductType::NonConsumable ? s.owned : s.pending;
        list.ids.push_back(result.product.id);
        Write(list);
    }
    s.dialog.reset();
    s.dialogOpened = -1;
    s.results.push_back(std::move(result));
}

}  // namespace

std::string_view ToString(PurchaseFailureReason reason) {
    const auto i = static_cast<size_t>(reason);
    return i < std::size(kReasonNames) ? kReasonNames[i] : "Unknown";
}

// The match is exact, case included; an unknown name gives nullopt, which LoadBehaviour reports as
// a bad entry.
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    for (size_t i = 0; i < std::size(kReasonNames); ++i)
        if (kReasonNames[i] == name) return static_cast<PurchaseFailureReason>(i);
    return std::nullopt;
}

void StoreCatalogue::Reflect(Engine::TypeBuilder& t) {
    t.Field("Products", &StoreCatalogue::Products);
}

void Purchasing::Initialize() {
    Service& s = S();
    if (s.started) return;
    s.started = true;
    // The stand-ins' behaviour file (its own faults are reported where it is read).
    const auto& file = Sandbox::Current().File();
    if (file && file.Value().contains("purchases")) LoadBehaviour(file.Value()["purchases"]);
    s.catalogue = ReadCatalogue();
    s.owned = ReadIds(Purchasing::kOwnedKey);
    s.pending = ReadIds(Purchasing::kPendingKey);
    // Restore: what is owned is reported bought again once the service runs.
    for (const auto& id : s.owned.ids)
        if (const Product* p = Find(s, id); p && p->type == ProductType::NonConsumable)
            s.results.push_back(Result{*p, std::nullopt});
}

bool Purchasing::IsAvailable() {
    Initialize();
    return !S().catalogue.empty();
}

std::vector<Product> Purchasing::Products() {
    Initialize();
    return S().catalogue;
}

std::optional<Product> Purchasing::FindProduct(std::string_view id) {
    Initialize();
    if (const Product* p = Find(S(), id)) return *p;
    return std::nullopt;
}

bool Purchasing::IsOwned(std::string_view id) {
    Initialize();
    const auto& owned = S().owned.ids;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

std::vector<std::string> Purchasing::Owned() {
    Initialize();
    return S().owned.ids;
}

std::vector<Product> Purchasing::PendingPurchases() {
    Initialize();
    std::vector<Product> products;
    for (const auto& id : S().pending.ids) {
        const Product* p = Find(S(), id);
        products.push_back(p ? *p : Unlisted(id));
    }
    return products;
}

void Purchasing::ConfirmPendingPurchase(const Product& product) {
    Initialize();
    auto& ids = S().pending.ids;
    auto it = std::find(ids.begin(), ids.end(), product.id);
    if (it == ids.end()) return;
    ids.erase(it);
    Write(S().pending);
}

// The checks go from wide to narrow: no catalogue, no such product, a dialog already open. Each
// failure is queued, and an open dialog stays as it is. An owned product still opens a dialog,
// marked so that it can only end as DuplicateTransaction.
void Purchasing::InitiatePurchase(std::string_view id) {
    Initialize();
    Service& s = S();
    if (s.catalogue.empty()) return Fail(s, Unlisted(id), PurchaseFailureReason::PurchasingUnavailable);
    const Product* product = Find(s, id);
    if (!product) return Fail(s, Unlisted(id), PurchaseFailureReason::ProductUnavailable);
    if (s.dialog) return Fail(s, *product, PurchaseFailureReason::ExistingPurchasePending);
    s.dialog = PurchaseDialogContent{*product, IsOwned(id)};
}

std::optional<PurchaseDialogContent> Purchasing::Dialog() {
    return S().dialog;
}

void Purchasing::Confirm() {
    Service& s = S();
    if (!s.dialog) return;
    // Ownership is checked before the configured failures, so an owned product is a duplicate
    // whatever SetFailure says.
    if (s.dialog->alreadyOwned) return Close(s, PurchaseFailureReason::DuplicateTransaction);
    // A reason set for this product wins over the one for all products; with neither, the purchase
    // succeeds.
    auto failure = s.failures.find(s.dialog->product.id);
    if (failure == s.failures.end()) failure = s.failures.find("");
    Close(s, failure == s.failures.end() ? std::nullopt
                                         : std::optional<PurchaseFailureReason>(failure->second));
}

void Purchasing::Cancel() {
    Service& s = S();
    if (!s.dialog) return;
    Close(s, s.dialog->alreadyOwned ? PurchaseFailureReason::DuplicateTransaction
                                    : PurchaseFailureReason::UserCancelled);
}

Engine::Event<const Product&>& Purchasing::OnPurchaseComplete() {
    return S().completed;
}

Engine::Event<const Product&, PurchaseFailureReason>& Purchasing::OnPurchaseFailed() {
    return S().failed;
}

void Purchasing::LoadBehaviour(const Engine::Json& section) {
    Service& s = S();
    // Defaults go in first, and the section is read into locals that replace them only at the end.
    // One bad entry therefore drops the whole section: an answer of cancel beside a product with
    // an unknown reason leaves confirm and no failures.
    s.answer = Answer::Confirm;
    s.failures.clear();
    if (section.is_null()) return;
    auto bad = [](const std::string& what) {
        Engine::Debug::LogError("[Purchasing] sdk-sandbox.json, \"purchases\": " + what +
                                "; purchases are answered as by default.");
    };
    if (!section.is_object()) return bad("not an object");
    std::map<std::string, PurchaseFailureReason> failures;
    Answer answer = Answer::Confirm;
    if (auto a = section.find("answer"); a != section.end()) {
        const std::string text = a->is_string() ? a->get<std::string>() : "";
        if (text == "cancel")
            answer = Answer::Cancel;
        else if (text == "wait")
            answer = Answer::Wait;
        else if (text != "confirm")
            return bad("\"answer\" is confirm, cancel or wait");
    }
    if (auto products = section.find("products"); products != section.end()) {
        if (!products->is_object()) return bad("\"products\" is not an object");
        for (const auto& [id, entry] : products->items()) {
            // An entry that is not an object, lacks a failure or has one that is not a string ends
            // up without a reason, so the single check below covers them all.
            auto failure = entry.is_object() ? entry.find("failure") : entry.end();
            auto reason = failure != entry.end() && failure->is_string()
                              ? ParsePurchaseFailureReason(failure->get<std::string>())
                              : std::nullopt;
            if (!reason) return bad("product '" + id + "' needs a \"failure\" naming a reason");
            failures[id] = *reason;
        }
    }
    s.answer = answer;
    s.failures = std::move(failures);
}

void Purchasing::SetFailure(const std::string& productId,
                            std::optional<PurchaseFailureReason> reason) {
    Service& s = S();
    // No reason removes only this product's own entry; one set for all products then applies to
    // it.
    if (reason)
        s.failures[productId] = *reason;
    else
        s.failures.erase(productId);
}

void Purchasing::Step(Engine::Runtime& rt) {
    if (Service* s = rt.FindFacility<Service>()) s->Step();
}

void Service::Step() {
    Service& s = *this;
    const double now = rt.time.unscaledTime;
    Sandbox& sandbox = Sandbox::Current();
    // The back key dismisses the store's dialog, as cancel does, and never reaches the game;
    // also in the frame the dialog was asked for, before it is drawn: it is on top already.
    if (s.dialog && rt.input.TakeKeyDown(Engine::KeyCode::Escape)) Purchasing::Cancel();
    // The store's dialog covers the app: it loses focus and pauses until the dialog is gone.
    if (s.dialog.has_value() != (s.overlay != nullptr)) {
        if (s.dialog) {
            s.overlay = std::make_unique<PurchaseDialogOverlay>(
                *s.dialog, sandbox.GetLanguage(), [] { Purchasing::Confirm(); },
                [] { Purchasing::Cancel(); });
            s.rt.SetFocused(false);
            s.rt.SetPaused(true);
        } else {
            // A press on the dialog that went this frame was the dialog's.
            s.overlay.reset();
            s.rt.input.UsePointer();
            s.rt.SetPaused(false);
            s.rt.SetFocused(true);
        }
    }
    if (s.dialog && sandbox.GetViewer() == Viewer::Behaviour && s.answer != Answer::Wait) {
        if (s.dialogOpened < 0) s.dialogOpened = now;
        if (now - s.dialogOpened >= Purchasing::kDialogSeconds) {
            if (s.answer == Answer::Confirm)
                Purchasing::Confirm();
            else
                Purchasing::Cancel();
        }
    }
    // Told one by one: a handler may start another purchase, told in a later step. Most steps
    // have nothing to tell, and an empty deque still allocates.
    if (s.results.empty()) return;
    std::deque<Result> due;
    due.swap(s.results);
    for (auto& r : due) {
        if (r.failure)
            s.failed.Invoke(r.product, *r.failure);
        else
            s.completed.Invoke(r.product);
    }
}

}  // namespace Sdk
