#include "screens/ScreenButtons.h"

#include "platform/engine/GameObject.h"
#include "services/AnalyticsMan.h"

namespace Screens {

void LogClick(std::string_view value) {
    Kelvo::AnalyticsMan::LogEvent("bttn_click", "value", value);
}

void SetShown(const Engine::Ref<Engine::GameObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace Screens
