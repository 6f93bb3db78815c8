#pragma once
// The cash store: a popup over the menu with free cash for a video and a cash pack to buy. It is
// closed by back navigation; back is off while it animates in, and does not close it while its
// own purchase dialog or video is on top. Asked to open while it is up it keeps its one back
// handler; asked while it closes, it opens again once closed.
#include <optional>

#include "core/Singleton.h"
#include "platform/engine/Ref.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
}
}  // namespace Engine

namespace Kelvo::UI::Animation {
class UIAnimGroup;
}

namespace Sdk {
class PurchaseButton;
struct Product;
enum class PurchaseFailureReason;
}  // namespace Sdk

// The toast a failed purchase shows ("error"), for every purchase button of the screens.
void PurchaseFailedToast(const Sdk::Product& product, Sdk::PurchaseFailureReason reason);

class StoreUI : public Kelvo::Generics::Instancer<StoreUI> {
  public:
    Engine::Ref<Kelvo::UI::Animation::UIAnimGroup> AnimGroup;
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::UI::Button> FreeCashBttn;
    // Bound to the cash pack; any product whose id holds "cash" (in any case) pays 1000.
    Engine::Ref<Sdk::PurchaseButton> CashPackBttn;
    Engine::Ref<Engine::GameObject> NotEnoughLabel;

    static constexpr int kFreeCashAmount = 500;
    // Plays a video for 500 cash (the menu's gift and the store's free cash); the cash is added,
    // saved and announced once when it is earned. The no-ads toast when there is no video to
    // show; nothing more while one asked for before is still showing.
    static void ShowFreeCashVideo();

    // The store of the scene, with the not-enough-cash label or without it.
    static void Show(bool showNotEnoughLabel = false);
    void Open(bool showNotEnoughLabel);
    bool IsOpen() const;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    enum class State { Closed, Opening, Open, Closing };

    void ListenForBack();
    // Its purchase dialog or its free-cash video is up or on its way.
    static bool CoveredByItsOffer();
    void Close();
    // Whether the store's buttons take taps (its root's canvas group).
    void TakeTaps(bool take);
    void OnOpened();
    void OnClosed();
    void OnFreeCash();
    void OnPurchaseComplete(const Sdk::Product& product);

    State state_ = State::Closed;
    // Asked to open while closing: it opens again, with this label, once it is closed.
    std::optional<bool> reopenWithLabel_;
};
