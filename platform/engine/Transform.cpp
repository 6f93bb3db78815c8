/*
 * Computes poses in a tree of transforms, maintains that tree and its sibling order, and lays out
 * rectangles against their parents. World values are not cached: the getters walk up parent_ and
 * combine local values, while the world setters convert into the parent's space and write the
 * local field. Those writes go through Watched, which leads to ValueChanged and TellFollowers.
 * followedBelow_ lets that walk skip branches without followers, so a change to parent_ or
 * followers_ must also adjust the counts up the chain.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace Engine {

namespace {
constexpr float kDeg = 180.f / 3.14159265358979f;

// fmod keeps the sign of its input, so -90 needs the added turn to become 270. Rounding noise such
// as -0.0001 would come out as 359.9999, so the top of the range folds to 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Quaternion Transform::FromEuler(const Vector3& d) {
    Quaternion qx = glm::angleAxis(glm::radians(d.x), Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(glm::radians(d.y), Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(glm::radians(d.z), Vector3(0, 0, 1));
    return qy * qx * qz;
}

// Inverts the y * x * z product of FromEuler, so both must keep the same order. R(1, 2) is
// -sin(x), and the entries in the first branch share a factor cos(x) that cancels inside atan2.
Vector3 Transform::ToEuler(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int r, int c) { return m[c][r]; };
    float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Near x = 90 or -90 that factor vanishes and y and z turn about the same axis. z is set
        // to 0 and y takes the whole turn: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    return {Wrap360(x * kDeg), Wrap360(y * kDeg), Wrap360(z * kDeg)};
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return parent_ ? Vector3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1))
                   : localPosition.value();
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? Vector3(parent_->worldToLocalMatrix() * glm::vec4(world, 1)) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation.value();
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale.value();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * glm::vec4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(p, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    localRotation = localRotation * FromEuler(eulerDegrees);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vector3 up = worldUp;
    // Parallel vectors have a zero cross product, which cannot be normalized. With the default up,
    // a target within about 0.8 degrees of straight above or below uses z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vector3(0, 0, 1);
    // Columns: right, up, forward (+z forward, y up, x right).
    Vector3 right = glm::normalize(glm::cross(up, dir));
    Vector3 realUp = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

void Transform::AddFollower(TransformFollower* follower) {
    followers_.push_back(follower);
    for (Transform* t = this; t; t = t->parent_)
        ++t->followedBelow_;
}

// Takes out one entry, so a follower added twice needs two removals. An unknown follower returns
// before the counts change.
void Transform::RemoveFollower(TransformFollower* follower) {
    auto it = std::find(followers_.begin(), followers_.end(), follower);
    if (it == followers_.end()) return;
    followers_.erase(it);
    for (Transform* t = this; t; t = t->parent_)
        --t->followedBelow_;
}

void Transform::CountFollowersAbove(int change) {
    for (Transform* t = parent_; t; t = t->parent_)
        t->followedBelow_ += change;
}

void Transform::TellFollowers() {
    // Only the branches that lead to a follower are walked.
    for (TransformFollower* f : followers_)
        f->TransformMoved();
    for (Transform* child : children_)
        if (child->followedBelow_ > 0) child->TellFollowers();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

size_t Transform::SiblingsSize() const {
    if (parent_) return parent_->children_.size();
    Scene* s = gameObject()->GetScene();
    return s ? s->Roots().size() : 1;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& c = parent_->children_;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    Scene* s = gameObject()->GetScene();
    if (!s) return 0;
    auto& r = s->Roots();
    return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The item is already out of the list, so its size is the last valid slot: in a list of
        // three, index 9 becomes 2 and the item lands at the end.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (Scene* s = gameObject()->GetScene())
        move(s->Roots(), gameObject());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent inside this subtree would close a loop, and the walks up parent_ would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before the links change, since these getters go through parent_.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject* go = gameObject();

    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else if (Scene* s = go->GetScene()) {
        s->RemoveRoot(go);
    }
    // The old chain gives up this subtree's whole count while parent_ still leads to it; the new
    // chain gains it after the switch.
    CountFollowersAbove(-followedBelow_);
    parent_ = parent;
    CountFollowersAbove(followedBelow_);
    ValueChanged();
    if (parent) {
        parent->children_.push_back(this);
        if (parent->gameObject()->GetScene() != go->GetScene())
            go->SetScene(parent->gameObject()->GetScene());
    } else if (Scene* s = go->GetScene()) {
        s->AddRoot(go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale and keeps its sign: a world scale of 6 under a parent
        // at -2 gives 6 / 2 * -1 = -3. The 1e-6 floor avoids a division by zero.
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        localScale = worldScale / glm::max(glm::abs(ps), Vector3(1e-6f)) * glm::sign(ps);
    }
    bool parentActive = !parent || parent->gameObject()->ActiveInHierarchy();
    bool nowActive = go->ActiveSelf() && parentActive;
    if (nowActive != go->ActiveInHierarchy()) go->ApplyHierarchyActive(nowActive);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->GetName() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        // Without the npos case, slash + 1 would wrap to 0 and the last part would be searched for
        // again below its own match.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

std::string Transform::Path() const {
    std::string p = gameObject()->GetName();
    for (Transform* t = parent_; t; t = t->parent_)
        p = t->gameObject()->GetName() + "/" + p;
    return p;
}

// ---- RectTransform ----

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

// sizeDelta is added to the span between the anchors. With a parent of 200 and anchors at 0.25 and
// 0.75 the span is 100, so a size of 150 stores 50.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    int axis = horizontal ? 0 : 1;
    Vector2 parent = ParentSize();
    sizeDelta[axis] = size - parent[axis] * (anchorMax[axis] - anchorMin[axis]);
}

Vector2 RectTransform::ParentSize() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect().size();
    return rootSize;
}

Rect RectTransform::rect() const {
    Vector2 size = ParentSize() * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// parentRect.min() is measured from the parent's pivot. For a parent 200 wide with pivot 0.5,
// anchors 0 and 1, own pivot 0.5 and anchored position 10, the sum is -100 + 200 * 0.5 + 10 = 10.
Vector2 RectTransform::LocalPivotPosition() const {
    Rect parentRect{0, 0, 0, 0};
    if (auto* p = dynamic_cast<const RectTransform*>(parent()))
        parentRect = p->rect();
    else
        parentRect = Rect{0, 0, rootSize.x, rootSize.y};
    Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.min() + parentRect.size() * anchor + anchoredPosition;
}

}  // namespace Engine
