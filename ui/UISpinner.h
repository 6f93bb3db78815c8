#pragma once
// Turns its object about the screen's axis at a steady rate in real time (a loading spinner
// keeps turning while the game's clock is held).
#include "platform/engine/Component.h"

namespace Kelvo::UI {

class UISpinner : public Engine::Behaviour {
  public:
    float DegreesPerSecond = -360;

    void Update() override;
    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo::UI
