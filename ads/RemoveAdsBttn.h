#pragma once
// The remove-ads purchase button. Its stored state, preference "score_a" (1 when the player owns
// remove-ads; any other value or none means not owned), is what the app-open advertisements and
// the banner consult, whether or not the purchase listener has copied it into
// AdsManager::RemoveAds yet.
#include "platform/engine/Component.h"

class RemoveAdsBttn : public Engine::Behaviour {
  public:
    static constexpr const char* kKey = "score_a";

    static bool RemoveAds();
    static void SetRemoveAds(bool owned);
};
