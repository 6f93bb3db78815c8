/*
 * Checks the stack of undo callbacks behind the back key, the on-screen back button and direct
 * PerformBack calls. The newest callback runs first, and an empty stack falls back to a handler
 * given to Init. The manager's state is static and shared by all callers, so a test that changes a
 * setting puts it back.
 */
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Selectable.h"
#include "screens/BackManager.h"
#include "tests/screens/ScreensFixture.h"

namespace ScreensTest {
namespace {

using Kelvo::BackManager;
using BackNavigation = ScreensFixture;

TEST_F(BackNavigation, BackKeyUndoesNewestFirstAndOnlyWhileAllowed) {
    std::string ran;
    BackManager::RegisterBack([&] { ran += "A"; });
    BackManager::RegisterBack([&] { ran += "B"; });

    // Off: nothing pops, the refusal handler hears it.
    int refused = 0;
    BackManager::SetCanBack(false, [&] { ++refused; });
    // The key is acted on in the frame stepped after it, whereas PerformBack further down has run
    // its callback by the time it returns.
    rt.inputSource.Back();
    rt.StepFrames(1);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(BackManager::Count(), 2u);

    BackManager::SetCanBack(true);
    rt.inputSource.Back();
    rt.StepFrames(1);
    EXPECT_EQ(ran, "B");
    EXPECT_TRUE(BackManager::PerformBack());
    EXPECT_EQ(ran, "BA");
    // Empty stack, no fallback: still answers true and does nothing visible.
    EXPECT_TRUE(BackManager::PerformBack());
    EXPECT_EQ(ran, "BA");
    // With this off, an empty stack answers false, so the caller can tell that nothing was undone.
    BackManager::LastBackCallEnabled = false;
    EXPECT_FALSE(BackManager::PerformBack());
    BackManager::LastBackCallEnabled = true;
}

TEST_F(BackNavigation, HandlerIsRemovedBeforeItRunsAndNullHandlersAreSkipped) {
    int runs = 0;
    // Declared before it is assigned because the lambda captures it by reference to register
    // itself again. Removal comes before the call, so the entry added by the first run survives
    // for the second PerformBack, and the second run adds none.
    std::function<void()> again;
    again = [&] {
        ++runs;
        EXPECT_EQ(BackManager::Count(), 0u);
        if (runs < 2) BackManager::RegisterBack(again);
    };
    BackManager::RegisterBack(again);
    BackManager::PerformBack();
    BackManager::PerformBack();
    EXPECT_EQ(runs, 2);

    // Calling an empty std::function would throw, so a null handler must never be invoked.
    BackManager::RegisterBack(nullptr);
    EXPECT_TRUE(BackManager::PerformBack());
    EXPECT_EQ(BackManager::Count(), 0u);
}

TEST_F(BackNavigation, SingleClickBackButtonActsOncePerShowing) {
    int backs = 0;
    // Three entries, so that a second press in the same showing would have something to undo and
    // be caught.
    for (int i = 0; i < 3; ++i)
        BackManager::RegisterBack([&] { ++backs; });
    // Kept inactive until the button and the flag are both in place, so the component becomes
    // active with its setup complete.
    GameObject* go = MakeInactive("CloseBttn");
    auto* button = go->AddComponent<UI::Button>();
    go->AddComponent<Kelvo::BackButton>()->ForceSingleClick = true;
    go->SetActive(true);
    button->Press();
    button->Press();
    EXPECT_EQ(backs, 1);
    go->SetActive(false);
    go->SetActive(true);
    button->Press();
    EXPECT_EQ(backs, 2);
}

TEST_F(BackNavigation, BackButtonWithoutButtonSaysSo) {
    LogCapture log;
    GameObject::Create("Lonely", true)->AddComponent<Kelvo::BackButton>();
    EXPECT_EQ(log.Count("[BackButton]: No button attached to this game object."), 1);
}

TEST_F(BackNavigation, InitEmptiesTheStackOnSceneLoads) {
    UseFixtureScenes();
    BackManager::RegisterBack([] {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty").Ok());
    EXPECT_EQ(BackManager::Count(), 1u);  // the game never calls Init: the stack survives
    int fallback = 0;
    // From here on a scene load clears the stack, and the callback given is what PerformBack runs
    // when nothing is left.
    BackManager::Init([&] { ++fallback; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty").Ok());
    EXPECT_EQ(BackManager::Count(), 0u);
    BackManager::PerformBack();
    EXPECT_EQ(fallback, 1);
}

}  // namespace
}  // namespace ScreensTest
