/*
 * Shows buttons as on or off and lets a group keep one of them selected. A click on a toggle's
 * button calls the group's UpdateSelected with that toggle's index; the group records it in
 * ActiveIndex and hands a state, sprite and colour to its toggles through ShowSelected, which
 * calls ButtonToggle::SetActive. Toggles must have run Start before the group's Init, because a
 * sprite goes only to the image that Start looks up.
 */
#include "ui/ButtonToggle.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"

namespace Kelvo::Common::UI {

void ButtonToggle::Reflect(Engine::TypeBuilder& t) {
    t.Field("ChangeObjects", &ButtonToggle::ChangeObjects);
    t.Field("ActiveObject", &ButtonToggle::ActiveObject);
    t.Field("OtherObject", &ButtonToggle::OtherObject);
    t.Field("ConnectedUI", &ButtonToggle::ConnectedUI);
    t.Field("OnStateChanged", &ButtonToggle::OnStateChanged);
    t.Field("TargetImage", &ButtonToggle::TargetImage);
}

void ButtonToggle::Start() {
    image_ = GetComponent<Engine::UI::Image>();
}

// A null sprite or an empty colour leaves that part of the look as it is. A toggle without any
// image still switches its objects and raises the event.
void ButtonToggle::SetActive(bool value, std::shared_ptr<Engine::Sprite> sprite,
                             std::optional<Engine::Color> color) {
    Engine::UI::Image* own = image_.Get();
    Engine::UI::Image* target = TargetImage.Get();
    if (own || target) {
        if (sprite && own) own->SetSprite(std::move(sprite));
        if (color) {
            if (target)
                target->color = *color;
            else if (own)
                own->color = *color;
        }
    }
    if (ChangeObjects) {
        if (auto* a = ActiveObject.Get()) a->SetActive(value);
        if (auto* o = OtherObject.Get()) o->SetActive(!value);
    }
    if (auto* ui = ConnectedUI.Get()) ui->SetActive(value);
    // Raised on every call, even when the state is the one already shown, so handlers must not
    // take it as proof of a change.
    OnStateChanged.Invoke(value);
}

void ButtonToggle::UpdateOutline(bool active) {
    if (auto* outline = GetComponent<Engine::UI::Outline>()) outline->SetEnabled(active);
}

void ButtonToggleGroup::Reflect(Engine::TypeBuilder& t) {
    t.Field("Toggles", &ButtonToggleGroup::Toggles);
    t.Field("SelectDefault", &ButtonToggleGroup::SelectDefault);
    t.Field("DefaultSelected", &ButtonToggleGroup::DefaultSelected);
    t.Field("EnableDisableActiveObject", &ButtonToggleGroup::EnableDisableActiveObject);
    t.Field("ChangeColor", &ButtonToggleGroup::ChangeColor);
    t.Field("ActiveColor", &ButtonToggleGroup::ActiveColor);
    t.Field("NormalColor", &ButtonToggleGroup::NormalColor);
    t.Field("ChangeSprite", &ButtonToggleGroup::ChangeSprite);
    t.Field("ActiveSprite", &ButtonToggleGroup::ActiveSprite);
    t.Field("NormalSprite", &ButtonToggleGroup::NormalSprite);
    t.Field("UseOutlineComponent", &ButtonToggleGroup::UseOutlineComponent);
    t.Field("ActiveIndex", &ButtonToggleGroup::ActiveIndex);
    t.Method("Init", &ButtonToggleGroup::Init);
}

void ButtonToggleGroup::Start() {
    StartCoroutine(InitCo(), "InitCo");
}

Engine::Routine ButtonToggleGroup::InitCo() {
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    Init();
}

void ButtonToggleGroup::Init() {
    for (size_t i = 0; i < Toggles.size(); ++i) {
        ButtonToggle* toggle = Toggles[i].Get();
        if (!toggle) continue;
        if (auto* button = toggle->GetComponent<Engine::UI::Button>()) {
            // The listener holds a Ref and resolves it at click time, so a click after the group
            // is gone does nothing. The index is fixed here: reordering Toggles later would make a
            // button select a different entry.
            Engine::Ref<ButtonToggleGroup> self(this);
            button->onClick.AddListener([self, i] {
                if (auto* group = self.Get()) group->UpdateSelected(static_cast<int>(i));
            });
        }
    }
    // -1 would not do: it equals the initial ActiveIndex, and UpdateSelected would return before
    // drawing anything.
    UpdateSelected(-5);  // no valid index: redraws every toggle for the current selection
    // An ActiveIndex already set wins over the default. The check for an empty list also keeps the
    // lookup below valid after DefaultSelected is reset to 0.
    if (!SelectDefault || ActiveIndex >= 0 || Toggles.empty()) return;
    if (DefaultSelected < 0 || DefaultSelected >= static_cast<int>(Toggles.size())) {
        Engine::Debug::LogError("[ButtonToggleGroup]: DefaultSelected is out of bounds.", this);
        DefaultSelected = 0;
    }
    ButtonToggle* chosen = Toggles[DefaultSelected].Get();
    if (!chosen) return;
    chosen->SetActive(true, ChangeSprite ? ActiveSprite : nullptr,
                      ChangeColor ? std::optional(ActiveColor) : std::nullopt);
    if (EnableDisableActiveObject)
        if (auto* active = chosen->ActiveObject.Get()) active->SetActive(true);
    // Runs the listener added above, so the choice is recorded in ActiveIndex through
    // UpdateSelected, together with whatever else the button does on a click.
    if (auto* button = chosen->GetComponent<Engine::UI::Button>()) button->onClick.Invoke();
}

void ButtonToggleGroup::UpdateSelected(int selected) {
    if (selected == ActiveIndex) return;
    // An index outside the list keeps the old selection but still redraws. With three toggles and
    // ActiveIndex 0, a 2 selects the last one and turns the other two off, while a 7 leaves 0
    // selected and draws it again.
    if (selected >= 0 && selected < static_cast<int>(Toggles.size())) ActiveIndex = selected;
    for (size_t i = 0; i < Toggles.size(); ++i)
        if (ButtonToggle* toggle = Toggles[i].Get())
            ShowSelected(*toggle, static_cast<int>(i) == ActiveIndex);
}

// Turns the pointer into its index and leaves the rest to the other overload. A toggle listed
// twice counts as its first entry; null or a stranger changes nothing and is only logged.
void ButtonToggleGroup::UpdateSelected(ButtonToggle* toggle) {
    for (size_t i = 0; i < Toggles.size(); ++i)
        if (toggle && Toggles[i].Get() == toggle) {
            UpdateSelected(static_cast<int>(i));
            return;
        }
    Engine::Debug::Log((toggle ? toggle->gameObject()->GetName() : std::string("None")) +
                           " does not belong to this ToggleGroup!",
                       this);
}

void ButtonToggleGroup::ShowSelected(ButtonToggle& toggle, bool selected) {
    const Engine::Color& color = selected ? ActiveColor : NormalColor;
    toggle.SetActive(selected, ChangeSprite ? (selected ? ActiveSprite : NormalSprite) : nullptr,
                     ChangeColor ? std::optional(color) : std::nullopt);
    if (UseOutlineComponent) toggle.UpdateOutline(selected);
    // Works apart from the toggle's own ChangeObjects, so ActiveObject can follow the selection
    // even when that flag is off.
    if (EnableDisableActiveObject)
        if (auto* active = toggle.ActiveObject.Get()) active->SetActive(selected);
}

}  // namespace Kelvo::Common::UI
