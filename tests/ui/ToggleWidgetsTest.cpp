// The toolkit's small widgets: toggle groups, foldable sections, the radial menu and the
// sub-object selector.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "ui/ButtonToggle.h"
#include "ui/FoldableUISection.h"
#include "ui/RadialMenu.h"
#include "ui/SubObjectsSelector.h"

namespace {

using Engine::GameObject;
using Engine::LogCapture;

class Widgets : public ::testing::Test {
  protected:
    App::HeadlessRuntime rt;
    // The cast is unchecked, so use it only on objects made with Create(name, true), as the tests
    // here do.
    Engine::RectTransform* Rect(GameObject* go) {
        return static_cast<Engine::RectTransform*>(go->transform());
    }
};

TEST_F(Widgets, ARadialLayoutSetsItsChildrenOnTheCircle) {
    GameObject* menu = GameObject::Create("Menu", true);
    for (int i = 0; i < 4; ++i)
        GameObject::Create("Item", true)->transform()->SetParent(menu->transform(), false);
    // Four items share 360 degrees, so they stand 90 apart, counter-clockwise from StartAngle: 90,
    // 180, 270 and 360 degrees. At distance 100 the first lands on (0, 100) and the last on (100,
    // 0). Dividing by the three gaps instead would give steps of 120 and put the last item on top
    // of the first.
    auto* layout = menu->AddComponent<Kelvo::UI::RadialLayout>();
    layout->fDistance = 100;
    layout->MaxAngle = 360;
    layout->StartAngle = 90;
    // The fields were set after the component was added, so it is switched off and on to lay the
    // children out with the new values.
    layout->SetEnabled(false);
    layout->SetEnabled(true);
    const Engine::Vector3 expected[] = {{0, 100, 0}, {-100, 0, 0}, {0, -100, 0}, {100, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* child = Rect(menu->transform()->GetChild(i)->gameObject());
        EXPECT_NEAR(child->localPosition.value().x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(child->localPosition.value().y, expected[i].y, 1e-3f) << i;
        // Position is measured from the parent's centre to the child's centre only while pivot and
        // anchors are all in the middle, so the layout has to set them too.
        EXPECT_EQ(child->pivot, Engine::Vector2(0.5f, 0.5f));
        EXPECT_EQ(child->anchorMin, Engine::Vector2(0.5f, 0.5f));
        EXPECT_EQ(child->anchorMax, Engine::Vector2(0.5f, 0.5f));
    }
}

class ToggleGroup : public Widgets {
  protected:
    // No frame runs in here, so the group has not started yet and each test can still change its
    // fields before stepping.
    void SetUp() override {
        group =
            GameObject::Create("Group", true)->AddComponent<Kelvo::Common::UI::ButtonToggleGroup>();
        group->ActiveColor = {1, 0, 0, 1};
        group->NormalColor = {0.5f, 0.5f, 0.5f, 1};
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("Toggle" + std::to_string(i), true);
            go->AddComponent<Engine::UI::Image>();
            buttons.push_back(go->AddComponent<Engine::UI::Button>());
            auto* toggle = go->AddComponent<Kelvo::Common::UI::ButtonToggle>();
            // Records the toggle's index for each state change, whichever state it is, so the list
            // shows both how many toggles were redrawn and in what order.
            toggle->OnStateChanged.listeners.Add([this, i] { events.push_back(i); });
            toggles.push_back(toggle);
            group->Toggles.emplace_back(toggle);
        }
    }
    // TargetImage is left unset, so the group's colour goes to the image on the toggle's own
    // object.
    Engine::Color ColorOf(int i) { return toggles[i]->GetComponent<Engine::UI::Image>()->color; }

    Kelvo::Common::UI::ButtonToggleGroup* group = nullptr;
    std::vector<Kelvo::Common::UI::ButtonToggle*> toggles;
    std::vector<Engine::UI::Button*> buttons;
    std::vector<int> events;
};

TEST_F(ToggleGroup, AnOutOfBoundsDefaultIsReportedAndTheFirstToggleIsSelected) {
    group->SelectDefault = true;
    // There are three toggles, so valid indices run from 0 to 2.
    group->DefaultSelected = 7;
    LogCapture cap;
    rt.StepFrames(2);
    EXPECT_EQ(group->ActiveIndex, -1) << "the group waits two frames before it starts";
    rt.StepFrames(1);
    EXPECT_EQ(cap.Count("[ButtonToggleGroup]: DefaultSelected is out of bounds."), 1);
    // The field itself is corrected, not just the selection made from it.
    EXPECT_EQ(group->DefaultSelected, 0);
    EXPECT_EQ(group->ActiveIndex, 0);
    EXPECT_EQ(ColorOf(0), group->ActiveColor);
    EXPECT_EQ(ColorOf(1), group->NormalColor);
    EXPECT_EQ(ColorOf(2), group->NormalColor);
}

TEST_F(ToggleGroup, ClicksSelectOneToggleAndTheSelectedOneIgnoresClicks) {
    // Three frames take the group past its delayed start. SelectDefault is off, so nothing is
    // selected yet.
    rt.StepFrames(3);
    EXPECT_EQ(group->ActiveIndex, -1);
    // Drops anything raised during the start, so that only the click is counted.
    events.clear();
    buttons[2]->Press();
    EXPECT_EQ(group->ActiveIndex, 2);
    EXPECT_EQ(ColorOf(2), group->ActiveColor);
    EXPECT_EQ(ColorOf(0), group->NormalColor);
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2})) << "every toggle is redrawn, in order";
    events.clear();
    buttons[2]->Press();
    EXPECT_TRUE(events.empty()) << "clicking the selected toggle changes nothing";

    GameObject* stray = GameObject::Create("Stray", true);
    auto* other = stray->AddComponent<Kelvo::Common::UI::ButtonToggle>();
    LogCapture cap;
    // A toggle outside the group is reported by its object's name and leaves the selection as it
    // was.
    group->UpdateSelected(other);
    EXPECT_EQ(cap.Count("Stray does not belong to this ToggleGroup!"), 1);
    EXPECT_EQ(group->ActiveIndex, 2);
}

TEST_F(Widgets, UnfoldingASectionOfASingleOpenGroupFoldsTheOpenOne) {
    auto* group =
        GameObject::Create("Sections", true)->AddComponent<Kelvo::UI::FoldableUISectionsGroup>();
    auto section = [&](const char* name, bool open) {
        GameObject* header = GameObject::Create(name, true);
        // The header is inactive while the component is added and filled in, so that Awake and
        // OnEnable first run at SetActive(true) below, with the group, content and height in
        // place.
        header->SetActive(false);
        GameObject* content = GameObject::Create(std::string(name) + "Content", true);
        // The height of 10 is neither the folded 0 nor the open 80, so the checks below show that
        // the section set it.
        Rect(content)->sizeDelta = {200, 10};
        auto* s = header->AddComponent<Kelvo::UI::FoldableUISection>();
        s->Group = group;
        s->ActiveByDefault = open;
        s->ContentRect = Rect(content);
        s->ContentHeight = 80;
        header->SetActive(true);
        return s;
    };
    auto* a = section("A", true);
    auto* b = section("B", false);
    // No frame has passed yet: a section takes its initial state at once, without animation, and
    // one that starts open registers itself with the group.
    EXPECT_EQ(group->SelectedSection.Get(), a);
    EXPECT_EQ(a->ContentRect->sizeDelta, Engine::Vector2(200, 80))
        << "open: full height, width kept";
    EXPECT_FALSE(b->ContentRect->gameObject()->ActiveSelf());
    EXPECT_EQ(b->ContentRect->sizeDelta.y, 0.f);

    int folds = 0;
    a->OnFold.listeners.Add([&] { ++folds; });
    // AllowMultiple is off by default, so this also folds the open section, raising its OnFold
    // once. The group's selection and the visibility of the new content change at once; only the
    // heights need time.
    b->Unfold();
    EXPECT_EQ(group->SelectedSection.Get(), b);
    EXPECT_TRUE(b->ContentRect->gameObject()->ActiveSelf());
    EXPECT_EQ(folds, 1);
    rt.StepFrames(30);  // past the 0.25 s animation
    EXPECT_NEAR(b->ContentRect->sizeDelta.y, 80.f, 1e-3f);
    EXPECT_NEAR(a->ContentRect->sizeDelta.y, 0.f, 1e-3f);
    EXPECT_FALSE(a->ContentRect->gameObject()->ActiveSelf())
        << "folded content is hidden at the end";
}

TEST_F(Widgets, ARadialItemIsChosenByClosingTheMenuWhileThePointerRestsOnIt) {
    GameObject* go = GameObject::Create("Item", true);
    auto* item = go->AddComponent<Kelvo::UI::RadialItem>();
    int chosen = 0;
    item->OnSelected.listeners.Add([&] { ++chosen; });
    rt.StepFrames(1);
    Engine::UI::PointerEventData pointer;
    item->OnPointerEnter(pointer);
    // Deactivating the item while the pointer is on it is what makes the choice; entering alone
    // raises nothing.
    go->SetActive(false);
    EXPECT_EQ(chosen, 1);

    go->SetActive(true);
    item->OnPointerEnter(pointer);
    // Leaving does not clear the choice immediately. Once a frame has passed it is gone, so
    // closing the item then raises nothing and the count stays at 1.
    item->OnPointerExit(pointer);
    EXPECT_TRUE(item->Selected) << "still chosen until the end of the frame";
    rt.StepFrames(1);
    EXPECT_FALSE(item->Selected);
    go->SetActive(false);
    EXPECT_EQ(chosen, 1);
}

TEST_F(Widgets, TheSelectorStepsAroundItsObjects) {
    auto make = [&](int defaultIndex) {
        // Kept inactive until the index and objects are set, so the selector wakes with its full
        // list and can show the default object.
        GameObject* holder = GameObject::Create("Selector");
        holder->SetActive(false);
        auto* s = holder->AddComponent<Kelvo::Common::SubObjectsSelector>();
        s->DefaultObjectIndex = defaultIndex;
        for (int i = 0; i < 3; ++i)
            s->Objects.emplace_back(GameObject::Create("Part"));
        holder->SetActive(true);
        return s;
    };
    // Steps wrap around three objects: next from 2 is (2 + 1) % 3 = 0, and previous from 0 is 2.
    // With nothing selected (-1), next gives the first object and previous the last. Plain
    // wrapping would give (-1 - 1 + 3) % 3 = 1 for the latter, so that case needs its own
    // handling.
    struct Case {
        int start;
        bool next;
        int expected;
    } cases[] = {{2, true, 0}, {0, false, 2}, {-1, true, 0}, {-1, false, 2}, {1, true, 2}};
    for (auto c : cases) {
        auto* s = make(c.start);
        // For a start of -1 no index is equal, so this expects all three objects to be inactive.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s->Objects[i]->ActiveSelf(), i == c.start);
        EXPECT_EQ(c.next ? s->NextPart() : s->PreviousPart(), c.expected);
        EXPECT_EQ(s->GetSelectedObject(), s->Objects[c.expected].Get());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s->Objects[i]->ActiveSelf(), i == c.expected);
    }

    auto* s = make(1);
    LogCapture cap;
    // With three objects 3 is the first index past the end. It is refused with a message, and both
    // the index and the visible object stay.
    s->SetSelectedIndex(3);
    EXPECT_TRUE(cap.Contains("[SubObjectsSelector]: index 3 is out of range"));
    EXPECT_EQ(s->SelectedIndex(), 1);
    EXPECT_TRUE(s->Objects[1]->ActiveSelf());
    // Unlike 3, -1 is a valid argument: it means no selection and hides every object.
    s->SetSelectedIndex(-1);
    EXPECT_EQ(s->GetSelectedObject(), nullptr);
    for (auto& o : s->Objects)
        EXPECT_FALSE(o->ActiveSelf());

    s->SetSelectedIndex(0);
    // These references are copied out beforehand because Clean also destroys the selector, after
    // which s and its list must not be touched.
    auto kept = s->Objects[0];
    auto gone = s->Objects[2];
    Engine::Ref<Kelvo::Common::SubObjectsSelector> self(s);
    s->Clean();
    // The objects are checked after a frame, when the destruction has taken effect. The selected
    // object survives, while the reference to an unselected one and the one to the selector itself
    // read as null.
    rt.StepFrames(1);
    EXPECT_TRUE(kept.Get());
    EXPECT_FALSE(gone.Get());
    EXPECT_FALSE(self.Get());
}

}  // namespace
