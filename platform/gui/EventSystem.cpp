/*
 * Turns the pointer input of a frame into calls on handler interfaces. Process raycasts at the
 * pointer, updates hover through EnterExit, then runs Press, Drag and Release in that order, so a
 * down and an up in the same frame still make a complete click. What must last between frames,
 * such as the pressed object, the drag target and the hover list, sits in the PointerTracker of
 * the shared GuiState. The helpers deliver through Execute, which allows for handlers that destroy
 * objects while events are being sent.
 */
#include "platform/gui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/GuiState.h"
#include "platform/gui/UiSystem.h"

namespace Engine::UI {

// Collects raw pointers that hold only until a handler runs, which is why Execute checks each
// again before calling it. A null or inactive object yields an empty list.
template <class I>
std::vector<I*> EventSystem::HandlersOn(GameObject* go) {
    std::vector<I*> out;
    if (!go || !go->ActiveInHierarchy()) return out;
    for (auto& c : go->Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->Enabled()) continue;
        if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    }
    return out;
}

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->Parent())
        if (!HandlersOn<I>(g).empty()) return g;
    return nullptr;
}

template <class I, class Data>
bool EventSystem::Execute(GameObject* go, Data& data, void (I::*method)(Data&)) {
    // The reference tells after each call whether the object still exists; the bare pointer could
    // not.
    Ref<GameObject> keep(go);
    auto handlers = HandlersOn<I>(go);
    for (size_t i = 0; i < handlers.size(); ++i) {
        // A handler may destroy its own object or the next component.
        if (!keep) break;
        bool alive = false;
        // Looks the handler up among the present components by address, without dereferencing the
        // stored pointer, which may be stale. Handlers added during the sending are not called,
        // since the list was taken beforehand.
        for (auto& c : go->Components())
            if (dynamic_cast<I*>(c.get()) == handlers[i]) alive = true;
        if (alive) (handlers[i]->*method)(data);
    }
    // Reports whether there were handlers at the start, even if some were gone before their turn.
    return !handlers.empty();
}

template <class I, class Data>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, Data& data, void (I::*method)(Data&)) {
    GameObject* target = GetEventHandler<I>(go);
    if (target) Execute<I>(target, data, method);
    return target;
}

namespace {

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (GameObject* g = go; g; g = g->Parent())
        out.push_back(g);
    return out;
}

// Exit from the objects no longer under the pointer and enter the new ones, up to the parent
// both share.
void EnterExit(PointerTracker& p, GameObject* newEnter) {
    GameObject* old = p.data.pointerEnter.Get();
    if (old == newEnter && newEnter) return;
    auto newChain = Chain(newEnter);
    GameObject* common = nullptr;
    if (old)
        for (GameObject* g : Chain(old))
            if (std::find(newChain.begin(), newChain.end(), g) != newChain.end()) {
                common = g;
                break;
            }
    if (old)
        for (GameObject* g : Chain(old)) {
            if (g == common) break;
            EventSystem::Execute<IPointerExitHandler>(g, p.data,
                                                      &IPointerExitHandler::OnPointerExit);
            std::erase_if(p.hovered, [&](const Ref<GameObject>& h) { return !h || h.Get() == g; });
        }
    // Set between the two passes: exit handlers still see the old object in the event data, enter
    // handlers the new one.
    p.data.pointerEnter = newEnter;
    if (!newEnter) {
        p.hovered.clear();
        return;
    }
    for (GameObject* g : newChain) {
        if (g == common) break;
        EventSystem::Execute<IPointerEnterHandler>(g, p.data,
                                                   &IPointerEnterHandler::OnPointerEnter);
        p.hovered.emplace_back(g);
    }
}

void Press(GuiState& gui, PointerTracker& p, const RaycastResult& hit) {
    PointerEventData& d = p.data;
    GameObject* over = hit.gameObject;
    d.eligibleForClick = true;
    d.delta = Vector2(0);
    d.dragging = false;
    // Reset before the potential-drag event at the end, so that a handler can turn the threshold
    // off for this press and Drag will honour it.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = hit;
    // Pressing something that cannot take the selection clears it.
    GameObject* selectable = EventSystem::GetEventHandler<ISelectHandler>(over);
    if (selectable != gui.selected.Get()) EventSystem::SetSelectedGameObject(nullptr);
    GameObject* pressed = EventSystem::ExecuteHierarchy<IPointerDownHandler>(
        over, d, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks has no down handler, yet Release needs a pressed object
    // to compare with, so the click handler stands in.
    if (!pressed) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(over);
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.clickCount = 1;
    d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.Get())
        EventSystem::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    p.pressed = true;
}

void Drag(GuiState& gui, PointerTracker& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // Measured from the press position, not from the last frame, so slow movement adds up.
        // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), as a
        // distance of exactly 10 is enough.
        float moved = glm::length(d.position - d.pressPosition);
        if (d.useDragThreshold && moved < gui.dragThreshold) return;
        EventSystem::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    // Once something else drags (a scroll view under a button), the press is no click.
    if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
        EventSystem::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again because the begin-drag and up handlers above may have removed the drag target.
    if (GameObject* still = d.pointerDrag.Get())
        EventSystem::Execute<IDragHandler>(still, d, &IDragHandler::OnDrag);
}

// Sends up, then click, then end drag, and only afterwards clears the press state, so the handlers
// can still read it. pointerEnter is left alone, because hovering outlasts the press.
void Release(PointerTracker& p, const RaycastResult& hit) {
    PointerEventData& d = p.data;
    if (GameObject* press = d.pointerPress.Get())
        EventSystem::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(hit.gameObject);
    GameObject* press = d.pointerPress.Get();
    // A click needs the release to lead to the same object that took the press; letting go over
    // another widget sends only the up event. The press is read again since the up handler may
    // have destroyed it.
    if (press && press == clickHandler && d.eligibleForClick)
        EventSystem::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        EventSystem::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    p.pressed = false;
}

RaycastResult Top(Vector2 point) {
    auto hits = UiSystem::Raycast(point);
    return hits.empty() ? RaycastResult{nullptr, nullptr, 0, 0, point} : hits.front();
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    return UiSystem::Raycast(screenPoint);
}

bool EventSystem::IsPointerOverGameObject() {
    // Casts afresh on each call instead of reusing the hit stored by Process, so it reflects the
    // widgets as they are now.
    return !UiSystem::Raycast(Runtime::Current().input.pointerPosition).empty();
}

GameObject* EventSystem::currentSelectedGameObject() {
    return Gui().selected.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GuiState& gui = Gui();
    GameObject* old = gui.selected.Get();
    if (old == selected) return;
    BaseEventData data;
    // Cleared before the deselect event, so a handler asking for the current selection gets null
    // and not the object being left.
    gui.selected.Reset();
    if (old) Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    // A deselect handler may have chosen a new selection; the caller's choice wins.
    gui.selected = selected;
    if (selected) Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
}

float EventSystem::pixelDragThreshold() {
    return Gui().dragThreshold;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    // Negative distances become 0, at which a drag begins on the first Drag call after a press.
    Gui().dragThreshold = std::max(0.f, pixels);
}

void EventSystem::SendPointerEvents(Runtime& rt) {
    if (rt.FindFacility<GuiState>()) Process();
}

void EventSystem::Process() {
    GuiState& gui = Gui();
    PointerTracker& p = gui.pointer;
    InputState& in = Runtime::Current().input;
    Vector2 pos = in.pointerPosition;
    // The first round counts as movement, since there is no earlier position to compare with.
    bool moved = !p.seen || pos != p.lastPosition;
    // A pointer that went away without an up event (focus lost) is released where it was.
    bool lost = p.pressed && !in.pointerHeld && !in.pointerUp && !in.pointerDown;
    // A resting pointer sends nothing, so a widget that appears beneath it gets its enter event
    // only once the pointer moves or is pressed or released.
    if (!in.pointerDown && !in.pointerUp && !moved && !lost) return;
    p.seen = true;
    p.data.delta = pos - p.lastPosition;
    p.data.position = pos;
    p.lastPosition = pos;
    RaycastResult hit = Top(pos);
    p.data.pointerCurrentRaycast = hit;
    EnterExit(p, hit.gameObject);
    if (in.pointerDown) {
        if (p.pressed) Release(p, hit);  // a down without the previous up
        // A press that an overlay used before the widgets' turn (one that went this very
        // frame) is used up: nothing beneath it is pressed. One that lands on a raycast target
        // is the widgets' and never reaches the game.
        if (!in.pointerUsed) {
            Press(gui, p, hit);
            if (hit.gameObject) in.UsePointer();
        }
    }
    // In the frame of the press the distance is still 0, so a positive threshold holds the drag
    // back unless a handler switched it off.
    if (p.pressed && moved) Drag(gui, p);
    if (in.pointerUp || lost) {
        // An up whose press was used elsewhere finds pressed false and is ignored.
        if (p.pressed) {
            // The hit may have moved under the pointer during the handlers above.
            Release(p, in.pointerDown ? Top(pos) : hit);
        }
    }
}

}  // namespace Engine::UI
