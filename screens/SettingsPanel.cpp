#include "screens/SettingsPanel.h"

#include "platform/prefs/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace {

// Any stored value other than 1 counts as off; a missing key counts as on.
bool Read(const char* key) {
    return PlayerPrefs::GetInt(key, 1) == 1;
}

void Write(const char* key, bool on) {
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    SettingsPanel::OnSettingsUpdate.Invoke();
}

}  // namespace

bool SettingsPanel::SoundOn() {
    return Read("sound-on");
}
void SettingsPanel::SetSoundOn(bool on) {
    Write("sound-on", on);
}
bool SettingsPanel::MusicOn() {
    return Read("music-on");
}
void SettingsPanel::SetMusicOn(bool on) {
    Write("music-on", on);
}
bool SettingsPanel::VibrationOn() {
    return Read("vibration-on");
}
void SettingsPanel::SetVibrationOn(bool on) {
    Write("vibration-on", on);
}
