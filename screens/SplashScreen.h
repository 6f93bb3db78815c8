#pragma once
// The first scene of the app: it counts the sessions, asks for a language on the very first run,
// and loads the first real scene behind the black overlay and the loading panel, held for at
// least 4 s — the game scene during the first three levels, the main menu afterwards.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine::UI {
class Button;
class CanvasGroup;
}  // namespace Engine::UI

class SplashScreen : public Engine::Behaviour {
  public:
    static constexpr const char* kSessionsKey = "ss";
    static constexpr const char* kFirstRunKey = "First-Run-Ever";
    // How long the loading panel stays at the least, in seconds.
    static constexpr float kMinimumHold = 4.f;

    Engine::Ref<Engine::UI::CanvasGroup> LanguageSelectionPanel;
    Engine::Ref<Engine::UI::Button> SelectLanguageButton;

    // App starts, plus continues declined while the player is new.
    static int PlayerSessions();
    static void SetPlayerSessions(int sessions);
    // The scene the splash leads to for this record's level.
    static std::string NextSceneName();

    // Loads the next scene in the background and activates it once it is ready and the hold
    // is over. Runs once.
    void LoadNextScene();

    void Start() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    static bool IsFirstRun();
    Engine::Routine StartCo();
    Engine::Routine LoadNextSceneCo();
    void ConfirmLanguage();

    bool loading_ = false;
    bool confirmed_ = false;
};
