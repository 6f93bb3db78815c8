/*
 * Keeps each mesh renderer's place in the world ready for drawing, and hands the scene's light,
 * fog and sky values to the renderer. While enabled, a mesh renderer follows its transform; a move
 * only raises a flag, and the matrices are worked out when the placement is next asked for. The
 * settings come from a walk over the runtime's objects that ends at the first active, enabled
 * component.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneList.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

MeshRenderer::MeshRenderer() {
    SceneList<MeshRenderer>::Add(this);
}

glm::mat4 MeshRenderer::ModelMatrix() const {
    return glm::translate(transform()->localToWorldMatrix(), offset);
}

void MeshRenderer::OnEnable() {
    followed_ = transform();
    followed_->AddFollower(this);
    moved_ = true;  // it may have moved while nobody listened
}

// Also called before the renderer is destroyed with its object, so the transform never keeps it.
void MeshRenderer::OnDisable() {
    if (followed_) followed_->RemoveFollower(this);
    followed_ = nullptr;
}

// Reuses the stored placement only while a transform is followed: without one no notice of a move
// arrives, so a disabled renderer works it out at each call. `offset` is a public field that can
// change unannounced, hence the comparison with the value last used.
const MeshRenderer::Placement& MeshRenderer::Placed() const {
    if (!moved_ && followed_ && placedOffset_ == offset) return placement_;
    Placement& p = placement_;
    p.model = ModelMatrix();
    const glm::mat3 linear(p.model);
    p.det = glm::determinant(linear);
    p.scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    // A flattened matrix has no usable inverse, so the normal matrix then keeps its earlier value;
    // callers must look at det before using it.
    if (std::abs(p.det) > 1e-12f && std::isfinite(p.det))
        p.normal = glm::transpose(glm::inverse(linear));
    placedOffset_ = offset;
    moved_ = false;
    return p;
}

void MeshRenderer::Reflect(TypeBuilder& t) {
    t.Field("kind", &MeshRenderer::kind);
    t.Field("size", &MeshRenderer::size);
    t.Field("radius", &MeshRenderer::radius);
    t.Field("height", &MeshRenderer::height);
    t.Field("segments", &MeshRenderer::segments);
    t.Field("color", &MeshRenderer::color);
    t.Field("offset", &MeshRenderer::offset);
    t.Field("unlit", &MeshRenderer::unlit);
}

RenderSettings RenderSettingsComponent::Values() const {
    // The list is positional: a new setting must take the same place here as in RenderSettings,
    // since two neighbouring colours would swap without a compile error.
    return {lightDirection, lightColor,      ambientColor,  fog, fogColor, fogStart, fogEnd, sky,
            skyTopColor,    skyHorizonColor, skyGroundColor};
}

const RenderSettingsComponent* RenderSettingsComponent::Active() {
    for (auto& o : Runtime::Current().Objects())
        if (o && o->ActiveInHierarchy())
            for (auto* c : o->GetComponents<RenderSettingsComponent>())
                if (c->Enabled()) return c;
    return nullptr;
}

void RenderSettingsComponent::Reflect(TypeBuilder& t) {
    t.Field("lightDirection", &RenderSettingsComponent::lightDirection);
    t.Field("lightColor", &RenderSettingsComponent::lightColor);
    t.Field("ambientColor", &RenderSettingsComponent::ambientColor);
    t.Field("fog", &RenderSettingsComponent::fog);
    t.Field("fogColor", &RenderSettingsComponent::fogColor);
    t.Field("fogStart", &RenderSettingsComponent::fogStart);
    t.Field("fogEnd", &RenderSettingsComponent::fogEnd);
    t.Field("sky", &RenderSettingsComponent::sky);
    t.Field("skyTopColor", &RenderSettingsComponent::skyTopColor);
    t.Field("skyHorizonColor", &RenderSettingsComponent::skyHorizonColor);
    t.Field("skyGroundColor", &RenderSettingsComponent::skyGroundColor);
}

void RegisterRenderTypes() {
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<RenderSettingsComponent>("RenderSettings");
}

}  // namespace Engine
