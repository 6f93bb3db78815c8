#pragma once
// The full-screen black overlay that covers scene changes: a screen that leaves its scene fades
// to black and loads the next scene from the completion callback; the scene that starts next
// fades it back out. One overlay lives for the whole run; it builds itself on first use when no
// scene provides one.
#include <functional>
#include <optional>

#include "platform/engine/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace Engine {
class Scene;
enum class LoadSceneMode;
namespace UI {
class Image;
}
}  // namespace Engine

namespace Kelvo::Common {

class BlackFade : public Engine::Behaviour {
  public:
    using Callback = std::function<void()>;

    Engine::Ref<Engine::UI::Image> image;
    bool isTweening = false;
    // Set when a fade-in completes (or at once), cleared when a fade-out completes (or at once).
    bool isBlackOn = false;

    // A request to fade out by itself after the next scene load (nothing in the game sets it).
    static inline bool FadeOutOnSceneLoad = false;

    // The overlay: the one in the loaded scenes, or one built now.
    static BlackFade* Instance();
    static void ShowImmediate();
    static void HideImmediate();
    // A fade asked for while another runs, or towards the state it is already in, does not wait:
    // its callback runs at once.
    static void FadeIn(Callback onComplete = nullptr, float duration = 0.5f,
                       Engine::Ease ease = Engine::Ease::InOutSine);
    static void FadeOut(Callback onComplete = nullptr, float duration = 0.5f,
                        Engine::Ease ease = Engine::Ease::InOutSine);
    // Whether the overlay covers the screen or is fading (false when there is none yet).
    static bool IsCovering();
    // Black, `action`, 0.1 s of black, clear again; back navigation off meanwhile when asked.
    static void QuickFadeInAndOut(Callback action, bool disableBackDuringFade = true);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    void Fade(bool toBlack, Callback onComplete, float duration, Engine::Ease ease);
    void OnSceneLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);

    std::optional<Engine::Event<Engine::Scene*, Engine::LoadSceneMode>::Id> sceneLoaded_;
};

}  // namespace Kelvo::Common
