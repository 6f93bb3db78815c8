#pragma once
// The 32 object layers by name, and masks of layers for queries. The names come from the
// "Physics-Settings" data asset; layers 0-5 carry the engine's built-in names.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonMath.h"
#include "platform/engine/Resources.h"

namespace Engine {

class TypeBuilder;

// Project-wide physics settings (resource "Physics-Settings").
class PhysicsSettings : public DataAsset {
  public:
    std::vector<std::string> layers;  // index = layer number; "" = unnamed
    bool queriesHitTriggers = true;   // whether queries meet trigger volumes by default

    static void Reflect(TypeBuilder& t);
    // The settings of the running game; the built-in layer names alone when the asset is
    // missing or unreadable (reported once per run).
    static const PhysicsSettings& Current();
};

// A set of layers, one bit per layer. Converts to and from a plain int mask.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(value) >> layer) & 1u);
    }

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none or is out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers. Unknown names add nothing and are reported.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

// In data files a mask is a number, a layer name, or an array of layer names.
void to_json(Json& j, const LayerMask& mask);
void from_json(const Json& j, LayerMask& mask);

}  // namespace Engine
