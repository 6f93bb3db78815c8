/*
 * Switches the menu between its screens and leads from it into the game. Opening a screen
 * registers a back handler, hides the main screen and shows the new one; the handler undoes this.
 * Characters and guns swap at once while the camera glides, whereas settings swap in the callback
 * of a quick fade. Start() clears the black and the loading panel on the way in, and OnPlay()
 * brings both up again before the load. Callbacks that use the menu hold a Ref, as they may run
 * after it is gone.
 */
#include "screens/MainMenu.h"

#include "ads/AdsHelper.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Selectable.h"
#include "platform/tween/Tween.h"
#include "screens/BackManager.h"
#include "screens/BlackFade.h"
#include "screens/LoadingScreen.h"
#include "screens/ScreenButtons.h"
#include "screens/StoreUI.h"
#include "ui/UITweens.h"

using namespace Engine;
using Kelvo::BackManager;
using Kelvo::Ads::AdsHelper;
using Kelvo::Common::BlackFade;
using Screens::LogClick;
using Screens::SetShown;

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

// Sets all four screens, so the menu opens on the main one whichever of them were left active in
// the scene.
void MainMenu::Awake() {
    SetShown(MainScreen, true);
    SetShown(CharactersScreen, false);
    SetShown(GunsScreen, false);
    SetShown(SettingsScreen, false);
    auto bind = [this](const Ref<UI::Button>& button, void (MainMenu::*handler)()) {
        Screens::OnClick(button, this, handler);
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
    // A glide still under way would pull the camera toward the old marker against the new one, for
    // instance when the player goes back within CameraDuration.
    TweenManager::Kill(camera.Get());
    Kelvo::UI::Tweens::Position(camera, target->position(), CameraDuration);
    Kelvo::UI::Tweens::Rotation(camera, target->rotation(), CameraDuration);
}

void MainMenu::OnCharacters() {
    Ref<MainMenu> self(this);
    BackManager::RegisterBack([self] {
        if (MainMenu* m = self.Get()) m->BackFromCharacters();
    });
    SetShown(MainScreen, false);
    SetShown(GunsScreen, false);
    SetShown(CharactersScreen, true);
    MoveCamera(CharactersCameraPos);
    LogClick("characters");
}

void MainMenu::BackFromCharacters() {
    SetShown(MainScreen, true);
    SetShown(CharactersScreen, false);
    MoveCamera(MainCameraPos);
    AdsHelper::ShowInterstitialByOrder(false, "back_characters");
    LogClick("back_characters");
}

void MainMenu::OnGuns() {
    Ref<MainMenu> self(this);
    BackManager::RegisterBack([self] {
        if (MainMenu* m = self.Get()) m->BackFromGuns();
    });
    SetShown(MainScreen, false);
    SetShown(GunsScreen, true);
    SetShown(CharactersScreen, false);
    MoveCamera(GunsCameraPos);
}

void MainMenu::BackFromGuns() {
    SetShown(MainScreen, true);
    SetShown(GunsScreen, false);
    MoveCamera(MainCameraPos);
}

void MainMenu::OnSettings() {
    // A second tap during the fade would open the screen twice.
    if (BlackFade::Instance()->isTweening) return;
    Ref<MainMenu> self(this);
    // The swap waits for the fade's callback, while the back handler below is registered at once.
    BlackFade::QuickFadeInAndOut(
        [self] {
            if (MainMenu* m = self.Get()) {
                SetShown(m->MainScreen, false);
                SetShown(m->SettingsScreen, true);
            }
        },
        true);
    BackManager::RegisterBack([self] {
        if (MainMenu* m = self.Get()) m->BackFromSettings();
    });
}

// Swaps back under a quick fade of its own. The interstitial is asked for right after the fade is
// started, not from its callback.
void MainMenu::BackFromSettings() {
    Ref<MainMenu> self(this);
    BlackFade::QuickFadeInAndOut(
        [self] {
            if (MainMenu* m = self.Get()) {
                SetShown(m->MainScreen, true);
                SetShown(m->SettingsScreen, false);
            }
        },
        true);
    AdsHelper::ShowInterstitialByOrder(false, "back_settings");
    LogClick("back_settings");
}

void MainMenu::OnPlay() {
    // One tap leads to one scene load, however fast the second one comes.
    if (!leaving_) {
        // Nothing here clears the flag, so the button stays dead for the rest of this menu's life;
        // such a tap is still logged below.
        leaving_ = true;
        BlackFade::FadeIn(
            [] {
                // The panel goes up at full alpha before the load and stays until something calls
                // HideLoading(), as Start() does on the way back to the menu.
                LoadingScreen::ShowLoading(false);
                SceneManager::LoadScene(kGameSceneIndex);
            },
            0.5f, Ease::InOutSine);
        AdsHelper::ShowInterstitialByOrder(true, "main_play_bttn");
    }
    LogClick("main_play_bttn");
}

void MainMenu::OnFreeCash() {
    StoreUI::ShowFreeCashVideo();
    LogClick("main_free_cash");
}

void MainMenu::OnStore() {
    StoreUI::Show(false);
    LogClick("main_store");
}
