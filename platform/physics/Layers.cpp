/*
 * Turns layer names into numbers and bit masks and back, both for code and for masks in JSON data.
 * Lookups go through PhysicsSettings::Current, which uses the table kept by the running runtime
 * and falls back to fixed names when there is no runtime or no asset. The position of a name in
 * the list is its layer number, and that number is its bit in a mask.
 */
#include "platform/physics/Layers.h"

#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

namespace {

constexpr const char* kSettingsPath = "Physics-Settings";

// The empty fourth entry keeps layer 3 unnamed, so "Water" stays at 4 and its mask bit is 1 << 4 =
// 16.
const PhysicsSettings& BuiltIn() {
    static const PhysicsSettings* settings = [] {
        auto* s = new PhysicsSettings();  // lives for the program
        s->layers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
        return s;
    }();
    return *settings;
}

// The layer table of one runtime: the settings asset, read when first asked for (a missing one
// is reported once per run).
struct LayerTable {
    LayerTable();
    std::shared_ptr<PhysicsSettings> asset;
};

LayerTable::LayerTable() {
    static bool loaderRegistered = false;
    // The flag outlives the table, so the loader is registered once per process while each new
    // table loads the asset again.
    if (!loaderRegistered) {
        Resources::RegisterDataAsset<PhysicsSettings>();
        loaderRegistered = true;
    }
    asset = Resources::Load<PhysicsSettings>(kSettingsPath);
    if (!asset) {
        Debug::LogError(
            "[Physics] The settings asset 'Physics-Settings' is missing or unreadable; only the "
            "built-in layer names are known.");
    } else if (asset->layers.size() > static_cast<size_t>(LayerMask::kLayerCount)) {
        Debug::LogError("[Physics] 'Physics-Settings' names more than 32 layers; the rest are "
                        "ignored.");
        // With at most 32 entries, an index from NameToLayer is a valid shift for a 32-bit mask.
        asset->layers.resize(LayerMask::kLayerCount);
    }
}

}  // namespace

void PhysicsSettings::Reflect(TypeBuilder& t) {
    t.Field("layers", &PhysicsSettings::layers);
    t.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
}

const PhysicsSettings& PhysicsSettings::Current() {
    if (!Runtime::HasCurrent()) return BuiltIn();
    const LayerTable& table = Runtime::Current().Facility<LayerTable>();
    return table.asset ? *table.asset : BuiltIn();
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as "", so an empty name would otherwise match the first unnamed
    // one.
    if (name.empty()) return -1;
    const auto& layers = PhysicsSettings::Current().layers;
    // When two layers share a name, the lower number wins.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    const auto& layers = PhysicsSettings::Current().layers;
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return {};
    return layers[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Bits gather in an unsigned value because layer 31 is the sign bit of an int. With the
    // built-in names, "Default" and "Water" give 1 | 16 = 17.
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Debug::LogWarning("[Physics] No layer named '" + std::string(n) + "'.");
            continue;
        }
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void to_json(Json& j, const LayerMask& mask) {
    j = mask.value;
}

// Unlike in GetMask, an unknown name throws here. The mask is assigned only after the whole value
// has been converted, so a throw leaves it as it was.
void from_json(const Json& j, LayerMask& mask) {
    auto bitOf = [](const Json& name) -> unsigned {
        if (!name.is_string()) throw std::runtime_error("a layer mask lists layer names");
        int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) throw std::runtime_error("no layer named '" + name.get<std::string>() + "'");
        return 1u << layer;
    };
    if (j.is_number_integer()) {
        // All 32 bits may be written signed (-1) or unsigned (4294967295).
        mask.value = j.is_number_unsigned() ? static_cast<int>(JsonNumber<std::uint32_t>(j))
                                            : JsonNumber<int>(j);
    } else if (j.is_string()) {
        mask.value = static_cast<int>(bitOf(j));
    } else if (j.is_array()) {
        // An empty list gives 0, the mask of no layers.
        unsigned bits = 0;
        for (const auto& name : j)
            bits |= bitOf(name);
        mask.value = static_cast<int>(bits);
    } else {
        throw std::runtime_error("a layer mask is a number, a layer name or a list of names");
    }
}

}  // namespace Engine
