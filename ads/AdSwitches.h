#pragma once
// The switches the ad units, the app-open manager, the ads manager and the facade share. They
// live below all of them, so that a unit clears the app-open gate and the app-open manager asks
// for remove-ads without including the classes above; those keep their own names for them
// (AdsManager::RemoveAds, AppOpenAdManager::CanShowAds, AdsHelper::MuteWhenAdsLoaded). Main
// thread only.
namespace Kelvo::Ads {

// Set by the purchases once remove-ads is owned.
inline bool RemoveAdsSwitch = false;
// The player owns remove-ads: the switch, the stored grant ("score_a"), or the store's own
// record of the purchase (charged, and the game stopped before it granted it).
bool RemoveAdsOwned();

// Whether the app-open advertisement may show at the next return: every full-screen show and
// every trip to a purchase dialog clears it.
inline bool AppOpenCanShow = false;

// Whether the game is muted while an advertisement plays, and the muting itself.
inline bool MuteWhileAdsPlay = true;
void MuteGame();
void UnmuteGame();

}  // namespace Kelvo::Ads
