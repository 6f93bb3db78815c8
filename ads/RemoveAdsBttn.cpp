/*
 * Reads and writes one integer preference through static methods, needing no button object.
 */
#include "ads/RemoveAdsBttn.h"

#include "platform/prefs/PlayerPrefs.h"

bool RemoveAdsBttn::RemoveAds() {
    return Engine::PlayerPrefs::GetInt(kKey, 0) == 1;
}

void RemoveAdsBttn::SetRemoveAds(bool owned) {
    Engine::PlayerPrefs::SetInt(kKey, owned ? 1 : 0);
}
