#pragma once
// The purchasing service's components. A purchase button sits on an object with a UI button:
// a click buys its product, and it raises the results of that product. A purchase listener hears
// every purchase. Both hear results only while enabled.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/Purchasing.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Sdk {

class PurchaseButton : public Engine::Behaviour {
  public:
    std::string productId;
    // Shows the product's price when set.
    Engine::Ref<Engine::UI::Text> priceText;

    Engine::Event<const Product&> onPurchaseComplete;
    Engine::Event<const Product&, PurchaseFailureReason> onPurchaseFailed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Ref<Engine::UI::Button> button_;
    uint64_t click_ = 0, complete_ = 0, failed_ = 0;
};

class PurchaseListener : public Engine::Behaviour {
  public:
    Engine::Event<const Product&> onPurchaseComplete;
    Engine::Event<const Product&, PurchaseFailureReason> onPurchaseFailed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t complete_ = 0, failed_ = 0;
};

}  // namespace Sdk
