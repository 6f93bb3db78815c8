// Sources, the listener and the mixer in a running engine, on the null output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/Frame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"

using namespace Engine;

namespace {

// One frame at 60 per second; the tests turn clip lengths into frame counts with it, as 30 frames
// for half a second.
constexpr float kFrame = 1.f / 60.f;

// A mono clip of one constant sample value, since the tests use only its name and length: 0.5 s
// makes 22050 samples.
std::shared_ptr<AudioClip> Tone(std::string name, float seconds) {
    return AudioClip::Create(std::move(name), 1, 44100,
                             std::vector<float>(size_t(seconds * 44100), 0.1f))
        .Value();
}

// The runtime is built before SetUp runs and is new for each test, so the record of plays and the
// voices start empty.
class AudioSources : public ::testing::Test {
  protected:
    void SetUp() override { RegisterAudioTypes(); }
    App::HeadlessRuntime rt;
    AudioSource* MakeSource(const char* name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSources, PlayRecordsAndEndsWhenTheClipDoes) {
    auto* source = MakeSource();
    source->SetClip(Tone("Beep", 0.5f));
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_EQ(Audio::Played().size(), 1u);
    const auto r = Audio::Played()[0];
    EXPECT_EQ(r.clip, "Beep");
    EXPECT_EQ(r.source, "Speaker");
    EXPECT_FALSE(r.oneShot);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_TRUE(source->isPlaying());

    rt.StepFrames(15, kFrame);  // 0.25 s
    EXPECT_NEAR(source->time(), 0.25f, 0.02f);
    EXPECT_TRUE(source->isPlaying());
    // 31 frames in all, about 0.517 s, just past the clip's end at 0.5 s. An ended source also
    // goes back to time 0.
    rt.StepFrames(16, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(AudioSources, OneShotsMixOverTheClipAndPlayRestartsOnlyTheClip) {
    auto* source = MakeSource("Fx");
    source->SetClip(Tone("Music", 2.f));
    source->SetLoop(true);
    source->Play();
    // Half a second in, so that a restart shows in the position and the one-shots get a later time
    // than the clip.
    rt.StepFrames(30, kFrame);
    source->SetVolume(0.5f);
    source->PlayOneShot(Tone("Shot", 0.3f), 0.6f);
    source->PlayOneShot(Tone("Shell", 0.3f));
    EXPECT_EQ(Audio::ActiveVoices(), 3);

    auto played = Audio::Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_TRUE(played[1].oneShot);
    EXPECT_EQ(played[1].clip, "Shot");
    // The recorded volume is the source's times the shot's own: 0.5 x 0.6 = 0.3. The shell gives
    // no scale and gets the full 0.5.
    EXPECT_NEAR(played[1].volume, 0.3f, 1e-6f);
    EXPECT_NEAR(played[2].volume, 0.5f, 1e-6f);
    EXPECT_GT(played[1].time, played[0].time);

    source->Play();
    // The clip's voice is replaced and not added to: one clip and two one-shots, as before.
    EXPECT_EQ(Audio::ActiveVoices(), 3);
    EXPECT_LT(source->time(), 0.01f);
    // Half a second outlasts the 0.3 s one-shots.
    rt.StepFrames(30, kFrame);
    EXPECT_EQ(Audio::ActiveVoices(), 1);  // the one-shots ended, the clip goes on
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::ActiveVoices(), 0);
}

TEST_F(AudioSources, LoopingKeepsPlayingUntilTheLoopIsTurnedOff) {
    auto* source = MakeSource();
    source->SetClip(Tone("Loop", 0.5f));
    source->SetLoop(true);
    source->Play();
    // 100 frames are about 1.67 s, or 3.3 passes of 0.5 s.
    rt.StepFrames(100, kFrame);  // over three passes
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
    source->SetLoop(false);
    // Turning the loop off lets the current pass finish. 31 frames are longer than a whole pass,
    // so the end is reached from any position.
    rt.StepFrames(31, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, MuteKeepsThePlaceAndPauseHoldsIt) {
    auto* source = MakeSource();
    source->SetClip(Tone("Music", 5.f));
    source->Play();
    rt.StepFrames(60, kFrame);
    source->SetMute(true);
    rt.StepFrames(60, kFrame);
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    // One second heard and one muted make 2 s; had the mute stopped the clip, it would stand at 1
    // s or start over.
    EXPECT_NEAR(source->time(), 2.f, 0.02f);  // went on silently, not restarted

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    rt.StepFrames(60, kFrame);
    // A second went by in pause and the position didn't move.
    EXPECT_NEAR(source->time(), 2.f, 0.02f);
    source->UnPause();
    rt.StepFrames(30, kFrame);
    EXPECT_NEAR(source->time(), 2.5f, 0.02f);
    // UnPause carries on the same play, so no second one is recorded.
    EXPECT_EQ(Audio::Played().size(), 1u);
}

TEST_F(AudioSources, VolumeStaysWithinZeroAndOne) {
    auto* source = MakeSource();
    source->SetVolume(2.f);
    EXPECT_EQ(source->volume(), 1.f);
    source->SetVolume(-1.f);
    EXPECT_EQ(source->volume(), 0.f);
    source->SetVolume(0.3f);
    // NaN fails every comparison, so clamping alone doesn't settle it; the set is ignored and 0.3
    // stays.
    source->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);

    // The listener's volume is held apart from any source and has the same limits.
    AudioListener::SetVolume(0.f);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    AudioListener::SetVolume(3.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioSources, InactiveSourcesStayQuietAndReplayOnAwakeWhenBack) {
    auto* source = MakeSource();
    source->SetClip(Tone("Music", 5.f));
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    LogCapture cap;
    source->Play();
    source->PlayOneShot(Tone("Shot", 0.1f));
    // One message for Play and one for PlayOneShot: both are refused while the object is inactive.
    EXPECT_EQ(cap.Count("Can not play a disabled audio source"), 2);
    EXPECT_FALSE(source->isPlaying());

    // Activation starts the clip by itself, with no call to Play.
    source->gameObject()->SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_EQ(cap.Count("PlayOneShot was called without an audio clip."), 1);
    // The first Play and the replay on activation; the refused calls and the one without a clip
    // leave no record.
    EXPECT_EQ(Audio::Played().size(), 2u);
}

TEST_F(AudioSources, RapidOneShotsAreCappedWithoutCuttingTheClip) {
    auto* source = MakeSource();
    source->SetClip(Tone("Music", 5.f));
    source->Play();
    auto shot = Tone("Shot", 1.f);
    // All in one frame, so no shot can end and free its voice in between.
    for (int i = 0; i < 200; ++i)
        source->PlayOneShot(shot);
    // The limit counts the music's voice too. Room has to come from the shots, since the music
    // must still be playing below.
    EXPECT_LE(Audio::ActiveVoices(), 64);
    // About 1.17 s, past the end of the 1 s shots.
    rt.StepFrames(70, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Audio::ActiveVoices(), 1);
}

TEST_F(AudioSources, DestroyingTheSourceOrEndingTheRuntimeSilencesIt) {
    auto* source = MakeSource();
    source->SetClip(Tone("Music", 5.f));
    source->Play();
    Object::Destroy(source->gameObject());
    // A frame is stepped before the check so that a destruction put off to the end of the frame
    // has happened too.
    rt.StepFrames(1, kFrame);
    EXPECT_EQ(Audio::ActiveVoices(), 0);

    {
        // A second runtime inside the fixture's, with voices, records and listener volume of its
        // own.
        App::HeadlessRuntime inner;
        auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
        other->SetClip(Tone("Music", 5.f));
        other->Play();
        AudioListener::SetVolume(0.f);
        EXPECT_EQ(Audio::ActiveVoices(), 1);
    }
    // The inner runtime's voices, plays and listener volume went with it; the outer keeps its own.
    EXPECT_EQ(Audio::ActiveVoices(), 0);
    // The play made before the block; the inner one is not mixed into this record.
    EXPECT_EQ(Audio::Played().size(), 1u);
    EXPECT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioSources, SceneDataNamesClipsAndGroupsAndCopiesKeepThem) {
    // Scene data names the clip and mixer by resource path. The "AudioSource" type is found by its
    // name, which relies on the registration in SetUp.
    Prefab prefab(Json::parse(R"({"name": "Sfx", "components": [{"type": "AudioSource",
        "fields": {"clip": "Audio/Shot", "volume": 0.7, "loop": true,
                   "outputAudioMixerGroup": {"mixer": "Audio/MainMixer", "group": "SFX"}}}]})"),
                  "test");
    GameObject* go = Instantiate(prefab);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip());
    // The clip's name is the last part of its path.
    EXPECT_EQ(source->clip()->GetName(), "Shot");
    EXPECT_TRUE(source->isPlaying());  // played on awake
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    ASSERT_TRUE(source->outputAudioMixerGroup());
    EXPECT_EQ(source->outputAudioMixerGroup()->GetName(), "SFX");

    auto mixer = Resources::Load<AudioMixer>("Audio/MainMixer");
    // The very same group object, so scene data and code that load this mixer act on shared
    // volumes.
    EXPECT_EQ(mixer->FindGroup("SFX"), source->outputAudioMixerGroup());

    // A clip made in code survives a copy too.
    auto made = Tone("Made", 0.2f);
    // This clip has no resource path to be looked up by, so the copy has to share the clip itself.
    source->SetClip(made);
    auto* copy = Instantiate(*source);
    EXPECT_EQ(copy->clip(), made);
    EXPECT_EQ(copy->outputAudioMixerGroup(), source->outputAudioMixerGroup());

    LogCapture cap;
    Prefab bad(Json::parse(R"({"name": "Bad", "components": [{"type": "AudioSource",
        "fields": {"clip": "Audio/NoSuchSound"}}]})"),
               "bad");
    auto* quiet = Instantiate(bad)->GetComponent<AudioSource>();
    // An unknown clip doesn't fail the prefab: the source is made without one and the path is
    // logged.
    EXPECT_FALSE(quiet->clip());
    EXPECT_TRUE(cap.Contains("no audio clip 'Audio/NoSuchSound'"));
}

TEST_F(AudioSources, MixersLoadByResourcePathAndRejectBadAssets) {
    // Put back before the first assertion, because a failed ASSERT leaves the test at once and
    // later tests would load from the fixture folder.
    const auto assets = Paths::Assets();
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/tests/platform/audio/fixtures/assets");
    auto small = Resources::Load<AudioMixer>("Mixers/Small");
    LogCapture cap;
    auto broken = Resources::Load<AudioMixer>("Mixers/Broken");
    Paths::SetAssets(assets);

    ASSERT_TRUE(small);
    float dB = 0;
    ASSERT_TRUE(small->GetFloat("FX", dB));
    // Gain is 10^(dB / 20), so -6.0206 dB is one half.
    EXPECT_NEAR(dB, -6.0206f, 1e-4f);
    // A group's gain includes those above it, so Ui takes its half from them. Lowering Master by
    // the same amount halves it again, to 0.25.
    EXPECT_NEAR(small->FindGroup("Ui")->Gain(), 0.5f, 1e-4f);  // no volume of its own
    EXPECT_TRUE(small->SetFloat("Master", -6.0206f));
    EXPECT_NEAR(small->FindGroup("Ui")->Gain(), 0.25f, 1e-4f);
    EXPECT_FALSE(broken);
    EXPECT_TRUE(cap.Contains("the parent 'Master' of group 'Child' is not listed before it"));
}

TEST(AudioMixerAsset, BuiltInMixerExposesTheFiveVolumes) {
    auto mixer = AudioMixer::CreateDefault("Audio/MainMixer");
    // Compared in order, so the names have to come out sorted.
    EXPECT_EQ(mixer->ExposedParameters(),
              (std::vector<std::string>{"Master", "Music", "Radio", "SFX", "Voice"}));
    for (const char* name : {"Music", "Radio", "SFX", "Voice"})
        EXPECT_EQ(mixer->FindGroup(name)->parent(), mixer->FindGroup("Master")) << name;

    // Starts at 1 so that reading 0 proves the call wrote it.
    float dB = 1;
    EXPECT_TRUE(mixer->GetFloat("Voice", dB));
    EXPECT_EQ(dB, 0.f);
    EXPECT_TRUE(mixer->SetFloat("Voice", -80.f));
    // By the formula -80 dB would be 0.0001; the bottom of the range counts as full silence
    // instead.
    EXPECT_EQ(mixer->FindGroup("Voice")->Gain(), 0.f);
    EXPECT_EQ(mixer->FindGroup("Music")->Gain(), 1.f);

    LogCapture cap;
    EXPECT_FALSE(mixer->SetFloat("Ambience", 0.f));
    EXPECT_FALSE(mixer->GetFloat("Ambience", dB));
    // Only finite values are taken; the group keeps the 0 dB read just below.
    EXPECT_FALSE(mixer->SetFloat("Music", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(mixer->GetFloat("Music", dB));
    EXPECT_EQ(dB, 0.f);
    // Three calls were refused but two warnings are expected, so a failed return value is not
    // always matched by a log line.
    EXPECT_EQ(cap.Messages(LogType::Warning).size(), 2u);
}

TEST(AudioMixerAsset, MalformedDocumentsAreRefusedWithAReason) {
    // Each document is valid JSON that breaks a rule of the mixer format. The reason is only a
    // fragment of the message, so the rest of the wording may change.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({})", "\"groups\" must be a non-empty array"},
        {R"({"groups": [{"volume": "A"}]})", "every group needs a \"name\""},
        {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "group 'A' is twice"},
        {R"({"groups": [{"name": "A", "parent": "B"}]})", "is not listed before it"},
        {R"({"groups": [{"name": "A", "volume": "V"}, {"name": "B", "volume": "V"}]})",
         "parameter 'V' is twice"},
        {R"({"groups": [{"name": "A", "volume": 3}]})", "is not a string"},
        {R"({"groups": [{"name": "A", "volume": "V"}], "parameters": {"W": 0}})",
         "no group exposes parameter 'W'"},
        {R"({"groups": [{"name": "A", "volume": "V"}], "parameters": {"V": "loud"}})",
         "parameter 'V' is not a number"},
    };
    for (const auto& c : cases) {
        auto mixer = AudioMixer::FromJson(Json::parse(c.json), "M");
        // Asserted, as the error text is read next.
        ASSERT_FALSE(mixer.Ok()) << c.json;
        EXPECT_NE(mixer.Error().find(c.reason), std::string::npos) << mixer.Error();
    }
}

// SDL's dummy driver runs the real output thread with no sound hardware.
TEST_F(AudioSources, SdlOutputMixesOnItsOwnThreadAndFallsBackWithoutADevice) {
    {
        LogCapture cap;
        // SDL picks its driver from this variable when audio starts, so it is set before the
        // output is opened.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        EXPECT_FALSE(Audio::UseSdlOutput());
        EXPECT_FALSE(Audio::IsSdlOutput());
        EXPECT_TRUE(cap.Contains("Audio: no output device"));
    }
    auto* source = MakeSource();
    source->SetClip(Tone("Music", 5.f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());  // the null output still plays and records

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Switches output while the music is playing, and the source has to live through it.
    ASSERT_TRUE(Audio::UseSdlOutput());
    EXPECT_TRUE(Audio::IsSdlOutput());
    source->PlayOneShot(Resources::Load<AudioClip>(SynthClips::Explosion));
    // Moves on with no frames stepped: the device's thread mixes it (waited for, not timed).
    while (source->time() < 0.05f)
        std::this_thread::yield();
    // Back to the null output, which ends the mixing on the device's thread; the source is handed
    // over still playing.
    Audio::UseNullOutput();
    EXPECT_FALSE(Audio::IsSdlOutput());
    EXPECT_TRUE(source->isPlaying());
    // The environment belongs to the whole process, so the setting would otherwise reach later
    // tests.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
