/*
 * Loads scenes and templates from the test fixtures into a headless runtime and checks the
 * objects, references and events that come of it. SetUp points the asset root at the fixtures
 * before a test asks for a file, and TearDown points it back. The shared Journal is emptied first,
 * so counts of its entries cover one test. Direct loads are checked straight after the call, while
 * requested and background loads take effect only as frames are stepped.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Threads.h"
#include "platform/engine/Transform.h"
#include "tests/platform/engine/Probe.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Probe;

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::Register();
        Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/tests/platform/engine/fixtures/assets");
        Journal().clear();
    }
    // The asset root is static state that outlives the fixture, so it is set back for whatever
    // runs later in the same process.
    void TearDown() override { Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/assets"); }
    App::HeadlessRuntime rt;
};

TEST_F(Scenes, LoadsObjectsFieldsReferencesAndTemplates) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene").Ok());
    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene->name(), "GameScene");
    EXPECT_EQ(scene->buildIndex(), 2);
    GameObject* enemy = GameObject::FindWithTag("Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->transform()->position(), Vector3(1, 2, 3));
    auto* probe = enemy->GetComponent<Probe>();
    EXPECT_EQ(probe->label, "enemy");
    // The file's reference has to resolve to the live object in the scene, the same one that a
    // search by name finds.
    EXPECT_EQ(probe->target.Get(), GameObject::Find("Target"));

    GameObject* guard = GameObject::Find("Spawned");  // the template's root, renamed
    ASSERT_NE(guard, nullptr);
    auto* gp = guard->GetComponent<Probe>();
    EXPECT_EQ(gp->speed, 2.5f);
    // A reference inside a template must lead to the child of this very instance, not to the
    // template or another copy of it.
    EXPECT_EQ(gp->target.Get(), guard->transform()->Find("Eyes")->gameObject());
}

TEST_F(Scenes, InstantiateDeepCopiesAndRemapsReferencesInsideTheCopy) {
    auto prefab = Resources::Load<Prefab>("Templates/Guard");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(*prefab);
    GameObject* outside = GameObject::Create("Outside");
    auto* pa = a->GetComponent<Probe>();
    // Changed on the instance and not in the template, so finding it in b shows that the copy is
    // made from the live object's present state.
    pa->label = "changed";
    GameObject* b = Instantiate(*a);
    auto* pb = b->GetComponent<Probe>();
    EXPECT_NE(pb, pa);
    EXPECT_EQ(pb->label, "changed");
    EXPECT_EQ(pb->target.Get(), b->transform()->Find("Eyes")->gameObject());
    EXPECT_NE(pb->target.Get(), pa->target.Get());

    // A reference to an object outside the copied subtree keeps pointing at it.
    pa->target = outside;
    // Instantiating a component copies the object it sits on and returns the matching component of
    // the copy, hence the different gameObject below.
    Probe* pc = Instantiate(*pa);
    EXPECT_EQ(pc->target.Get(), outside);
    EXPECT_NE(pc->gameObject(), a);
}

// Guards against remapping references by name or path: with two children called "Eyes", a lookup
// by name could lead the copy's target to the first one. The watcher covers the other direction, a
// child that refers up to the root being copied.
TEST_F(Scenes, InstantiateKeepsSameNamedSiblingsApart) {
    auto prefab = Resources::Load<Prefab>("Templates/Guard");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(*prefab);
    GameObject* second = GameObject::Create("Eyes");  // the second child named "Eyes"
    second->transform()->SetParent(a->transform());
    second->AddComponent<Probe>()->label = "second eyes";
    auto* pa = a->GetComponent<Probe>();
    pa->target = second;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Probe>();
    watcher->transform()->SetParent(a->transform());
    watcher->target = pa->gameObject();

    GameObject* b = Instantiate(*a);
    ASSERT_EQ(b->transform()->childCount(), 3);
    // Child 0 is the template's own "Eyes", child 1 the one added here and child 2 the watcher;
    // the copy has to keep that order.
    GameObject* copySecond = b->transform()->GetChild(1)->gameObject();
    auto* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pb->target.Get(), copySecond);
    EXPECT_EQ(copySecond->GetComponent<Probe>()->label, "second eyes");
    EXPECT_EQ(b->transform()->GetChild(2)->GetComponent<Probe>()->target.Get(), b);
}

TEST_F(Scenes, ReloadDestroysEverythingButKeptObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    GameObject* kept = GameObject::Create("Kept");
    SceneManager::DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show after the
    // reload.
    Ref<GameObject> menu(GameObject::Find("Menu"));
    Ref<GameObject> keptRef(kept);
    int loadedEvents = 0;
    // Added after the first load, so the expected count of 1 stands for the reload alone.
    SceneManager::sceneLoaded().Add([&](Scene* s, LoadSceneMode) {
        ++loadedEvents;
        EXPECT_EQ(s->name(), "MainMenu");
    });
    SceneManager::LoadScene(SceneManager::GetActiveScene()->name());
    EXPECT_TRUE(menu);  // the switch happens at the end of the frame
    rt.Step(0.016f);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(keptRef);
    // The old menu is gone, yet the name is found again: the reload built a new object from the
    // file.
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(Scenes, InactiveObjectsInAFileAreNotCreatedUntilActivated) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe:created"), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "menu:created"), 1);
    // A template instance switched off in the file: its whole tree waits too.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "guard:created"), 0);
    GameObject* guard = nullptr;
    // Walks the runtime's own list, which holds objects that are switched off as well.
    for (auto& o : rt.Objects())
        if (o->GetName() == "HiddenGuard") guard = o.get();
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->transform()->Find("Eyes")->gameObject()->ActiveInHierarchy());
    guard->SetActive(true);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "guard:created"), 1);
    // Only the root was switched on, so the child was inactive merely because of its parent.
    EXPECT_TRUE(guard->transform()->Find("Eyes")->gameObject()->ActiveInHierarchy());
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    FrameDriver driver(rt);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Must be cleared before the first frame runs, or the scene could be switched to as soon as it
    // is parsed.
    op->allowSceneActivation = false;
    driver.Run({}, 2);  // parsed on the frame after the one that asked
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Further frames change nothing while activation is held back: the load is not done and no
    // object of the new scene exists yet.
    driver.Run({}, 5);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    op->allowSceneActivation = true;
    // Parsing is long finished, so a single frame is enough to activate the scene and complete the
    // operation.
    driver.Run({}, 1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainMenu");
}

// Headless frames outrun the worker or wait on it by chance; a fixed-step run must not see that:
// whether the worker is done before the first frame or not, the load is ready on the second.
TEST_F(Scenes, OnAFixedStepABackgroundLoadIsReadyOnTheFrameAfterTheOneThatAskedForIt) {
    FrameDriver driver(rt);
    auto early = SceneManager::LoadSceneAsync(1);
    early->allowSceneActivation = false;
    driver.Run({}, 1);
    // Progress must read 0 here even if the worker has already finished, otherwise the result
    // would depend on thread timing.
    EXPECT_EQ(early->progress(), 0);
    driver.Run({}, 1);
    EXPECT_FLOAT_EQ(early->progress(), 0.9f);
    // Asked for and stepped at once: the frame after waits for the worker.
    auto late = SceneManager::LoadSceneAsync(2);
    driver.Run({}, 2);
    EXPECT_FLOAT_EQ(late->progress(), 0.9f);
}

// As in a web page: no worker; the frame that first looks for the parse does it.
TEST_F(Scenes, SingleThreadedABackgroundLoadIsParsedInTheFrameThatAskedForIt) {
    if (!Engine::SingleThreaded()) GTEST_SKIP() << "for the single-threaded test pass";
    FrameDriver driver(rt, 0);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    driver.Run({}, 1);
    // Ready after one frame, where the threaded runs above take two.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
}

TEST_F(Scenes, UnknownAndBrokenScenesAreReportedAndChangeNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Splash").Ok());
    LogCapture log;
    // One request by unknown name and one by an index with no scene: each is reported as its own
    // error, which makes the two counted below, and the active scene stays as it was.
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    rt.Step(0.016f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Splash");
    EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
    // Names that climb out of their folder give a failed result or null.
    EXPECT_FALSE(SceneManager::LoadSceneNow("../secrets").Ok());
    EXPECT_EQ(Resources::Load<Prefab>("../scenes/Splash"), nullptr);
}

}  // namespace
