/*
 * Activates the selected object of a list and steps the selection in both directions with
 * wrap-around. After Awake has set the starting state, changes go through SetSelectedIndex. An
 * index outside the list stands for no selection.
 */
#include "ui/SubObjectsSelector.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::Common {

void SubObjectsSelector::Reflect(Engine::TypeBuilder& t) {
    t.Field("Objects", &SubObjectsSelector::Objects);
    t.Field("CanBeEmpty", &SubObjectsSelector::CanBeEmpty);
    t.Field("DefaultObjectIndex", &SubObjectsSelector::DefaultObjectIndex);
    t.Method("NextPart", &SubObjectsSelector::NextPart);
    t.Method("PreviousPart", &SubObjectsSelector::PreviousPart);
    t.Method("Clean", &SubObjectsSelector::Clean);
}

void SubObjectsSelector::Awake() {
    selectedIndex = DefaultObjectIndex;
    for (int i = 0; i < Count(); ++i)
        if (auto* o = Objects[i].Get()) o->SetActive(i == selectedIndex);
}

void SubObjectsSelector::SetSelectedIndex(int index) {
    // An index past a non-empty list is refused: there is no object to show.
    if (!Objects.empty() && index >= Count()) {
        Engine::Debug::LogError("[SubObjectsSelector]: index " + std::to_string(index) +
                                    " is out of range (" + std::to_string(Count()) + " objects).",
                                this);
        return;
    }
    // Must come before the index is overwritten, because GetSelectedObject looks the object up by
    // the stored index.
    if (auto* shown = GetSelectedObject()) shown->SetActive(false);
    selectedIndex = index;
    if (auto* next = GetSelectedObject()) next->SetActive(true);
}

Engine::GameObject* SubObjectsSelector::GetSelectedObject() const {
    if (selectedIndex < 0 || selectedIndex >= Count()) return nullptr;
    return Objects[selectedIndex].Get();
}

// With three objects, 2 wraps to 0; from no selection (-1) the step lands on 0.
int SubObjectsSelector::NextPart() {
    SetSelectedIndex(selectedIndex + 1 >= Count() ? 0 : selectedIndex + 1);
    return selectedIndex;
}

// With three objects, both 0 and -1 lead to 2. An empty list gives -1, so nothing is selected.
int SubObjectsSelector::PreviousPart() {
    SetSelectedIndex(selectedIndex - 1 < 0 ? Count() - 1 : selectedIndex - 1);
    return selectedIndex;
}

void SubObjectsSelector::Clean() {
    // Compared by pointer, so a second entry for the selected object is spared too. With no
    // selection everything is destroyed.
    Engine::GameObject* keep = GetSelectedObject();
    for (auto& ref : Objects)
        if (auto* o = ref.Get(); o && o != keep) Engine::Object::Destroy(o);
    Engine::Object::Destroy(this);
}

}  // namespace Kelvo::Common
