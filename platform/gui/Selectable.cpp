/*
 * Turns pointer and selection events into one visual state and fades the target graphic to that
 * state's colour. The event handlers set or clear flags and then call RefreshState, which works
 * out the state from those flags and IsInteractable, and starts a fade just when it differs from
 * the state last shown. AfterLayout repeats the check, so a change of interactable or of a canvas
 * group, which calls no handler here, still reaches the screen. Button adds a click action behind
 * the same interactability test.
 */
#include "platform/gui/Selectable.h"

#include "platform/gui/Canvas.h"

namespace Engine::UI {

void ColorBlock::Reflect(TypeBuilder& t) {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("highlightedColor", &ColorBlock::highlightedColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("selectedColor", &ColorBlock::selectedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::For(gameObject()).interactable;
}

// The order of the tests is the priority: a selected widget with the pointer over it is Selected,
// not Highlighted, and a blocked one is Disabled whatever its flags say.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::AfterLayout() {
    if (Enabled()) RefreshState();
}

void Selectable::RefreshState(bool instant) {
    SelectionState state = currentSelectionState();
    // The layout pass comes here repeatedly, so without this return a new fade would be started
    // each time.
    if (shownOnce_ && state == shown_) return;
    bool first = !shownOnce_;
    shown_ = state;
    shownOnce_ = true;
    Graphic* target = targetGraphic.Get();
    if (transition != Transition::ColorTint || !target) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    float m = colors.colorMultiplier;
    // Alpha is multiplied too: the default disabled alpha of 0.5 with a multiplier of 2 becomes 1.
    c = Color{c.r * m, c.g * m, c.b * m, c.a * m};
    target->CrossFadeColor(c, instant || first ? 0.f : colors.fadeDuration, true, true);
}

void Selectable::Select() {
    EventSystem::SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // OnDisable put the normal colour back, so forgetting the shown state forces a fresh tint even
    // if the state is the same as before.
    shownOnce_ = false;
    RefreshState(true);
}

void Selectable::OnDisable() {
    // Dropping the flags keeps a widget that is disabled in the middle of a press from coming back
    // pressed.
    isPointerDown_ = isPointerInside_ = hasSelection_ = false;
    shownOnce_ = false;
    if (Graphic* target = targetGraphic.Get(); target && transition == Transition::ColorTint)
        target->CrossFadeColor(colors.normalColor, 0, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    isPointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a widget blocked while held down does not reappear
    // as pressed once it is allowed again.
    isPointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    RefreshState();
}

void Selectable::Reflect(TypeBuilder& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Method("SetInteractable", &Selectable::SetInteractable);
}

void Button::Press() {
    // Press can also be called by name through reflection, without a click, so the test is made
    // here and not in OnPointerClick.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    Press();
}

void Button::Reflect(TypeBuilder& t) {
    Selectable::Reflect(t);
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

}  // namespace Engine::UI
