#pragma once
// The audio mixer: a tree of groups whose volumes are exposed parameters in decibels. Sources
// route into a group; a group's gain is its own volume times its parents'. Parameters are read by
// the output thread while the game sets them, so each is an atomic value.
//
// Asset (PATH.json under the resources folder):
//   {"groups": [{"name": "Master", "volume": "Master"},
//               {"name": "SFX", "parent": "Master", "volume": "SFX"}],
//    "parameters": {"SFX": -6}}                  (optional starting values, dB; default 0)
// "Audio/MainMixer" is built in: Master with Music, Radio, SFX and Voice under it, each group's
// volume exposed under the group's name.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonMath.h"
#include "platform/engine/Object.h"
#include "platform/engine/Result.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

class AudioMixer;

namespace AudioDetail {
struct MixerParams {
    std::vector<std::string> names;
    std::unique_ptr<std::atomic<float>[]> values;  // dB, one per name
};
}  // namespace AudioDetail

class AudioMixerGroup : public Object {
  public:
    const std::shared_ptr<const AudioMixerGroup>& parent() const { return parent_; }
    // The exposed parameter that holds this group's volume; empty when it has none (0 dB).
    const std::string& VolumeParameter() const;
    // Linear gain of this group times its parents'; safe from any thread.
    float Gain() const;
    // The resource path of the mixer this group belongs to.
    const std::string& MixerPath() const { return mixerPath_; }

  private:
    friend class AudioMixer;
    std::shared_ptr<const AudioMixerGroup> parent_;
    std::shared_ptr<AudioDetail::MixerParams> params_;
    int param_ = -1;
    std::string mixerPath_;
};

class AudioMixer : public Object {
  public:
    // At or below this level a group is silent.
    static constexpr float kSilentDb = -80.f;
    // 0 dB = 1, -6.02 dB ≈ 0.5, -80 dB and below = 0.
    static float DecibelsToGain(float dB);

    static Result<std::shared_ptr<AudioMixer>> FromJson(const Json& doc, std::string path);
    // The built-in mixer described above.
    static std::shared_ptr<AudioMixer> CreateDefault(std::string path);

    // Sets an exposed parameter in dB; false (with a warning) for an unknown name or a value
    // that is not a finite number.
    bool SetFloat(std::string_view name, float dB);
    // Reads an exposed parameter in dB; false when there is no such parameter.
    bool GetFloat(std::string_view name, float& dB) const;
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups_; }
    const std::vector<std::string>& ExposedParameters() const { return params_->names; }
    const std::string& Path() const { return path_; }

  private:
    AudioMixer() = default;
    int ParamIndex(std::string_view name) const;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::shared_ptr<AudioDetail::MixerParams> params_;
    std::string path_;
};

// The name of the built-in mixer's resource.
inline constexpr std::string_view kMainMixerPath = "Audio/MainMixer";

// A mixer field in scene data is its resource path, or null.
template <>
struct FieldCodec<std::shared_ptr<AudioMixer>> {
    static void Read(std::shared_ptr<AudioMixer>& mixer, const Json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<AudioMixer>& mixer, Json& j, SaveContext& ctx);
};

// A group field: {"mixer": "Audio/MainMixer", "group": "SFX"}, or null.
template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
    static void Read(std::shared_ptr<AudioMixerGroup>& group, const Json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<AudioMixerGroup>& group, Json& j, SaveContext& ctx);
};

}  // namespace Engine
