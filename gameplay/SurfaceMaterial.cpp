/*
 * Names the surface of a struck object by climbing its transform parents, and tests names against
 * one fixed list. The climb does not consult that list, so an unlisted name comes back as it
 * stands.
 */
#include "gameplay/SurfaceMaterial.h"

#include <algorithm>
#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

using namespace Engine;

namespace {
constexpr std::array<std::string_view, 6> kMaterials{"earth", "sand",  "stone",
                                                     "snow",  "metal", "wood"};
}

void SurfaceMaterial::Reflect(TypeBuilder& t) {
    t.Field("material", &SurfaceMaterial::material);
}

void MaterialImpact::Reflect(TypeBuilder& t) {
    t.Field("material", &MaterialImpact::material);
    t.Field("fx", &MaterialImpact::fx);
}

std::span<const std::string_view> KnownMaterials() {
    return kMaterials;
}

bool IsKnownMaterial(std::string_view material) {
    return std::find(kMaterials.begin(), kMaterials.end(), material) != kMaterials.end();
}

// A null object skips the loop and gives the empty view. A view found on the way points into that
// component's own string, so use it before the component goes or its material changes.
std::string_view MaterialOf(const GameObject* struck) {
    for (const Transform* t = struck ? struck->transform() : nullptr; t; t = t->parent())
        if (auto* surface = t->gameObject()->GetComponent<SurfaceMaterial>())
            return surface->material;
    return {};
}
