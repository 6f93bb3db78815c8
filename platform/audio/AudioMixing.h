#pragma once
// The mixing core shared by the outputs: voices (one playing clip each) and the function that
// sums them into an output buffer. No device is needed, so it is tested on plain buffers.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace Engine::AudioDetail {

// What a source's voices read while they play. The game changes the numbers at any time; the
// group is changed only under the output lock.
struct SourceState {
    std::atomic<float> volume{1.f};
    std::atomic<bool> mute{false};
    std::atomic<bool> loop{false};
    std::shared_ptr<const AudioMixerGroup> group;  // none: straight to the listener
};

struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<SourceState> source;
    float volumeScale = 1.f;  // a one-shot's own scale; 1 for the source's clip
    bool oneShot = false;
    bool paused = false;
    bool finished = false;
    double position = 0;  // in clip frames

    // Source volume × mute × one-shot scale × mixer group × listener.
    float Gain(float listenerVolume) const;
    // One-shots never loop; the source's own clip follows its loop switch.
    bool Loops() const { return !oneShot && source->loop.load(std::memory_order_relaxed); }
};

struct OutputFormat {
    int frequency = 48000;
    int channels = 2;
};

// The master limiter: no sample leaves louder than the ceiling. A frame that would is brought
// down at once (all channels together, so the stereo picture holds), and the gain comes back
// up over the release time.
class Limiter {
  public:
    explicit Limiter(float ceilingDb = -1.f, float releaseSeconds = 0.12f);
    void Process(float* samples, int frames, int channels, int frequency);
    float Ceiling() const { return ceiling_; }

  private:
    float ceiling_;
    float release_;
    float gain_ = 1;
};

// Writes `frames` interleaved frames into `out`: the sum of every voice that is neither paused
// nor finished, resampled to the output rate, then through `master` when given (else each
// sample clamped to [-1, 1]). Moves the voices on and marks those that reached their end (unless
// looping) finished. Silent voices still move on, so a muted source keeps its place.
void MixVoices(std::vector<Voice>& voices, float* out, int frames, OutputFormat format,
               float listenerVolume, Limiter* master = nullptr);

// Moves a voice on by `seconds` without producing sound (the null output).
void AdvanceVoice(Voice& voice, double seconds);

}  // namespace Engine::AudioDetail
