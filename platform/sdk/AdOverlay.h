#pragma once
// What the stand-in services put on the screen, made of the engine's widgets so that they
// draw over the game and swallow its taps like a real advertisement does: the full-screen test
// advertisement (countdown, close button, a tappable body), banners at their positions, and
// the mediation debugger panel, and the store's purchase dialog. Each lives on a canvas of its own, above every game canvas,
// kept across scene loads, and is removed when its owner goes. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/StoreProduct.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Text;
}

namespace Sdk {

// The language of the device the stand-ins show their screens in.
enum class Language { Arabic, English };

// Where an overlay sits on the screen: which corner or edge (0, 0.5 or 1 on each axis).
struct ScreenAnchor {
    float x = 0.5f, y = 0.5f;
};

class OverlayCanvas {
  public:
    OverlayCanvas(const std::string& name, int sortingOrder);
    ~OverlayCanvas();
    OverlayCanvas(const OverlayCanvas&) = delete;
    OverlayCanvas& operator=(const OverlayCanvas&) = delete;
    Engine::GameObject* Root() const { return root_.Get(); }

  private:
    Engine::Ref<Engine::GameObject> root_;
};

class FullScreenOverlay {
  public:
    struct Content {
        std::string format;  // "interstitial", "rewarded", "rewarded interstitial", "app open"
        std::string unitId;
        bool rewarded = false;
    };
    FullScreenOverlay(const Content& content, Language language, std::function<void()> onClose,
                      std::function<void()> onClick);

    // The countdown line: seconds left of the show; for rewarded ones whether it was earned.
    void SetProgress(double secondsLeft, bool rewardEarned);
    Engine::GameObject* Root() const { return canvas_.Root(); }

  private:
    OverlayCanvas canvas_;
    Content content_;
    Language language_;
    Engine::Ref<Engine::UI::Text> countdown_, hint_;
    std::string shown_;
};

class BannerOverlay {
  public:
    // `size` in the service's density-independent pixels (a width of -1 spans the screen).
    BannerOverlay(const std::string& unitId, Engine::Vector2 size, ScreenAnchor where,
                  Engine::Color background, Language language, std::function<void()> onClick);
    Engine::GameObject* Root() const { return canvas_.Root(); }

  private:
    OverlayCanvas canvas_;
};

class DebuggerOverlay {
  public:
    DebuggerOverlay(Language language, std::function<void()> onClose);
    // One line per unit (already in display form); replaced only when they change.
    void SetLines(const std::vector<std::string>& lines);
    Engine::GameObject* Root() const { return canvas_.Root(); }

  private:
    OverlayCanvas canvas_;
    Engine::Ref<Engine::UI::Text> body_;
    std::vector<std::string> lines_;
};

// The store's sheet over the game: the product with its price, and buy and cancel (for a product
// that is owned already: a notice and OK).
class PurchaseDialogOverlay {
  public:
    PurchaseDialogOverlay(const PurchaseDialogContent& content, Language language,
                          std::function<void()> onConfirm, std::function<void()> onCancel);
    Engine::GameObject* Root() const { return canvas_.Root(); }

  private:
    OverlayCanvas canvas_;
};

// A text of the stand-ins' screens in `language`, in display form ("{0}" replaced by `arg`).
std::string OverlayText(Language language, const std::string& key, const std::string& arg = {});

}  // namespace Sdk
