#pragma once
// Tweens of UI and transform properties that stop by themselves once their target is destroyed,
// grouped by target for TweenManager::Kill.
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class RectTransform;
class Transform;
namespace UI {
class CanvasGroup;
class Graphic;
}  // namespace UI
}  // namespace Engine

namespace Kelvo::UI::Tweens {

Engine::Tween Scale(Engine::Ref<Engine::Transform> target, Engine::Vector3 end, float duration);
inline Engine::Tween Scale(Engine::Ref<Engine::Transform> target, float end, float duration) {
    return Scale(std::move(target), Engine::Vector3(end), duration);
}
// The world position and rotation.
Engine::Tween Position(Engine::Ref<Engine::Transform> target, Engine::Vector3 end, float duration);
Engine::Tween Rotation(Engine::Ref<Engine::Transform> target, Engine::Quaternion end,
                       float duration);
// The colour's alpha only.
Engine::Tween Alpha(Engine::Ref<Engine::UI::Graphic> target, float end, float duration);
Engine::Tween Alpha(Engine::Ref<Engine::UI::CanvasGroup> target, float end, float duration);
Engine::Tween AnchoredPosition(Engine::Ref<Engine::RectTransform> target, Engine::Vector2 end,
                               float duration);

}  // namespace Kelvo::UI::Tweens
