#pragma once
// The runtime: every live scene object, the frame loop and the state behind the static facades
// (Time, Input, SceneManager, Resources, Random, the main-thread queue). One runtime is current
// at a time; the game makes one at start-up, each test makes its own.
//
// One frame, in order:
//   time → input → fixed steps (physics, trigger contacts) → first-frame calls → each-frame calls
//   → stepped routines and delayed calls → late calls → tweens → render → end-of-frame waits
//   → destroys → a pending scene switch.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Dispatcher.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace Engine {

class Behaviour;
class Component;
class Object;
class GameObject;
class Scene;
class SceneManagerState;
class ResourceCache;

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();
    // Distinguishes runtimes made one after another (state kept per runtime compares it).
    uint64_t Id() const { return id_; }

    // Runs one frame that lasted `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    // Runs `frames` frames of a fixed length (headless runs and tests).
    void StepFrames(int frames, float unscaledDelta = 1.f / 60.f);
    // Sends the quit moment to every behaviour (holders drop their instances).
    void Quit();
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    TimeState time;
    InputState input;
    InputSource inputSource;
    MainThreadQueue dispatcher;
    std::mt19937& Rng() { return rng_; }
    void Seed(uint32_t seed) { rng_.seed(seed); }

    // Hooks of the facilities that live outside the engine core, called at their place in the
    // frame: physics steps, the tween manager, the renderer.
    std::vector<std::function<void()>> inputHooks;  // right after input is applied (UI events)
    std::vector<std::function<void(float)>> fixedStepHooks;
    std::vector<std::function<void(float scaled, float unscaled)>> tweenHooks;
    std::function<void()> renderHook;
    // Run when the runtime ends, after every object is gone (facilities drop their state).
    std::vector<std::function<void()>> teardownHooks;
    // Lets a facility hook itself into this runtime once, the first time it is used.
    bool InstallOnce(const void* facility, const std::function<void(Runtime&)>& install);

    SceneManagerState& Scenes() { return *scenes_; }
    ResourceCache& Resources() { return *resources_; }

    // ---- bookkeeping used by objects and components ----
    GameObject* NewObject(std::string name, bool rect, Scene* scene);
    void Register(Component* c);
    void AwakenObject(GameObject* go);  // created + enabled for a newly active subtree
    void ScheduleDestroy(Object* o, float delay);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    GameObject* FindByInstanceId(uint64_t id) const;

    // Routines and delayed calls.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine, std::string name);
    void StopRoutines(Behaviour* owner, const std::string* name);
    void StopRoutine(RoutineTask* task);
    bool HasRoutine(const Behaviour* owner, std::string_view name) const;
    void AddInvoke(Behaviour* owner, std::string method, float delay, float repeat, bool repeating);
    void CancelInvokes(Behaviour* owner, const std::string_view* method);
    bool HasInvoke(const Behaviour* owner, const std::string_view* method) const;

    void QueueStart(Behaviour* b);
    void SetRuns(Behaviour* b, bool runs);

  private:
    struct Invocation {
        Behaviour* owner;
        std::string method;
        double due;
        float repeat;
        bool repeating;
        uint64_t order;
        bool cancelled = false;
    };
    struct PendingDestroy {
        std::shared_ptr<Object*> token;
        double due;
    };

    void RunFixedSteps();
    void RunStarts();
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void RunDestroys();
    void Compact();
    void FinishRoutine(RoutineTask* task);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<uint64_t, GameObject*> byId_;
    // Behaviours in creation order (null once destroyed): all of them, and those that define
    // each per-frame moment, with the call that runs it and whether it runs now (started,
    // enabled, active). One dense array per list, so a frame reads little besides the calls.
    enum List { kAll, kUpdate, kLate, kFixed, kLists };
    struct Listed {
        Behaviour* behaviour;
        void (*moment)(Behaviour*);
        bool runs;
    };
    std::vector<Listed> lists_[kLists];
    uint64_t listGrowth_ = 0;  // bumped whenever a list may have moved in memory
    void Unlist(Behaviour* b);
    void CallEach(List list);
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<std::shared_ptr<RoutineTask>> routines_;
    std::vector<Invocation> invokes_;
    uint64_t invokeOrder_ = 0;
    std::vector<PendingDestroy> destroyQueue_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::unique_ptr<ResourceCache> resources_;
    std::vector<const void*> installed_;
    std::mt19937 rng_{12345};
    bool needsCompact_ = false;
    Runtime* previous_ = nullptr;
    uint64_t id_;
};

}  // namespace Engine
