#pragma once
// A radial menu: a layout group that sets its children on a circle, and the items on it, one of
// which is chosen by closing the menu while the pointer rests on it.
#include "platform/engine/BoundEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Layout.h"

namespace Kelvo::UI {

class RadialLayout : public Engine::UI::LayoutGroup {
  public:
    float fDistance = 0;  // radius
    float MinAngle = 0;
    float MaxAngle = 0;
    float StartAngle = 0;  // degrees, counter-clockwise from the right

    static void Reflect(Engine::TypeBuilder& t);

    void OnEnable() override;
    // The layout pass asks for input sizes; the circle is placed then. Its own layout steps
    // have nothing left to do.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

  private:
    void CalculateRadial();
};

class RadialItem : public Engine::Behaviour,
                   public Engine::UI::IPointerEnterHandler,
                   public Engine::UI::IPointerExitHandler {
  public:
    int ItemIndex = 0;
    Engine::BoundEvent OnSelected;
    bool Selected = false;

    static void Reflect(Engine::TypeBuilder& t);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;

  private:
    Engine::Routine DeselectCo();
    void ShowOutline(bool on);

    Engine::Ref<Engine::UI::Outline> outline_;
};

}  // namespace Kelvo::UI
