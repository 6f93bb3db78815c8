/*
 * Each Update adds one frame's share of the turn to the local z angle and writes it back with x
 * and y unchanged.
 */
#include "ui/UISpinner.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::UI {

void UISpinner::Reflect(Engine::TypeBuilder& t) {
    t.Field("DegreesPerSecond", &UISpinner::DegreesPerSecond);
}

void UISpinner::Update() {
    Engine::Transform* t = transform();
    Engine::Vector3 e = t->localEulerAngles();
    // fmod keeps the sign, so z stays between -360 and 360: at -360 degrees per second, 0.1 s
    // takes -350 to -386, stored as -26.
    e.z = std::fmod(e.z + DegreesPerSecond * Engine::Time::unscaledDeltaTime(), 360.f);
    t->SetLocalEulerAngles(e);
}

}  // namespace Kelvo::UI
