#pragma once
// Toggle: an on/off switch; its `graphic` (the check mark) shows only while on. ToggleGroup makes
// the toggles registered with it exclusive: turning one on turns the others off, and unless
// allowSwitchOff is set the one that is on cannot be turned off by itself (a click on it does
// nothing).
#include <vector>

#include "platform/gui/Selectable.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    UiValueEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    static void Reflect(TypeBuilder& t);

  private:
    void Set(bool value, bool sendCallback);
    void ShowGraphic(bool instant);
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    friend class ToggleGroup;
};

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off forbidden, one toggle is on (the first when none is); never more.
    void EnsureValidState();

    void Start() override;
    void OnEnable() override;
    static void Reflect(TypeBuilder& t);

  private:
    std::vector<Ref<Toggle>> toggles_;
};

TARNFELL_ENUM(Toggle::ToggleTransition, {Toggle::ToggleTransition::None, "None"},
                  {Toggle::ToggleTransition::Fade, "Fade"})

}  // namespace Engine::UI
