#pragma once
// A frame-time readout at the top of the screen: "16.7 ms (60 fps)", smoothed.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine::UI {
class Text;
}

namespace Kelvo {

class FPS_Counter : public Engine::Behaviour {
  public:
    float deltaTime = 0;

    void Awake() override;
    void Update() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    // The overlay label; the counter draws into a canvas of its own above everything else.
    Engine::Ref<Engine::UI::Text> label;
};

}  // namespace Kelvo
