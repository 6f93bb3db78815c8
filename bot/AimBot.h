#pragma once
// The aiming bot: plays a level the way a careful player would. After each frame it looks along
// the gun's aim ray (main camera through the cursor) and asks for a tap when the first thing
// there is a live enemy, or an intact barrel whose blast (with every barrel it sets off) kills
// a live enemy and no hostage; never when a hostage is in the way. While the session waits for
// the first touch it taps to start.
#include <optional>

#include "platform/engine/Math.h"
#include "platform/physics/Layers.h"

// What a shot along `ray` would do: true when it kills an enemy and spares every hostage (a live
// enemy first along the ray, or an intact barrel whose blast reaches one and no hostage).
bool ShotIsGood(const Engine::Ray& ray, Engine::LayerMask mask);

class AimBot {
  public:
    // Call after a frame has run (cameras placed); answers the screen point to tap before the
    // next frame, or none.
    std::optional<Engine::Vector2> Decide();

  private:
    bool hasLast_ = false;
    Engine::Vector3 lastOrigin_{0, 0, 0};
};
