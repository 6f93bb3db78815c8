#pragma once
// Keeps a screen's rectangle clear of the top of a tall phone, where the status bar and a notch
// sit: on a screen taller than 19.5:9 the rectangle's top edge comes down by a share of the
// screen's height. Put on a screen's root (stretched over its canvas); what it holds keeps its
// own margins below that edge. Follows the screen when it is resized.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class SafeArea : public Engine::Behaviour {
  public:
    // Screens taller than this (height / width) have a status bar and a notch over the top.
    static constexpr float kTallAspect = 19.5f / 9.f;
    // The share of such a screen's height they take.
    static constexpr float kTopShare = 0.03f;

    // Pixels kept clear at the top of a screen of `screen` pixels.
    static float TopInset(Engine::Vector2 screen);

    void OnEnable() override;
    void Update() override;

  private:
    void Fit();
    Engine::Vector2 fittedFor_{0, 0};
};
