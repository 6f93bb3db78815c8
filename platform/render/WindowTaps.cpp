/*
 * Pumps window events before each frame, passing on its stop answer, and swaps buffers afterwards.
 */
#include "platform/render/WindowTaps.h"

#include "platform/render/Window.h"

namespace Engine {

bool WindowTaps::BeforeFrame(FrameDriver&) {
    return window_.PumpEvents(rt_);
}

void WindowTaps::AfterFrame(FrameDriver&) {
    window_.SwapBuffers();
}

}  // namespace Engine
