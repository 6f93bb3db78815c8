#include "gameplay/BodyHitBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"

using namespace Engine;
using namespace Engine::Humanoid;

namespace {

// Points on the body's surface in a bone's own space, for a character 1.8 tall: the top of the
// skull and the soles of the feet; the hips and shoulders keep the middle in.
struct Marker {
    Bone bone;
    Vector3 at;
};
constexpr std::array<Marker, 6> kMarkers{{{Head, {0, 0.27f, 0}},
                                          {LeftShin, {0, -0.46f, 0}},
                                          {RightShin, {0, -0.46f, 0}},
                                          {Hips, {0, 0, 0}},
                                          {LeftArm, {0, 0, 0}},
                                          {RightArm, {0, 0, 0}}}};

// Changes smaller than this leave the collider as it is, so a breathing pose does not rebuild it
// every frame.
constexpr float kSlack = 0.01f;

}  // namespace

void AttachToBody(GameObject* effect, const Animator* body) {
    if (!effect || !body) return;
    if (Transform* bone = body->NearestBone(effect->transform()->position()))
        effect->transform()->SetParent(bone, true);
}

void BodyHitBox::Reflect(TypeBuilder& t) {
    t.Field("radius", &BodyHitBox::radius);
}

const Animator* BodyHitBox::Body() const {
    if (!body_) body_ = GetComponent<Animator>();
    return body_.Get();
}

bool BodyHitBox::FitPose(Fit& fit) const {
    const Animator* anim = Body();
    if (!anim) return false;
    // Each bone's place in this object's space, from the local matrices down the tree: the
    // bones share their upper links, so each link is multiplied once.
    std::vector<std::pair<const Transform*, glm::mat4>> known{{transform(), glm::mat4(1)}};
    auto relative = [&](const Transform* bone) -> std::optional<glm::mat4> {
        std::vector<const Transform*> chain;
        for (const Transform* t = bone; t; t = t->parent()) {
            for (auto it = known.rbegin(); it != known.rend(); ++it)
                if (it->first == t) {
                    glm::mat4 m = it->second;
                    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
                        m = m * (*link)->LocalMatrix();
                        known.emplace_back(*link, m);
                    }
                    return m;
                }
            chain.push_back(t);
        }
        return std::nullopt;  // not below this object
    };
    Vector3 lo(1e9f), hi(-1e9f);
    int found = 0;
    for (const Marker& marker : kMarkers) {
        const Transform* bone = anim->BoneTransform(marker.bone);
        const auto m = bone ? relative(bone) : std::nullopt;
        if (!m) continue;
        const Vector3 p(*m * glm::vec4(marker.at, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        ++found;
    }
    if (found < 2) return false;
    const Vector3 extent = hi - lo;
    fit.direction = extent.y >= extent.x && extent.y >= extent.z ? 1 : extent.x >= extent.z ? 0 : 2;
    fit.height = std::max(extent[fit.direction], 2 * radius);
    fit.center = (lo + hi) * 0.5f;
    return true;
}

void BodyHitBox::LateUpdate() {
    if (!capsule_) capsule_ = GetComponent<CapsuleCollider>();
    CapsuleCollider* capsule = capsule_.Get();
    const Animator* anim = Body();
    if (!capsule || !anim || anim->PoseVersion() == fittedPose_) return;  // the body is still
    fittedPose_ = anim->PoseVersion();
    Fit fit;
    if (!FitPose(fit)) return;
    const bool same = capsule->direction == fit.direction &&
                      std::abs(capsule->height - fit.height) < kSlack &&
                      glm::length(capsule->center - fit.center) < kSlack &&
                      capsule->radius == radius;
    if (same) return;
    capsule->direction = fit.direction;
    capsule->height = fit.height;
    capsule->center = fit.center;
    capsule->radius = radius;
}
