/*
 * Drives live objects frame by frame. NewObject creates them, Register enters behaviours in one
 * call list per moment, and Step advances time and input and then runs the moments, routines,
 * delayed calls and rendering in a set order. Removal is split: a destroy request waits in a queue
 * until the end of a frame, and destroyed entries in the shared lists are blanked in place, so
 * indices held by running loops stay good until Compact closes the gaps. A new runtime becomes the
 * current one and restores its predecessor when destroyed, so nested runtimes must end in reverse
 * order.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

namespace {
Runtime* current = nullptr;
// Game time is a sum of float deltas; due times within this much count as reached.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Runtime::Runtime()
    : scenes_(std::make_unique<SceneManagerState>()),
      resources_(std::make_unique<ResourceCache>()),
      previous_(current) {
    TypeRegistry::RegisterProgramTypes();
    current = this;
}

// The scenes go first, while routines, objects, resources and facilities still exist for their
// teardown to use. `current` changes last, so code run by any of these steps still gets this
// runtime from Current().
Runtime::~Runtime() {
    scenes_->DestroyAll();
    for (auto& r : routines_)
        FinishRoutine(r.get());
    routines_.clear();
    objects_.clear();
    resources_->Clear();
    DestroyFacilities();
    current = previous_;
}

// ---- facilities ----

size_t RuntimeDetail::NextFacilitySlot() {
    // One counter for the whole program, not one per runtime: a number is handed out once, and
    // each runtime indexes its own bySlot_ with it.
    static std::atomic<size_t> next{0};
    return next++;
}

void Runtime::File(size_t slot, std::unique_ptr<Held> held, void* value) {
    // Slots may be filed in any order. Filing slot 4 in an empty table grows it to five entries,
    // with 0 to 3 left null. facilities_ keeps the order of installation, which DestroyFacilities
    // follows backwards.
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = value;
    facilities_.push_back({slot, std::move(held)});
}

void Runtime::FileFrame(FrameSlot frame, FrameFacility* moments) {
    const size_t i = frame.Index();
    if (i >= frameFacilities_.size()) frameFacilities_.resize(i + 1, nullptr);
    if (frameFacilities_[i]) {
        Debug::LogError("Two frame facilities were given one slot; the first keeps it.");
        return;
    }
    frameFacilities_[i] = moments;
}

void Runtime::ReportInstalledTwice() {
    Debug::LogError("A facility was installed in a runtime that already had one; the first stays.");
}

void Runtime::DestroyFacilities() {
    frameFacilities_.clear();
    // One at a time from the last: a destructor may still reach its own facility and those made
    // before it.
    while (!facilities_.empty()) {
        // Taken off the list before its destructor runs, so a facility filed by that destructor
        // lands at the back and is destroyed by this loop too. The slot is cleared after the
        // destructor, which can therefore still look itself up.
        Filed last = std::move(facilities_.back());
        facilities_.pop_back();
        last.held.reset();
        bySlot_[last.slot] = nullptr;
    }
}

Runtime& Runtime::Current() {
    if (!current) {
        Debug::LogError("No engine runtime exists; create an Engine::Runtime first.");
        std::abort();
    }
    return *current;
}

bool Runtime::HasCurrent() {
    return current != nullptr;
}

// ---- objects ----

GameObject* Runtime::NewObject(std::string name, bool rect, Scene* scene) {
    std::unique_ptr<GameObject> go(new GameObject());
    GameObject* g = go.get();
    g->SetName(std::move(name));
    std::unique_ptr<Transform> t(rect ? new RectTransform() : new Transform());
    // The object keeps a plain pointer to its transform; ownership lies with components_, where
    // the transform is the first entry.
    g->transform_ = t.get();
    t->gameObject_ = g;
    g->components_.push_back(std::move(t));
    objects_.push_back(std::move(go));
    byId_[g->GetInstanceID()] = g;
    if (scene) {
        g->scene_ = scene;
        scene->AddRoot(g);
    }
    return g;
}

// Enters a behaviour in the kAll list and in the list of each moment its type has; a moment left
// null in the type's table costs nothing per frame. slots_ keeps the behaviour's index in each
// list, or SIZE_MAX where it has none, so SetRuns and Unlist need no search. Components that are
// not behaviours are ignored.
void Runtime::Register(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    const TypeInfo* t = c->Type();
    using Moment = TypeInfo::Moment;
    // Components of types without a table are called through their virtual moments.
    const Moment moments[kLists] = {
        nullptr,
        t ? t->update : [](Behaviour* x) { x->Update(); },
        t ? t->lateUpdate : [](Behaviour* x) { x->LateUpdate(); },
        t ? t->fixedUpdate : [](Behaviour* x) { x->FixedUpdate(); },
    };
    for (int l = 0; l < kLists; ++l) {
        b->slots_[l] = SIZE_MAX;
        if (l != kAll && !moments[l]) continue;
        b->slots_[l] = lists_[l].size();
        lists_[l].push_back({b, moments[l], b->updatable_});
        ++listGrowth_;
    }
}

// Takes effect at once, even on a list being walked: CallEach reads `runs` just before each call.
void Runtime::SetRuns(Behaviour* b, bool runs) {
    for (int l = 0; l < kLists; ++l)
        if (b->slots_[l] != SIZE_MAX) lists_[l][b->slots_[l]].runs = runs;
}

void Runtime::Unlist(Behaviour* b) {
    for (int l = 0; l < kLists; ++l)
        if (b->slots_[l] != SIZE_MAX) {
            // Blanked, not erased: erasing would shift the entries behind it, and with them the
            // stored slots and the position of a CallEach in progress. With `runs` false the null
            // moment is not called.
            lists_[l][b->slots_[l]] = {nullptr, nullptr, false};
        }
    needsCompact_ = true;
}

void Runtime::CallEach(List list) {
    // Behaviours added meanwhile wait for the next frame. Adding one may move the list, so the
    // cached start is taken again whenever the list has grown.
    auto& v = lists_[list];
    const size_t n = v.size();
    uint64_t growth = listGrowth_;
    const Listed* entries = v.data();
    for (size_t i = 0; i < n; ++i) {
        if (listGrowth_ != growth) {
            growth = listGrowth_;
            entries = v.data();
        }
        if (entries[i].runs) entries[i].moment(entries[i].behaviour);
    }
}

void Runtime::AwakenObject(GameObject* go) {
    if (!go->ActiveInHierarchy()) return;
    // The tree is collected first because Activate may run code that changes it. Components are
    // then walked by index, so ones added meanwhile are reached too, and the active state is asked
    // again each time because an earlier Activate may have switched the object off.
    std::vector<GameObject*> order;
    go->ForEachInTree(false, [&](GameObject& g) {
        order.push_back(&g);
        return true;
    });
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()))
                if (g->ActiveInHierarchy()) b->Activate();
}

GameObject* Runtime::FindByInstanceId(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void Runtime::ScheduleDestroy(Object* o, float delay) {
    if (dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy its object.");
        return;
    }
    // The queue holds the token, not the object, so RunDestroys can tell when the object has
    // already gone by another route. The due time is in game time: at a timeScale of 0 a positive
    // delay does not run out, while a delay of zero or less is due at the next RunDestroys.
    destroyQueue_.push_back({o->HandleToken(), time.time + std::max(delay, 0.f)});
}

// Works through the collected tree in passes: disabled moments, destroyed moments, detaching from
// the parent or scene, clearing handles, freeing. Handles across the tree are cleared before the
// first object is freed, so none of them can still answer an object that is going away. A cleared
// token also makes a second call do nothing.
void Runtime::DestroyObjectNow(GameObject* go) {
    if (!go || !*go->HandleToken()) return;
    std::vector<GameObject*> tree;
    go->ForEachInTree(true, [&](GameObject& g) {
        tree.push_back(&g);
        return true;
    });
    // Disabled moments for the whole subtree first, then destroyed moments.
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) {
                b->live_ = false;
                b->OnDisable();
            }
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // Routines and delayed calls hold their owner as a plain pointer, so they must end
                // before the behaviour is freed.
                StopRoutines(b, nullptr);
                CancelInvokes(b, nullptr);
                if (b->awakened_) b->OnDestroy();
            }
    Transform* t = go->transform();
    if (t->parent()) {
        auto& siblings = t->parent()->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->CountFollowersAbove(-t->followedBelow_);
        t->parent_ = nullptr;
    } else if (Scene* s = go->GetScene()) {
        s->RemoveRoot(go);
    }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            c->ClearHandle();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unlist(b);
        }
        g->ClearHandle();
        byId_.erase(g->GetInstanceID());
    }
    for (GameObject* g : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [&](const auto& p) { return p.get() == g; });
        // Frees the object but leaves a null entry in objects_ for Compact to remove.
        if (it != objects_.end()) it->reset();
    }
    needsCompact_ = true;
}

// The same order of moments as for a whole object, applied to one component. Here the owner's
// component list closes up at once, so components behind this one move down an index.
void Runtime::DestroyComponentNow(Component* c) {
    if (!c || !*c->HandleToken()) return;
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->live_) {
            b->live_ = false;
            b->OnDisable();
        }
        StopRoutines(b, nullptr);
        CancelInvokes(b, nullptr);
        if (b->awakened_) b->OnDestroy();
        Unlist(b);
    }
    c->ClearHandle();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// ---- frame ----

void Runtime::Step(float unscaledDelta) {
    // time
    time.unscaledDeltaTime = unscaledDelta;
    time.unscaledTime += unscaledDelta;
    // The cap is applied before the scale. With a delta of 0.5, a maximum of 0.1 and a scale of 2,
    // deltaTime is 0.2, while unscaledTime has moved the full 0.5. This also limits how many fixed
    // steps one long frame can cause.
    time.deltaTime = std::min(unscaledDelta, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;
    ++time.frameCount;
    // input
    input.Apply(inputSource.Drain());
    // Indexed, here and below: a facility installed during a moment takes its slot at once.
    for (size_t i = 0; i < frameFacilities_.size(); ++i)
        if (frameFacilities_[i]) frameFacilities_[i]->AfterInput();
    // fixed steps; a component's first-frame call comes before its first fixed step
    RunStarts();
    RunFixedSteps();
    // first-frame calls of what the fixed steps created, posted main-thread work, each-frame calls
    RunStarts();
    dispatcher.Drain();
    CallEach(kUpdate);
    // stepped routines and delayed calls
    RunRoutines(false);
    RunInvokes();
    // late calls
    CallEach(kLate);
    // tweens
    for (size_t i = 0; i < frameFacilities_.size(); ++i)
        if (frameFacilities_[i]) frameFacilities_[i]->Animate(time.deltaTime, time.unscaledDeltaTime);
    // render
    for (size_t i = 0; i < frameFacilities_.size(); ++i)
        if (frameFacilities_[i]) frameFacilities_[i]->Render();
    // end of frame
    RunRoutines(true);
    // Destroys come after rendering and the end-of-frame routines, so an object whose destruction
    // was requested earlier in the frame is still there for both. Compact moves entries and
    // rewrites slots, so it has to wait until the call lists are no longer being walked.
    RunDestroys();
    scenes_->ProcessPending();
    Compact();
    for (size_t i = 0; i < frameFacilities_.size(); ++i)
        if (frameFacilities_[i]) frameFacilities_[i]->FrameEnd();
}

void Runtime::StepFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i)
        Step(unscaledDelta);
}

void Runtime::RunFixedSteps() {
    // With fixedTime 0, fixedDeltaTime 0.02 and time 0.05, steps run to 0.02 and 0.04; 0.06 is too
    // far, and the leftover 0.01 counts toward the next frame. fixedDeltaTime must be above zero,
    // or the loop would not end.
    while (time.fixedTime + time.fixedDeltaTime <= time.time + kTimeEpsilon) {
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        CallEach(kFixed);
        for (size_t i = 0; i < frameFacilities_.size(); ++i)
            if (frameFacilities_[i]) frameFacilities_[i]->FixedStep(time.fixedDeltaTime);
        time.inFixedStep = false;
    }
}

void Runtime::QueueStart(Behaviour* b) {
    if (b->startQueued_ || b->started_) return;
    b->startQueued_ = true;
    startQueue_.emplace_back(b);
}

void Runtime::RunStarts() {
    // Objects created by a first-frame call get theirs in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].Get();  // null when destroyed meanwhile
        if (!b) continue;
        // Cleared even if the behaviour is not live now and gets no Start, so that it can be
        // queued again later.
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue;
        // Set before Start runs, so QueueStart ignores this behaviour if Start leads back there.
        b->started_ = true;
        b->Start();
        b->RefreshUpdatable();
    }
    startQueue_.clear();
}

// ---- routines ----

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->owner = owner;
    task->name = std::move(name);
    task->root = std::move(routine);
    task->root.GetHandle().promise().task = task.get();
    task->leaf = task->root.GetHandle();
    routines_.push_back(task);
    task->Resume();
    // A routine that threw is covered as well: its final suspend has set `finished`.
    if (task->finished || task->stopRequested) FinishRoutine(task.get());
    return RoutineHandle(task);
}

// The task itself stays in routines_, marked finished, until Compact drops it; loops over the list
// skip it by that mark.
void Runtime::FinishRoutine(RoutineTask* task) {
    task->finished = true;
    task->stopRequested = false;
    task->root = Routine();  // frees the frames of the routine and its nested routines
    needsCompact_ = true;
}

void Runtime::StopRoutine(RoutineTask* task) {
    if (task->finished) return;
    // A frame cannot be destroyed while its own code is executing. StartRoutine and RunRoutines
    // act on the mark as soon as Resume returns.
    if (task->running)
        task->stopRequested = true;  // freed once it suspends
    else
        FinishRoutine(task);
}

void Runtime::StopRoutines(Behaviour* owner, const std::string* name) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        // A shared copy, because freeing a frame runs the destructors of the routine's locals, and
        // these could grow routines_ and move its entries.
        auto task = routines_[i];
        if (task->owner == owner && !task->finished && (!name || task->name == *name))
            StopRoutine(task.get());
    }
}

bool Runtime::HasRoutine(const Behaviour* owner, std::string_view name) const {
    for (auto& t : routines_)
        if (t->owner == owner && !t->finished && t->name == name) return true;
    return false;
}

void Runtime::RunRoutines(bool endOfFrame) {
    // The count is taken once, so routines started during this pass are left for a later one; they
    // have already run up to their first wait.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto task = routines_[i];
        if (task->finished) continue;
        const WaitState& w = task->wait;
        bool ready = false;
        if (endOfFrame) {
            // No frame check here: a wait begun earlier in this frame ends in this frame. A
            // routine that waits for the end of frame again is not visited twice in one pass, so
            // it resumes next frame.
            ready = w.kind == WaitKind::EndOfFrame;
        } else {
            // A NextFrame wait begun in the update of frame 5 is seen by this pass in frame 5 as
            // well; 5 < 5 fails, and it resumes in frame 6.
            bool laterFrame = w.frame < time.frameCount;
            switch (w.kind) {
                case WaitKind::NextFrame:
                    ready = laterFrame;
                    break;
                case WaitKind::GameTime:
                    ready = laterFrame && time.time >= w.until - kTimeEpsilon;
                    break;
                case WaitKind::RealTime:
                    ready = laterFrame && time.unscaledTime >= w.until - kTimeEpsilon;
                    break;
                case WaitKind::Until:
                    ready = laterFrame && w.predicate();
                    break;
                case WaitKind::While:
                    ready = laterFrame && !w.predicate();
                    break;
                default:
                    break;
            }
        }
        if (!ready) continue;
        task->Resume();
        if (task->finished || task->stopRequested || task->failed) FinishRoutine(task.get());
    }
}

// ---- delayed calls ----

void Runtime::AddInvoke(Behaviour* owner, std::string method, float delay, float repeat,
                        bool repeating) {
    invokes_.push_back({owner, std::move(method), time.time + std::max(delay, 0.f), repeat,
                        repeating, ++invokeOrder_});
}

// Marks the calls and leaves them in place, because RunInvokes may be holding indices into the
// list. A null `method` cancels all of the owner's calls.
void Runtime::CancelInvokes(Behaviour* owner, const std::string_view* method) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!method || inv.method == *method)) inv.cancelled = true;
}

bool Runtime::HasInvoke(const Behaviour* owner, const std::string_view* method) const {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner == owner && (!method || inv.method == *method)) return true;
    return false;
}

void Runtime::RunInvokes() {
    if (invokes_.empty()) return;
    // Due calls are picked before any runs, so a repeating call runs at most once per frame and a
    // call added meanwhile waits for the next. They run by due time, and by order of adding where
    // times are equal.
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= time.time + kTimeEpsilon) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        auto& x = invokes_[a];
        auto& y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (size_t i : due) {
        // Copy: the call may add invokes and reallocate the list.
        Invocation inv = invokes_[i];
        // An earlier call in this pass may have cancelled this one or destroyed its owner.
        if (invokes_[i].cancelled) continue;
        // The next due time counts from the last due time, not from now, so late frames do not
        // shift the rhythm: due at 1.0 with a repeat of 0.5 becomes 1.5 even if the call ran at
        // 1.2. The floor keeps the due time moving for a repeat of zero. A single call is marked
        // before it runs, so HasInvoke no longer counts it from inside the method.
        if (inv.repeating)
            invokes_[i].due += std::max(inv.repeat, 1e-4f);
        else
            invokes_[i].cancelled = true;
        const TypeInfo* type = inv.owner->Type();
        const MethodInfo* m = type ? type->FindMethod(inv.method) : nullptr;
        if (!m) {
            std::string message = "Trying to Invoke method: ";
            message.append(type ? type->name : "?").append(".").append(inv.method);
            Debug::LogError(message.append(" couldn't be called."));
            continue;
        }
        m->call(TypeRegistry::HolderOf(inv.owner), MethodArg{});
    }
    std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
}

// ---- destroys ----

void Runtime::RunDestroys() {
    // Destroys requested while destroying (by destroyed moments) run in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        auto entry = destroyQueue_[i];
        if (entry.due > time.time + kTimeEpsilon) continue;
        // Null when the object has already been destroyed, for instance with its parent earlier in
        // this pass.
        if (Object* o = *entry.token) o->DestroyNow();
        destroyQueue_[i].token.reset();
    }
    // Entries handled above have lost their token. Those whose object is already gone are dropped
    // too, even if their time has not come.
    std::erase_if(destroyQueue_, [](const PendingDestroy& d) { return !d.token || !*d.token; });
}

void Runtime::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(objects_, [](const auto& o) { return !o; });
    std::erase_if(routines_, [](const auto& t) { return t->finished; });
    for (int l = 0; l < kLists; ++l) {
        auto& v = lists_[l];
        // Moves the surviving entries down in their old order, so the order of calls does not
        // change: A, blank, C becomes A, C, and C's slot goes from 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r)
            if (Behaviour* b = v[r].behaviour) {
                b->slots_[l] = w;
                v[w++] = v[r];
            }
        v.resize(w);
    }
}

// ---- application moments ----

void Runtime::Quit() {
    // Reaches awakened behaviours even when they are not live, while the pause and focus calls
    // below go to live ones. Unlisted entries read null, and walking by index allows the list to
    // grow during a call.
    for (size_t i = 0; i < lists_[kAll].size(); ++i)
        if (Behaviour* b = lists_[kAll][i].behaviour; b && b->awakened_) b->OnApplicationQuit();
}

void Runtime::SetPaused(bool paused) {
    for (size_t i = 0; i < lists_[kAll].size(); ++i)
        if (Behaviour* b = lists_[kAll][i].behaviour; b && b->live_) b->OnApplicationPause(paused);
}

void Runtime::SetFocused(bool focused) {
    for (size_t i = 0; i < lists_[kAll].size(); ++i)
        if (Behaviour* b = lists_[kAll][i].behaviour; b && b->live_) b->OnApplicationFocus(focused);
}

}  // namespace Engine
