/*
 * Opens a single SDL window with an OpenGL context and turns SDL's events into pointer, key, text,
 * pause, focus and size calls on the engine. Open goes from hints to video subsystem, window,
 * context and GL functions, and a failure at any step hands back a reason. After that PumpEvents
 * drains the event queue through Translate, which passes each event to the handler for its kind.
 * The handlers share one pointer state, so mouse and finger never press at the same time, and one
 * cached drawable size, which RefreshSize updates and pointer positions are scaled by.
 */
#include "platform/render/Window.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/WindowHost.h"
#include "platform/sdl/Sdl.h"

namespace Engine {

namespace {

// True from the moment the video subsystem is up until the owning Window is destroyed. It has no
// lock, so windows must be opened and destroyed on one thread.
bool windowOpen = false;

// Different keys can share a result: all unlisted ones become Other, and both Enter keys become
// Return. Code that tracks held keys must therefore expect duplicates.
KeyCode MapKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back key
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::Other;
    }
}

struct ContextRequest {
    GraphicsApi api;
    int profile, major, minor;
    const char* name;
};

// Must run before the window is created, not just before the context. The reset keeps the values
// of a failed request from leaking into the next one.
void SetContextAttributes(const ContextRequest& r) {
    Sdl::Get().SDL_GL_ResetAttributes();
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Sdl::Get().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// GetString gives null on an error, and building a std::string from null is undefined, hence the
// empty fallback.
std::string GlString(const GlFunctions& gl, GLenum name) {
    const GLubyte* s = gl.GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
    // Refused before any hint or SDL state is touched, so the window already open is not
    // disturbed.
    if (windowOpen) return Failure{"cannot open a window: one is already open"};
    int width = options.width, height = options.height;
    WindowHost::ChooseSize(width, height);
    // Tested after ChooseSize has had its say, since these are the values SDL_CreateWindow will
    // get.
    if (width <= 0 || height <= 0)
        return Failure{"cannot open a window of " + std::to_string(width) + " x " +
                       std::to_string(height) + " points"};

    std::string unloaded;
    if (!Sdl::Load(&unloaded)) return Failure{"cannot open a window: " + unloaded};

    // Offscreen beats a named driver: with offscreen set and videoDriver "x11", the driver is
    // "offscreen".
    std::string driver = options.offscreen ? "offscreen" : options.videoDriver;
    // An explicit choice must win over $SDL_VIDEODRIVER; otherwise SDL reads the environment.
    if (!driver.empty())
        Sdl::Get().SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    else
        Sdl::Get().SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // One primary pointer: touches and mouse stay apart instead of echoing each other.
    Sdl::Get().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Sdl::Get().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which MapKey turns into Escape, instead
    // of leaving the app.
    Sdl::Get().SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    // Taken before the video subsystem starts, so that what the driver brings in afterwards can be
    // told apart from what was already loaded.
    std::vector<std::string> modules = WindowHost::LoadedModules();
    if (Sdl::Get().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string reason = Sdl::Get().SDL_GetError();
        return Failure{"cannot open a window: no video device" +
                       (driver.empty() ? std::string() : " with driver \"" + driver + "\"") + " (" +
                       reason +
                       "); without a display use the offscreen driver (SDL_VIDEODRIVER=offscreen)"
                       " or Xvfb"};
    }

    std::unique_ptr<Window> w(new Window());  // from here its destructor cleans up
    // Tells the destructor to shut the video subsystem and clear windowOpen. Each failure return
    // below relies on this, or no window could be opened again.
    w->ownsVideo_ = true;
    w->modulesBefore_ = std::move(modules);
    windowOpen = true;
    w->offscreen_ = options.offscreen;
    w->videoDriver_ =
        Sdl::Get().SDL_GetCurrentVideoDriver() ? Sdl::Get().SDL_GetCurrentVideoDriver() : "";
    // Without a display SDL quietly falls back to drivers that show nothing; a player asking
    // for a window must hear that there is none.
    const char* env = Sdl::Get().SDL_getenv("SDL_VIDEODRIVER");
    // A driver named in the environment counts as a choice, so SDL_VIDEODRIVER=dummy with empty
    // options carries on, while a variable set to nothing does not count.
    bool asked = !driver.empty() || (env && *env);
    if (!asked && (w->videoDriver_ == "offscreen" || w->videoDriver_ == "dummy"))
        return Failure{"cannot open a window: no display found (SDL could only offer its \"" +
                       w->videoDriver_ +
                       "\" driver); run under X11 or Wayland, or render offscreen"};
    // High DPI lets the drawable have more pixels than the window has points, which is why pointer
    // positions are scaled in FromWindowPoint.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;

    // The window is made again for the fallback: some drivers pick the surface format from the
    // context attributes set when the window is created.
    const ContextRequest requests[] = {
        {GraphicsApi::OpenGLES3, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
        {GraphicsApi::OpenGL33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    };
    std::string tried;
    // ES 3.0 is tried first, then desktop 3.3 core. Only a refused context moves on to the next
    // request; a window that cannot be made ends Open at once.
    for (const auto& r : requests) {
        SetContextAttributes(r);
        w->window_ = Sdl::Get().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                 SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w->window_) {
            std::string reason = Sdl::Get().SDL_GetError();
            return Failure{"cannot open a window with driver \"" + w->videoDriver_ +
                           "\": " + reason};
        }
        w->context_ = Sdl::Get().SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->api_ = r.api;
            break;
        }
        // The error is read before the window is destroyed, as later SDL calls may overwrite it.
        // Two failures read "OpenGL ES 3.0: reason; OpenGL 3.3 core: reason".
        tried += std::string(tried.empty() ? "" : "; ") + r.name + ": " + Sdl::Get().SDL_GetError();
        WindowHost::KeepModulesLoadedSince(w->modulesBefore_);
        Sdl::Get().SDL_DestroyWindow(w->window_);
        // Cleared so that the destructor does not destroy the same window a second time.
        w->window_ = nullptr;
    }
    if (!w->context_)
        return Failure{"cannot open a window: no OpenGL context could be made with driver \"" +
                       w->videoDriver_ + "\" (" + tried + ")"};

    // The context has to be current before the functions are loaded, the strings read and the swap
    // interval set, as all of these work on the current context.
    Sdl::Get().SDL_GL_MakeCurrent(w->window_, w->context_);
    w->gl_ = std::make_unique<GlFunctions>();
    std::string missing = w->gl_->Load(Sdl::Get().SDL_GL_GetProcAddress);
    if (!missing.empty()) return Failure{"cannot use the OpenGL context: it has no " + missing};
    w->glVersion_ = GlString(*w->gl_, GL_VERSION);
    w->glRenderer_ = GlString(*w->gl_, GL_RENDERER);
    // The result is dropped on purpose of control flow: a driver that refuses the interval does
    // not make Open fail.
    w->SetVsync(options.vsync && !options.offscreen);
    w->RefreshSize();
    float ddpi = 0;
    // A failed query or a density of zero leaves Screen's DPI as it was.
    if (!options.offscreen && Sdl::Get().SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        Screen::SetDpi(ddpi);
    // A page hidden (its tab in the background) pauses the game as an app sent away does.
    WindowHost::WatchVisibility([window = w.get()](bool hidden) {
        // runtime_ is null until the first PumpEvents, so a visibility change before that is
        // ignored.
        if (window->runtime_) window->SetPaused(*window->runtime_, hidden);
    });
    return w;
}

// Also cleans up a window that Open gave up on halfway, so each handle is tested first. The
// context goes before its window, and the video subsystem last.
Window::~Window() {
    // Before the last GL window goes, which is when SDL unloads the driver.
    WindowHost::WatchVisibility({});
    if (ownsVideo_) WindowHost::KeepModulesLoadedSince(modulesBefore_);
    if (context_) Sdl::Get().SDL_GL_DeleteContext(context_);
    if (window_) Sdl::Get().SDL_DestroyWindow(window_);
    if (ownsVideo_) {
        Sdl::Get().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        windowOpen = false;
    }
}

// Returns whether the driver accepted the interval. It acts on the context current on the calling
// thread.
bool Window::SetVsync(bool on) {
    return Sdl::Get().SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::SwapBuffers() {
    Sdl::Get().SDL_GL_SwapWindow(window_);
}

// Stores the size in pixels, falling back to window points if the drawable reports nothing. Both
// sides are kept at 1 or more, so a collapsed window never yields a zero size.
void Window::RefreshSize() {
    int w = 0, h = 0;
    Sdl::Get().SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) Sdl::Get().SDL_GetWindowSize(window_, &w, &h);
    drawableWidth_ = std::max(w, 1);
    drawableHeight_ = std::max(h, 1);
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

// Scales window points to drawable pixels. With an 800 x 600 window and a 1600 x 1200 drawable,
// the top left point (0, 0) becomes (1, 1199) and (0, 599) becomes (1, 1).
Vector2 Window::FromWindowPoint(float x, float y) const {
    int ww = 0, wh = 0;
    Sdl::Get().SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? float(drawableWidth_) / float(ww) : 1.f;
    float sy = wh > 0 ? float(drawableHeight_) / float(wh) : 1.f;
    // The centre of the window pixel, flipped so y grows upwards.
    return {(x + 0.5f) * sx, float(drawableHeight_) - (y + 0.5f) * sy};
}

// Minimising, going to the background and a hidden page share this one flag, not a count. Repeated
// requests for the same state do not reach the Runtime.
void Window::SetPaused(Runtime& rt, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    rt.SetPaused(paused);
}

// A window that loses focus gets no release events, so presses end here instead of sticking.
void Window::ReleaseAll(Runtime& rt) {
    // The release is reported at the last known position, since no event supplies a new one.
    if (pointer_ != Pointer::None) rt.inputSource.PointerUp(pointerPosition_);
    pointer_ = Pointer::None;
    for (KeyCode k : keysHeld_)
        rt.inputSource.KeyUp(k);
    keysHeld_.clear();
}

bool Window::PumpEvents(Runtime& rt) {
    // A game asked to keep the device awake holds off the screen saver while it runs.
    const bool awake = Screen::sleepTimeout() == Screen::NeverSleep;
    // Compares the wish with SDL's present state, so the screen saver is switched only when the
    // two differ.
    if (awake != (Sdl::Get().SDL_IsScreenSaverEnabled() == SDL_FALSE))
        awake ? Sdl::Get().SDL_DisableScreenSaver() : Sdl::Get().SDL_EnableScreenSaver();
    runtime_ = &rt;
    // Done before polling, so that pointer events in this pump are scaled by the new size.
    if (WindowHost::FollowPage(window_)) RefreshSize();
    bool keepRunning = true;
    SDL_Event e;
    // The queue is emptied even after a quit event. Handlers only ever set keepRunning to false,
    // so a later event cannot cancel the quit.
    while (Sdl::Get().SDL_PollEvent(&e))
        Translate(e, rt, keepRunning);
    return keepRunning;
}

void Window::Translate(const SDL_Event& e, Runtime& rt, bool& keepRunning) {
    switch (e.type) {
        case SDL_QUIT:
            keepRunning = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(rt, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(rt, false);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window, rt, keepRunning);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(e.button, rt.inputSource);
            break;
        case SDL_MOUSEMOTION:
            OnMouseMotion(e.motion, rt.inputSource);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger, rt.inputSource);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(e.key, rt.inputSource);
            break;
        case SDL_TEXTINPUT:
            rt.inputSource.Text(e.text.text);
            break;
        default:
            break;
    }
}

void Window::OnWindowEvent(const SDL_WindowEvent& e, Runtime& rt, bool& keepRunning) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            rt.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases go out before the focus change, so the game receives them while it still
            // counts as focused.
            ReleaseAll(rt);
            rt.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            SetPaused(rt, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // RESTORED also arrives when a maximised window returns to normal size, so only a
            // window that was minimised resumes here.
            if (minimised_) {
                minimised_ = false;
                SetPaused(rt, false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // One resize can raise both events; the second refresh just stores the same size
            // again.
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            keepRunning = false;
            break;
        default:
            break;
    }
}

// The mouse is the finger: left, middle or right, the first one down touches until it is let go.
// A touch that SDL also reports as a mouse is taken once, as a touch.
void Window::OnMouseButton(const SDL_MouseButtonEvent& e, InputSource& in) {
    if (e.button > SDL_BUTTON_RIGHT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (e.which == SDL_TOUCH_MOUSEID || pointer_ != Pointer::None) return;
        pointer_ = Pointer::Mouse;
        // Remembered so that only this button ends the touch: left down, right down, right up
        // leaves it pressed until left comes up.
        mouseButton_ = e.button;
        pointerPosition_ = FromWindowPoint(float(e.x), float(e.y));
        in.PointerDown(pointerPosition_);
    } else if (pointer_ == Pointer::Mouse && e.button == mouseButton_) {
        pointer_ = Pointer::None;
        pointerPosition_ = FromWindowPoint(float(e.x), float(e.y));
        in.PointerUp(pointerPosition_);
    }
}

void Window::OnMouseMotion(const SDL_MouseMotionEvent& e, InputSource& in) {
    // While a finger is down the mouse must not move pointerPosition_, which ReleaseAll would
    // report. Without a press, motion is still passed on as hovering.
    if (e.which == SDL_TOUCH_MOUSEID || pointer_ == Pointer::Finger) return;
    pointerPosition_ = FromWindowPoint(float(e.x), float(e.y));
    in.PointerMove(pointerPosition_);
}

// Touch points are fractions of the window; only the first finger down counts.
void Window::OnFinger(const SDL_TouchFingerEvent& f, InputSource& in) {
    // SDL measures y from the top, so it is flipped: (0.25, 0.25) on a 1600 x 1200 drawable gives
    // (400, 900).
    Vector2 p{f.x * float(drawableWidth_), (1.f - f.y) * float(drawableHeight_)};
    if (f.type == SDL_FINGERDOWN) {
        if (pointer_ != Pointer::None) return;
        pointer_ = Pointer::Finger;
        fingerId_ = f.fingerId;
        pointerPosition_ = p;
        in.PointerDown(p);
        return;
    }
    if (pointer_ != Pointer::Finger || f.fingerId != fingerId_) return;
    pointerPosition_ = p;
    if (f.type == SDL_FINGERMOTION) {
        in.PointerMove(p);
    } else {
        // Frees the pointer for the next press. A second finger already resting on the screen does
        // not take over, because only a finger-down event claims it.
        pointer_ = Pointer::None;
        in.PointerUp(p);
    }
}

void Window::OnKey(const SDL_KeyboardEvent& e, InputSource& in) {
    KeyCode k = MapKey(e.keysym.sym);
    if (e.type == SDL_KEYDOWN) {
        if (e.repeat) return;  // a held key is one press, as game code expects
        keysHeld_.push_back(k);
        in.KeyDown(k);
        return;
    }
    // Removes one entry only, as two held keys may map to the same code. KeyUp is sent even if
    // none is found, as when a key is let go after ReleaseAll emptied the list.
    auto it = std::find(keysHeld_.begin(), keysHeld_.end(), k);
    if (it != keysHeld_.end()) keysHeld_.erase(it);
    in.KeyUp(k);
}

}  // namespace Engine
