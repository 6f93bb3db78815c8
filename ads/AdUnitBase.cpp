/*
 * Spaces out retries, picks the platform's unit id, posts work to the main thread and hangs
 * reloads on a unit's show events.
 */
#include "ads/AdUnitBase.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

namespace Kelvo::Ads {

float RetryDelay(int failures) {
    // The clamp caps the exponent at 5: 3 failures give 8 s, 9 give 32 s, and 0 gives 1 s.
    return static_cast<float>(1 << std::clamp(failures, 0, 5));
}

// Returns a reference to one of its arguments, so that string must outlive the result.
const std::string& PlatformId(const std::string& android, const std::string& other) {
#if defined(__ANDROID__)
    (void)other;
    return android;
#else
    (void)android;
    return other;
#endif
}

void AdUnitBase::PostToMainThread(std::function<void()> action) {
    Engine::Runtime::Current().dispatcher.Post(std::move(action));
}

void FullScreenAdUnit::ReloadAfterShow(VoidCallback& gone,
                                       std::function<Engine::Routine()> reload) {
    if (!AutoReload) return;
    gone += [reload] { StartRoutine(reload()); };
    OnAdFailedToShow += [reload] { StartRoutine(reload()); };
}

void FullScreenAdUnit::ClearEvents() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdFailedToShow.Clear();
    OnAdOpened.Clear();
    OnAdClosed.Clear();
}

}  // namespace Kelvo::Ads
