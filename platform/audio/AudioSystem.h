#pragma once
// Inside the audio library: the output device, one for the program, and the audio of each
// runtime (its voices, what it played, the listener's volume). The device's thread mixes the
// voices of the newest runtime's audio under the output's `lock`; everything else here runs on
// the main thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixing.h"
#include "platform/engine/Runtime.h"

namespace Engine::AudioDetail {

class System;

class Output {
  public:
    static Output& Get();

    bool UseSdl();
    void UseNull();
    bool IsSdl() const { return device_ != 0; }
    void SetGroup(SourceState& source, std::shared_ptr<const AudioMixerGroup> group);
    // Under `lock`.
    void SetCapture(Audio::MixSink sink);
    bool Capturing() const { return bool(capture_); }
    // Mixes `seconds` of `voices` into the capture sink (moving them on as the device would).
    void Capture(std::vector<Voice>& voices, double seconds, float listenerVolume);

    std::mutex lock;
    System* mixed = nullptr;  // whose voices the device plays (under `lock`)

  private:
    Output() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    OutputFormat format_;
    Limiter limiter_;  // on the device's whole mix
    Audio::MixSink capture_;
    Limiter captureLimiter_;
    double captureCarry_ = 0;  // a part of a frame still to capture
    std::vector<float> captureBuffer_;
};

// A facility of the runtime, made on first use. At the end of each frame (the frame's list calls
// FrameEnd) the voices that have ended are dropped (on the null output they move on with the frame
// clock first).
class System final {
  public:
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The current runtime's audio, made when missing; Find answers null instead.
    static System& Get() { return Runtime::Current().Facility<System>(); }
    static System* Find();

    // Starts a voice of `source`; answers its id.
    uint64_t Start(const std::shared_ptr<SourceState>& source,
                   std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot,
                   AudioPlayRecord record);
    // Ends every voice of `source`, or only voice `id` when it is not 0.
    void Stop(const SourceState* source, uint64_t id = 0);
    void SetPaused(const SourceState* source, bool paused);
    bool IsPlaying(const SourceState* source);
    // Seconds into voice `id`; negative when it no longer plays.
    double VoiceTime(uint64_t id);

    std::vector<AudioPlayRecord> Played();
    void ClearPlayed();
    int ActiveVoices();

    void FrameEnd();

    std::atomic<float> listenerVolume{1.f};

  private:
    // Moves null-output voices on to the frame clock and drops finished voices. Under the
    // output's lock.
    void Sync();
    friend class Output;

    const Runtime& runtime_;
    std::vector<Voice> voices_;
    std::deque<AudioPlayRecord> played_;
    uint64_t nextVoice_ = 1;
    double clockTime_ = 0;
    System* previous_ = nullptr;  // the audio the device played before this one
};

}  // namespace Engine::AudioDetail
