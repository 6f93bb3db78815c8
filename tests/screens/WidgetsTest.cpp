/*
 * Checks four small widgets: the toast, the item selector, the object selector and the extended
 * toggle. Objects whose components need references are created inactive, wired up and then
 * activated, so start-up code finds its fields already set. Results are read from public fields,
 * active flags and recorded callbacks, mostly right after the call, with time advanced where a
 * fade or start-up needs it.
 */
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "screens/NotifyUI.h"
#include "screens/SmallWidgets.h"
#include "tests/screens/ScreensFixture.h"

namespace ScreensTest {
namespace {

using Widgets = ScreensFixture;

TEST_F(Widgets, ANewToastRestartsWithItsOwnText) {
    GameObject* toast = MakeInactive("Toast");
    auto* ui = toast->AddComponent<NotifyUI>();
    GameObject* holder = MakeInactive("Holder", toast);
    GameObject* label = MakeInactive("Label", holder);
    ui->Holder = holder->AddComponent<UI::Image>();
    ui->Label = label->AddComponent<UI::Text>();
    // Each object was made inactive by its own flag, so activating the parent isn't enough and the
    // children are switched on one by one.
    toast->SetActive(true);
    holder->SetActive(true);
    label->SetActive(true);

    NotifyUI::Show("first");
    // Leaves the holder nearly opaque, so the drop to 0 in the second Show is a real reset.
    Run(0.3f);
    EXPECT_GT(ui->Holder->color.a, 0.9f);
    NotifyUI::Show("second");
    EXPECT_EQ(ui->Label->text, "second");
    EXPECT_FLOAT_EQ(ui->Holder->color.a, 0.f);
    EXPECT_FLOAT_EQ(ui->Label->color.a, 0.f);
    // The second toast starts at 0.3 s. This run ends at 1.0 s, the next at 1.6 s, which is past
    // the first toast's 1.5 s but 1.3 s into the second. The last ends at 2.1 s, 1.8 s into the
    // second, when its own fade-out is over.
    Run(0.7f);
    EXPECT_FLOAT_EQ(ui->Label->color.a, 1.f);
    // The first toast's fade-out (due at 1.5 s after it) no longer comes.
    Run(0.6f);
    EXPECT_FLOAT_EQ(ui->Label->color.a, 1.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ui->Holder->color.a, 0.f);
    EXPECT_NEAR(holder->transform()->localScale.value().x, 0.8f, 1e-4f);
    EXPECT_TRUE(toast->ActiveSelf());  // never switched off
}

TEST_F(Widgets, ItemSelectorStepsThroughItsCycle) {
    struct Case {
        bool canBeNull;
        int from;
        bool next;
        int to;
    };
    // With three items the cycle is -1, 0, 1, 2 when null is allowed, -1 meaning no selection, and
    // 0, 1, 2 otherwise. So going on from 2 gives -1 in the first case and 0 in the fifth.
    const std::vector<Case> cases = {
        {true, 2, true, -1},  {true, -1, true, 0}, {true, 0, false, -1},
        {true, -1, false, 2}, {false, 2, true, 0}, {false, 0, false, 2},
        {true, 1, true, 2},   {false, 1, false, 0},
    };
    GameObject* go = GameObject::Create("Selector", true);
    auto* selector = go->AddComponent<UIItemSelector>();
    selector->ItemsCount = 3;
    std::vector<int> raised;
    selector->OnValueChange.intListeners.Add([&](int v) { raised.push_back(v); });
    for (const Case& c : cases) {
        selector->CanBeNull = c.canBeNull;
        selector->SelectedItem = c.from;
        c.next ? selector->NextItem() : selector->PreviousItem();
        EXPECT_EQ(selector->SelectedItem, c.to) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(raised.back(), c.to);
    }
    // One event per step: assigning SelectedItem directly, as the loop does, raises none.
    EXPECT_EQ(raised.size(), cases.size());
}

TEST_F(Widgets, ItemSelectorFindsItsButtonsByName) {
    GameObject* go = MakeInactive("Selector");
    auto* selector = go->AddComponent<UIItemSelector>();
    auto* next = MakeInactive("NextArrow", go)->AddComponent<UI::Button>();
    auto* previous = MakeInactive("Back", go)->AddComponent<UI::Button>();
    // The buttons are still inactive here, so the search has to include inactive children.
    selector->FindButtons();
    EXPECT_EQ(selector->NextBttn.Get(), next);
    EXPECT_EQ(selector->PreviousBttn.Get(), previous);
    selector->ItemsCount = 2;
    selector->CanBeNull = false;
    go->SetActive(true);
    for (Transform* child : go->transform()->Children())
        child->gameObject()->SetActive(true);
    next->Press();
    EXPECT_EQ(selector->SelectedItem, 1);
    previous->Press();
    EXPECT_EQ(selector->SelectedItem, 0);
}

TEST_F(Widgets, ObjectSelectorShowsExactlyOneAndWraps) {
    auto* selector = GameObject::Create("Objects", true)->AddComponent<IndexedObjectSelector>();
    for (int i = 0; i < 4; ++i)
        selector->Objects.push_back(GameObject::Create("Item" + std::to_string(i), true));
    // The first step on a fresh selector goes back and lands on 3, the last of four; the step
    // forward then wraps to 0. All items were created active, so hiding the others is the
    // selector's work.
    selector->PreviousObject();
    EXPECT_EQ(selector->CurrentObject, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(selector->Objects[i]->ActiveSelf(), i == 3);
    selector->NextObject();
    EXPECT_EQ(selector->CurrentObject, 0);
    EXPECT_TRUE(selector->Objects[0]->ActiveSelf());
}

TEST_F(Widgets, ExtendedToggleMirrorsItsStateOntoTwoLists) {
    GameObject* go = MakeInactive("Switch");
    auto* toggle = go->AddComponent<UI::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    auto* extended = go->AddComponent<ExtendedToggle>();
    GameObject* on = GameObject::Create("OnMark", true);
    GameObject* off = GameObject::Create("OffMark", true);
    extended->OnObjects.push_back(on);
    extended->OffObjects.push_back(off);
    go->SetActive(true);
    // The toggle hasn't changed since activation, so the marks must be set by start-up itself. The
    // later SetIsOn has to show its effect without another frame.
    rt.StepFrames(1);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

}  // namespace
}  // namespace ScreensTest
