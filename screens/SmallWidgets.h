#pragma once
// Small widgets wired to buttons and toggles in scene data: a previous/next stepper over an
// index, a selector that shows one object of a list, a toggle mirrored onto two lists of objects,
// and a dialog that shows a text in Arabic display form.
#include <optional>
#include <string>
#include <vector>

#include "core/BindableEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Toggle.h"

class UIItemSelector : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Button> PreviousBttn;
    Engine::Ref<Engine::UI::Button> NextBttn;
    // The index has a position for no item, -1.
    bool CanBeNull = true;
    int ItemsCount = 0;
    int SelectedItem = 0;
    BindableIntEvent OnValueChange;

    void NextItem();
    void PreviousItem();
    // Children's buttons whose name holds "next" become NextBttn, the others PreviousBttn.
    void FindButtons();

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);
};

class IndexedObjectSelector : public Engine::Behaviour {
  public:
    std::vector<Engine::Ref<Engine::GameObject>> Objects;
    int CurrentObject = 0;

    void NextObject();
    void PreviousObject();
    void UpdateObject();

    static void Reflect(Engine::TypeBuilder& t);
};

class ExtendedToggle : public Engine::Behaviour {
  public:
    std::vector<Engine::Ref<Engine::GameObject>> OnObjects;
    std::vector<Engine::Ref<Engine::GameObject>> OffObjects;

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void UpdateObjects();
    bool value = false;
    std::optional<Engine::UI::UiValueEvent<bool>::Id> listener_;
};

class Events : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> Dialog1;

    void ChangeToCustomText();
    void OpenDialog1(std::string s);
    void CloseDialog1();

    static void Reflect(Engine::TypeBuilder& t);

  private:
    static void SetDialogText(const std::string& text);
};
