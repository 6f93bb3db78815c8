#pragma once
// The base of the configured ad units that the ads settings list, and what they share: the
// default ad request, the hand-over to the main thread and the owner of their stepped routines;
// then what the full-screen units (interstitial, rewarded, rewarded interstitial) share. Beside
// them, what every ad component uses: the unit id of this platform and the retry delays.
#include <functional>
#include <string>

#include "core/Callbacks.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/MobileAds.h"

namespace Kelvo::Ads {

class AdUnitBase {
  public:
    AdUnitBase() = default;
    AdUnitBase(const AdUnitBase&) = default;
    AdUnitBase(AdUnitBase&&) = default;
    AdUnitBase& operator=(const AdUnitBase&) = default;
    AdUnitBase& operator=(AdUnitBase&&) = default;
    virtual ~AdUnitBase() = default;

    virtual void LoadAd() = 0;
    // True when the show was started.
    virtual bool ShowAd() = 0;
    // A request of the mobile ads service built with no options.
    Sdk::AdRequest GetAdRequest() const { return {}; }

  protected:
    // Runs `action` on the main thread during a later frame; from any thread.
    static void PostToMainThread(std::function<void()> action);
    // Starts a stepped routine, owned by the ads manager; on the main thread only.
    static void StartRoutine(Engine::Routine routine);
};

// A unit that covers the screen while it shows: its id in the settings, its switch for reloading
// after each show and the events it raises to the game.
class FullScreenAdUnit : public AdUnitBase {
  public:
    std::string Id;
    bool AutoReload = true;

    VoidCallback OnAdLoaded, OnAdFailedToLoad, OnAdFailedToShow, OnAdOpened, OnAdClosed;

  protected:
    // With AutoReload, the show that starts now runs `reload` once it has gone (`gone`) or
    // failed. Added after the caller's handlers, so the reload comes last; a failed show has used
    // the ad up as a close does, and without a reload the unit would stay unavailable.
    void ReloadAfterShow(VoidCallback& gone, std::function<Engine::Routine()> reload);
    // Drops every handler of the events above: a reload starts with none of the callers'.
    void ClearEvents();
};

// The Android unit id on Android, the other one everywhere else.
const std::string& PlatformId(const std::string& android, const std::string& other);

// The delay before the next load after `failures` consecutive failed loads: 2, 4, 8, 16, then
// 32 s.
float RetryDelay(int failures);

}  // namespace Kelvo::Ads
