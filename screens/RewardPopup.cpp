/*
 * Runs a reward announcement as a chain of animation events. Show finds the scene's popup and
 * ShowReward starts the in-animation; its completion starts HoldCo, which waits and starts the
 * out-animation, whose completion hides Root and calls the caller back. Awake must have added the
 * two listeners before the first Show, or the chain stops after the first animation.
 */
#include "screens/RewardPopup.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Text.h"
#include "ui/UIAnimations.h"

using namespace Engine;

void RewardPopup::Reflect(TypeBuilder& t) {
    t.Field("Root", &RewardPopup::Root);
    t.Field("AnimGroup", &RewardPopup::AnimGroup);
    t.Field("RewardTxt", &RewardPopup::RewardTxt);
}

void RewardPopup::Awake() {
    Instancer<RewardPopup>::Awake();
    if (Root) Root->SetActive(false);
    auto* group = AnimGroup.Get();
    if (!group) return;
    // Runs before the listeners below are added, so it cannot trigger them.
    group->OutImmediate();
    Ref<RewardPopup> self(this);
    group->OnOutComplete.listeners.Add([self] {
        RewardPopup* p = self.Get();
        if (!p) return;
        if (p->Root) p->Root->SetActive(false);
        // Copied first because a callback that calls Show replaces OnOutComplete while it runs.
        // Root is already off, so such a Show can switch it on again.
        if (auto done = p->OnOutComplete) done();
    });
    group->OnInComplete.listeners.Add([self] {
        if (RewardPopup* p = self.Get()) p->StartCoroutine(p->HoldCo(), "HoldCo");
    });
}

Routine RewardPopup::HoldCo() {
    co_await WaitForSeconds(2);
    if (AnimGroup) AnimGroup->Out();
}

void RewardPopup::Show(int reward, std::function<void()> onComplete) {
    if (RewardPopup* popup = Instance()) {
        popup->ShowReward(reward, std::move(onComplete));
        return;
    }
    // Without a popup the caller still goes on.
    Debug::LogWarning("[RewardPopup] No reward popup in the scene.");
    if (onComplete) onComplete();
}

void RewardPopup::ShowReward(int reward, std::function<void()> onComplete) {
    if (UI::Text* text = RewardTxt.Get()) text->SetText("+" + std::to_string(reward));
    if (Root) Root->SetActive(true);
    if (AnimGroup) AnimGroup->In();
    OnOutComplete = std::move(onComplete);
}
