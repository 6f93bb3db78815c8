#include "screens/RewardPopup.h"

#include <utility>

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
    group->OutImmediate();
    Ref<RewardPopup> self(this);
    group->OnOutComplete.listeners.Add([self] {
        if (RewardPopup* p = self.Get()) p->OnGone();
    });
    group->OnInComplete.listeners.Add([self] {
        RewardPopup* p = self.Get();
        if (!p) return;
        p->phase_ = Phase::Holding;
        p->StartCoroutine(p->HoldCo(), "HoldCo");
    });
}

Routine RewardPopup::HoldCo() {
    co_await WaitForSeconds(2);
    phase_ = Phase::Out;
    if (AnimGroup) AnimGroup->Out();
}

void RewardPopup::OnGone() {
    // Shown again while it went out: the newest amount comes in and holds in its turn.
    if (std::exchange(showAgain_, false) && AnimGroup) {
        phase_ = Phase::In;
        AnimGroup->In();
        return;
    }
    phase_ = Phase::Hidden;
    if (Root) Root->SetActive(false);
    // Taken before the call: a completion is called once, whatever it shows next.
    if (auto done = std::exchange(OnOutComplete, nullptr)) done();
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
    OnOutComplete = std::move(onComplete);
    if (!AnimGroup) return;
    switch (phase_) {
        case Phase::Hidden:
            phase_ = Phase::In;
            AnimGroup->In();
            break;
        case Phase::In:  // its hold starts once it is in
            break;
        case Phase::Holding:  // the new amount holds for the whole time again
            StopCoroutine("HoldCo");
            StartCoroutine(HoldCo(), "HoldCo");
            break;
        case Phase::Out:
            showAgain_ = true;
            break;
    }
}
