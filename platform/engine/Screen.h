#pragma once
// The size of the screen the game draws to, in pixels: the window's drawable size, or the
// headless screen's (540 × 960 unless set).
#include "platform/engine/Math.h"

namespace Engine {

class Screen {
  public:
    static int width();
    static int height();
    static Vector2 size();
    static void SetSize(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace Engine
