/*
 * Switches toggles on and off and keeps those that share a group exclusive. Clicks, SetIsOn and
 * the group's own calls meet in Toggle::Set, which may refuse, then stores the state, has the
 * group turn the others off, fades the graphic and raises the event. The group works from a list
 * of references that toggles join in OnEnable or SetGroup and leave in OnDisable, and entries that
 * have become null are skipped or erased.
 */
#include "platform/gui/Toggle.h"

#include <algorithm>

namespace Engine::UI {

namespace {
bool Live(const Behaviour* b) {
    return b && b->IsActiveAndEnabled();
}
}  // namespace

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    bool grouped = Live(g) && Live(this);
    if (!value && grouped && !g->allowSwitchOff) {
        // The only toggle on in a group that must keep one on stays on, and nothing changed.
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) anotherOn = true;
        if (!anotherOn) return;
    }
    // The state is stored before the group hears of it. Each other toggle then runs the check
    // above, finds this one on and may go off; told earlier, the previous one would refuse as the
    // last one on.
    isOn_ = value;
    if (value && grouped) g->NotifyToggleOn(this, sendCallback);
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = graphic.Get())
        g->CrossFadeAlpha(isOn_ ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = newGroup;
    // A toggle that is not live only remembers its group here, and OnEnable registers it later.
    if (newGroup && Live(this)) {
        newGroup->RegisterToggle(this);
        if (isOn_) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !Live(this) || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // Registration happens even under a group that is not live; exclusivity then waits for the
        // group's own OnEnable.
        if (isOn_ && Live(g)) g->NotifyToggleOn(this);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Start() {
    ShowGraphic(true);
}

void Toggle::Reflect(TypeBuilder& t) {
    Selectable::Reflect(t);
    t.Field("isOn", &Toggle::isOn_);
    t.Field("toggleTransition", &Toggle::toggleTransition);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group_);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Turning a toggle off can run listeners that change toggles_, so the loop walks a copy.
    auto snapshot = toggles_;
    for (auto& t : snapshot) {
        if (!t || t.Get() == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    auto snapshot = toggles_;
    for (auto& t : snapshot)
        if (t) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
    // The first active toggle in registration order stays. With B and C on, B is kept and C goes
    // off, which Set permits because B is still on.
    auto active = ActiveToggles();
    for (size_t i = 1; i < active.size(); ++i)
        active[i]->SetIsOn(false);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::OnEnable() {
    EnsureValidState();
}

void ToggleGroup::Reflect(TypeBuilder& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace Engine::UI
