#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class PlayerController;

// How slow this level's actions run and how fast its runner goes: sets the time scale of every
// runner that plays the level (the first one and each respawned one) to `slowMotion`, and its
// speed to `moveSpeed`. A level's difficulty follows both: the cursor crosses a target in less
// real time the faster the action runs.
class LevelPace : public Engine::Behaviour {
  public:
    float slowMotion = 0.3f;
    // The runner's speed on this level (a slower runner gives more time on each target); 0
    // keeps the character's own.
    float moveSpeed = 0;

    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Ref<PlayerController> paced_;
};
