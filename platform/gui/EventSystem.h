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
#include "platform/engine/Ref.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // drawing position within its canvas layer
    Vector2 screenPosition{0, 0};
};

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    int button = 0;  // the primary pointer
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    // Cleared by an InitializePotentialDrag handler that wants drags at once (sliders).
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press (gets up and click)
    Ref<GameObject> rawPointerPress;  // the object hit when pressed
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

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
