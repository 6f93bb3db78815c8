/*
 * Waking and resuming share one path, which initialises the social service if needed and then
 * reports the activation, directly or from the initialisation's callback.
 */
#include "services/FacebookAppInit.h"

#include "platform/sdk/Social.h"

void FacebookAppInit::Awake() {
    ActivateOrInit();
    Sdk::Social::SetAutoLogAppEventsEnabled(true);
}

void FacebookAppInit::OnApplicationPause(bool paused) {
    if (!paused) ActivateOrInit();
}

void FacebookAppInit::ActivateOrInit() {
    if (Sdk::Social::IsInitialized())
        Sdk::Social::ActivateApp();
    else
        Sdk::Social::Init([] { Sdk::Social::ActivateApp(); });
}
