#include "screens/MainMenu.h"

#include "ads/AdsHelper.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Selectable.h"
#include "platform/tween/Tween.h"
#include "screens/BackManager.h"
#include "screens/BlackFade.h"
#include "screens/LoadingScreen.h"
#include "screens/NotifyUI.h"
#include "screens/StoreUI.h"
#include "services/AnalyticsMan.h"

using namespace Engine;
using Kelvo::BackManager;
using Kelvo::Ads::AdsHelper;
using Kelvo::Common::BlackFade;

namespace {

void LogClick(const char* value) {
    Kelvo::AnalyticsMan::LogEvent("bttn_click", "value", value);
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void MainMenu::Reflect(TypeBuilder& t) {
    t.Field("MainScreen", &MainMenu::MainScreen);
    t.Field("SettingsScreen", &MainMenu::SettingsScreen);
    t.Field("GunsScreen", &MainMenu::GunsScreen);
    t.Field("CharactersScreen", &MainMenu::CharactersScreen);
    t.Field("SettingsBttn", &MainMenu::SettingsBttn);
    t.Field("CharactersBttn", &MainMenu::CharactersBttn);
    t.Field("GunsBttn", &MainMenu::GunsBttn);
    t.Field("PlayBttn", &MainMenu::PlayBttn);
    t.Field("RewardedBttn", &MainMenu::RewardedBttn);
    t.Field("StoreBttn", &MainMenu::StoreBttn);
    t.Field("MainCamera", &MainMenu::MainCamera);
    t.Field("MainCameraPos", &MainMenu::MainCameraPos);
    t.Field("CharactersCameraPos", &MainMenu::CharactersCameraPos);
    t.Field("GunsCameraPos", &MainMenu::GunsCameraPos);
    t.Field("CameraDuration", &MainMenu::CameraDuration);
}

void MainMenu::Awake() {
    SetActive(MainScreen, true);
    SetActive(CharactersScreen, false);
    SetActive(GunsScreen, false);
    SetActive(SettingsScreen, false);
    Ref<MainMenu> self(this);
    auto bind = [&](const Ref<UI::Button>& button, void (MainMenu::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] {
                if (MainMenu* m = self.Get()) (m->*handler)();
            });
    };
    bind(CharactersBttn, &MainMenu::OnCharacters);
    bind(GunsBttn, &MainMenu::OnGuns);
    bind(SettingsBttn, &MainMenu::OnSettings);
    bind(PlayBttn, &MainMenu::OnPlay);
    bind(RewardedBttn, &MainMenu::OnFreeCash);
    bind(StoreBttn, &MainMenu::OnStore);
}

void MainMenu::Start() {
    BlackFade::FadeOut(nullptr, 0.5f, Ease::InOutSine);
    LoadingScreen::HideLoading(false);
}

void MainMenu::MoveCamera(Transform* target) {
    Ref<Transform> camera = MainCamera;
    if (!camera || !target) return;
    TweenManager::Kill(camera.Get());
    Tween::To([camera] { return camera->position(); }, [camera](Vector3 p) { camera->SetPosition(p); },
              target->position(), CameraDuration)
        .SetTarget(camera.Get())
        .SetAliveCheck([camera] { return bool(camera); });
    Tween::To([camera] { return camera->rotation(); }, [camera](Quaternion q) { camera->SetRotation(q); },
              target->rotation(), CameraDuration)
        .SetTarget(camera.Get())
        .SetAliveCheck([camera] { return bool(camera); });
}

void MainMenu::OnCharacters() {
    Ref<MainMenu> self(this);
    BackManager::RegisterBack([self] {
        if (MainMenu* m = self.Get()) m->BackFromCharacters();
    });
    SetActive(MainScreen, false);
    SetActive(GunsScreen, false);
    SetActive(CharactersScreen, true);
    MoveCamera(CharactersCameraPos);
    LogClick("characters");
}

void MainMenu::BackFromCharacters() {
    SetActive(MainScreen, true);
    SetActive(CharactersScreen, false);
    MoveCamera(MainCameraPos);
    AdsHelper::ShowInterstitialByOrder(false, "back_characters");
    LogClick("back_characters");
}

void MainMenu::OnGuns() {
    Ref<MainMenu> self(this);
    BackManager::RegisterBack([self] {
        if (MainMenu* m = self.Get()) m->BackFromGuns();
    });
    SetActive(MainScreen, false);
    SetActive(GunsScreen, true);
    SetActive(CharactersScreen, false);
    MoveCamera(GunsCameraPos);
}

void MainMenu::BackFromGuns() {
    SetActive(MainScreen, true);
    SetActive(GunsScreen, false);
    MoveCamera(MainCameraPos);
}

void MainMenu::OnSettings() {
    // A second tap during the fade would open the screen twice.
    if (BlackFade::Instance()->isTweening) return;
    Ref<MainMenu> self(this);
    BlackFade::QuickFadeInAndOut(
        [self] {
            if (MainMenu* m = self.Get()) {
                SetActive(m->MainScreen, false);
                SetActive(m->SettingsScreen, true);
            }
        },
        true);
    BackManager::RegisterBack([self] {
        if (MainMenu* m = self.Get()) m->BackFromSettings();
    });
}

void MainMenu::BackFromSettings() {
    Ref<MainMenu> self(this);
    BlackFade::QuickFadeInAndOut(
        [self] {
            if (MainMenu* m = self.Get()) {
                SetActive(m->MainScreen, true);
                SetActive(m->SettingsScreen, false);
            }
        },
        true);
    AdsHelper::ShowInterstitialByOrder(false, "back_settings");
    LogClick("back_settings");
}

void MainMenu::OnPlay() {
    // One tap leads to one scene load, however fast the second one comes.
    if (!leaving_) {
        leaving_ = true;
        BlackFade::FadeIn(
            [] {
                LoadingScreen::ShowLoading(false);
                SceneManager::LoadScene(kGameSceneIndex);
            },
            0.5f, Ease::InOutSine);
        AdsHelper::ShowInterstitialByOrder(true, "main_play_bttn");
    }
    LogClick("main_play_bttn");
}

void MainMenu::OnFreeCash() {
    if (!StoreUI::ShowFreeCashVideo()) NotifyUI::Show(Kelvo::Translation::GetFixed("no-ads-available"));
    LogClick("main_free_cash");
}

void MainMenu::OnStore() {
    StoreUI::Show(false);
    LogClick("main_store");
}
