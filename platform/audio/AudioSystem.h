#pragma once
// Inside the audio library: the voices of every source and the output they go to. The output
// thread reads the voices under `lock`; everything else here runs on the main thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixing.h"

namespace Engine::AudioDetail {

class System {
  public:
    static System& Get();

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
    void SetGroup(SourceState& source, std::shared_ptr<const AudioMixerGroup> group);

    std::atomic<float> listenerVolume{1.f};
    // Joins the current runtime once: its end drops every voice and record and sets the
    // listener's volume back to 1.
    void Join();

    bool UseSdl();
    void UseNull();
    bool IsSdl() const { return device_ != 0; }
    std::vector<AudioPlayRecord> Played();
    void ClearPlayed();
    int ActiveVoices();

  private:
    System() = default;
    // Moves null-output voices on to the frame clock and drops finished voices. Under `lock`.
    void Sync();
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::mutex lock_;
    std::vector<Voice> voices_;
    std::deque<AudioPlayRecord> played_;
    uint64_t nextVoice_ = 1;
    uint64_t clockRuntime_ = 0;
    double clockTime_ = 0;
    uint32_t device_ = 0;
    OutputFormat format_;
};

}  // namespace Engine::AudioDetail
