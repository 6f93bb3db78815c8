#pragma once
// Starts the social service and reports each activation of the app to it: when created, and
// whenever the app comes back from a pause.
#include "platform/engine/Component.h"

class FacebookAppInit : public Engine::Behaviour {
  public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    static void ActivateOrInit();
};

// Placed on a scene object for the platform's tracking consent; it does nothing here.
class iOS14Consent : public Engine::Behaviour {};
