/*
 * Turns a stream of interleaved samples into a gated loudness figure. Add runs each sample through
 * its channel's pair of filters and folds the squares into 100 ms steps; IntegratedLufs builds the
 * overlapping blocks from the stored steps, changing nothing. Filter state and the unfinished step
 * carry over between calls to Add, so audio may arrive in pieces of any size but must arrive in
 * order.
 */
#include "platform/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// A block is four steps of 100 ms: 400 ms, a new one every 100 ms.
constexpr int kStepsPerBlock = 4;
constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;

double Lufs(double meanSquare) {
    // Silence has no logarithm, so it gets a value far below both gates.
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -1e9;
}

}  // namespace

std::array<Biquad, 2> KWeighting(int frequency) {
    const double fs = frequency;
    std::array<Biquad, 2> k;
    {  // the high shelf: +4 dB above about 1.7 kHz
        const double gain = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
        // The tangent prewarps the corner, keeping it at f0 whatever the sample rate.
        const double kk = std::tan(std::numbers::pi * f0 / fs);
        const double vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + kk / q + kk * kk;
        Biquad& s = k[0];
        s.b0 = (vh + vb * kk / q + kk * kk) / a0;
        s.b1 = 2 * (kk * kk - vh) / a0;
        s.b2 = (vh - vb * kk / q + kk * kk) / a0;
        s.a1 = 2 * (kk * kk - 1) / a0;
        s.a2 = (1 - kk / q + kk * kk) / a0;
    }
    {  // the high pass below about 38 Hz
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double kk = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1 + kk / q + kk * kk;
        Biquad& s = k[1];
        s.b0 = 1, s.b1 = -2, s.b2 = 1;
        s.a1 = 2 * (kk * kk - 1) / a0;
        s.a2 = (1 - kk / q + kk * kk) / a0;
    }
    return k;
}

// Rates and channel counts below 1 are raised to 1, so no later division meets zero.
LoudnessMeter::LoudnessMeter(int frequency, int channels, float ceiling)
    : frequency_(std::max(frequency, 1)),
      channels_(std::max(channels, 1)),
      nearLevel_(ceiling * float(std::pow(10.0, -kNearCeilingDb / 20))),
      filters_(size_t(channels_), KWeighting(frequency_)),
      stepLength_(std::max(frequency_ / 10, 1)) {}

void LoudnessMeter::Add(const float* interleaved, int64_t frames) {
    for (int64_t f = 0; f < frames; ++f) {
        const float* frame = interleaved + f * channels_;
        for (int c = 0; c < channels_; ++c) {
            const float s = frame[c];
            const float magnitude = std::abs(s);
            peak_ = std::max(peak_, magnitude);
            nearCeiling_ += magnitude >= nearLevel_;
            auto& [shelf, highPass] = filters_[size_t(c)];
            const double weighted = highPass.Next(shelf.Next(s));
            stepSum_ += weighted * weighted;
        }
        if (++stepFrames_ == stepLength_) {
            // Divided by frames, not samples, so channels add up: one signal in two channels reads
            // about 3 dB louder than in one.
            steps_.push_back(stepSum_ / stepLength_);
            stepSum_ = 0;
            stepFrames_ = 0;
        }
    }
    frames_ += frames;
}

double LoudnessMeter::IntegratedLufs() const {
    std::vector<double> blocks;
    // Ten steps give seven blocks; fewer than four give none.
    for (size_t end = kStepsPerBlock; end <= steps_.size(); ++end) {
        double sum = 0;
        for (size_t i = end - kStepsPerBlock; i < end; ++i)
            sum += steps_[i];
        blocks.push_back(sum / kStepsPerBlock);
    }
    auto meanAbove = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (Lufs(z) > gate) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    const double loud = meanAbove(kAbsoluteGate);
    // Without this return, silence would come out as -1e9.
    if (loud <= 0) return kAbsoluteGate;
    // A first mean of -20 sets the gate at -30; one of -65 would give -75, so -70 holds.
    return Lufs(meanAbove(std::max(kAbsoluteGate, Lufs(loud) + kRelativeGate)));
}

}  // namespace Engine
