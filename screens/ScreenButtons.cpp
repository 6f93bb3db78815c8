/*
 * Shared helpers for screen buttons: click reports, showing parts that may be absent, and video
 * requests answered with a toast on failure.
 */
#include "screens/ScreenButtons.h"

#include "ads/AdsHelper.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "screens/NotifyUI.h"
#include "services/AnalyticsMan.h"

namespace Screens {

void LogClick(std::string_view value) {
    Kelvo::AnalyticsMan::LogEvent("bttn_click", "value", value);
}

void SetShown(const Engine::Ref<Engine::GameObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

void NoAdsToast() {
    NotifyUI::Show(Kelvo::Translation::GetFixed("no-ads-available"));
}

bool AskForVideo(const std::string& placement, std::function<void()> onEarned,
                 std::function<void()> onEnded) {
    // Keeps its own copy of onEnded, which is also passed on as a separate callback, and runs it
    // before the toast appears.
    auto failed = [onEnded] {
        if (onEnded) onEnded();
        NoAdsToast();
    };
    const bool shown =
        Kelvo::Ads::AdsHelper::ShowRewardedByOrder(placement, std::move(onEarned), onEnded, failed);
    if (!shown) NoAdsToast();
    return shown;
}

}  // namespace Screens
