// Facilities of the runtime, and the whole order of one frame as one journal: every moment of the
// components, the runtime's own work and the facilities' moments, with the real tween library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "tests/platform/engine/Probe.h"

using namespace Engine;
using EngineTest::Journal;
using ::testing::ElementsAre;

namespace {

// The journal is shared by the tests in this program, so each clears it before the part it
// compares.
void Note(const char* what) {
    Journal().push_back(what);
}

// Notes the component moments of a frame. The coroutines, the delayed call and the tween are set
// going in Start, so a full frame can be seen only from the second one on.
struct Witness : Behaviour {
    bool act = false;  // this frame: destroy the doomed object and switch scenes
    GameObject* doomed = nullptr;

    // Invoke takes the method by name, so the name here and the one in Start must match.
    static void Reflect(TypeBuilder& t) { t.Method("Delayed", &Witness::Delayed); }
    void Delayed() { Note("delayed call"); }

    void Start() override {
        StartCoroutine(EachFrame());
        StartCoroutine(EachEndOfFrame());
        Invoke("Delayed", 0.01f);  // due in the second frame
        // Ten seconds long, so it is still running in the frame under test and its setter notes
        // each update.
        Tween::To([] { return 0.f; }, [](float) { Note("tweens"); }, 1.f, 10.f);
    }
    void FixedUpdate() override { Note("fixed step"); }
    void Update() override {
        Note("update");
        if (!act) return;
        // Both requests are made during Update but carried out late: "destroy" and "scene switch"
        // come after "end of frame" in the journal.
        Object::Destroy(doomed);
        SceneManager::LoadScene("Splash");
    }
    void LateUpdate() override { Note("late update"); }

    Routine EachFrame() {
        for (;;) {
            // Waits before the first note, so starting the routine writes nothing.
            co_await NextFrame{};
            Note("routine");
        }
    }
    Routine EachEndOfFrame() {
        for (;;) {
            co_await EndOfFrame{};
            Note("end of frame");
        }
    }
};

struct Doomed : Behaviour {
    void OnDestroy() override { Note("destroy"); }
};

struct Newcomer : Behaviour {
    void Start() override { Note("first-frame call"); }
};

struct Moments final : FrameFacility {
    void AfterInput() override { Note("after input"); }
    void FixedStep(float) override { Note("fixed moment"); }
    void Animate(float, float) override { Note("animate"); }
    void Render() override { Note("render hook"); }
    void FrameEnd() override { Note("frame end"); }
};

struct Table {
    int uses = 0;
    ~Table() { Note("table goes"); }
};
// Uses the table while it is made and while it goes, so the table must outlive it.
struct Cache {
    // Asking for the table here completes it before the cache is complete, which is why reverse
    // order destroys the cache first.
    explicit Cache(int size = 1) : size(size) { ++Runtime::Current().Facility<Table>().uses; }
    ~Cache() {
        // The constructor left uses at 1. A table made anew by this very call would show 0, which
        // is how the two cases are told apart.
        Note(Runtime::Current().Facility<Table>().uses == 1 ? "cache goes, table still there"
                                                            : "cache goes, table made again");
    }
    int size;
};

TEST(Facilities, MadeOnFirstUseOrInstalledOnceAndGoneInReverseOrderWithTheRuntime) {
    Journal().clear();
    {
        Runtime rt;
        EXPECT_EQ(rt.FindFacility<Cache>(), nullptr);
        Cache& cache = rt.Install<Cache>(7);
        EXPECT_EQ(&rt.Install<Cache>(3), &cache);  // installed twice: the first stays
        EXPECT_EQ(cache.size, 7);
        EXPECT_EQ(&rt.Facility<Cache>(), &cache);
        EXPECT_EQ(rt.FindFacility<Table>()->uses, 1);
        {
            // Becomes the current runtime while it lives, so the cache made below counts its use
            // in the inner table. Once it goes, the outer one is current again.
            Runtime inner;  // its own facilities, none of the outer's
            EXPECT_EQ(inner.FindFacility<Cache>(), nullptr);
            EXPECT_EQ(inner.Facility<Cache>().size, 1);
        }
        EXPECT_EQ(&Runtime::Current().Facility<Cache>(), &cache);
    }
    // The first pair comes from the inner runtime, the second from the outer.
    EXPECT_THAT(Journal(), ElementsAre("cache goes, table still there", "table goes",
                                       "cache goes, table still there", "table goes"));
}

TEST(FrameOrder, OneFrameRunsEveryMomentInItsPlace) {
    // The asset path outlives the runtime, so it is set back at the end for the tests that follow.
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/tests/platform/engine/fixtures/assets");
    {
        Runtime rt;
        TypeRegistry::Register<Witness>("Witness");
        rt.Install<Moments>();
        auto id = SceneManager::sceneLoaded().Add([](Scene*, LoadSceneMode) {
            Note("scene switch");
        });
        GameObject* kept = GameObject::Create("Witness");
        // Without this the scene switch would take the witness away with the old scene.
        SceneManager::DontDestroyOnLoad(kept);
        auto* witness = kept->AddComponent<Witness>();
        witness->doomed = GameObject::Create("Doomed");
        witness->doomed->AddComponent<Doomed>();
        // One fixed step per frame.
        const float frame = Time::fixedDeltaTime();
        // Lets the witness start; what this frame notes is thrown away below.
        rt.Step(frame);

        Journal().clear();
        witness->act = true;
        // Created between the frames, so its Start falls in the measured one.
        GameObject::Create("Newcomer")->AddComponent<Newcomer>();
        rt.dispatcher.Post([] { Note("dispatcher drain"); });
        rt.Step(frame);
        // The match is exact in order and number, so a second fixed step or a repeated tween
        // update would fail it too.
        EXPECT_THAT(Journal(),
                    ElementsAre("after input", "first-frame call", "fixed step", "fixed moment",
                                "dispatcher drain", "update", "routine", "delayed call",
                                "late update", "animate", "tweens", "render hook", "end of frame",
                                "destroy", "scene switch", "frame end"));
        SceneManager::sceneLoaded().Remove(id);
    }
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/assets");
}

}  // namespace
