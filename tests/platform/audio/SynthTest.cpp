// The generated sounds: all there, audible, in range, the same every time; the music loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/Frame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"

using namespace Engine;

namespace {

TEST(Synth, EveryGameSoundLoadsAudibleAndWithinRange) {
    RegisterAudioTypes();
    App::HeadlessRuntime rt;
    for (auto name : SynthClips::All) {
        SCOPED_TRACE(std::string(name));
        auto clip = Resources::Load<AudioClip>(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->ResourcePath(), name);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 40.f);
        double energy = 0;
        float peak = 0;
        for (float s : clip->Data()) {
            energy += double(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(std::sqrt(energy / double(clip->Data().size())), 0.01);
    }
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/Nothing"));
}

TEST(Synth, SameSamplesEveryTime) {
    for (auto name : {SynthClips::Shot, SynthClips::Explosion, SynthClips::Music}) {
        const auto a = Synth::Generate(name);
        const auto b = Synth::Generate(name);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << name;
        EXPECT_EQ(Synth::Make(name)->Data(), a) << name;
    }
}

// How strongly `hz` sounds in the music (both channels) from `from` to `to` seconds: one bin of
// a Hann-windowed Fourier sum.
double Strength(const std::vector<float>& music, double hz, double from, double to) {
    const size_t first = size_t(from * Synth::kSampleRate),
                 count = size_t((to - from) * Synth::kSampleRate);
    double re = 0, im = 0;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = first + k;
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(k) / double(count - 1));
        const double x = (music[i * 2] + music[i * 2 + 1]) * window;
        const double angle = 2 * std::numbers::pi * hz * double(k) / Synth::kSampleRate;
        re += x * std::cos(angle);
        im += x * std::sin(angle);
    }
    return std::hypot(re, im);
}

TEST(Synth, EachSectionsArpeggioSoundsEveryToneOfItsChord) {
    const auto music = Synth::Generate(SynthClips::Music);
    // The first bar of the sections without the tune at the chord's own pitch (two seconds a
    // bar), past the tails of the bar before, and its chord.
    struct Bar {
        int index;
        int chord[3];
    };
    for (const Bar& bar : {Bar{0, {69, 72, 76}}, Bar{8, {65, 69, 72}}, Bar{12, {69, 72, 76}}}) {
        double strength[3], loudest = 0;
        for (int k = 0; k < 3; ++k) {
            const double hz = 440.0 * std::pow(2.0, (bar.chord[k] - 69) / 12.0);
            strength[k] = Strength(music, hz, bar.index * 2.0 + 0.25, bar.index * 2.0 + 2.0);
            loudest = std::max(loudest, strength[k]);
        }
        // Every tone sounds at nearly 0.4 of the loudest or more; an arpeggio stuck on one tone
        // leaves another below 0.1.
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(strength[k], 0.2 * loudest) << "bar " << bar.index << ", tone " << k;
    }
}

TEST(Synth, MusicIsSixteenBarsThatVaryAndLoopWithoutASeamAndOneShotsEndInSilence) {
    auto music = Synth::Make(SynthClips::Music);
    ASSERT_EQ(music->channels(), 2);
    EXPECT_NEAR(music->length(), 32.f, 1e-3f);  // sixteen bars at 120 beats a minute
    const auto& d = music->Data();
    const size_t frames = d.size() / 2;
    // The step from the last frame back to the first is no larger than steps inside the clip.
    float largest = 0;
    for (size_t i = 1; i < frames; ++i)
        for (size_t c = 0; c < 2; ++c)
            largest = std::max(largest, std::abs(d[i * 2 + c] - d[(i - 1) * 2 + c]));
    for (size_t c = 0; c < 2; ++c)
        EXPECT_LE(std::abs(d[c] - d[(frames - 1) * 2 + c]), largest);
    // The start is not silent: the last bar's tails run on into it.
    EXPECT_NE(d[0], 0.f);
    // The four sections (8 s each) are not one section four times: each differs from the first
    // by a good part of the music's own loudness.
    const size_t section = frames / 4;
    auto rms = [&](size_t from, size_t count, size_t other) {
        double sum = 0;
        for (size_t i = 0; i < count * 2; ++i) {
            const double v = d[from * 2 + i] - (other == SIZE_MAX ? 0.0 : d[other * 2 + i]);
            sum += v * v;
        }
        return std::sqrt(sum / double(count * 2));
    };
    const double level = rms(0, section, SIZE_MAX);
    for (size_t k = 1; k < 4; ++k)
        EXPECT_GT(rms(k * section, section, 0), 0.3 * level) << "section " << k;

    for (auto name : {SynthClips::Shot, SynthClips::GameOver, SynthClips::ButtonClick})
        EXPECT_EQ(Synth::Make(name)->Data().back(), 0.f) << name;
}

}  // namespace
