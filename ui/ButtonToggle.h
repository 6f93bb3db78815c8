#pragma once
// A button that shows an on/off state, and a group that makes a set of them exclusive: the
// selected toggle shows the active sprite, colour and outline, the others the normal ones.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/BoundEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Image.h"
#include "platform/render/Texture.h"

namespace Kelvo::Common::UI {

// Raised with the toggle's new state; handlers are bound in scene data.
class ToggleStateChangeEvent : public Engine::BoundEvent {
  public:
    void Invoke(bool state) const { Raise(state); }
    static void Reflect(Engine::TypeBuilder& t) { Engine::BoundEvent::Reflect(t); }
};

class ButtonToggle : public Engine::Behaviour {
  public:
    bool ChangeObjects = false;
    Engine::Ref<Engine::GameObject> ActiveObject;
    Engine::Ref<Engine::GameObject> OtherObject;
    Engine::Ref<Engine::GameObject> ConnectedUI;
    ToggleStateChangeEvent OnStateChanged;
    Engine::Ref<Engine::UI::Image> TargetImage;

    static void Reflect(Engine::TypeBuilder& t);

    void Start() override;

    // Shows the state: a given sprite goes on this object's image, a given colour on the target
    // image (else this object's); then the active/other objects and the connected UI follow.
    void SetActive(bool value, std::shared_ptr<Engine::Sprite> sprite,
                   std::optional<Engine::Color> color = std::nullopt);
    void UpdateOutline(bool active);

  private:
    Engine::Ref<Engine::UI::Image> image_;
};

class ButtonToggleGroup : public Engine::Behaviour {
  public:
    std::vector<Engine::Ref<ButtonToggle>> Toggles;
    bool SelectDefault = false;
    int DefaultSelected = 0;
    bool EnableDisableActiveObject = false;
    bool ChangeColor = true;
    Engine::Color ActiveColor{1, 1, 1, 1};
    Engine::Color NormalColor{1, 1, 1, 1};
    bool ChangeSprite = false;
    std::shared_ptr<Engine::Sprite> ActiveSprite;
    std::shared_ptr<Engine::Sprite> NormalSprite;
    bool UseOutlineComponent = false;
    int ActiveIndex = -1;

    static void Reflect(Engine::TypeBuilder& t);

    // Waits two frames, so every toggle has taken its image, then runs Init().
    void Start() override;
    void Init();
    void UpdateSelected(int selected);
    void UpdateSelected(ButtonToggle* toggle);

  private:
    Engine::Routine InitCo();
    void ShowSelected(ButtonToggle& toggle, bool selected);
};

}  // namespace Kelvo::Common::UI
