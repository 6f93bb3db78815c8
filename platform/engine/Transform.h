#pragma once
// Position, rotation and scale in a parent/children tree. Children are ordered (sibling index).
// Euler angles are degrees, applied z, then x, then y.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Watched.h"

namespace Engine {

// Something that must hear when a transform, or one above it, moves or changes parent: the
// physics body of a collider.
class TransformFollower {
  public:
    virtual void TransformMoved() = 0;

  protected:
    ~TransformFollower() = default;
};

class Transform : public Component {
  public:
    // Written whole (see Watched.h): each write tells the followers of this transform and of
    // those below it.
    Watched<Vector3, Transform> localPosition{this, {0, 0, 0}};
    Watched<Quaternion, Transform> localRotation{this, {1, 0, 0, 0}};
    Watched<Vector3, Transform> localScale{this, {1, 1, 1}};

    Transform* parent() const { return parent_; }
    // Keeps the world pose when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingsSize()) - 1); }
    // "Child/Grandchild" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    // Path from the root: "Root/Child/Grandchild".
    std::string Path() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(FromEuler(degrees)); }
    Vector3 localEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation = FromEuler(degrees); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& eulerDegrees);  // in local space
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = {0, 1, 0});

    static Quaternion FromEuler(const Vector3& degrees);
    static Vector3 ToEuler(const Quaternion& q);

    // Followers hear of every change of this transform's pose, or of one above it, at once.
    void AddFollower(TransformFollower* follower);
    void RemoveFollower(TransformFollower* follower);

  private:
    size_t SiblingsSize() const;
    void ValueChanged() {
        if (followedBelow_ > 0) TellFollowers();
    }
    void TellFollowers();
    void CountFollowersAbove(int change);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<TransformFollower*> followers_;
    int followedBelow_ = 0;  // followers of this transform and of every one below it
    friend class GameObject;
    friend class Runtime;
    template <class, class>
    friend class WatchedWhole;
};

// Layout data of a user-interface element, relative to its parent rectangle.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The parent's rectangle size, or the root size given by the canvas for a root element.
    Vector2 ParentSize() const;
    // This element's rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    // The element's pivot relative to the parent's pivot, from anchors and anchored position.
    Vector2 LocalPivotPosition() const;

    // Size of the root rectangle for elements without a rectangle parent (set by the canvas).
    Vector2 rootSize{0, 0};
};

}  // namespace Engine
