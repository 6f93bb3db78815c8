/*
 * Keeps volume levels in the preferences store as decibels and passes them on to the mixer
 * attached to the current runtime. A write converts the linear value, stores it and then sends it
 * to the mixer; a read uses the store alone and never asks the mixer. Initialize has to run before
 * a write can reach the mixer. The controller connects each slider to one getter and setter pair.
 */
#include "ui/SoundSettings.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Kelvo::Common::Settings {

namespace {

// The attached mixer lives as long as the runtime. It is held weakly: the mixer belongs to the
// runtime's resources.
struct AttachedMixer {
    std::weak_ptr<Engine::AudioMixer> mixer;
};

// Null without a current runtime, which callers must check. The pointer leads into the runtime's
// own storage, so fetch it for each use instead of keeping it.
std::weak_ptr<Engine::AudioMixer>* Attached() {
    if (!Engine::Runtime::HasCurrent()) return nullptr;
    return &Engine::Runtime::Current().Facility<AttachedMixer>().mixer;
}

}  // namespace

// A null mixer is refused before anything changes, so an earlier attachment stays in place.
void SoundSettings::Initialize(const std::shared_ptr<Engine::AudioMixer>& mainAudioMixer) {
    if (!mainAudioMixer) {
        Engine::Debug::LogError("SoundSettings: Main AudioMixer can not be null.");
        return;
    }
    if (auto* attached = Attached()) *attached = mainAudioMixer;
    // A level that was never stored falls back to 0 dB, which is full volume.
    for (std::string_view key : {"Master", "Music", "Radio", "SFX"})
        mainAudioMixer->SetFloat(key, Engine::PlayerPrefs::GetFloat(key, 0.f));
}

// Null when there is no runtime, nothing was attached or the mixer is already gone. The returned
// pointer keeps the mixer alive while the caller uses it.
std::shared_ptr<Engine::AudioMixer> SoundSettings::MainAudioMixer() {
    auto* attached = Attached();
    return attached ? attached->lock() : nullptr;
}

// Full volume 1 gives 0 dB, and 0.5 gives about -6.02 dB.
float SoundSettings::LinearToDecibel(float linear) {
    // Below zero (or no number at all) is silence too: its logarithm would be stored as NaN.
    return linear > 0.f ? 20.f * std::log10(linear) : -80.f;
}

// The inverse for positive volumes: -6.02 dB gives about 0.5. The silence level of -80 dB comes
// back as 0.0001, not as exactly 0.
float SoundSettings::DecibelToLinear(float dB) {
    return std::pow(10.f, dB / 20.f);
}

float SoundSettings::Volume(std::string_view key) {
    return DecibelToLinear(Engine::PlayerPrefs::GetFloat(key, 0.f));
}

void SoundSettings::SetVolume(std::string_view key, float linear) {
    const float dB = LinearToDecibel(linear);
    // Stored before the mixer is looked up, so the level is kept even when no mixer is attached
    // and the error is logged.
    Engine::PlayerPrefs::SetFloat(key, dB);
    if (auto mixer = MainAudioMixer())
        mixer->SetFloat(key, dB);
    else
        Engine::Debug::LogError("SoundSettings was not initialized !!");
}

float SoundSettings::MasterVolume() {
    return Volume("Master");
}
void SoundSettings::SetMasterVolume(float linear) {
    SetVolume("Master", linear);
}
float SoundSettings::MusicVolume() {
    return Volume("Music");
}
void SoundSettings::SetMusicVolume(float linear) {
    SetVolume("Music", linear);
}
float SoundSettings::RadioVolume() {
    return Volume("Radio");
}
void SoundSettings::SetRadioVolume(float linear) {
    SetVolume("Radio", linear);
}
float SoundSettings::SFXVolume() {
    return Volume("SFX");
}
void SoundSettings::SetSFXVolume(float linear) {
    SetVolume("SFX", linear);
}
float SoundSettings::VoiceVolume() {
    return Volume("Voice");
}
void SoundSettings::SetVoiceVolume(float linear) {
    SetVolume("Voice", linear);
}

void SoundSettingsController::Reflect(Engine::TypeBuilder& t) {
    t.Field("MasterVolumeSlider", &SoundSettingsController::MasterVolumeSlider);
    t.Field("MusicVolumeSlider", &SoundSettingsController::MusicVolumeSlider);
    t.Field("RadioVolumeSlider", &SoundSettingsController::RadioVolumeSlider);
    t.Field("SFXVolumeSlider", &SoundSettingsController::SFXVolumeSlider);
    t.Field("VoiceVolumeSlider", &SoundSettingsController::VoiceVolumeSlider);
}

void SoundSettingsController::Start() {
    // One row per slider, so that all five are bound by the same loop. The field name serves only
    // the warning for an empty slider.
    struct Binding {
        Engine::UI::Slider* slider;
        const char* field;
        float (*get)();
        void (*set)(float);
    };
    const Binding bindings[] = {
        {MasterVolumeSlider.Get(), "MasterVolumeSlider", &SoundSettings::MasterVolume,
         &SoundSettings::SetMasterVolume},
        {MusicVolumeSlider.Get(), "MusicVolumeSlider", &SoundSettings::MusicVolume,
         &SoundSettings::SetMusicVolume},
        {RadioVolumeSlider.Get(), "RadioVolumeSlider", &SoundSettings::RadioVolume,
         &SoundSettings::SetRadioVolume},
        {SFXVolumeSlider.Get(), "SFXVolumeSlider", &SoundSettings::SFXVolume,
         &SoundSettings::SetSFXVolume},
        {VoiceVolumeSlider.Get(), "VoiceVolumeSlider", &SoundSettings::VoiceVolume,
         &SoundSettings::SetVoiceVolume},
    };
    for (const Binding& b : bindings) {
        if (!b.slider) {
            Engine::Debug::LogWarning(std::string(b.field) + " field is empty.", this);
            continue;
        }
        // The listener copies just the pointer to a static setter. It refers neither to this
        // component nor to the local table, so it stays valid after both are gone.
        b.slider->onValueChanged.AddListener([set = b.set](float value) { set(value); });
        // The listener is already attached, so a change event raised by this assignment passes
        // through the setter as well.
        b.slider->SetValue(b.get());
    }
}

// Clears whole listener lists, including listeners that Start did not add.
void SoundSettingsController::OnDestroy() {
    // The voice slider keeps its listeners: they only write the stored volume.
    for (auto* slider : {MasterVolumeSlider.Get(), MusicVolumeSlider.Get(), RadioVolumeSlider.Get(),
                         SFXVolumeSlider.Get()})
        if (slider) slider->onValueChanged.RemoveAllListeners();
}

}  // namespace Kelvo::Common::Settings
