#pragma once
// Pointer events for widgets and game components. Each frame the event system takes the primary
// pointer (Input: down, up, position), finds the topmost raycast target under it and sends down,
// up, click, enter, exit and drag events. A component receives an event by implementing the
// matching interface below; an event goes to the first object, from the hit object up through
// its parents, that has an active and enabled component handling it.
//
// Raycast targets are graphics with `raycastTarget` set, drawn by an enabled canvas that carries
// a GraphicRaycaster (the canvas itself or a parent canvas), not hidden by a CanvasGroup with
// blocksRaycasts off, inside every mask above them. Higher sorting orders come first, then what
// is drawn later. A full-screen image therefore swallows every tap under it, and a press that
// lands on any raycast target is used up for the frame: game code reading Input no longer sees
// it (graphics that only show something, like a HUD, are no raycast targets).
//
// Events are processed once a frame, after the late calls and before the tweens advance.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/gui/PointerEvents.h"

namespace Engine {
class Runtime;
}

namespace Engine::UI {

class EventSystem {
  public:
    // Everything under the screen point (pixels, origin bottom-left), topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Whether a raycast target is under the pointer now.
    static bool IsPointerOverGameObject();

    // The selected object (a focused input field, the last pressed widget), or null.
    static GameObject* currentSelectedGameObject();
    // Sends deselect to the old selection and select to the new one.
    static void SetSelectedGameObject(GameObject* selected);

    // Distance in screen pixels a pressed pointer must move before a drag begins.
    static float pixelDragThreshold();
    static void SetPixelDragThreshold(float pixels);

    // Runs one round of pointer processing; the engine does this every frame.
    static void Process();
    // The frame's input moment in `rt`: pointer events reach the widgets, if it has any.
    static void SendPointerEvents(Runtime& rt);

    // Sending to handlers (defined with the event system, the only one that sends).
    // The object, from `go` up through its parents, with an active handler of interface I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go);
    // Sends to every active handler of I on `go`; false when there was none.
    template <class I, class Data>
    static bool Execute(GameObject* go, Data& data, void (I::*method)(Data&));
    // Sends to the first object from `go` upward that handles I; answers that object.
    template <class I, class Data>
    static GameObject* ExecuteHierarchy(GameObject* go, Data& data, void (I::*method)(Data&));

  private:
    template <class I>
    static std::vector<I*> HandlersOn(GameObject* go);
};

}  // namespace Engine::UI
