#pragma once
// Five volume channels of an audio mixer — master, music, radio, effects, voice — kept in the
// preferences store in decibels under the mixer parameter's own name, and a component that binds
// five sliders to them. Sliders speak linear volume (0 silent, 1 full); the store and the mixer
// speak decibels.
#include <memory>
#include <string_view>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Slider.h"

namespace Kelvo::Common::Settings {

class SoundSettings {
  public:
    // Attaches the mixer to the current runtime and applies the stored Master, Music, Radio and
    // SFX levels to it; Voice is applied at its next write.
    static void Initialize(const std::shared_ptr<Engine::AudioMixer>& mainAudioMixer);
    static std::shared_ptr<Engine::AudioMixer> MainAudioMixer();

    // -80 for exactly 0, else 20·log10(linear).
    static float LinearToDecibel(float linear);
    static float DecibelToLinear(float dB);

    static float MasterVolume();
    static void SetMasterVolume(float linear);
    static float MusicVolume();
    static void SetMusicVolume(float linear);
    static float RadioVolume();
    static void SetRadioVolume(float linear);
    static float SFXVolume();
    static void SetSFXVolume(float linear);
    static float VoiceVolume();
    static void SetVoiceVolume(float linear);

  private:
    static float Volume(std::string_view key);
    static void SetVolume(std::string_view key, float linear);
};

// Binds the settings screen's volume sliders on its first frame; any slider may be left empty.
class SoundSettingsController : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Slider> MasterVolumeSlider;
    Engine::Ref<Engine::UI::Slider> MusicVolumeSlider;
    Engine::Ref<Engine::UI::Slider> RadioVolumeSlider;
    Engine::Ref<Engine::UI::Slider> SFXVolumeSlider;
    Engine::Ref<Engine::UI::Slider> VoiceVolumeSlider;

    static void Reflect(Engine::TypeBuilder& t);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Kelvo::Common::Settings
