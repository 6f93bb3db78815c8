/*
 * Keeps a stack of back handlers and runs at most one handler for each back request. Escape, seen
 * in Update(), and clicks on a BackButton both lead to PerformBack(), which looks first at the
 * canBack switch, then at the newest handler, then at the fallback. A static call that finds no
 * manager changes nothing. Scene loads can empty the stack only after Init(), and OnDestroy()
 * takes its subscriptions back.
 */
#include "screens/BackManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Selectable.h"

using namespace Engine;

namespace Kelvo {

void BackManager::RegisterBack(Handler backCall) {
    if (BackManager* m = Instance()) m->backCalls.push_back(std::move(backCall));
}

// Drops the newest handler without running it, whoever registered it, so call it only while your
// own is on top. Inside a handler run by PerformBack() it would drop the one beneath, as the
// running one is already off the stack.
void BackManager::RemoveBack() {
    BackManager* m = Instance();
    if (m && !m->backCalls.empty()) m->backCalls.pop_back();
}

void BackManager::RemoveAll() {
    if (BackManager* m = Instance()) m->backCalls.clear();
}

void BackManager::SetCanBack(bool canBack, Handler backCall) {
    BackManager* m = Instance();
    if (!m) return;
    m->canBack = canBack;
    m->canNotBackCall = std::move(backCall);
}

void BackManager::SetLastBackCall(Handler call) {
    if (BackManager* m = Instance()) m->lastBackCall = std::move(call);
}

void BackManager::Init(Handler lastBackCall, bool lastBackCallEnabled, bool removeAllOnSceneLoad) {
    BackManager* m = Instance();
    if (!m) return;
    m->lastBackCall = std::move(lastBackCall);
    LastBackCallEnabled = lastBackCallEnabled;
    RemoveAllOnSceneLoad = removeAllOnSceneLoad;
    Ref<BackManager> self(m);
    m->subscriptions_.push_back(SceneManager::sceneLoaded().Add(
        [self](Scene* scene, LoadSceneMode mode) {
            if (BackManager* b = self.Get()) b->OnSceneLoaded(scene, mode);
        }));
}

bool BackManager::PerformBack() {
    BackManager* m = Instance();
    if (!m) return false;
    if (!m->canBack) {
        if (m->canNotBackCall) {
            // Runs a copy, because the handler may call SetCanBack() and replace the stored
            // function during its own call.
            Handler call = m->canNotBackCall;
            call();
        }
        return false;
    }
    if (!m->backCalls.empty()) {
        // Removed before it runs: a handler that wants the next back key registers again.
        Handler call = std::move(m->backCalls.back());
        m->backCalls.pop_back();
        if (call) call();
        return true;
    }
    if (LastBackCallEnabled) {
        if (m->lastBackCall) {
            // Copied rather than moved, so the fallback serves the next request too and may call
            // SetLastBackCall() while it runs.
            Handler call = m->lastBackCall;
            call();
        }
        return true;
    }
    return false;
}

size_t BackManager::Count() {
    return HasInstance() ? Instance()->backCalls.size() : 0;
}

void BackManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) PerformBack();
}

void BackManager::OnSceneLoaded(Scene*, LoadSceneMode mode) {
    // An additive load leaves the open scenes in place, so their handlers stay.
    if (mode == LoadSceneMode::Single && RemoveAllOnSceneLoad) backCalls.clear();
}

void BackManager::OnDestroy() {
    for (auto id : subscriptions_)
        SceneManager::sceneLoaded().Remove(id);
    subscriptions_.clear();
    Singleton<BackManager>::OnDestroy();
}

void BackButton::Reflect(TypeBuilder& t) {
    t.Field("ForceSingleClick", &BackButton::ForceSingleClick);
}

void BackButton::Awake() {
    auto* button = GetComponent<UI::Button>();
    if (!button) {
        Debug::Log("[BackButton]: No button attached to this game object.", gameObject());
        return;
    }
    Ref<BackButton> self(this);
    listener_ = button->onClick.AddListener([self] {
        BackButton* b = self.Get();
        if (!b) return;
        if (b->ForceSingleClick) {
            // The count stays at 1 until OnEnable() resets it. Three quick taps therefore go back
            // once, where the later two would otherwise undo the screens beneath.
            if (b->clicks != 0) return;
            b->clicks = 1;
        } else {
            ++b->clicks;
        }
        BackManager::PerformBack();
    });
}

void BackButton::OnDestroy() {
    if (!listener_) return;
    if (auto* button = GetComponent<UI::Button>()) button->onClick.RemoveListener(*listener_);
}

}  // namespace Kelvo
