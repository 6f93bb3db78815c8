#pragma once
// The window as a tap source: before each frame its events become the runtime's input (the
// player's own touches); after each frame the picture is shown. Closing the window ends the run.
#include "platform/engine/FrameDriver.h"

namespace Engine {

class Runtime;
class Window;

class WindowTaps final : public TapSource {
  public:
    WindowTaps(Window& window, Runtime& rt) : window_(window), rt_(rt) {}
    bool BeforeFrame(FrameDriver& driver) override;
    void AfterFrame(FrameDriver& driver) override;

  private:
    Window& window_;
    Runtime& rt_;
};

}  // namespace Engine
