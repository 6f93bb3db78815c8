/*
 * Keeps a program-wide list of the enabled virtual cameras and works out the pose each one shows.
 * Enabling a camera stamps it with a rising number and lists it; disabling or destroying it takes
 * it off, which matters because the list holds plain pointers.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

namespace {
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
uint64_t nextActivation = 0;

void Unregister(VirtualCamera* c) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}  // namespace

VirtualCamera::~VirtualCamera() {
    Unregister(this);
}

void VirtualCamera::Reflect(TypeBuilder& t) {
    t.Field("follow", &VirtualCamera::follow);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("offsetInTargetSpace", &VirtualCamera::offsetInTargetSpace);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("lookAtOffset", &VirtualCamera::lookAtOffset);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
}

void VirtualCamera::OnEnable() {
    activation_ = ++nextActivation;
    // Removing first keeps a camera from being listed twice if it is enabled again without a
    // disable between.
    Unregister(this);
    Registry().push_back(this);
}

void VirtualCamera::OnDisable() {
    Unregister(this);
}

const std::vector<VirtualCamera*>& VirtualCamera::Active() {
    return Registry();
}

CameraPose VirtualCamera::UpdatePose() {
    Transform* t = transform();
    if (Transform* target = follow.Get()) {
        // With a target turned 180 degrees about y, an offset of (0, 2, -5) becomes (0, 2, 5).
        Vector3 offset = offsetInTargetSpace ? target->rotation() * followOffset : followOffset;
        t->SetPosition(target->position() + offset);
    }
    // Must come after the move above, since the direction to the target depends on where this
    // camera now stands.
    if (Transform* target = lookAt.Get()) t->LookAt(target->position() + lookAtOffset);
    return {t->position(), t->rotation(), fieldOfView};
}

}  // namespace Engine
