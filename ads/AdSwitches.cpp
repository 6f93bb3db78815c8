/*
 * Answers whether remove-ads is owned from three sources in turn, and silences or restores the
 * game's sound, doing neither of these two while MuteWhileAdsPlay is off.
 */
#include "ads/AdSwitches.h"

#include "ads/RemoveAdsBttn.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/Purchasing.h"

namespace Kelvo::Ads {

bool RemoveAdsOwned() {
    if (RemoveAdsSwitch) return true;
    for (const auto& id : Sdk::Purchasing::Owned())
        if (RemoveAdsBttn::IsRemoveAdsProduct(id)) return true;
    return RemoveAdsBttn::RemoveAds();
}

void MuteGame() {
    if (!MuteWhileAdsPlay) return;
    Engine::Debug::Log("MuteGameSound()");
    Engine::AudioListener::SetVolume(0);
}

void UnmuteGame() {
    if (!MuteWhileAdsPlay) return;
    Engine::Debug::Log("UnMuteGameSound()");
    // Goes to full volume, not back to an earlier level.
    Engine::AudioListener::SetVolume(1);
}

}  // namespace Kelvo::Ads
