/*
 * Two codecs turn JSON into tween settings and back. Reading assigns the target only once the
 * whole value has parsed, so a throw on a bad name or key leaves the earlier setting in place.
 */
#pragma once
// Tween settings as editor fields: an ease by its name ("InOutSine"), a curve as an array of keys
// [time, value] or [time, value, inTangent, outTangent].
#include <stdexcept>
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace Engine {

template <>
struct FieldCodec<Ease> {
    static void Read(Ease& ease, const Json& j, LoadContext&) {
        auto named = EaseFromName(j.get<std::string>());
        // An unknown name is raised as an exception carrying the lookup's own message.
        if (!named) throw std::runtime_error(named.Error());
        ease = named.Value();
    }
    static void Write(const Ease& ease, Json& j, SaveContext&) { j = std::string(EaseName(ease)); }
};

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(AnimationCurve& curve, const Json& j, LoadContext&) {
        if (!j.is_array()) throw std::runtime_error("a curve is an array of keys");
        std::vector<Keyframe> keys;
        for (const auto& k : j) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                throw std::runtime_error("a curve key is [time, value(, inTangent, outTangent)]");
            // A two-number key such as [0, 1] leaves both tangents as Keyframe initializes them.
            Keyframe key{k[0].get<float>(), k[1].get<float>()};
            if (k.size() == 4) {
                key.InTangent = k[2].get<float>();
                key.OutTangent = k[3].get<float>();
            }
            keys.push_back(key);
        }
        curve = AnimationCurve(std::move(keys));
    }
    // Writes four numbers for every key, tangents included, so a curve read from the short form is
    // saved in the long one, which Read also accepts.
    static void Write(const AnimationCurve& curve, Json& j, SaveContext&) {
        j = Json::array();
        for (const auto& k : curve.Keys())
            j.push_back({k.Time, k.Value, k.InTangent, k.OutTangent});
    }
};

}  // namespace Engine
