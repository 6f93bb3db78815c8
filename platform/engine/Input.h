#pragma once
// Input as game code reads it, fed by whatever drives the frames: the window, a script, a test.
// Events posted between two frames are applied at the start of the next one.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

enum class KeyCode { None = 0, Escape, Space, Return, Backspace, Left, Right, Up, Down, Other };

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text } kind;
    Vector2 position{0, 0};  // screen pixels, origin bottom-left
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8 text typed (Text events)
};

// The queue every input source writes to; thread-safe.
class InputSource {
  public:
    void PointerDown(Vector2 screen);
    void PointerUp(Vector2 screen);
    void PointerMove(Vector2 screen);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Back() { KeyDown(KeyCode::Escape), KeyUp(KeyCode::Escape); }
    void Text(std::string utf8);
    void Tap(Vector2 screen) { PointerDown(screen), PointerUp(screen); }

    std::vector<InputEvent> Drain();

  private:
    std::mutex mutex_;
    std::vector<InputEvent> pending_;
};

struct InputState {
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    // This frame's press was taken by something on screen (a widget, a fade, a popup, an
    // advertisement, the store's dialog): what lies beneath it, the game, never sees it.
    bool pointerUsed = false;
    Vector2 pointerPosition{0, 0};
    bool anyKey = false, anyKeyDown = false;
    std::vector<KeyCode> keysHeld, keysDown, keysUp;
    std::string typed;
    void Apply(const std::vector<InputEvent>& events);
    // Whatever covers the app this frame (an advertisement, the store's dialog) uses the key's
    // press up: true when it was pressed, and the game's code no longer sees it.
    bool TakeKeyDown(KeyCode key);
    // Whatever covers the app uses up this frame's press, if there is one.
    void UsePointer() { pointerUsed = pointerDown; }
};

// What the game reads. A press that something on screen used (see InputState::pointerUsed) is
// no press here, nor a key for anyKeyDown: a tap that closes an advertisement or lands on a
// popup never also starts or plays the level behind it.
class Input {
  public:
    // Button 0 is the primary pointer (left mouse or the first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static const std::string& inputString();
    static InputSource& Source();
};

}  // namespace Engine
