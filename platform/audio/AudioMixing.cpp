/*
 * Mixes playing voices into one interleaved float buffer and keeps each voice's place in its clip.
 * MixVoices clears the buffer, adds every running voice at its own step and gain, then limits or
 * clamps the sum; AdvanceVoice moves a voice by time alone. Both hand the new position to Settle,
 * which wraps or finishes the voice. Voice::Gain reads the source's group pointer, which is not
 * atomic, so mixing must not overlap a change of group.
 */
#include "platform/audio/AudioMixing.h"

#include <algorithm>
#include <cmath>

namespace Engine::AudioDetail {

namespace {

// Brings a position past the end back into the clip, or ends the voice. True while it plays.
bool Settle(Voice& v, double frames) {
    if (v.position < frames) return true;
    // The remainder is taken rather than one length subtracted, because a single jump may pass the
    // end several times: position 250 in a 100-frame loop lands on 50.
    if (v.Loops() && frames > 0) {
        v.position = std::fmod(v.position, frames);
        return true;
    }
    v.finished = true;
    return false;
}

}  // namespace

float Voice::Gain(float listenerVolume) const {
    if (source->mute.load(std::memory_order_relaxed)) return 0.f;
    float g = source->volume.load(std::memory_order_relaxed) * volumeScale * listenerVolume;
    if (source->group) g *= source->group->Gain();
    // A NaN or infinite product becomes silence, and a negative one is raised to 0 so it cannot
    // invert the signal.
    return std::isfinite(g) ? std::max(g, 0.f) : 0.f;
}

Limiter::Limiter(float ceilingDb, float releaseSeconds)
    : ceiling_(std::pow(10.f, ceilingDb / 20.f)), release_(std::max(releaseSeconds, 1e-3f)) {}

void Limiter::Process(float* samples, int frames, int channels, int frequency) {
    if (frames <= 0 || channels <= 0 || frequency <= 0) return;
    // The share of the missing gain regained per frame: 0.12 s at 48000 Hz gives 1 - exp(-1/5760),
    // about 0.00017, so some 63% is back after 0.12 s.
    const float recover = 1 - std::exp(-1.f / (release_ * float(frequency)));
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + size_t(f) * size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::abs(frame[c]));
        }
        gain_ += (1 - gain_) * recover;
        // Recovery comes first so that this check has the last word on the frame. With a ceiling
        // of 0.891, a peak of 2 pulls the gain to about 0.446; a peak of 0 never reaches the
        // division.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (int c = 0; c < channels; ++c)
            frame[c] = std::clamp(frame[c] * gain_, -ceiling_, ceiling_);
    }
}

void MixVoices(std::vector<Voice>& voices, float* out, int frames, OutputFormat format,
               float listenerVolume, Limiter* master) {
    if (frames <= 0 || format.channels <= 0 || format.frequency <= 0) return;
    const int channels = format.channels;
    std::fill(out, out + size_t(frames) * size_t(channels), 0.f);

    for (Voice& v : voices) {
        if (v.paused || v.finished) continue;
        if (!v.clip || v.clip->samples() == 0) {
            v.finished = true;
            continue;
        }
        const auto& data = v.clip->Data();
        const int cc = v.clip->channels();
        const int64_t n = v.clip->samples();
        // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz output moves 0.91875 frames
        // each time.
        const double step = double(v.clip->frequency()) / format.frequency;
        const bool loop = v.Loops();
        const float gain = v.Gain(listenerVolume);

        if (gain == 0.f) {
            v.position += step * frames;
            Settle(v, double(n));
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            if (!Settle(v, double(n))) break;
            const int64_t i0 = std::min<int64_t>(int64_t(v.position), n - 1);
            // The fraction between two clip frames: position 10.25 reads frame 10 and goes a
            // quarter of the way to frame 11.
            const float t = float(v.position - double(i0));
            int64_t i1 = i0 + 1;
            bool hasNext = true;
            if (i1 >= n) {
                // A loop runs on into its first frame; a clip that ends runs down to silence.
                i1 = 0;
                hasNext = loop;
            }
            auto at = [&](int64_t i, int c) { return data[size_t(i * cc + c)]; };
            const float l0 = at(i0, 0), l1 = hasNext ? at(i1, 0) : 0.f;
            const float left = l0 + (l1 - l0) * t;
            float right = left;
            if (cc == 2) {
                const float r0 = at(i0, 1), r1 = hasNext ? at(i1, 1) : 0.f;
                right = r0 + (r1 - r0) * t;
            }
            float* o = out + size_t(f) * size_t(channels);
            if (channels == 1) {
                // Averaged, so a clip with equal sides keeps its level on a mono output instead of
                // doubling.
                o[0] += gain * 0.5f * (left + right);
            } else {
                o[0] += gain * left;
                o[1] += gain * right;
            }
            v.position += step;
        }
        // The last step may have crossed the end after the loop's own check; settling here
        // finishes the voice in this block, not the next.
        if (!v.finished) Settle(v, double(n));
    }

    if (master) {
        master->Process(out, frames, channels, format.frequency);
        return;
    }
    // Many loud voices at once clip here rather than wrap around in the device.
    for (size_t i = 0, end = size_t(frames) * size_t(channels); i < end; ++i) {
        const float s = out[i];
        out[i] = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    }
}

void AdvanceVoice(Voice& voice, double seconds) {
    if (voice.paused || voice.finished || seconds <= 0) return;
    if (!voice.clip || voice.clip->samples() == 0) {
        voice.finished = true;
        return;
    }
    voice.position += seconds * voice.clip->frequency();
    Settle(voice, double(voice.clip->samples()));
}

}  // namespace Engine::AudioDetail
