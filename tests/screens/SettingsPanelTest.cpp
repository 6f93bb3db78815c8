/*
 * Checks that the settings switches, the stored preferences and the drawn panel agree. The static
 * getters and setters work on the preferences alone, while a panel put together by Build reads
 * them when it wakes, stores a tap at once and announces it through a shared event. The fixture
 * opens a fresh store for each test, so a switch nobody has set reads as on. A preference that the
 * panel should start with has to be written before Build.
 */
#include "localisation/LanguageSelector.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"
#include "screens/SettingsPanel.h"
#include "tests/screens/ScreensFixture.h"

namespace ScreensTest {
namespace {

using Kelvo::LanguageSelector;
using Kelvo::Translation;
using Settings = ScreensFixture;

TEST_F(Settings, SwitchesDefaultOnAndAnythingButOneIsOff) {
    EXPECT_TRUE(SettingsPanel::SoundOn());
    EXPECT_TRUE(SettingsPanel::MusicOn());
    EXPECT_TRUE(SettingsPanel::VibrationOn());
    // The getter must compare with 1. A test for any non-zero value would read this 2 as on.
    PlayerPrefs::SetInt("vibration-on", 2);
    EXPECT_FALSE(SettingsPanel::VibrationOn());
    SettingsPanel::SetVibrationOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("vibration-on"), 1);
}

class SettingsScreen : public ScreensFixture {
  protected:
    // The background sits on the named object itself and the label and icon on children. Build
    // relies on that when it puts the button on the background's object.
    SettingsPanel::ToggleIcon Icon(GameObject* parent, const std::string& name) {
        SettingsPanel::ToggleIcon icon;
        GameObject* go = MakeInactive(name, parent);
        icon.Background = go->AddComponent<UI::Image>();
        icon.Label = MakeInactive("Label", go)->AddComponent<UI::Text>();
        icon.OnSprite = Resources::Load<Sprite>("UI/Checkmark");
        icon.OffSprite = Resources::Load<Sprite>("UI/Close");
        icon.Icon = MakeInactive("Icon", go)->AddComponent<UI::Image>();
        return icon;
    }
    // Called by each test and not from SetUp, so that a test can store preferences before the
    // panel wakes.
    void Build() {
        root = MakeInactive("Settings");
        panel = root->AddComponent<SettingsPanel>();
        panel->OnColor = Color{0, 1, 0, 1};
        panel->OffColor = Color{1, 0, 0, 1};
        panel->ArabicIcon = Icon(root, "Arabic");
        panel->EnglishIcon = Icon(root, "English");
        // Goes over pointers because the toggles are held by value in the panel; a loop over
        // copies would leave the real ones unwired.
        for (auto* toggle : {&panel->SoundToggle, &panel->MusicToggle, &panel->VibrationToggle}) {
            toggle->Icon = Icon(root, "Switch");
            toggle->Bttn = toggle->Icon.Background->gameObject()->AddComponent<UI::Button>();
        }
        panel->VersionText = MakeInactive("Version", root)->AddComponent<UI::Text>();
        root->SetActive(true);
        // The panel wakes with the root while its parts are still off; this walk then switches
        // them on.
        root->ForEachInTree(true, [](GameObject& g) {
            g.SetActive(true);
            return true;
        });
    }
    GameObject* root = nullptr;
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsScreen, EachTapStoresAtOnceAndAnnouncesOnce) {
    // Only music has a stored value, so sound starts on by default and music starts off.
    PlayerPrefs::SetInt("music-on", 0);
    Build();
    EXPECT_TRUE(panel->SoundToggle.currentState);
    EXPECT_FALSE(panel->MusicToggle.currentState);
    EXPECT_EQ(panel->MusicToggle.Icon.Background->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(panel->MusicToggle.Icon.Label->text, Translation::GetFixed("off"));
    EXPECT_FALSE(panel->VersionText->text.empty());

    int updates = 0;
    auto id = SettingsPanel::OnSettingsUpdate.Add([&] { ++updates; });
    panel->MusicToggle.Bttn->Press();
    EXPECT_EQ(updates, 1);
    // The press turned the stored 0 into 1 with no separate save step.
    EXPECT_EQ(PlayerPrefs::GetInt("music-on"), 1);
    EXPECT_EQ(panel->MusicToggle.Icon.Background->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(panel->MusicToggle.Icon.Icon->sprite, panel->MusicToggle.Icon.OnSprite);
    panel->SoundToggle.Bttn->Press();
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(SettingsPanel::SoundOn());
    // Showing a state tells nobody.
    panel->VibrationToggle.Set(false);
    EXPECT_EQ(updates, 2);
    // Set(false) changed only what the toggle draws; the preference was never written and still
    // reads as on.
    EXPECT_TRUE(SettingsPanel::VibrationOn());
    // The event outlives this test, and its listener refers to the local counter, so it has to be
    // taken off here.
    SettingsPanel::OnSettingsUpdate.Remove(id);
}

TEST_F(SettingsScreen, ALanguageChangeRedrawsIndicatorsAndLabels) {
    Build();
    EXPECT_TRUE(panel->ArabicIcon.Icon->sprite == panel->ArabicIcon.OnSprite);
    EXPECT_TRUE(panel->EnglishIcon.Icon->sprite == panel->EnglishIcon.OffSprite);
    // A copy, because the language change below rewrites the label.
    const std::string arabicOn = panel->SoundToggle.Icon.Label->text;
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_TRUE(panel->EnglishIcon.Icon->sprite == panel->EnglishIcon.OnSprite);
    EXPECT_TRUE(panel->ArabicIcon.Icon->sprite == panel->ArabicIcon.OffSprite);
    EXPECT_EQ(panel->SoundToggle.Icon.Label->text, "ON");
    EXPECT_NE(arabicOn, "ON");
    // Destroyed at once, so that the language change on the next line finds the panel already
    // gone.
    Object::DestroyImmediate(root);
    LanguageSelector::SetSelectedLanguage(0);  // a destroyed panel no longer listens
}

}  // namespace
}  // namespace ScreensTest
