// The mixing function on plain buffers: gains, routing, clipping, the master limiter, looping,
// resampling; clips made when first read.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixing.h"

using namespace Engine;
using namespace Engine::AudioDetail;

namespace {

// Samples are interleaved, so a stereo clip needs two values per frame. The default rate equals
// the 48000 Hz output used by the tests, which keeps resampling out of the expected numbers.
std::shared_ptr<AudioClip> ClipOf(std::vector<float> samples, int channels = 1, int rate = 48000) {
    auto clip = AudioClip::Create("test", channels, rate, std::move(samples));
    EXPECT_TRUE(clip.Ok()) << clip.Error();
    return clip.Value();
}

// Without a given source the voice gets a state of its own with default settings; passing one lets
// a test change volume, mute or loop while the voice plays.
Voice VoiceOf(std::shared_ptr<AudioClip> clip, std::shared_ptr<SourceState> source = nullptr) {
    Voice v;
    v.clip = std::move(clip);
    v.source = source ? std::move(source) : std::make_shared<SourceState>();
    return v;
}

std::vector<float> Mix(std::vector<Voice>& voices, int frames, OutputFormat format,
                       float listener = 1.f) {
    // Prefilled with 99, so a frame the mixer fails to write, or adds to instead of overwriting,
    // shows up as a wrong value.
    std::vector<float> out(size_t(frames * format.channels), 99.f);
    MixVoices(voices, out.data(), frames, format, listener);
    return out;
}

TEST(AudioMixer, DecibelsMapToLinearGain) {
    // Gain is 10 to the power of dB / 20, so -6.0206 gives 0.5 and -20 gives 0.1. From -80 down
    // the result is zero, and NaN also counts as silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dB, gain;
    } cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2},
                 {-80, 0}, {-120, 0},        {nan, 0}};
    for (auto c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, 1e-4f) << c.dB;
    // Just above the floor the gain is about 0.0001, within the tolerance used above, so a strict
    // comparison is needed to tell it from silence.
    EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.f);
}

TEST(AudioMixing, GainIsSourceTimesMuteTimesOneShotTimesGroupTimesListener) {
    auto mixer = AudioMixer::CreateDefault("Audio/MainMixer");
    // Each factor is varied alone and then together. In the last row 0.25 is halved by volume,
    // one-shot scale, group and listener: 0.25 / 16 = 0.015625.
    struct Case {
        float volume;
        bool mute;
        float scale;
        float masterDb, sfxDb;
        float listener;
        float expected;
    } cases[] = {
        {1, false, 1, 0, 0, 1, 0.25f},
        {0.5f, false, 1, 0, 0, 1, 0.125f},
        {1, true, 1, 0, 0, 1, 0},
        {1, false, 0.6f, 0, 0, 1, 0.15f},
        {1, false, 1, -6.0206f, 0, 1, 0.125f},
        {1, false, 1, -6.0206f, -6.0206f, 1, 0.0625f},
        {1, false, 1, -80, 0, 1, 0},
        {1, false, 1, 0, -80, 1, 0},
        {1, false, 1, 0, 0, 0, 0},
        {0.5f, false, 0.5f, 0, -6.0206f, 0.5f, 0.015625f},
    };
    for (const auto& c : cases) {
        // The mixer is shared by all rows, so both levels are set again each time. The source is
        // routed to SFX alone, and Master still counts because it is the parent group.
        ASSERT_TRUE(mixer->SetFloat("Master", c.masterDb));
        ASSERT_TRUE(mixer->SetFloat("SFX", c.sfxDb));
        auto source = std::make_shared<SourceState>();
        source->volume = c.volume;
        source->mute = c.mute;
        source->group = mixer->FindGroup("SFX");
        std::vector<Voice> voices{VoiceOf(ClipOf(std::vector<float>(8, 0.25f)), source)};
        voices[0].volumeScale = c.scale;
        auto out = Mix(voices, 4, {48000, 2}, c.listener);
        for (float s : out)
            EXPECT_NEAR(s, c.expected, 1e-6f) << c.volume << " " << c.mute << " " << c.scale << " "
                                              << c.masterDb << " " << c.sfxDb;
    }
}

TEST(AudioMixing, RoutesMonoToBothSidesStereoToItsOwnAndClipsTheSum) {
    std::vector<Voice> voices{VoiceOf(ClipOf({0.5f, -0.25f, 0.5f, -0.25f}, 2)),
                              VoiceOf(ClipOf({0.1f, 0.1f}, 1))};
    auto out = Mix(voices, 2, {48000, 2});
    // The left side is 0.5 + 0.1 and the right side -0.25 + 0.1: the mono clip is added at full
    // level to both.
    EXPECT_NEAR(out[0], 0.6f, 1e-6f);
    EXPECT_NEAR(out[1], -0.15f, 1e-6f);

    std::vector<Voice> mono{VoiceOf(ClipOf({0.5f, -0.25f}, 2))};
    // Stereo folded to one channel is averaged, not summed: (0.5 - 0.25) / 2 = 0.125.
    EXPECT_NEAR(Mix(mono, 1, {48000, 1})[0], 0.125f, 1e-6f);

    std::vector<Voice> loud;
    for (int i = 0; i < 3; ++i) {
        loud.push_back(VoiceOf(ClipOf({0.8f, -0.8f})));
        loud.push_back(VoiceOf(ClipOf({0.8f, -0.8f})));
    }
    // Six voices of 0.8 add up to 4.8, and with no limiter passed the sum is cut to exactly 1 or
    // -1.
    out = Mix(loud, 2, {48000, 1});
    EXPECT_EQ(out[0], 1.f);
    EXPECT_EQ(out[1], -1.f);
}

TEST(AudioMixing, TheMasterLimiterKeepsEverySampleUnderMinusOneDecibelAndLetsGo) {
    // One limiter serves every step of this test because its gain reduction carries over from
    // block to block. The ceiling is 10 to the power of -1 / 20, about 0.8913.
    Limiter master;
    EXPECT_NEAR(master.Ceiling(), 0.8913f, 1e-4f);
    // Eight loud voices of a low tone at once, then a quiet one alone.
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.9f * float(std::sin(double(i) * 0.02));
    std::vector<Voice> loud;
    for (int i = 0; i < 8; ++i)
        loud.push_back(VoiceOf(ClipOf(tone)));
    std::vector<float> out(2 * 4800);
    // The eight voices sum to a peak near 7.2, about eight times the ceiling. The 4800 frames
    // cover some 15 periods of the tone, so both attack and steady state are measured.
    MixVoices(loud, out.data(), 4800, {48000, 2}, 1.f, &master);
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, master.Ceiling());
    EXPECT_GT(peak, 0.85f);  // held at the ceiling, not squashed far below it

    std::vector<Voice> quiet{VoiceOf(ClipOf(std::vector<float>(48000, 0.25f)))};
    out.resize(2 * 24000);
    // Holding 7.2 under 0.8913 takes a gain near 0.12, so the first 0.25 sample comes out around
    // 0.03 and the level then recovers over 24000 frames.
    MixVoices(quiet, out.data(), 24000, {48000, 2}, 1.f, &master);
    EXPECT_LT(out[0], 0.1f);                      // still turned down just after the loud part
    EXPECT_NEAR(out[2 * 24000 - 1], 0.25f, 5e-3f);  // back to full level half a second later
    // Nothing that is not a number leaves it.
    float broken[4] = {std::numeric_limits<float>::quiet_NaN(), 0.5f, 3.f, -3.f};
    master.Process(broken, 2, 2, 48000);
    EXPECT_EQ(broken[0], 0.f);
    for (float s : broken)
        EXPECT_LE(std::abs(s), master.Ceiling());
}

TEST(AudioClip, ALazyClipKnowsItsSizeAndMakesItsSamplesOnceWhenFirstRead) {
    std::atomic<int> made{0};
    // The size is declared up front as 4 stereo frames, 8 values, while the function returns 6.
    // The counter is atomic because the reads below come from several threads.
    auto clip = AudioClip::CreateLazy("lazy", 2, 48000, 4, [&] {
        ++made;
        return std::make_shared<const std::vector<float>>(std::vector<float>{1, 2, 3, 4, 5, 6});
    });
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.f / 48000);
    Voice v = VoiceOf(clip);
    // Moves the voice by about half a frame using only the clip's rate and length, which are known
    // without running the function.
    AdvanceVoice(v, 1e-5);  // the recording output moves on without the samples
    EXPECT_EQ(made, 0);
    std::vector<std::thread> readers;
    // Four threads race to prepare the same clip, and the function must still run exactly once.
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] { clip->Prepare(); });
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(made, 1);
    // Fitted to its size: the extra samples dropped, missing ones silent.
    EXPECT_EQ(clip->Data(), (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0}));
    // A function that returns null leaves a clip of the declared length filled with silence.
    auto empty = AudioClip::CreateLazy("none", 1, 48000, 3, [] { return nullptr; });
    EXPECT_EQ(empty->Data(), (std::vector<float>{0, 0, 0}));
}

TEST(AudioMixing, LoopsWrapWithoutAGapAndOneShotsEnd) {
    auto clip = ClipOf({0.1f, 0.2f, 0.3f, 0.4f});
    auto looping = std::make_shared<SourceState>();
    looping->loop = true;
    std::vector<Voice> voices{VoiceOf(clip, looping)};
    auto out = Mix(voices, 10, {48000, 1});
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_FALSE(voices[0].finished);
    // Ten frames through a four-sample loop end at 10 - 2 * 4 = 2, so the position is kept inside
    // the clip.
    EXPECT_NEAR(voices[0].position, 2.0, 1e-9);

    // The same source's one-shot never loops.
    voices = {VoiceOf(clip, looping)};
    // The flag on the voice overrides the loop setting of the shared source: four samples play,
    // then silence follows and the voice is finished.
    voices[0].oneShot = true;
    out = Mix(voices, 6, {48000, 1});
    EXPECT_NEAR(out[3], 0.4f, 1e-6f);
    EXPECT_EQ(out[4], 0.f);
    EXPECT_EQ(out[5], 0.f);
    EXPECT_TRUE(voices[0].finished);
}

TEST(AudioMixing, ResamplesTheClipToTheOutputRate) {
    // At half the output rate the position moves half a sample per frame, and the values between
    // are interpolated linearly: frame 1 lies midway between 0 and 0.2, giving 0.1.
    std::vector<Voice> voices{VoiceOf(ClipOf({0.f, 0.2f, 0.4f, 0.6f}, 1, 24000))};
    auto out = Mix(voices, 6, {48000, 1});
    const float expected[] = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

TEST(AudioMixing, MutedVoicesMoveOnAndPausedOnesHold) {
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[size_t(i)] = i / 100.f;
    auto source = std::make_shared<SourceState>();
    std::vector<Voice> voices{VoiceOf(ClipOf(ramp), source)};
    source->mute = true;
    auto out = Mix(voices, 10, {48000, 1});
    EXPECT_EQ(out[9], 0.f);
    EXPECT_NEAR(voices[0].position, 10.0, 1e-9);
    source->mute = false;
    // The ramp holds i / 100 at index i, so hearing 0.10 proves that playback resumed at sample
    // 10. This frame moves the position to 11, where the pause below holds it.
    EXPECT_NEAR(Mix(voices, 1, {48000, 1})[0], 0.10f, 1e-6f);

    voices[0].paused = true;
    out = Mix(voices, 10, {48000, 1});
    EXPECT_EQ(out[0], 0.f);
    EXPECT_NEAR(voices[0].position, 11.0, 1e-9);
}

TEST(AudioMixing, NullOutputAdvancesByTime) {
    auto source = std::make_shared<SourceState>();
    Voice v = VoiceOf(ClipOf(std::vector<float>(4800)), source);  // 0.1 s
    AdvanceVoice(v, 0.05);
    EXPECT_NEAR(v.position, 2400, 1e-6);
    EXPECT_FALSE(v.finished);
    source->loop = true;
    // From 2400, another 0.1 s adds 4800 samples and wraps at the end of the clip back to 2400.
    // The same step without looping runs past the end and finishes the voice.
    AdvanceVoice(v, 0.1);
    EXPECT_NEAR(v.position, 2400, 1e-6);
    source->loop = false;
    AdvanceVoice(v, 0.1);
    EXPECT_TRUE(v.finished);
}

// Each refused call breaks one rule: three channels, a rate of 100, an odd number of values for
// stereo, and an infinite sample. Length counts frames, so 88200 stereo values are 44100 samples,
// or one second.
TEST(AudioClip, RejectsMalformedSampleData) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(AudioClip::Create("a", 3, 48000, {0, 0, 0}).Ok());
    EXPECT_FALSE(AudioClip::Create("a", 1, 100, {0}).Ok());
    EXPECT_FALSE(AudioClip::Create("a", 2, 44100, {0, 0, 0}).Ok());
    EXPECT_FALSE(AudioClip::Create("a", 1, 44100, {0, inf}).Ok());
    auto ok = AudioClip::Create("a", 2, 44100, std::vector<float>(88200));
    ASSERT_TRUE(ok.Ok());
    EXPECT_EQ(ok.Value()->samples(), 44100);
    EXPECT_FLOAT_EQ(ok.Value()->length(), 1.f);
}

}  // namespace
