#pragma once
// Shows one object of a list at a time (a character's hats, say) and steps through them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kelvo::Common {

class SubObjectsSelector : public Engine::Behaviour {
  public:
    std::vector<Engine::Ref<Engine::GameObject>> Objects;
    bool CanBeEmpty = true;
    int DefaultObjectIndex = -1;

    static void Reflect(Engine::TypeBuilder& t);

    // Hides every object but the default one (all of them with the default -1).
    void Awake() override;

    int SelectedIndex() const { return selectedIndex; }
    // Hides the shown object and shows the one at `index` (none for a negative index). An index
    // past a non-empty list is refused with a log line and changes nothing.
    void SetSelectedIndex(int index);
    Engine::GameObject* GetSelectedObject() const;
    int Count() const { return static_cast<int>(Objects.size()); }

    // The next index (0 after the last), selected; the previous one (the last before 0 or
    // from none), selected.
    int NextPart();
    int PreviousPart();
    // Destroys every object but the selected one, then this component.
    void Clean();

  private:
    int selectedIndex = -1;
};

}  // namespace Kelvo::Common
