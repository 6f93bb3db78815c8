#pragma once
// Sound data: float PCM, interleaved, mono or stereo. A clip never changes once made, so the
// output thread may read its samples while the game holds or drops it.
#include <cstdint>
#include <memory>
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

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    int64_t samples() const { return frames_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.f; }
    const std::vector<float>& Data() const { return *data_; }

    // The resource path the clip was loaded by (empty for clips made in code).
    const std::string& ResourcePath() const { return path_; }
    void SetResourcePath(std::string path) { path_ = std::move(path); }

  private:
    AudioClip() = default;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
    std::shared_ptr<const std::vector<float>> data_;
    std::string path_;
};

// A clip field in scene data is its resource path ("Audio/Shot"), or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(std::shared_ptr<AudioClip>& clip, const Json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<AudioClip>& clip, Json& j, SaveContext& ctx);
};

}  // namespace Engine
