/*
 * Steps indices, mirrors a toggle and fills a dialog, as four components that do not depend on one
 * another. The two selectors keep an integer index that wraps at both ends: UIItemSelector reports
 * it through OnValueChange, while IndexedObjectSelector applies it straight to its objects' active
 * flags. ExtendedToggle takes the state of the toggle on its own object in Start and follows its
 * change event until OnDestroy. Events shapes a text and writes it to a label it looks up by name.
 */
#include "screens/SmallWidgets.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/gui/Text.h"
#include "platform/text/TextShaper.h"

using namespace Engine;

// ---- UIItemSelector ---------------------------------------------------------------------------

void UIItemSelector::Reflect(TypeBuilder& t) {
    t.Field("PreviousBttn", &UIItemSelector::PreviousBttn);
    t.Field("NextBttn", &UIItemSelector::NextBttn);
    t.Field("CanBeNull", &UIItemSelector::CanBeNull);
    t.Field("ItemsCount", &UIItemSelector::ItemsCount);
    t.Field("SelectedItem", &UIItemSelector::SelectedItem);
    t.Field("OnValueChange", &UIItemSelector::OnValueChange);
    t.Method("NextItem", &UIItemSelector::NextItem);
    t.Method("PreviousItem", &UIItemSelector::PreviousItem);
    t.Method("FindButtons", &UIItemSelector::FindButtons);
}

// Subscribes to the buttons that are set at this moment; a button assigned later gets no listener
// from here. The handlers hold a Ref and test it at each click rather than using a raw this.
void UIItemSelector::Awake() {
    Ref<UIItemSelector> self(this);
    if (NextBttn) NextBttn->onClick.AddListener([self] {
            if (self) self->NextItem();
        });
    if (PreviousBttn) PreviousBttn->onClick.AddListener([self] {
            if (self) self->PreviousItem();
        });
}

void UIItemSelector::NextItem() {
    ++SelectedItem;
    // With 3 items the step after 2 gives -1 when CanBeNull is set, and 0 otherwise; from -1 the
    // increment leads to 0.
    if (SelectedItem >= ItemsCount) SelectedItem = CanBeNull ? -1 : 0;
    OnValueChange.Invoke(SelectedItem);
}

void UIItemSelector::PreviousItem() {
    // The old index tells apart the two ways of falling below zero. With 3 items and CanBeNull, 0
    // goes to -1, but -1 goes to 2; without CanBeNull, 0 goes to 2.
    const int old = SelectedItem;
    --SelectedItem;
    // With a position for no item the cycle runs -1, 0, 1, ..., count - 1 both ways.
    if (SelectedItem < 0) SelectedItem = CanBeNull && old == 0 ? -1 : ItemsCount - 1;
    OnValueChange.Invoke(SelectedItem);
}

// Only fills the two references and adds no click listeners. When several buttons fall to the same
// side, the last one visited stays.
void UIItemSelector::FindButtons() {
    for (UI::Button* b : gameObject()->GetComponentsInChildren<UI::Button>(true)) {
        std::string name = b->gameObject()->GetName();
        // The name is lowercased so that "Next" and "NEXT" match too; the unsigned char parameter
        // keeps tolower defined for bytes above 127.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        (name.find("next") != std::string::npos ? NextBttn : PreviousBttn) = b;
    }
}

// ---- IndexedObjectSelector --------------------------------------------------------------------

void IndexedObjectSelector::Reflect(TypeBuilder& t) {
    t.Field("Objects", &IndexedObjectSelector::Objects);
    t.Field("CurrentObject", &IndexedObjectSelector::CurrentObject);
    t.Method("NextObject", &IndexedObjectSelector::NextObject);
    t.Method("PreviousObject", &IndexedObjectSelector::PreviousObject);
}

void IndexedObjectSelector::NextObject() {
    ++CurrentObject;
    if (CurrentObject >= static_cast<int>(Objects.size())) CurrentObject = 0;
    UpdateObject();
}

void IndexedObjectSelector::PreviousObject() {
    --CurrentObject;
    if (CurrentObject < 0) CurrentObject = static_cast<int>(Objects.size()) - 1;
    UpdateObject();
}

// Sets the flag of each object still present, not just the old and new ones, so the result does
// not depend on what was active before. Nothing calls it at start, so the scene's own flags stand
// until the first step.
void IndexedObjectSelector::UpdateObject() {
    for (size_t i = 0; i < Objects.size(); ++i)
        if (GameObject* o = Objects[i].Get()) o->SetActive(static_cast<int>(i) == CurrentObject);
}

// ---- ExtendedToggle ---------------------------------------------------------------------------

void ExtendedToggle::Reflect(TypeBuilder& t) {
    t.Field("OnObjects", &ExtendedToggle::OnObjects);
    t.Field("OffObjects", &ExtendedToggle::OffObjects);
}

void ExtendedToggle::Start() {
    auto* toggle = GetComponent<UI::Toggle>();
    if (!toggle) {
        Debug::LogWarning("[ExtendedToggle] No toggle on this object.", gameObject());
        return;
    }
    // The lists are brought in line before listening, because the change event reports only later
    // changes.
    value = toggle->isOn();
    UpdateObjects();
    Ref<ExtendedToggle> self(this);
    listener_ = toggle->onValueChanged.AddListener([self](bool on) {
        ExtendedToggle* e = self.Get();
        // A repeated report of the same state is dropped, so the objects are not switched again.
        if (!e || on == e->value) return;
        e->value = on;
        e->UpdateObjects();
    });
}

void ExtendedToggle::OnDestroy() {
    // No id was stored if Start found no toggle, and then there is nothing to remove.
    if (!listener_) return;
    if (auto* toggle = GetComponent<UI::Toggle>()) toggle->onValueChanged.RemoveListener(*listener_);
}

void ExtendedToggle::UpdateObjects() {
    for (auto& o : OnObjects)
        if (o) o->SetActive(value);
    for (auto& o : OffObjects)
        if (o) o->SetActive(!value);
}

// ---- Events -----------------------------------------------------------------------------------

void Events::Reflect(TypeBuilder& t) {
    t.Field("Dialog1", &Events::Dialog1);
    t.Method("ChangeToCustomText", &Events::ChangeToCustomText);
    t.Method("OpenDialog1", &Events::OpenDialog1);
    t.Method("CloseDialog1", &Events::CloseDialog1);
}

void Events::SetDialogText(const std::string& text) {
    GameObject* content = GameObject::Find("DialogContentText");
    UI::Text* label = content ? content->GetComponent<UI::Text>() : nullptr;
    // A missing object or one without a Text component leaves the call without effect.
    if (!label) return;
    TextShaper::Options options;
    options.ShowTashkeel = true;
    options.DigitMode = TextShaper::Digits::English;
    label->SetText(TextShaper::Convert(std::string_view(text), options));
}

void Events::OpenDialog1(std::string s) {
    // The dialog is activated before its label is looked up and filled.
    if (Dialog1) Dialog1->SetActive(true);
    SetDialogText(s);
}

// Changes the text only; it does not open the dialog.
void Events::ChangeToCustomText() {
    SetDialogText("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645");
}

void Events::CloseDialog1() {
    if (Dialog1) Dialog1->SetActive(false);
}
