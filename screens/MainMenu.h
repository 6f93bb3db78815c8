#pragma once
// The menu scene: the player's character in a 3D set and four screens that replace one another —
// main, characters, guns and settings. The camera glides to the characters and guns viewpoints;
// settings open behind a quick fade. Every screen opened from the main one registers a back
// handler that returns to it.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
}
}  // namespace Engine

class MainMenu : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> MainScreen;
    Engine::Ref<Engine::GameObject> SettingsScreen;
    Engine::Ref<Engine::GameObject> GunsScreen;
    Engine::Ref<Engine::GameObject> CharactersScreen;
    Engine::Ref<Engine::UI::Button> SettingsBttn;
    Engine::Ref<Engine::UI::Button> CharactersBttn;
    Engine::Ref<Engine::UI::Button> GunsBttn;
    Engine::Ref<Engine::UI::Button> PlayBttn;
    Engine::Ref<Engine::UI::Button> RewardedBttn;
    Engine::Ref<Engine::UI::Button> StoreBttn;
    Engine::Ref<Engine::Transform> MainCamera;
    Engine::Ref<Engine::Transform> MainCameraPos;
    Engine::Ref<Engine::Transform> CharactersCameraPos;
    Engine::Ref<Engine::Transform> GunsCameraPos;
    float CameraDuration = 0.65f;

    // The build index of the game scene.
    static constexpr int kGameSceneIndex = 2;

    // Glides the camera to the marker's position and rotation over CameraDuration.
    void MoveCamera(Engine::Transform* target);

    void Awake() override;
    void Start() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void OnCharacters();
    void BackFromCharacters();
    void OnGuns();
    void BackFromGuns();
    void OnSettings();
    void BackFromSettings();
    void OnPlay();
    void OnFreeCash();
    void OnStore();

    bool leaving_ = false;
};
