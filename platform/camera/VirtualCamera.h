#pragma once
// A virtual camera: a pose the camera rig can show. It holds still where it is placed, or
// follows a target at an offset, and may keep turning to look at a target. Activating its object
// makes it a candidate; the rig shows the most recently activated one (see CameraRig.h).
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace Engine {

class Transform;

struct CameraPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

class VirtualCamera : public Behaviour {
  public:
    Ref<Transform> follow;  // none: the camera keeps its own position
    Vector3 followOffset{0, 0, 0};
    bool offsetInTargetSpace = false;  // the offset turns with the follow target
    Ref<Transform> lookAt;             // none: the camera keeps its own rotation
    Vector3 lookAtOffset{0, 0, 0};     // in world axes, added to the look-at target's position
    float fieldOfView = 60;

    ~VirtualCamera() override;
    static void Reflect(TypeBuilder& t);

    // Moves this camera's own transform after its targets and answers the pose it shows.
    CameraPose UpdatePose();
    // Higher means activated later.
    uint64_t ActivationOrder() const { return activation_; }
    // Every enabled virtual camera on an active object.
    static const std::vector<VirtualCamera*>& Active();

    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t activation_ = 0;
};

}  // namespace Engine
