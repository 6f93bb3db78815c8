/*
 * Binds three switches to the stored player settings and keeps their look in step with them. Awake
 * gives each switch its stored value and a setter; a click then flips the switch, redraws it and
 * writes the new value. A language change redraws everything from the stored values, and OnDestroy
 * takes the listeners off again.
 */
#include "screens/SettingsPanel.h"

#include "localisation/LanguageSelector.h"
#include "localisation/Translation.h"
#include "platform/engine/Application.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Sprites.h"
#include "platform/gui/Text.h"

using namespace Engine;
using Kelvo::LanguageSelector;
using Kelvo::Translation;

void SettingsPanel::ToggleIcon::Reflect(TypeBuilder& t) {
    t.Field("Icon", &ToggleIcon::Icon);
    t.Field("Background", &ToggleIcon::Background);
    t.Field("Label", &ToggleIcon::Label);
    t.Field("OnSprite", &ToggleIcon::OnSprite);
    t.Field("OffSprite", &ToggleIcon::OffSprite);
}

void SettingsPanel::ToggleIcon::Set(bool isOn) const {
    if (UI::Image* icon = Icon.Get()) icon->SetSprite(isOn ? OnSprite : OffSprite);
    if (UI::Text* label = Label.Get()) label->SetText(Translation::GetFixed(isOn ? "on" : "off"));
    if (UI::Image* background = Background.Get()) background->color = isOn ? OnColor : OffColor;
}

void SettingsPanel::ToggleButton::Reflect(TypeBuilder& t) {
    t.Field("Bttn", &ToggleButton::Bttn);
    t.Field("Icon", &ToggleButton::Icon);
    t.Field("currentState", &ToggleButton::currentState);
}

// Does not call onValueChanged, so a redraw can use it without writing the setting back.
void SettingsPanel::ToggleButton::Set(bool isOn) {
    currentState = isOn;
    Icon.Set(isOn);
}

void SettingsPanel::ToggleButton::Init(bool initialState, std::function<void(bool)> onValueChanged) {
    Set(initialState);
    UI::Button* button = Bttn.Get();
    // Without a button the switch still shows its state, but listener_ stays empty.
    if (!button) return;
    // The switch lives inside its panel, which outlives every click of its own button.
    listener_ = button->onClick.AddListener([this, onValueChanged] {
        Set(!currentState);
        if (onValueChanged) onValueChanged(currentState);
    });
}

void SettingsPanel::Reflect(TypeBuilder& t) {
    t.Field("OnColor", &SettingsPanel::OnColor);
    t.Field("OffColor", &SettingsPanel::OffColor);
    t.Field("ArabicIcon", &SettingsPanel::ArabicIcon);
    t.Field("EnglishIcon", &SettingsPanel::EnglishIcon);
    t.Field("SoundToggle", &SettingsPanel::SoundToggle);
    t.Field("MusicToggle", &SettingsPanel::MusicToggle);
    t.Field("VibrationToggle", &SettingsPanel::VibrationToggle);
    t.Field("VersionText", &SettingsPanel::VersionText);
    t.Method("OnLanguageChange", &SettingsPanel::OnLanguageChange);
}

void SettingsPanel::Awake() {
    // These colours are static, so they must be in place before Init draws the first icon. The
    // panel that wakes last sets them for every icon.
    ToggleIcon::OnColor = OnColor;
    ToggleIcon::OffColor = OffColor;
    SoundToggle.Init(SoundOn(), [](bool on) { SetSoundOn(on); });
    MusicToggle.Init(MusicOn(), [](bool on) { SetMusicOn(on); });
    VibrationToggle.Init(VibrationOn(), [](bool on) { SetVibrationOn(on); });
    Ref<SettingsPanel> self(this);
    languageListener_ = LanguageSelector::OnLanguageChange.Add([self] {
        if (SettingsPanel* p = self.Get()) p->OnLanguageChange();
    });
    // Draws the language icons for the first time; the switches are merely drawn again with the
    // same values.
    OnLanguageChange();
    if (UI::Text* version = VersionText.Get()) version->SetText(Application::version());
}

void SettingsPanel::OnDestroy() {
    if (languageListener_) LanguageSelector::OnLanguageChange.Remove(*languageListener_);
    // The click listeners hold the address of a switch inside this panel, so they must leave the
    // buttons before the panel is gone.
    for (ToggleButton* toggle : {&SoundToggle, &MusicToggle, &VibrationToggle})
        if (toggle->listener_ && toggle->Bttn) toggle->Bttn->onClick.RemoveListener(*toggle->listener_);
}

void SettingsPanel::OnLanguageChange() {
    const int language = LanguageSelector::SelectedLanguage();
    // With Arabic selected this icon is on and the English one off; a language that is neither
    // turns both off.
    ArabicIcon.Set(language == static_cast<int>(LanguageSelector::Languages::Arabic));
    EnglishIcon.Set(language == static_cast<int>(LanguageSelector::Languages::English));
    // Set rather than Init: another Init would add a second click listener, and one click would
    // then flip the switch twice.
    SoundToggle.Set(SoundOn());
    MusicToggle.Set(MusicOn());
    VibrationToggle.Set(VibrationOn());
}
