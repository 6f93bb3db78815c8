/*
 * Passes a runner's entry into a trigger volume on to the session, and forwards camera requests to
 * the rig. A collider that carries a Runner starts the move on the session's player first, and the
 * checkpoint is reported after it. The camera half looks the rig up on each call and does nothing
 * when none is found.
 */
#include "gameplay/ActionTrigger.h"

#include <cstdio>

#include "gameplay/Runner.h"
#include "gameplay/SessionLink.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"

using namespace Engine;

void ActionTrigger::Reflect(TypeBuilder& t) {
    t.Field("motionAction", &ActionTrigger::motionAction);
    t.Field("activeDistance", &ActionTrigger::activeDistance);
    t.Field("allowBullet", &ActionTrigger::allowBullet);
    t.Field("JumpHeight", &ActionTrigger::JumpHeight);
    t.Field("StartPos", &ActionTrigger::StartPos);
    t.Method("SnapStartPosToGround", &ActionTrigger::SnapStartPosToGround);
}

void ActionTrigger::Awake() {
    // The session's extra bullets go on top of the authored count: 5 authored and 2 extra make 7.
    allowBullet += SessionLink::ExtraBullets;
}

void ActionTrigger::OnTriggerEnter(Collider& other) {
    if (!other.GetComponent<Runner>()) return;
    // The move goes to the session's player, not to the Runner found on the collider; the
    // checkpoint below is reported even without a player.
    if (Runner* p = SessionLink::Player()) p->MotionAction(this);
    SessionLink::CheckpointReached(transform()->position() + StartPos);
}

void ActionTrigger::SnapStartPosToGround() {
    const Vector3 from = transform()->position() + StartPos;
    RaycastHit hit;
    if (Physics::Raycast(from, -transform()->up(), hit, 500.f, Physics::DefaultRaycastLayers)) {
        char point[96];
        std::snprintf(point, sizeof point, "(%.2f, %.2f, %.2f)", hit.point.x, hit.point.y,
                      hit.point.z);
        const std::string name = hit.collider ? hit.collider->GetName() : "";
        Debug::Log(std::string("Hit: ") + point + ", name: " + name);
        // Only the height of the offset changes, and it ends 0.02 above the hit.
        StartPos.y = transform()->InverseTransformPoint(hit.point).y + 0.02f;
    } else {
        Debug::Log("NO HIT");
    }
}

// ---- CameraRigController ----

void CameraRigController::Reflect(TypeBuilder& t) {
    t.Method("SetBlendTime", &CameraRigController::SetBlendTime);
}

void CameraRigController::Start() {
    instance_ = this;
}

// A rig on this object wins over one among its children.
CameraRig* CameraRigController::Rig() const {
    if (auto* rig = GetComponent<CameraRig>()) return rig;
    return GetComponentInChildren<CameraRig>();
}

void CameraRigController::SetBlendTime(float time) {
    if (CameraRig* rig = Rig()) rig->SetBlendTime(time);
}

void CameraRigController::Kick() {
    if (CameraRig* rig = Rig()) rig->Kick();
}

void CameraRigController::Shake() {
    if (CameraRig* rig = Rig()) rig->Shake(1, kShakeSeconds);
}
