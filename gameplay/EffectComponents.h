#pragma once
// Small helpers of the level's effects and UI: a footstep sound bound to animation events, an
// effect that removes itself after a while, and a spinning UI element.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Engine {
class RectTransform;
}

class FootStep : public Engine::Behaviour {
  public:
    std::shared_ptr<Engine::AudioClip> soundFootStep;
    float soundFootStepVolume = 0.5f;

    void Sound();

    static void Reflect(Engine::TypeBuilder& t);
};

class AutoDestroy : public Engine::Behaviour {
  public:
    bool onlyDisactive = false;
    float destroyAfterTime = 3;

    void Start() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Routine DestroyCo();
};

class Rotate : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::RectTransform> rectComponent;
    float Speed = 200;

    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);
};
