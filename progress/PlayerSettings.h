#pragma once
// The player's three switches — sound effects, music, vibration — kept in the preferences store
// and read again at every use. Level play reads them; the settings screen's panel edits them.
#include "core/Callbacks.h"

class PlayerSettings {
  public:
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);
    static bool VibrationOn();
    static void SetVibrationOn(bool on);

    // Raised after any of the three switches is stored.
    static inline Kelvo::VoidCallback OnSettingsUpdate;
};
