/*
 * Turns a JSON description into a tree of mixer groups whose volumes, in decibels, can change
 * while sound plays. FromJson checks the group list, lays out one shared table of parameter names
 * and atomic values, and then makes the groups, which point into that table by index. SetFloat
 * stores into the table, and Gain multiplies the values from a group up to its root. After loading
 * only the values change, not the names or their order, so both work without a lock.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace Engine {

namespace {

// An empty parent marks a root, and an empty volume a group without a parameter; leaving the key
// out and giving an empty string come to the same.
struct GroupEntry {
    std::string name, parent, volume;
};

}  // namespace

const std::string& AudioMixerGroup::VolumeParameter() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return param_ < 0 ? none : params_->names[size_t(param_)];
}

// Gains multiply up the chain: a group at -20 dB under a parent at -20 dB gives 0.1 × 0.1 = 0.01,
// provided kSilentDb lies lower. One silent ancestor silences the group, and a group without a
// parameter counts as 1.
float AudioMixerGroup::Gain() const {
    float gain = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get())
        if (g->param_ >= 0)
            gain *= AudioMixer::DecibelsToGain(
                g->params_->values[size_t(g->param_)].load(std::memory_order_relaxed));
    return gain;
}

float AudioMixer::DecibelsToGain(float dB) {
    if (!(dB > kSilentDb)) return 0.f;  // also catches NaN
    // Each 20 dB is a factor of 10 in amplitude, so 0 dB gives 1 and 20 dB gives 10.
    return std::pow(10.f, dB / 20.f);
}

// Every failure is returned before the mixer is handed out, so a caller gets a complete mixer or a
// message, not a half-built one.
Result<std::shared_ptr<AudioMixer>> AudioMixer::FromJson(const Json& doc, std::string path) {
    const std::string what = "Audio mixer '" + path + "': ";
    if (!doc.is_object() || !doc.contains("groups") || !doc["groups"].is_array() ||
        doc["groups"].empty())
        return Failure{what + "\"groups\" must be a non-empty array"};

    std::vector<GroupEntry> entries;
    for (const auto& g : doc["groups"]) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() ||
            g["name"].get<std::string>().empty())
            return Failure{what + "every group needs a \"name\""};
        GroupEntry s{g["name"].get<std::string>(), {}, {}};
        for (auto [key, field] : {std::pair{"parent", &s.parent}, {"volume", &s.volume}}) {
            if (!g.contains(key)) continue;
            if (!g[key].is_string())
                return Failure{what + "\"" + key + "\" of group '" + s.name + "' is not a string"};
            *field = g[key].get<std::string>();
        }
        for (const auto& earlier : entries)
            if (earlier.name == s.name) return Failure{what + "group '" + s.name + "' is twice"};
        // Parents come first, so the tree has no cycles.
        if (!s.parent.empty()) {
            // A group that names itself as its parent fails here too, because it joins the entries
            // only after this check.
            bool known = false;
            for (const auto& earlier : entries)
                known = known || earlier.name == s.parent;
            if (!known)
                return Failure{what + "the parent '" + s.parent + "' of group '" + s.name +
                               "' is not listed before it"};
        }
        entries.push_back(std::move(s));
    }

    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->SetName(path);
    mixer->path_ = path;
    mixer->params_ = std::make_shared<AudioDetail::MixerParams>();
    auto& names = mixer->params_->names;
    for (const auto& s : entries) {
        if (s.volume.empty()) continue;
        // Two groups cannot share a parameter: a name has to lead to a single index.
        for (const auto& n : names)
            if (n == s.volume) return Failure{what + "parameter '" + s.volume + "' is twice"};
        names.push_back(s.volume);
    }
    // Sized once, after all names are known, since atomics cannot be moved into a larger array.
    mixer->params_->values = std::make_unique<std::atomic<float>[]>(names.size());
    // 0 dB is a gain of 1, so a parameter the document does not set leaves the sound unchanged.
    for (size_t i = 0; i < names.size(); ++i)
        mixer->params_->values[i].store(0.f);

    if (doc.contains("parameters")) {
        const auto& start = doc["parameters"];
        if (!start.is_object()) return Failure{what + "\"parameters\" must be an object"};
        for (auto it = start.begin(); it != start.end(); ++it) {
            int index = mixer->ParamIndex(it.key());
            if (index < 0) return Failure{what + "no group exposes parameter '" + it.key() + "'"};
            if (!it.value().is_number() || !std::isfinite(it.value().get<double>()))
                return Failure{what + "parameter '" + it.key() + "' is not a number"};
            mixer->params_->values[size_t(index)].store(it.value().get<float>());
        }
    }

    for (const auto& s : entries) {
        auto group = std::make_shared<AudioMixerGroup>();
        group->SetName(s.name);
        // Each group shares ownership of the table, so it keeps working if a source holds it after
        // the mixer is gone.
        group->params_ = mixer->params_;
        group->param_ = s.volume.empty() ? -1 : mixer->ParamIndex(s.volume);
        group->mixerPath_ = path;
        // The parent is already in groups_, because groups are made in listed order and parents
        // were required to come first.
        if (!s.parent.empty()) group->parent_ = mixer->FindGroup(s.parent);
        mixer->groups_.push_back(std::move(group));
    }
    return mixer;
}

// Builds a root with four children, each with a parameter of its own name, and sends it through
// FromJson like a loaded document. The names are fixed and distinct and the root comes first, so
// the result is taken without a test.
std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string path) {
    Json doc = {{"groups", Json::array({{{"name", "Master"}, {"volume", "Master"}}})}};
    for (const char* name : {"Music", "Radio", "SFX", "Voice"})
        doc["groups"].push_back({{"name", name}, {"parent", "Master"}, {"volume", name}});
    return FromJson(doc, std::move(path)).Value();
}

int AudioMixer::ParamIndex(std::string_view name) const {
    for (size_t i = 0; i < params_->names.size(); ++i)
        if (params_->names[i] == name) return int(i);
    return -1;
}

// An unknown name or a non-finite value is refused with a warning and the old value stays. The
// store can be relaxed because each value stands alone and no other data depends on its order.
bool AudioMixer::SetFloat(std::string_view name, float dB) {
    int index = ParamIndex(name);
    if (index < 0) {
        Debug::LogWarning("Audio mixer '" + path_ + "' exposes no parameter '" + std::string(name) +
                          "'.");
        return false;
    }
    // Without this check NaN would turn into silence and positive infinity into an infinite gain.
    if (!std::isfinite(dB)) {
        Debug::LogWarning("Audio mixer '" + path_ + "': parameter '" + std::string(name) +
                          "' needs a finite value in dB; it was left as it was.");
        return false;
    }
    params_->values[size_t(index)].store(dB, std::memory_order_relaxed);
    return true;
}

// For an unknown name dB is left untouched and, unlike in SetFloat, nothing is logged.
bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
    int index = ParamIndex(name);
    if (index < 0) return false;
    dB = params_->values[size_t(index)].load(std::memory_order_relaxed);
    return true;
}

// FromJson refuses repeated names, so the first match is the only one. FromJson also calls this
// while groups_ is still being filled.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->GetName() == name) return g;
    return nullptr;
}

void FieldCodec<std::shared_ptr<AudioMixer>>::Read(std::shared_ptr<AudioMixer>& mixer,
                                                   const Json& j, LoadContext&) {
    if (j.is_null()) {
        mixer.reset();
        return;
    }
    if (!j.is_string()) throw std::runtime_error("an audio mixer is named by its resource path");
    auto loaded = Resources::Load<AudioMixer>(j.get<std::string>());
    if (!loaded) throw std::runtime_error("no audio mixer '" + j.get<std::string>() + "'");
    mixer = std::move(loaded);
}

// A mixer without a path has no name to be found by, so it is saved as null, and reading that back
// clears the field.
void FieldCodec<std::shared_ptr<AudioMixer>>::Write(const std::shared_ptr<AudioMixer>& mixer,
                                                    Json& j, SaveContext&) {
    j = mixer && !mixer->Path().empty() ? Json(mixer->Path()) : Json(nullptr);
}

// A group is found through its mixer, so both the path and the name must resolve. The field
// changes only when they do; otherwise this throws and leaves it alone.
void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Read(std::shared_ptr<AudioMixerGroup>& group,
                                                        const Json& j, LoadContext&) {
    if (j.is_null()) {
        group.reset();
        return;
    }
    if (!j.is_object() || !j.contains("mixer") || !j["mixer"].is_string() || !j.contains("group") ||
        !j["group"].is_string())
        throw std::runtime_error("a mixer group is {\"mixer\": path, \"group\": name}");
    auto mixerPath = j["mixer"].get<std::string>();
    auto mixer = Resources::Load<AudioMixer>(mixerPath);
    if (!mixer) throw std::runtime_error("no audio mixer '" + mixerPath + "'");
    auto found = mixer->FindGroup(j["group"].get<std::string>());
    if (!found)
        throw std::runtime_error("audio mixer '" + mixerPath + "' has no group '" +
                                 j["group"].get<std::string>() + "'");
    group = std::move(found);
}

void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Write(
    const std::shared_ptr<AudioMixerGroup>& group, Json& j, SaveContext&) {
    if (group && !group->MixerPath().empty())
        j = Json{{"mixer", group->MixerPath()}, {"group", group->GetName()}};
    else
        j = nullptr;
}

}  // namespace Engine
