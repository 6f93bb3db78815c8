#pragma once
// The device's back key (Escape) with one meaning across the app: undo the most recent screen or
// popup that was opened. Each screen that opens pushes a handler; the back key, or an on-screen
// back button, pops the newest one and runs it. Back can be switched off while a transition or a
// popup must not be interrupted.
#include <functional>
#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Callbacks.h"
#include "platform/gui/UiEvents.h"

namespace Engine {
class Scene;
enum class LoadSceneMode;
}  // namespace Engine

namespace Kelvo {

class BackManager : public Generics::Singleton<BackManager> {
  public:
    using Handler = std::function<void()>;

    // Whether the fallback handler runs when the stack is empty.
    static inline bool LastBackCallEnabled = true;
    // Whether a scene load empties the stack (only once Init subscribed to scene loads).
    static inline bool RemoveAllOnSceneLoad = true;

    static void RegisterBack(Handler backCall);
    static void RemoveBack();
    static void RemoveAll();
    // Every call replaces both the switch and the handler run while back is off.
    static void SetCanBack(bool canBack, Handler backCall = nullptr);
    static void SetLastBackCall(Handler call);
    // Each call adds one more scene-load subscription.
    static void Init(Handler lastBackCall, bool lastBackCallEnabled = true,
                     bool removeAllOnSceneLoad = true);
    // Runs back navigation once; false when back is off or nothing could take it.
    static bool PerformBack();

    // How many handlers wait on the stack (tools and tests).
    static size_t Count();

    void Update() override;
    void OnDestroy() override;

  private:
    void OnSceneLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);

    std::vector<Handler> backCalls;
    Handler lastBackCall;
    bool canBack = true;
    Handler canNotBackCall;
    std::vector<Engine::Event<Engine::Scene*, Engine::LoadSceneMode>::Id> subscriptions_;
};

// A button that runs back navigation; with ForceSingleClick it acts once per showing.
class BackButton : public Engine::Behaviour {
  public:
    bool ForceSingleClick = false;

    int Clicks() const { return clicks; }

    void Awake() override;
    void OnEnable() override { clicks = 0; }
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    int clicks = 0;
    std::optional<Engine::UI::UiEvent::Id> listener_;
};

}  // namespace Kelvo
