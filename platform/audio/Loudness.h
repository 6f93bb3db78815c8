#pragma once
// Loudness of a mix as ITU-R BS.1770 measures it: each channel K-weighted (a high shelf for the
// head's effect, then a high pass), mean squares over blocks of 400 ms that overlap by 75 %, and
// the integrated figure over the blocks above an absolute gate of -70 LUFS and then above a
// relative gate 10 LU below their mean. Beside it the meter counts the samples that come close to
// a ceiling (how often a limiter there has work) and keeps the peak.
#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

// One second-order section, direct form I.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Next(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the K-weighting for a sample rate.
std::array<Biquad, 2> KWeighting(int frequency);

class LoudnessMeter {
  public:
    // Samples within this many dB of the ceiling count as near it.
    static constexpr double kNearCeilingDb = 0.5;

    // For interleaved frames of `channels` channels (weighted alike: left, right or mono) at
    // `frequency` Hz, with a limiter whose ceiling is `ceiling` (linear).
    LoudnessMeter(int frequency, int channels, float ceiling);

    void Add(const float* interleaved, int64_t frames);

    // Integrated loudness in LUFS; -70 or lower when no block passed the gate (silence).
    double IntegratedLufs() const;
    // Samples (of any channel) within kNearCeilingDb of the ceiling.
    int64_t NearCeiling() const { return nearCeiling_; }
    double Seconds() const { return double(frames_) / frequency_; }
    // The largest magnitude of any sample.
    float Peak() const { return peak_; }

  private:
    int frequency_;
    int channels_;
    float nearLevel_;
    std::vector<std::array<Biquad, 2>> filters_;  // one pair per channel
    int64_t frames_ = 0;
    int64_t nearCeiling_ = 0;
    float peak_ = 0;
    // Sum of squares of the weighted signal over the current 100 ms step, all channels.
    double stepSum_ = 0;
    int stepFrames_ = 0;
    int stepLength_;
    std::vector<double> steps_;  // mean squares of the finished steps (4 make a block)
};

}  // namespace Engine
