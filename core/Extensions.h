#pragma once
// Small helpers on numbers and components.
#include <cstdint>
#include <string>

namespace Engine {
class Component;
class RectTransform;
}  // namespace Engine

namespace Kelvo {

class Extensions {
  public:
    // Short amount text: below 10000 as it is; then "12.35k", "1.5m" (at most two decimals,
    // trailing zeros dropped). From a billion on, billions with the same "m" suffix.
    static std::string ToKString(int32_t value);
    static float RemapRange(float value, float fromMin, float fromMax, float toMin, float toMax);
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // The component's transform when it is a rectangle transform, else none.
    static Engine::RectTransform* rectTransform(const Engine::Component* component);
};

}  // namespace Kelvo
