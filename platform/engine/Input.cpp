/*
 * Queues input events posted from other threads and turns each batch into the per-frame state that
 * game code polls. InputSource appends under a mutex, Drain hands over the batch, and
 * InputState::Apply folds it into pressed, held and released fields. The Input queries read that
 * state from the current Runtime without a lock, so only the queue is meant for cross-thread use.
 * UsePointer and TakeKeyDown must follow the frame's Apply, which resets what they change.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

namespace Engine {

void InputSource::PointerDown(Vector2 p) {
    std::lock_guard lock(mutex_);
    pending_.push_back({InputEvent::Kind::PointerDown, p, KeyCode::None, {}});
}
void InputSource::PointerUp(Vector2 p) {
    std::lock_guard lock(mutex_);
    pending_.push_back({InputEvent::Kind::PointerUp, p, KeyCode::None, {}});
}
void InputSource::PointerMove(Vector2 p) {
    std::lock_guard lock(mutex_);
    pending_.push_back({InputEvent::Kind::PointerMove, p, KeyCode::None, {}});
}
void InputSource::KeyDown(KeyCode k) {
    std::lock_guard lock(mutex_);
    pending_.push_back({InputEvent::Kind::KeyDown, {}, k, {}});
}
void InputSource::KeyUp(KeyCode k) {
    std::lock_guard lock(mutex_);
    pending_.push_back({InputEvent::Kind::KeyUp, {}, k, {}});
}
void InputSource::Text(std::string utf8) {
    std::lock_guard lock(mutex_);
    pending_.push_back({InputEvent::Kind::Text, {}, KeyCode::None, std::move(utf8)});
}

// Swaps the queue for an empty one under the lock, so each event goes to one caller, in posting
// order; later events wait for the next call.
std::vector<InputEvent> InputSource::Drain() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}

// Pressed and released fields last until the next call, so an empty batch must be applied too, or
// an old press would be seen again. Held fields carry over. A down and up in one batch, as Tap
// posts, leaves pointerDown and pointerUp true but pointerHeld false.
void InputState::Apply(const std::vector<InputEvent>& events) {
    pointerDown = pointerUp = pointerUsed = false;
    anyKeyDown = false;
    keysDown.clear();
    keysUp.clear();
    typed.clear();
    for (const auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                pointerDown = pointerHeld = true;
                pointerPosition = e.position;
                anyKeyDown = true;
                break;
            case InputEvent::Kind::PointerUp:
                pointerUp = true;
                pointerHeld = false;
                pointerPosition = e.position;
                break;
            case InputEvent::Kind::PointerMove:
                pointerPosition = e.position;
                break;
            case InputEvent::Kind::KeyDown:
                keysDown.push_back(e.key);
                // A repeated KeyDown is listed again in keysDown but held once.
                if (std::find(keysHeld.begin(), keysHeld.end(), e.key) == keysHeld.end())
                    keysHeld.push_back(e.key);
                anyKeyDown = true;
                break;
            case InputEvent::Kind::KeyUp:
                keysUp.push_back(e.key);
                std::erase(keysHeld, e.key);
                break;
            case InputEvent::Kind::Text:
                typed += e.text;
                break;
        }
    }
    // Including anyKeyDown counts a key that went down and up within one batch, when keysHeld is
    // already empty.
    anyKey = pointerHeld || !keysHeld.empty() || anyKeyDown;
}

bool InputState::TakeKeyDown(KeyCode key) {
    // Erases every entry for the key, so repeats in one batch are taken together.
    if (std::erase(keysDown, key) == 0) return false;
    // With Escape and Space both pressed, taking Escape leaves this true because Space remains.
    anyKeyDown = pointerDown || !keysDown.empty();
    return true;
}

namespace {
const InputState& S() {
    return Runtime::Current().input;
}
bool Has(const std::vector<KeyCode>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pointerDown && !S().pointerUsed;
}
bool Input::GetMouseButton(int button) {
    // pointerDown covers a tap that ended within the batch and so is no longer held.
    return button == 0 && (S().pointerHeld || S().pointerDown);
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pointerUp;
}
Vector2 Input::mousePosition() {
    return S().pointerPosition;
}
bool Input::anyKey() {
    return S().anyKey;
}
bool Input::anyKeyDown() {
    // Uses the filtered button query because the state's own anyKeyDown field stays true after
    // UsePointer.
    return !S().keysDown.empty() || GetMouseButtonDown(0);
}
bool Input::GetKeyDown(KeyCode k) {
    return Has(S().keysDown, k);
}
bool Input::GetKey(KeyCode k) {
    return Has(S().keysHeld, k) || Has(S().keysDown, k);
}
bool Input::GetKeyUp(KeyCode k) {
    return Has(S().keysUp, k);
}
const std::string& Input::inputString() {
    return S().typed;
}
InputSource& Input::Source() {
    return Runtime::Current().inputSource;
}

}  // namespace Engine
