/*
 * Keeps remove-ads ownership in the engine's preferences and recognises its product id.
 */
#include "ads/RemoveAdsBttn.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/prefs/PlayerPrefs.h"

bool RemoveAdsBttn::RemoveAds() {
    return Engine::PlayerPrefs::GetInt(kKey, 0) == 1;
}

void RemoveAdsBttn::SetRemoveAds(bool owned) {
    Engine::PlayerPrefs::SetInt(kKey, owned ? 1 : 0);
}

bool RemoveAdsBttn::IsRemoveAdsProduct(std::string_view productId) {
    std::string id(productId);
    // Going through unsigned char matters: tolower is undefined for negative char values.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return id.find("removeads") != std::string::npos;
}
