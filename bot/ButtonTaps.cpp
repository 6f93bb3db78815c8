#include "bot/ButtonTaps.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiSystem.h"
#include "platform/sdk/Sandbox.h"
#include "platform/tween/Tween.h"
#include "screens/BlackFade.h"

using namespace Engine;

namespace ButtonTaps {

namespace {

// Null stands for a missing object, a missing component and a disabled button alike; WhyNot is
// what tells such cases apart.
UI::Selectable* ShownButton(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    if (!go) return nullptr;
    auto* button = go->GetComponent<UI::Selectable>();
    return button && button->IsActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

// The middle of a shown, interactable button in screen pixels, once laid out; none while it
// pops in, until it has grown to `minScale` of its size.
std::optional<Vector2> CentreOf(UI::Selectable* button, float minScale) {
    auto* rt = dynamic_cast<RectTransform*>(button->transform());
    UI::Canvas* canvas = button->GetComponentInParent<UI::Canvas>();
    if (!rt || !canvas) return std::nullopt;
    // A button still popping in from nothing is not there to be touched yet.
    const Vector3 scale = rt->lossyScale();
    if (std::abs(scale.x) < minScale || std::abs(scale.y) < minScale) return std::nullopt;
    // The transform sits at the pivot in screen pixels; the middle is offset from it by the
    // rectangle's centre in reference units, scaled.
    const Vector3 pivot = rt->position();
    const Vector2 centre =
        rt->rect().center() * canvas->rootCanvas()->scaleFactor() * Vector2(scale.x, scale.y);
    return Vector2(pivot.x + centre.x, pivot.y + centre.y);
}

}  // namespace

std::optional<Vector2> Centre(std::string_view name, float minScale) {
    UI::Selectable* button = ShownButton(name);
    if (!button || !button->GetComponentInParent<UI::Canvas>()) return std::nullopt;
    UI::UiSystem::UpdateLayout();
    return CentreOf(button, minScale);
}

std::vector<ReachableButton> Reachable() {
    std::vector<UI::Selectable*> shown;
    for (auto& o : Runtime::Current().Objects()) {
        // Widgets stand on rectangles: the rest of the scene is passed over at one look each.
        if (!o || !o->ActiveInHierarchy() || !dynamic_cast<RectTransform*>(o->transform()))
            continue;
        auto* button = o->GetComponent<UI::Selectable>();
        if (button && button->IsActiveAndEnabled() && button->IsInteractable())
            shown.push_back(button);
    }
    std::vector<ReachableButton> out;
    if (shown.empty()) return out;
    UI::UiSystem::UpdateLayout();
    std::vector<UI::Selectable*> popped;
    std::vector<Vector2> points;
    for (UI::Selectable* button : shown)
        if (auto at = CentreOf(button, 0.5f)) {
            popped.push_back(button);
            points.push_back(*at);
        }
    const std::vector<GameObject*> top = UI::UiSystem::TopmostAt(points);
    for (size_t i = 0; i < popped.size(); ++i) {
        const Transform* mine = popped[i]->transform();
        if (top[i] && (top[i]->transform() == mine || top[i]->transform()->IsChildOf(mine)))
            out.push_back({popped[i]->gameObject()->GetName(), points[i]});
    }
    return out;
}

// Checks run in order and the first object with the name decides; an empty answer means none of
// them found a reason.
std::string WhyNot(std::string_view name) {
    const std::string n(name);
    for (auto& o : Runtime::Current().Objects()) {
        if (!o || o->GetName() != name) continue;
        if (!o->ActiveInHierarchy()) return "'" + n + "' is not on the screen shown";
        auto* button = o->GetComponent<UI::Selectable>();
        if (!button) return "'" + n + "' is not a button";
        if (!button->IsInteractable()) return "'" + n + "' cannot be tapped now";
        const Vector3 scale = o->transform()->lossyScale();
        if (std::abs(scale.x) < 0.5f || std::abs(scale.y) < 0.5f)
            return "'" + n + "' has not appeared yet";
        return {};
    }
    return "no object is named '" + n + "'";
}

bool ScreensStill() {
    return TweenManager::ActiveCount() == 0 && !Kelvo::Common::BlackFade::IsCovering();
}

bool Settled() {
    // A full-screen advertisement of the stand-ins covers everything and takes every touch.
    Sdk::Sandbox* ads = Runtime::Current().FindFacility<Sdk::Sandbox>();
    if (ads && ads->FullScreen().Busy()) return false;
    return ScreensStill();
}

NamedTaps::NamedTaps(std::vector<std::string> names) : pending_(names.begin(), names.end()) {}

bool NamedTaps::BeforeFrame(Engine::FrameDriver& driver) {
    // Returning true without a tap lets the frames go on, which is how a pending name waits for
    // the screen to settle.
    if (pending_.empty() || !Settled()) return true;
    const std::string name = pending_.front();
    auto at = Centre(name);
    if (!at) {
        error_ = WhyNot(name);
        return false;
    }
    pending_.pop_front();
    driver.Tap(*at);
    return true;
}

}  // namespace ButtonTaps
