#pragma once
// Sound data: float PCM, interleaved, mono or stereo. A clip never changes once made, so the
// output thread may read its samples while the game holds or drops it. A clip may make its
// samples when they are first read; its size is known from the start.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Result.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

class AudioClip : public Object {
  public:
    // Samples are interleaved frames (L R L R for stereo) in [-1, 1]. Fails on a channel count
    // other than 1 or 2, a rate outside 8000..192000 Hz, a partial frame or a non-finite sample.
    static Result<std::shared_ptr<AudioClip>> Create(std::string name, int channels, int frequency,
                                                     std::vector<float> samples);
    // The same over samples shared with other clips (generated sounds are made once).
    static Result<std::shared_ptr<AudioClip>> CreateShared(
        std::string name, int channels, int frequency,
        std::shared_ptr<const std::vector<float>> samples);

    // A clip of `frames` frames whose samples `make` gives the first time they are read (on
    // whichever thread reads first; the others wait). Samples beyond `frames` are dropped,
    // missing ones are silence.
    using Maker = std::function<std::shared_ptr<const std::vector<float>>()>;
    static std::shared_ptr<AudioClip> CreateLazy(std::string name, int channels, int frequency,
                                                 int64_t frames, Maker make);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    int64_t samples() const { return frames_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.f; }
    const std::vector<float>& Data() const;
    // Makes the samples now unless they are made (an output about to play the clip).
    void Prepare() const { (void)Data(); }

    // The resource path the clip was loaded by (empty for clips made in code).
    const std::string& ResourcePath() const { return path_; }
    void SetResourcePath(std::string path) { path_ = std::move(path); }

  private:
    AudioClip() = default;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
    // Set once more by Data() for a clip made lazily, behind its flag.
    mutable std::shared_ptr<const std::vector<float>> data_;
    std::string path_;
    // Samples still to be made: taken once, under the flag.
    struct Pending {
        std::once_flag once;
        Maker make;
    };
    std::unique_ptr<Pending> pending_;
};

// A clip field in scene data is its resource path ("Audio/Shot"), or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(std::shared_ptr<AudioClip>& clip, const Json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<AudioClip>& clip, Json& j, SaveContext& ctx);
};

}  // namespace Engine
