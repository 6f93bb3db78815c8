#pragma once
// The in-level HUD: the start prompt while the session waits, the in-game panel with the level
// caption and the progress from start to finish, and the scene's level end screen.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {
class GameObject;
namespace UI {
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine

class GameplayUI : public Kelvo::Generics::Instancer<GameplayUI> {
  public:
    Engine::Ref<Engine::GameObject> InGameUI;
    Engine::Ref<Engine::GameObject> StartText;
    // The scene's LevelEndScreen, reached by its registered methods (none in scenes without one).
    Engine::Ref<Engine::Behaviour> EndScreen;
    Engine::Ref<Engine::UI::Slider> LevelProgressFill;
    Engine::Ref<Engine::UI::Text> LevelLabel;
    float levelStartPos = 0;
    float levelFinishPos = 0;

    // The caption format in each language; "{0}" is the level number.
    static constexpr std::string_view kCaptionArabic =
        "{0} \uFE94\uFEE0\uFEA3\uFEAE\uFEE4\uFEDF\u0627";
    static constexpr std::string_view kCaptionEnglish = "Level {0}";
    // The caption of level `number` in the current language.
    static std::string Caption(int number);

    void Play();
    // Calls a method of the level end screen by name when the screen is there and has it.
    bool CallEndScreen(std::string_view method, const Engine::MethodArg& arg = {});

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);
};
