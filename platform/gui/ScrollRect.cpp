/*
 * Scrolls a content rectangle behind a view by dragging, coasting and springing back at the edges.
 * Both rectangles are measured in the view's local space, and the correction that brings content
 * back over the view drives dragging, clamping and the spring alike. Drag events place the content
 * directly, while LateUpdate samples its speed; once the drag ends, that speed carries it on until
 * it decays or the spring takes over. Normalized positions express the same bounds as a fraction
 * of the hidden length.
 */
#include "platform/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/gui/RectLayout.h"
#include "platform/gui/UiSystem.h"

namespace Engine::UI {

namespace {

// How far content pulled `overStretching` past the edge is drawn: less and less as it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches `viewSize` but never reaches it. A pull of 100 in a view of 200 gives
    // k = 1 - 1 / 1.275, so about 43 is shown.
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target` over roughly `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; stopping there prevents
    // oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), screen, local);
}

// Corners are taken through the screen into the view's space, so scaled or rotated content is
// still comparable with the view. Without content, or when no corner converts, the bounds start
// out as zero-sized.
void ScrollRect::UpdateBounds(Bounds& view, Bounds& bounds) const {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    view = {};
    bounds = {};
    if (!v) return;
    Rect vr = v->rect();
    view.min = vr.min();
    view.max = vr.max();
    if (!c) return;
    bool first = true;
    for (const Vector3& corner : RectTransformUtility::GetWorldCorners(c)) {
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(v, Vector2(corner), local))
            continue;
        bounds.min = first ? local : glm::min(bounds.min, local);
        bounds.max = first ? local : glm::max(bounds.max, local);
        first = false;
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    Vector2 excess = view.size() - bounds.size();
    // With view 300, content 200 and pivot 0, the whole excess of 100 goes to the max side; pivot
    // 0.5 would put 50 on each. Short content thus has a single resting place.
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            bounds.min[a] -= excess[a] * c->pivot[a];
            bounds.max[a] += excess[a] * (1 - c->pivot[a]);
        }
}

// Returns the move that closes the gap left if the content were shifted by `delta`; zero means no
// gap. With view 0 to 100 and shifted bounds 10 to 210, the result is -10. UpdateBounds makes the
// content at least view-sized, so one axis cannot have gaps on both sides.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view, bounds;
    UpdateBounds(view, bounds);
    Vector2 lo = bounds.min + delta, hi = bounds.max + delta;
    if (horizontal) {
        if (lo.x > view.min.x)
            offset.x = view.min.x - lo.x;
        else if (hi.x < view.max.x)
            offset.x = view.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < view.max.y)
            offset.y = view.max.y - hi.y;
        else if (lo.y > view.min.y)
            offset.y = view.min.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    // Listeners are told only of real movement, so resting content does not raise the event every
    // frame.
    if (anchored == c->anchoredPosition) return;
    c->anchoredPosition = anchored;
    onValueChanged.Invoke();
}

// 0 means the left or bottom edges meet, 1 the right or top. View 0 to 100 over bounds -50 to 250
// hides 200, giving 50 / 200 = 0.25. With nothing hidden the division is avoided and the answer is
// either 0 or 1.
float ScrollRect::NormalizedOnAxis(int axis) const {
    Bounds view, bounds;
    UpdateBounds(view, bounds);
    float hidden = bounds.size()[axis] - view.size()[axis];
    if (hidden <= 1e-4f) return view.min[axis] > bounds.min[axis] ? 1.f : 0.f;
    return (view.min[axis] - bounds.min[axis]) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}

float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

// Inverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's minimum 50 below the
// view's. The value is not clamped, and the position is written directly, so this works on an axis
// whose dragging is turned off.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(value)) return;
    UiSystem::UpdateLayout();  // the content's size may come from a layout
    Bounds view, bounds;
    UpdateBounds(view, bounds);
    float hidden = bounds.size()[axis] - view.size()[axis];
    float wantedMin = view.min[axis] - value * hidden;
    float move = wantedMin - bounds.min[axis];
    if (std::abs(move) > 0.01f) {
        Vector2 p = c->anchoredPosition;
        p[axis] += move;
        c->anchoredPosition = p;
        onValueChanged.Invoke();
    }
    velocity_[axis] = 0;
}

void ScrollRect::OnEnable() {
    velocity_ = Vector2(0);
    dragging_ = false;
    // Forgets the last sampled position, so movement made while disabled is not read as speed.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // Speed is measured by dividing by `dt` below, so an empty frame must stop here.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset(Vector2(0));
    if (!dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
        Vector2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            // The spring outranks inertia and applies per axis, so one axis can spring back while
            // the other coasts.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float v = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
                velocity_[a] = v;
            } else if (inertia) {
                // `decelerationRate` is the fraction of speed left after one second, whatever the
                // frame rate: 0.1 turns 1000 into 100. Speeds under 1 snap to zero so that
                // coasting ends.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && hasPrev_) {
        Vector2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        // Blends towards the newest speed, by 20% at a `dt` of 0.02, so one jerky frame does not
        // decide the throw.
        velocity_ += (fresh - velocity_) * std::min(1.f, dt * 10);
    }
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    // If the point cannot be converted, `dragging_` stays false and OnDrag ignores the gesture.
    if (!LocalPoint(eventData.position, pointerStartLocal_)) return;
    contentStartPosition_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c || !IsActiveAndEnabled()) return;
    Vector2 local;
    if (!LocalPoint(eventData.position, local)) return;
    // Measured from the drag's start rather than the last event, so rounding and edge corrections
    // do not build up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - c->anchoredPosition);
    // This puts the content exactly at the edge, where Clamped leaves it. Elastic then gives back
    // a damped part: an offset of -100 in a view of 200 ends about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view, bounds;
        UpdateBounds(view, bounds);
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size()[a]);
    }
    SetContentPosition(position);
}

// The velocity is kept on purpose: LateUpdate uses it to coast or spring back from the next step
// on.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::Reflect(TypeBuilder& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
    t.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    t.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

}  // namespace Engine::UI
