// Facilities of the runtime, and the whole order of one frame as one journal: every moment of the
// components, the runtime's own work and the frame list's moments, with the real facilities.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "platform/physics/Collider.h"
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
        Tween::To([] { return 0.f; }, [](float) { Note("tweens"); }, 1.f, 10.f);
    }
    void FixedUpdate() override { Note("fixed step"); }
    void Update() override {
        Note("update");
        if (!act) return;
        Object::Destroy(doomed);
        SceneManager::LoadScene("Splash");
    }
    void LateUpdate() override { Note("late update"); }
    void OnTriggerEnter(Collider&) override { Note("trigger contact"); }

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

struct Table {
    int uses = 0;
    ~Table() { Note("table goes"); }
};
// Uses the table while it is made and while it goes, so the table must outlive it.
struct Cache {
    Cache() { ++Runtime::Current().Facility<Table>().uses; }
    ~Cache() {
        Note(Runtime::Current().Facility<Table>().uses == 1 ? "cache goes, table still there"
                                                            : "cache goes, table made again");
    }
};
// A facility made from the runtime it belongs to.
struct Bound {
    explicit Bound(Runtime& r) : rt(r) {}
    Runtime& rt;
};

TEST(Facilities, MadeOnceOnFirstUseAndGoneInReverseOrderWithTheRuntime) {
    Journal().clear();
    {
        Runtime rt;
        EXPECT_EQ(rt.FindFacility<Cache>(), nullptr);
        Cache& cache = rt.Facility<Cache>();
        EXPECT_EQ(&rt.Facility<Cache>(), &cache);
        EXPECT_EQ(rt.FindFacility<Table>()->uses, 1);
        EXPECT_EQ(&rt.Facility<Bound>().rt, &rt);
        {
            Runtime inner;  // its own facilities, none of the outer's
            EXPECT_EQ(inner.FindFacility<Cache>(), nullptr);
            EXPECT_NE(&inner.Facility<Cache>(), &cache);
        }
        EXPECT_EQ(&Runtime::Current().Facility<Cache>(), &cache);
    }
    EXPECT_THAT(Journal(), ElementsAre("cache goes, table still there", "table goes",
                                       "cache goes, table still there", "table goes"));
}

// Whether the frame's list is installed before anything touches the rooms it steps, or after
// the widgets, physics and tweens have all been made: the moments come in the list's order.
class FrameOrder : public ::testing::TestWithParam<bool /*list first*/> {};

TEST_P(FrameOrder, OneFrameRunsEveryMomentInItsPlace) {
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/tests/platform/engine/fixtures/assets");
    Screen::SetSize(540, 960);
    {
        Runtime rt;
        if (GetParam()) App::FrameList::InstallWith(rt, [] { Note("render"); });
        TypeRegistry::Register<Witness>("Witness");
        auto id = SceneManager::sceneLoaded().Add([](Scene*, LoadSceneMode) {
            Note("scene switch");
        });
        GameObject* kept = GameObject::Create("Witness");
        SceneManager::DontDestroyOnLoad(kept);
        auto* witness = kept->AddComponent<Witness>();
        witness->doomed = GameObject::Create("Doomed");
        witness->doomed->AddComponent<Doomed>();
        // A button under the pointer, clicked when the press ends.
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<UI::Canvas>();
        canvas->AddComponent<UI::GraphicRaycaster>();
        GameObject* button = GameObject::Create("Button", true);
        button->transform()->SetParent(canvas->transform(), false);
        static_cast<RectTransform*>(button->transform())->sizeDelta = {200, 80};
        button->AddComponent<UI::Image>();
        button->AddComponent<UI::Button>()->onClick.AddListener([] { Note("pointer event"); });
        // A trigger the witness enters once it comes down to it.
        auto* zone = GameObject::Create("Zone")->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        kept->AddComponent<SphereCollider>()->radius = 0.5f;
        kept->transform()->localPosition = {0, 10, 0};
        if (!GetParam()) {
            (void)TweenManager::DefaultEase();  // the tweens' state too
            App::FrameList::InstallWith(rt, [] { Note("render"); });
        }
        // One fixed step per frame.
        const float frame = Time::fixedDeltaTime();
        rt.inputSource.PointerDown({270, 480});
        rt.Step(frame);

        Journal().clear();
        witness->act = true;
        kept->transform()->localPosition = {0, 0, 0};
        GameObject::Create("Newcomer")->AddComponent<Newcomer>();
        rt.dispatcher.Post([] { Note("dispatcher drain"); });
        rt.inputSource.PointerUp({270, 480});
        rt.Step(frame);
        EXPECT_THAT(Journal(),
                    ElementsAre("pointer event", "first-frame call", "fixed step",
                                "trigger contact", "dispatcher drain", "update", "routine",
                                "delayed call", "late update", "tweens", "render",
                                "end of frame", "destroy", "scene switch"));
        SceneManager::sceneLoaded().Remove(id);
    }
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/assets");
}

INSTANTIATE_TEST_SUITE_P(Facilities, FrameOrder, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ListFirst" : "ListAfterTheRoomsWereUsed");
});

}  // namespace
