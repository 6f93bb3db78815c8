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

    // Seconds of idleness before the device may dim and sleep; NeverSleep keeps it awake.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace Engine
