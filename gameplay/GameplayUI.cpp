/*
 * Drives the level HUD from the session link and the player record. Awake shows the start prompt
 * and hides the in-game panel, and Play swaps the two. Start measures the course once along x, and
 * Update turns the runner's x into a slider value between those ends. Unset references are
 * skipped, so a scene may leave out parts of the HUD.
 */
#include "gameplay/GameplayUI.h"

#include <algorithm>

#include "gameplay/LevelOverlays.h"
#include "gameplay/Runner.h"
#include "gameplay/SessionLink.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Text.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;

void GameplayUI::Reflect(TypeBuilder& t) {
    t.Field("InGameUI", &GameplayUI::InGameUI);
    t.Field("StartText", &GameplayUI::StartText);
    t.Field("EndScreen", &GameplayUI::EndScreen);
    t.Field("LevelProgressFill", &GameplayUI::LevelProgressFill);
    t.Field("LevelLabel", &GameplayUI::LevelLabel);
    t.Method("Play", &GameplayUI::Play);
}

std::string GameplayUI::Caption(int number) {
    // The stored language choice: 1 English, anything else Arabic (the default).
    const bool english = PlayerPrefs::GetInt("Language", 0) == 1;
    std::string text(english ? kCaptionEnglish : kCaptionArabic);
    const std::string value = std::to_string(number);
    // The search resumes behind the inserted digits, so each placeholder is filled and the new
    // text isn't scanned again. For 7, "Level {0}" matches at 6, becomes "Level 7", and the search
    // from 7 finds nothing more.
    for (size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

void GameplayUI::Play() {
    if (StartText) StartText->SetActive(false);
    if (InGameUI) InGameUI->SetActive(true);
}

// The lookup goes through the registered type, so the HUD needs no header of the end screen; false
// means nothing was called.
bool GameplayUI::CallEndScreen(std::string_view method, const MethodArg& arg) {
    Behaviour* screen = EndScreen.Get();
    if (!screen || !screen->Type()) {
        Debug::LogWarning("[GameplayUI] There is no level end screen to call " +
                          std::string(method) + " on.");
        return false;
    }
    const MethodInfo* m = screen->Type()->FindMethod(method);
    if (!m) {
        Debug::LogWarning("[GameplayUI] The level end screen has no method " + std::string(method) +
                          ".");
        return false;
    }
    m->call(TypeRegistry::HolderOf(screen), arg);
    return true;
}

void GameplayUI::Awake() {
    Instancer<GameplayUI>::Awake();
    if (StartText) StartText->SetActive(true);
    if (InGameUI) InGameUI->SetActive(false);
}

void GameplayUI::Start() {
    if (Runner* p = SessionLink::Player()) levelStartPos = p->transform()->position().x;
    if (GameObject* finish = GameObject::FindWithTag("Finish"))
        levelFinishPos = finish->transform()->position().x;
    else
        Debug::LogError("NO FINISH POINT ON SCENE!");
    // CurrentLevel counts from 0: a stored 0 is shown as level 1.
    if (UI::Text* label = LevelLabel.Get())
        label->SetText(Caption(PlayerDataManager::Data().CurrentLevel + 1));
    if (const auto& hide = LevelOverlays::Current().HideLoading) hide();
}

void GameplayUI::Update() {
    Runner* p = SessionLink::Player();
    if (!p) return;
    UI::Slider* fill = LevelProgressFill.Get();
    if (!fill) return;
    float value = 0;
    // Equal ends would divide by zero, so the bar stays at 0. From 10 to 110, a runner at 60 gives
    // 0.5, and one at 5 is clamped to 0.
    if (levelStartPos != levelFinishPos)
        value = std::clamp(
            (p->transform()->position().x - levelStartPos) / (levelFinishPos - levelStartPos), 0.f,
            1.f);
    fill->SetValue(value);
}
