// The loudness meter against known signals, and the null output's mix handed to a meter as a
// headless run goes.
#include "platform/audio/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/Frame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

using namespace Engine;

namespace {

constexpr int kRate = 48000;

// `seconds` of a 997 Hz sine of `amplitude` in both channels.
std::vector<float> Sine(double seconds, double amplitude) {
    std::vector<float> out(size_t(seconds * kRate) * 2);
    for (size_t f = 0; f < out.size() / 2; ++f)
        out[2 * f] = out[2 * f + 1] =
            float(amplitude * std::sin(2 * std::numbers::pi * 997 * double(f) / kRate));
    return out;
}

double Measure(const std::vector<std::vector<float>>& parts) {
    LoudnessMeter meter(kRate, 2, 1.f);
    for (const auto& p : parts)
        meter.Add(p.data(), int64_t(p.size() / 2));
    return meter.IntegratedLufs();
}

TEST(KWeighting, MatchesThePublishedCoefficientsAt48kHz) {
    const auto k = KWeighting(kRate);
    EXPECT_NEAR(k[0].b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR(k[0].b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR(k[0].b2, 1.19839281085285, 1e-9);
    EXPECT_NEAR(k[0].a1, -1.69065929318241, 1e-9);
    EXPECT_NEAR(k[0].a2, 0.73248077421585, 1e-9);
    EXPECT_NEAR(k[1].a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR(k[1].a2, 0.99007225036621, 1e-9);
}

TEST(LoudnessMeter, ReadsSinesGatesSilenceAndQuietStretches) {
    // A 1 kHz tone in both channels reads its level in dBFS.
    EXPECT_NEAR(Measure({Sine(5, 1.0)}), 0.0, 0.1);
    EXPECT_NEAR(Measure({Sine(5, 0.1)}), -20.0, 0.1);
    EXPECT_NEAR(Measure({Sine(5, std::pow(10, -16.0 / 20))}), -16.0, 0.1);
    // Silence is below the absolute gate and leaves the figure as it is (but for the few
    // blocks that take in the tone's end).
    EXPECT_NEAR(Measure({Sine(5, 0.1), std::vector<float>(size_t(10 * kRate) * 2, 0.f)}), -20.0,
                0.2);
    // A stretch 20 LU quieter falls under the relative gate; one 6 LU quieter does not.
    EXPECT_NEAR(Measure({Sine(10, 0.1), Sine(10, 0.01)}), -20.0, 0.2);
    EXPECT_LT(Measure({Sine(10, 0.1), Sine(10, 0.05)}), -21.0);
    EXPECT_LE(Measure({}), -70.0);
}

TEST(LoudnessMeter, CountsSamplesNearTheCeilingAndKeepsThePeak) {
    LoudnessMeter meter(kRate, 2, 0.5f);
    // 0.5 dB under 0.5 is 0.472: three samples come that near, the last frame's do not.
    const std::vector<float> frames = {0.5f, -0.49f, 0.48f, 0.1f, 0.46f, -0.3f};
    meter.Add(frames.data(), 3);
    EXPECT_EQ(meter.NearCeiling(), 3);
    EXPECT_FLOAT_EQ(meter.Peak(), 0.5f);
    EXPECT_NEAR(meter.Seconds(), 3.0 / kRate, 1e-12);
}

TEST(MixCapture, HandsOverEveryFrameOfTheMixAsTheFramesGo) {
    RegisterAudioTypes();
    App::HeadlessRuntime rt;
    int64_t frames = 0;
    double sum = 0;
    Audio::CaptureMix([&](const float* samples, int count) {
        for (int i = 0; i < 2 * count; ++i)
            sum += std::abs(samples[i]);
        frames += count;
    });
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(
        AudioClip::Create("Half", 1, 44100, std::vector<float>(44100 / 2, 0.25f)).Value());
    source->Play();
    rt.StepFrames(60, 1.f / 60);
    Audio::CaptureMix({});
    EXPECT_NEAR(double(frames), kRate, 2);
    // Half a second of 0.25 in both channels, then silence; the voice has ended.
    EXPECT_NEAR(sum, 0.25 * 2 * kRate / 2, 0.01 * kRate);
    EXPECT_FALSE(source->isPlaying());
    // Nothing is captured once stopped.
    rt.StepFrames(10, 1.f / 60);
    EXPECT_NEAR(double(frames), kRate, 2);
}

}  // namespace
