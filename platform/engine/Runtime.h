#pragma once
// The runtime: every live scene object, the frame loop, the state behind the static facades
// (Time, Input, SceneManager, Resources, Random, the main-thread queue) and the facilities'
// state, one slot per facility. One runtime is current at a time; the game makes one at start-up,
// each test makes its own.
//
// One frame, in order:
//   time
//   input, then the facilities' input moment (the widgets' pointer events)
//   first-frame calls of what is waiting for one (they come before its first fixed step)
//   fixed steps, each: fixed calls, then the facilities' fixed moment (physics: trigger contacts)
//   first-frame calls of what the fixed steps made
//   main-thread work posted since the last frame (the dispatcher drains)
//   each-frame calls
//   stepped routines, then delayed calls
//   late calls
//   the facilities' animate moment (tweens)
//   the facilities' render moment (the renderer)
//   end-of-frame waits
//   destroys
//   a pending scene switch
//   the facilities' frame-end moment (audio)
// Components run in creation order in each moment, frame facilities in the order of their slots.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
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

}  // namespace Engine

namespace App {
struct FrameList;
}

namespace Engine {

// A place among the facilities that take part in the frame: at each moment they run in the order
// of their slots, whatever made them first. Only the frame's list (app/Frame.h) hands slots out,
// so a frame facility is made there or nowhere.
class FrameSlot {
  public:
    size_t Index() const { return index_; }

  private:
    friend struct App::FrameList;
    explicit constexpr FrameSlot(size_t index) : index_(index) {}
    size_t index_;
};

// A facility that takes part in the frame overrides the moments it needs; the runtime calls them
// at their place in the frame (see the order above).
class FrameFacility {
  public:
    virtual ~FrameFacility() = default;
    virtual void AfterInput() {}
    virtual void FixedStep(float step) { (void)step; }
    virtual void Animate(float scaled, float unscaled) { (void)scaled, (void)unscaled; }
    virtual void Render() {}
    virtual void FrameEnd() {}
};

namespace RuntimeDetail {
size_t NextFacilitySlot();
// One slot number per facility type, handed out on first use.
template <class T>
size_t FacilitySlot() {
    static const size_t slot = NextFacilitySlot();
    return slot;
}
}  // namespace RuntimeDetail

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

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

    // ---- facilities: state that lives as long as this runtime, one of each type ----
    // The facility of type T, made on first use: from this runtime when T takes one, else with
    // its default constructor. Frame facilities are not made so: they come from the frame's list.
    template <class T>
    T& Facility() {
        static_assert(!std::is_base_of_v<FrameFacility, T>,
                      "a frame facility is made by the frame's list (app/Frame.h), in its slot");
        const size_t slot = RuntimeDetail::FacilitySlot<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return *static_cast<T*>(bySlot_[slot]);
        if constexpr (std::is_constructible_v<T, Runtime&>)
            return Make<T>(slot, *this);
        else
            return Make<T>(slot);
    }
    // Makes the frame facility T from `args` in `frame`, the place the frame's list gives it; one
    // that exists already (or a slot already taken) is kept and reported.
    template <class T, class... Args>
    T& Install(FrameSlot frame, Args&&... args) {
        static_assert(std::is_base_of_v<FrameFacility, T>, "only frame facilities are installed");
        const size_t slot = RuntimeDetail::FacilitySlot<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) {
            ReportInstalledTwice();
            return *static_cast<T*>(bySlot_[slot]);
        }
        T& value = Make<T>(slot, std::forward<Args>(args)...);
        FileFrame(frame, &value);
        return value;
    }
    // The facility of type T, or null while it has not been made.
    template <class T>
    T* FindFacility() const {
        const size_t slot = RuntimeDetail::FacilitySlot<T>();
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }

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
    // Facilities go in reverse order of making, after every object, while this runtime is still
    // current: a facility may use those made before it (they were there first) to the end.
    struct Held {
        virtual ~Held() = default;
    };
    template <class T>
    struct HeldAs final : Held {
        template <class... Args>
        explicit HeldAs(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    template <class T, class... Args>
    T& Make(size_t slot, Args&&... args) {
        // Made before it is filed: a facility that uses another while it is made files that one
        // first, so it outlives this one.
        auto held = std::make_unique<HeldAs<T>>(std::forward<Args>(args)...);
        T& value = held->value;
        File(slot, std::move(held), &value);
        return value;
    }
    void File(size_t slot, std::unique_ptr<Held> held, void* value);
    void FileFrame(FrameSlot frame, FrameFacility* moments);
    static void ReportInstalledTwice();
    void DestroyFacilities();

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
    struct Filed {
        size_t slot;
        std::unique_ptr<Held> held;
    };
    std::vector<Filed> facilities_;  // in the order they were made
    std::vector<void*> bySlot_;
    std::vector<FrameFacility*> frameFacilities_;  // by frame slot; null where none is
    std::mt19937 rng_{12345};
    bool needsCompact_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace Engine
