/*
 * Runs the start of the app as a chain of coroutines and callbacks. StartCo prepares purchases,
 * ads and the player's record behind a black overlay, then either loads the next scene at once or
 * first waits for the language to be confirmed. Both ways meet in LoadNextScene, whose coroutine
 * holds the loaded scene back until the minimum time is over and the screen is black again.
 */
#include "screens/SplashScreen.h"

#include "ads/AdsTypes.h"
#include "ads/AppOpenAdManager.h"
#include "ads/Purchases.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Selectable.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "progress/PlayerDataManager.h"
#include "screens/BlackFade.h"
#include "screens/LoadingScreen.h"
#include "ui/UITweens.h"

using namespace Engine;
using Kelvo::Common::BlackFade;

void SplashScreen::Reflect(TypeBuilder& t) {
    t.Field("LanguageSelectionPanel", &SplashScreen::LanguageSelectionPanel);
    t.Field("SelectLanguageButton", &SplashScreen::SelectLanguageButton);
    t.Method("LoadNextScene", &SplashScreen::LoadNextScene);
}

int SplashScreen::PlayerSessions() {
    return PlayerPrefs::GetInt(kSessionsKey, 0);
}

void SplashScreen::SetPlayerSessions(int sessions) {
    PlayerPrefs::SetInt(kSessionsKey, sessions);
}

// The key is written only after the language is confirmed, so an app closed before that counts as
// a first run again at its next start.
bool SplashScreen::IsFirstRun() {
    return !PlayerPrefs::HasKey(kFirstRunKey);
}

std::string SplashScreen::NextSceneName() {
    // Level 2 still leads to the game scene, level 3 to the main menu.
    return PlayerDataManager::Data().CurrentLevel < 3 ? "GameScene" : "MainMenu";
}

void SplashScreen::Start() {
    StartCoroutine(StartCo(), "StartCo");
}

Routine SplashScreen::StartCo() {
    // What the player bought is granted before any advertisement is asked for.
    Kelvo::Ads::RestorePurchases();
    // The first scene brings the ad services in (unless a scene before carried them).
    Kelvo::Ads::StartAdServices();
    // No app-open advertisement on the very first run, nor on the next return to the app.
    AppOpenAdManager::CanShowAds = !IsFirstRun();
    SetPlayerSessions(PlayerSessions() + 1);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    if (LanguageSelectionPanel) LanguageSelectionPanel->gameObject()->SetActive(false);
    BlackFade::ShowImmediate();
    LoadingScreen::ShowLoading(false);
    // Must come before LoadNextScene, because NextSceneName reads the level from this record.
    PlayerDataManager::LoadData();
    co_await WaitForSeconds(0.5f);
    BlackFade::FadeOut(nullptr, 0.5f, Ease::InOutSine);
    if (!IsFirstRun()) {
        LoadNextScene();
        co_return;
    }
    LoadingScreen::HideLoading(false);
    if (Ref<UI::CanvasGroup> panel = LanguageSelectionPanel) {
        // Made transparent before it is activated, so that it does not flash at full strength
        // before the fade.
        panel->alpha = 0;
        panel->gameObject()->SetActive(true);
        Kelvo::UI::Tweens::Alpha(panel, 1, 2.5f);
    }
    Ref<SplashScreen> self(this);
    if (SelectLanguageButton) SelectLanguageButton->onClick.AddListener([self] {
            if (SplashScreen* s = self.Get()) s->ConfirmLanguage();
        });
}

void SplashScreen::ConfirmLanguage() {
    // The confirmation leads to a scene load: a second tap changes nothing.
    if (confirmed_) return;
    confirmed_ = true;
    Ref<SplashScreen> self(this);
    Ref<UI::CanvasGroup> panel = LanguageSelectionPanel;
    auto done = [self, panel] {
        PlayerPrefs::SetInt(kFirstRunKey, 1);
        if (panel) panel->gameObject()->SetActive(false);
        if (SplashScreen* s = self.Get()) s->LoadNextScene();
    };
    // Without a panel there is nothing to fade, so the flag is stored and the load starts at once.
    if (!panel) return done();
    Kelvo::UI::Tweens::Alpha(panel, 0, 1).SetEase(Ease::InOutSine).OnComplete(done);
}

void SplashScreen::LoadNextScene() {
    if (loading_) return;
    loading_ = true;
    StartCoroutine(LoadNextSceneCo(), "LoadNextScene");
}

Routine SplashScreen::LoadNextSceneCo() {
    co_await EndOfFrame{};
    LoadingScreen::ShowLoading(false);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(NextSceneName());
    load->allowSceneActivation = false;
    const double start = Time::unscaledTime();
    bool adShown = false;
    // Both conditions must hold: a load ready after 1.5 s still waits until 4 s, and one ready
    // after 6 s goes on at 6 s. Unscaled time keeps a changed game speed out of the count.
    while (!(load->progress() >= 0.89f && Time::unscaledTime() - start >= kMinimumHold)) {
        co_await EndOfFrame{};
        // At most one app-open advertisement while the next scene loads.
        AppOpenAdManager* ads = AppOpenAdManager::Instance();
        // Asked again each frame, so an advertisement that becomes available during the wait can
        // still be shown.
        if (!adShown && ads && ads->IsAdAvailable()) {
            ads->ShowAdIfAvailable();
            adShown = true;
        }
    }
    // The scene is let in only from the fade's callback, so the change happens behind black. The
    // callback's copy of the pointer keeps the operation alive after this coroutine has ended.
    BlackFade::FadeIn([load] { load->allowSceneActivation = true; }, 0.5f, Ease::InOutSine);
}
