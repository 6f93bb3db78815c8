#pragma once
// The game's window: an SDL2 window with an OpenGL ES 3.0 context (desktop OpenGL 3.3 core when
// ES is not offered), and the event pump that turns SDL events into engine input.
//
// The app's frame loop:
//
//   Engine::Runtime rt;
//   Engine::RegisterRenderTypes();                  // "MeshRenderer", "RenderSettings"
//   auto window = Engine::Window::Open({});         // {.offscreen = true}: no display needed
//   if (!window) return Fail(window.Error());
//   auto renderer = Engine::Renderer::Create(*window.Value());
//   if (!renderer) return Fail(renderer.Error());
//   App::InstallFrameFacilities(rt, std::move(renderer).Value());  // the frame's list draws
//   Engine::WindowTaps taps(*window.Value(), rt);   // events in before a frame, shown after it
//   Engine::FrameDriver(rt, 0).Run({&taps}, Engine::FrameDriver::kNoLimit);  // until closed
// The renderer must go before the window (app/Frame.h gives it to the runtime, which the window
// outlives).
//
// A screenshot: open with {.offscreen = true} (SDL's offscreen driver: a real GL context through
// Mesa's EGL, no X server), step the frames wanted with a fixed delta, then, after the last Step
// and before SwapBuffers, `SavePng(path, renderer->ReadPixels())`.
//
// One window at a time; everything here runs on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_TouchFingerEvent;
struct SDL_KeyboardEvent;

namespace Engine {

class Runtime;
struct GlFunctions;

enum class GraphicsApi { OpenGLES3, OpenGL33 };

struct WindowOptions {
    int width = 540;  // in screen points; high-DPI screens give more drawable pixels; a web
                      // page's window takes the viewport's size instead
    int height = 960;
    std::string title = "Tarnfell";
    bool resizable = true;
    bool vsync = true;
    // SDL's "offscreen" video driver: no display needed; pictures come from ReadPixels.
    bool offscreen = false;
    // An SDL video driver by name ("x11", "wayland", ...); empty: $SDL_VIDEODRIVER or SDL's
    // choice. Ignored when `offscreen` is set.
    std::string videoDriver{};
};

class Window {
  public:
    // Opens the window and makes its GL context current, and sets the engine's screen size to
    // the drawable size. Fails with the reason (no display, no GL context, ...).
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds everything that happened since the last call into `rt`: the primary pointer (a mouse
    // button or the first touch, in drawable pixels with the origin bottom-left), keys,
    // typed text, focus, pause (minimised or sent to the background) and the drawable size.
    // Answers false once the player asked to quit.
    bool PumpEvents(Runtime& rt);
    void SwapBuffers();
    // False when the driver refused (vsync is then whatever it was).
    bool SetVsync(bool on);

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    bool Minimised() const { return minimised_; }
    bool Offscreen() const { return offscreen_; }
    GraphicsApi Api() const { return api_; }
    // GL_VERSION and GL_RENDERER of the context, for logs ("OpenGL ES 3.2 Mesa ...", "llvmpipe").
    const std::string& GlVersion() const { return glVersion_; }
    const std::string& GlRenderer() const { return glRenderer_; }
    const std::string& VideoDriver() const { return videoDriver_; }
    SDL_Window* Handle() const { return window_; }

    // Internal: the entry points of this window's context, for the renderer.
    const GlFunctions& Gl() const { return *gl_; }

  private:
    Window() = default;
    enum class Pointer { None, Mouse, Finger };
    // One SDL event into `rt`, by kind.
    void Translate(const SDL_Event& e, Runtime& rt, bool& keepRunning);
    void OnWindowEvent(const SDL_WindowEvent& e, Runtime& rt, bool& keepRunning);
    void OnMouseButton(const SDL_MouseButtonEvent& e, InputSource& in);
    void OnMouseMotion(const SDL_MouseMotionEvent& e, InputSource& in);
    void OnFinger(const SDL_TouchFingerEvent& e, InputSource& in);
    void OnKey(const SDL_KeyboardEvent& e, InputSource& in);
    void RefreshSize();
    void SetPaused(Runtime& rt, bool paused);
    void ReleaseAll(Runtime& rt);
    Vector2 FromWindowPoint(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlFunctions> gl_;
    GraphicsApi api_ = GraphicsApi::OpenGLES3;
    std::string glVersion_, glRenderer_, videoDriver_;
    bool ownsVideo_ = false, offscreen_ = false;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool minimised_ = false, paused_ = false;
    Pointer pointer_ = Pointer::None;
    long long fingerId_ = 0;
    int mouseButton_ = 0;  // the mouse button that is the pointer while it is held
    Vector2 pointerPosition_{0, 0};
    std::vector<KeyCode> keysHeld_;
    std::vector<std::string> modulesBefore_;  // shared objects loaded before SDL's video
    Runtime* runtime_ = nullptr;              // the one events were last pumped into
};

}  // namespace Engine
