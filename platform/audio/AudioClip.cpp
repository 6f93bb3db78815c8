/*
 * Makes sound clips from ready samples or from a function that runs at the first read, and turns
 * clip references to and from JSON. Create and CreateShared refuse bad input, while a lazy clip's
 * samples are cut or padded to the promised size in Data. A clip with a resource path is saved as
 * that path. Any other is saved as an instance id, which can be read back only while the clip is
 * still alive in the same process.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Resources.h"

namespace Engine {

namespace {

// Clips made in code have no resource path; copying an object that holds one (Instantiate goes
// through the saved form) names the clip by its instance id, looked up here.
struct CodeClips {
    std::mutex lock;
    // The pointers are weak, so being listed here does not keep a clip alive.
    std::unordered_map<uint64_t, std::weak_ptr<AudioClip>> byId;
};
CodeClips& Unnamed() {
    static CodeClips clips;
    return clips;
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::Create(std::string name, int channels, int frequency,
                                                     std::vector<float> samples) {
    return CreateShared(std::move(name), channels, frequency,
                        std::make_shared<const std::vector<float>>(std::move(samples)));
}

Result<std::shared_ptr<AudioClip>> AudioClip::CreateShared(
    std::string name, int channels, int frequency,
    std::shared_ptr<const std::vector<float>> samples) {
    const std::string what = "Audio clip '" + name + "': ";
    if (channels != 1 && channels != 2)
        return Failure{what + "channels must be 1 or 2, not " + std::to_string(channels)};
    if (frequency < 8000 || frequency > 192000)
        return Failure{what + "sample rate " + std::to_string(frequency) + " Hz is out of range"};
    // A null buffer counts as an empty one, so that Data always has something to dereference.
    if (!samples) samples = std::make_shared<const std::vector<float>>();
    // Five samples in stereo leave a remainder of 1 and are refused.
    if (samples->size() % size_t(channels) != 0)
        return Failure{what + "the samples do not make whole frames"};
    for (float s : *samples)
        if (!std::isfinite(s)) return Failure{what + "a sample is not a finite number"};
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = int64_t(samples->size() / size_t(channels));
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int channels, int frequency,
                                                 int64_t frames, Maker make) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = std::max<int64_t>(frames, 0);
    clip->pending_ = std::make_unique<Pending>();
    clip->pending_->make = std::move(make);
    return clip;
}

// pending_ is set at creation and kept after the samples are made, so testing it needs no lock. If
// the maker throws, call_once leaves its flag unset and the next read tries again.
const std::vector<float>& AudioClip::Data() const {
    if (pending_)
        std::call_once(pending_->once, [this] {
            auto made = pending_->make ? pending_->make() : nullptr;
            // The size promised at creation wins: 100 stereo frames want 200 floats, so a maker
            // that gives 150 has them copied and 50 zeros left at the end. An empty or null result
            // becomes all silence.
            const size_t want = size_t(frames_) * size_t(channels_);
            if (!made || made->size() != want) {
                auto fitted = std::make_shared<std::vector<float>>(want, 0.f);
                if (made)
                    std::copy_n(made->begin(), std::min(want, made->size()), fitted->begin());
                made = std::move(fitted);
            }
            data_ = std::move(made);
        });
    return *data_;
}

// The field is assigned only once a clip has been found, so a throw leaves it as it was.
void FieldCodec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& clip, const Json& j,
                                                  LoadContext&) {
    if (j.is_null()) {
        clip.reset();
        return;
    }
    if (j.is_object() && j.contains("instance") && j["instance"].is_number_unsigned()) {
        auto& reg = Unnamed();
        std::lock_guard<std::mutex> hold(reg.lock);
        auto it = reg.byId.find(j["instance"].get<uint64_t>());
        // An unknown id and a clip that has died both end up as null here. Locking the weak
        // pointer also keeps the clip alive from this point on.
        auto found = it == reg.byId.end() ? nullptr : it->second.lock();
        if (!found) throw std::runtime_error("the audio clip made in code no longer exists");
        clip = std::move(found);
        return;
    }
    if (!j.is_string()) throw std::runtime_error("an audio clip is named by its resource path");
    auto path = j.get<std::string>();
    auto loaded = Resources::Load<AudioClip>(path);
    if (!loaded) throw std::runtime_error("no audio clip '" + path + "'");
    clip = std::move(loaded);
}

void FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& clip, Json& j,
                                                   SaveContext&) {
    if (!clip) {
        j = nullptr;
    } else if (!clip->ResourcePath().empty()) {
        j = clip->ResourcePath();
    } else {
        auto& reg = Unnamed();
        std::lock_guard<std::mutex> hold(reg.lock);
        // Entries of dead clips are swept at each such write, so the map does not keep growing.
        // Writing the same clip twice reuses its entry.
        std::erase_if(reg.byId, [](const auto& entry) { return entry.second.expired(); });
        reg.byId[clip->GetInstanceID()] = clip;
        j = Json{{"instance", clip->GetInstanceID()}};
    }
}

}  // namespace Engine
