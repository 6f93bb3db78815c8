/*
 * Follows a volume from the linear value a player sets, through the decibels kept in the
 * preferences, to the mixer and the mixed samples. Each test gets its own preferences file, opened
 * before any volume is read or written. Volumes can be stored without a mixer, but they reach one
 * only after Initialize has been given it. The last test goes the whole way, from a moved slider
 * to the output buffer.
 */
#include "platform/engine/GameObject.h"
#include "ui/SoundSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixing.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::PlayerPrefs;
using Kelvo::Common::Settings::SoundSettings;
using Kelvo::Common::Settings::SoundSettingsController;

// The runtime is a member, so it is built before SetUp and outlives TearDown.
class SoundSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::RegisterAudioTypes();
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("tarnfell-sound-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run whose process id is reused could have left a file here, and its volumes
        // would spoil the first-run checks.
        fs::remove_all(dir);
        // A failed assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
    }
    void TearDown() override {
        // The store is closed before its folder goes, so the database is not deleted while open.
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    std::shared_ptr<Engine::AudioMixer> MainMixer() {
        return Engine::Resources::Load<Engine::AudioMixer>(Engine::kMainMixerPath);
    }
    // The range is that of a linear volume, so slider values can be compared with volumes
    // directly.
    Engine::UI::Slider* NewSlider(const char* name) {
        auto* slider = Engine::GameObject::Create(name, true)->AddComponent<Engine::UI::Slider>();
        slider->SetMinValue(0);
        slider->SetMaxValue(1);
        return slider;
    }
    fs::path dir;
    App::HeadlessRuntime rt;
};

TEST_F(SoundSettingsTest, VolumesAreStoredInDecibelsAndReadBackLinear) {
    LogCapture cap;
    for (float v :
         {SoundSettings::MasterVolume(), SoundSettings::MusicVolume(), SoundSettings::RadioVolume(),
          SoundSettings::SFXVolume(), SoundSettings::VoiceVolume()})
        EXPECT_FLOAT_EQ(v, 1.f) << "a first run plays at full volume";

    struct Case {
        float linear, dB, back;
    } cases[] = {{0.5f, -6.0206f, 0.5f},
                 {0.f, -80.f, 0.0001f},
                 {0.00001f, -100.f, 0.00001f},
                 {2.f, 6.0206f, 2.f},
                 // Below zero, or no number at all, is silence like 0, never NaN dB.
                 {-0.5f, -80.f, 0.0001f},
                 {-1e-9f, -80.f, 0.0001f},
                 {std::nanf(""), -80.f, 0.0001f}};
    for (auto c : cases) {
        SoundSettings::SetMusicVolume(c.linear);
        EXPECT_NEAR(PlayerPrefs::GetFloat("Music"), c.dB, 1e-3f) << c.linear;
        // The tolerance scales with the expected value; a fixed 1e-3 would accept 0 or 0.001 where
        // 0.0001 is due.
        EXPECT_NEAR(SoundSettings::MusicVolume(), c.back, c.back * 1e-4f) << c.linear;
    }
    // One message per write, seven in all, so the reads do not report anything.
    EXPECT_EQ(cap.Count("SoundSettings was not initialized !!"), static_cast<int>(std::size(cases)))
        << "stored but not applied";
}

TEST_F(SoundSettingsTest, InitializeAppliesFourStoredLevelsAndVoiceWaitsForItsWrite) {
    LogCapture cap;
    SoundSettings::Initialize(nullptr);
    EXPECT_EQ(cap.Count("SoundSettings: Main AudioMixer can not be null."), 1);
    EXPECT_EQ(SoundSettings::MainAudioMixer(), nullptr);

    // All five keys get the same level, so a difference in the mixer can only come from how each
    // group is applied.
    for (const char* key : {"Master", "Music", "Radio", "SFX", "Voice"})
        PlayerPrefs::SetFloat(key, -12.f);
    auto mixer = MainMixer();
    ASSERT_TRUE(mixer);
    SoundSettings::Initialize(mixer);
    for (const char* key : {"Master", "Music", "Radio", "SFX"}) {
        float dB = 0;
        ASSERT_TRUE(mixer->GetFloat(key, dB));
        EXPECT_FLOAT_EQ(dB, -12.f) << key;
    }
    // Starts at 1 so that the 0 below must have been written by GetFloat. Voice is still at 0 dB
    // although -12 is stored.
    float voice = 1;
    ASSERT_TRUE(mixer->GetFloat("Voice", voice));
    EXPECT_FLOAT_EQ(voice, 0.f);
    SoundSettings::SetVoiceVolume(0.5f);
    ASSERT_TRUE(mixer->GetFloat("Voice", voice));
    EXPECT_NEAR(voice, -6.0206f, 1e-3f);
    EXPECT_EQ(cap.Count("SoundSettings was not initialized !!"), 0);
}

TEST_F(SoundSettingsTest, SlidersDriveTheMixerAndASliderAtZeroSilencesItsGroup) {
    auto mixer = MainMixer();
    SoundSettings::Initialize(mixer);
    // Written straight to the preferences before the controller's first frame, so the slider can
    // only have got its 0.5 from there.
    PlayerPrefs::SetFloat("SFX", -6.0206f);

    auto* controller =
        Engine::GameObject::Create("Settings")->AddComponent<SoundSettingsController>();
    controller->MusicVolumeSlider = NewSlider("Music");
    controller->SFXVolumeSlider = NewSlider("SFX");
    // Capture starts before the first frame, in which the controller reports each of the three
    // sliders left unset.
    LogCapture cap;
    rt.StepFrames(1);
    for (const char* field : {"MasterVolumeSlider", "RadioVolumeSlider", "VoiceVolumeSlider"})
        EXPECT_EQ(cap.Count(std::string(field) + " field is empty."), 1) << field;
    EXPECT_NEAR(controller->SFXVolumeSlider->value(), 0.5f, 1e-4f)
        << "the slider shows the stored level";

    controller->MusicVolumeSlider->SetValue(0.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music"), -80.f);

    // A voice of the music group, mixed as the output would: nothing is heard.
    using namespace Engine::AudioDetail;
    auto clip = Engine::AudioClip::Create("tone", 1, 48000, std::vector<float>(64, 0.5f)).Value();
    auto source = std::make_shared<SourceState>();
    source->group = mixer->FindGroup("Music");
    std::vector<Voice> voices(1);
    voices[0].clip = clip;
    voices[0].source = source;
    // Filled with 1 so that silence has to be written; 64 floats are 32 stereo frames.
    std::vector<float> out(64, 1.f);
    MixVoices(voices, out.data(), 32, {48000, 2}, 1.f);
    // The comparison is exact: -80 dB applied as a plain gain would leave 0.5 * 0.0001 = 0.00005,
    // so the group must be cut off entirely.
    for (float s : out)
        EXPECT_EQ(s, 0.f);

    controller->MusicVolumeSlider->SetValue(1.f);
    // Rewinds the voice so that the second mix reads the same samples as the first.
    voices[0].position = 0;
    MixVoices(voices, out.data(), 32, {48000, 2}, 1.f);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f) << "full volume again";
}

}  // namespace
