#pragma once
// Selectable: the base of interactive widgets. It tracks the pointer (inside, pressed), the
// selection and whether it may be used (its own `interactable` and every CanvasGroup above it),
// and tints its target graphic for the state it is in.
#include "platform/engine/Ref.h"
#include "platform/engine/EnumNames.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/UiEvents.h"
#include "platform/gui/UiTypes.h"

namespace Engine::UI {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static void Reflect(TypeBuilder& t);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ICanvasElement {
  public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    void SetInteractable(bool value) { interactable = value; }
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // Brings the tint up to date with the state (the layout pass calls it every frame).
    void RefreshState(bool instant = false);
    void AfterLayout() override;
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void Reflect(TypeBuilder& t);

  protected:
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

  private:
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent onClick;

    // What a click does: raises onClick when active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
    static void Reflect(TypeBuilder& t);
};

TARNFELL_ENUM(Selectable::Transition, {Selectable::Transition::None, "None"},
                  {Selectable::Transition::ColorTint, "ColorTint"})

}  // namespace Engine::UI
