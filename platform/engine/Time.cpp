/*
 * Answers every time query from the TimeState of the current Runtime, looked up anew on each call,
 * so nothing is cached here. While inFixedStep is set, the scaled time and delta switch to their
 * fixed-step values, but the unscaled readings stay the same. The setters clamp small values
 * before storing them.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

namespace Engine {

namespace {
TimeState& T() {
    return Runtime::Current().time;
}
}  // namespace

// Inside a fixed step, the frame's delta is the fixed step, as physics code expects.
float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
double Time::time() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = std::max(scale, 0.f);
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // The floor keeps the step above zero: 0 or a negative step is stored as 0.0001.
    T().fixedDeltaTime = std::max(step, 1e-4f);
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float cap) {
    T().maximumDeltaTime = std::max(cap, 1e-4f);
}
long Time::frameCount() {
    return T().frameCount;
}

}  // namespace Engine
