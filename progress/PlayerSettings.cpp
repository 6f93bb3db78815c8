#include "progress/PlayerSettings.h"

#include "platform/prefs/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace {

// Any stored value other than 1 counts as off; a missing key counts as on.
bool Read(const char* key) {
    return PlayerPrefs::GetInt(key, 1) == 1;
}

void Write(const char* key, bool on) {
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    PlayerSettings::OnSettingsUpdate.Invoke();
}

}  // namespace

bool PlayerSettings::SoundOn() {
    return Read("sound-on");
}
void PlayerSettings::SetSoundOn(bool on) {
    Write("sound-on", on);
}
bool PlayerSettings::MusicOn() {
    return Read("music-on");
}
void PlayerSettings::SetMusicOn(bool on) {
    Write("music-on", on);
}
bool PlayerSettings::VibrationOn() {
    return Read("vibration-on");
}
void PlayerSettings::SetVibrationOn(bool on) {
    Write("vibration-on", on);
}
