/*
 * Runs the end of a level as timed sequences over one dim background: a win panel, a continue
 * popup and a fail panel. A win goes through GoNext() and a fade to Advance(), which pays the
 * reward, stores the next level and loads a scene. The popup's choice or countdown leads to a
 * rewarded video, then back into the game if the reward was earned, else to the fail panel. Four
 * flags (leaving_, videoOpen_, doubleEarned_, continueChosen_) keep late or repeated taps from
 * acting twice. Callbacks that use the screen hold a Ref and check it, as the screen may be gone
 * by then.
 */
#include "screens/LevelEndScreen.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "ads/AdsHelper.h"
#include "gameplay/GameManager.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"
#include "platform/tween/TweenFields.h"
#include "progress/PlayerDataManager.h"
#include "screens/BlackFade.h"
#include "screens/RewardPopup.h"
#include "screens/ScreenButtons.h"
#include "screens/SplashScreen.h"
#include "ui/UITweens.h"

using namespace Engine;
using Kelvo::Translation;
using Kelvo::Ads::AdsHelper;
using Kelvo::Common::BlackFade;
using Kelvo::Common::StringExtension;
using Screens::LogClick;
using Screens::SetShown;
namespace Tweens = Kelvo::UI::Tweens;

namespace {

void SetScale(const Ref<Transform>& t, float s) {
    if (t) t->localScale = Vector3(s);
}

// Pops an element in: its scale from 0 to 1 over 0.35 s with the default ease.
void PopIn(Sequence& seq, float at, const Ref<Transform>& t) {
    if (t) seq.Insert(at, Tweens::Scale(t, 1, 0.35f));
}

// The stamp lands: it turns opaque in 0.15 s while it shrinks to scale 1 in 0.25 s. InExpo leaves
// most of the shrinking to the last moments, which makes it look like a blow.
void StampIn(Sequence& seq, float at, const Ref<UI::CanvasGroup>& stamp) {
    if (!stamp) return;
    seq.Insert(at, Tweens::Alpha(stamp, 1, 0.15f));
    seq.Insert(at, Tweens::Scale(Ref<Transform>(stamp->transform()), 1.f, 0.25f).SetEase(Ease::InExpo));
}

// Double size and invisible is the pose StampIn() starts from. A stamp shown before would
// otherwise still be at scale 1 and alpha 1, with no entrance to see.
void ResetStamp(const Ref<UI::CanvasGroup>& stamp) {
    if (!stamp) return;
    stamp->transform()->localScale = Vector3(2);
    stamp->alpha = 0;
}

}  // namespace

// The strings are the names the members are registered under, so anything that refers to a member
// by name depends on its string here.
void LevelEndScreen::Reflect(TypeBuilder& t) {
    t.Field("BlackBackground", &LevelEndScreen::BlackBackground);
    t.Field("MissionCompleteRoot", &LevelEndScreen::MissionCompleteRoot);
    t.Field("CompletedStamp", &LevelEndScreen::CompletedStamp);
    t.Field("RewardLabel", &LevelEndScreen::RewardLabel);
    t.Field("RewardHolder", &LevelEndScreen::RewardHolder);
    t.Field("ClaimBttnHolder", &LevelEndScreen::ClaimBttnHolder);
    t.Field("NoThanksHolder", &LevelEndScreen::NoThanksHolder);
    t.Field("NoThanksBttn", &LevelEndScreen::NoThanksBttn);
    t.Field("DoubleRewardBttn", &LevelEndScreen::DoubleRewardBttn);
    t.Field("CashRewardTxt", &LevelEndScreen::CashRewardTxt);
    t.Field("MissionFailedRoot", &LevelEndScreen::MissionFailedRoot);
    t.Field("FailedStamp", &LevelEndScreen::FailedStamp);
    t.Field("ResetBttnHolder", &LevelEndScreen::ResetBttnHolder);
    t.Field("ExtraBulletHolder", &LevelEndScreen::ExtraBulletHolder);
    t.Field("SkipLevelBttnHolder", &LevelEndScreen::SkipLevelBttnHolder);
    t.Field("ExitBttnHolder", &LevelEndScreen::ExitBttnHolder);
    t.Field("ResetBttn", &LevelEndScreen::ResetBttn);
    t.Field("ExtraBulletBttn", &LevelEndScreen::ExtraBulletBttn);
    t.Field("SkipLevelBttn", &LevelEndScreen::SkipLevelBttn);
    t.Field("ExitBttn", &LevelEndScreen::ExitBttn);
    t.Field("ContinueRoot", &LevelEndScreen::ContinueRoot);
    t.Field("VideoStartingLabel", &LevelEndScreen::VideoStartingLabel);
    t.Field("ContinueBttn", &LevelEndScreen::ContinueBttn);
    t.Field("ContinueNoThanksBttn", &LevelEndScreen::ContinueNoThanksBttn);
    t.Field("PopInCurve", &LevelEndScreen::PopInCurve);
    t.Field("PopOutCurve", &LevelEndScreen::PopOutCurve);
    t.Method("ShowMissionComplete", &LevelEndScreen::ShowMissionComplete);
    t.Method("ShowContinuePopup", &LevelEndScreen::ShowContinuePopup);
    t.Method("ShowMissionFailed", &LevelEndScreen::ShowMissionFailed);
    t.Method("TestShowMissionComplete", &LevelEndScreen::TestShowMissionComplete);
}

// Binds the buttons once and leaves all three panels hidden until a Show method is called. The
// buttons are not disabled at the wrong moments; their handlers check the flags instead.
void LevelEndScreen::Awake() {
    Instancer<LevelEndScreen>::Awake();
    if (BlackBackground) BlackBackground->gameObject()->SetActive(false);
    auto bind = [this](const Ref<UI::Button>& button, void (LevelEndScreen::*handler)()) {
        Screens::OnClick(button, this, handler);
    };
    bind(NoThanksBttn, &LevelEndScreen::OnNoThanks);
    bind(DoubleRewardBttn, &LevelEndScreen::OnDoubleReward);
    SetShown(MissionCompleteRoot, false);
    SetShown(MissionFailedRoot, false);
    bind(ExitBttn, &LevelEndScreen::OnExit);
    bind(ExtraBulletBttn, &LevelEndScreen::OnExtraBullet);
    bind(ResetBttn, &LevelEndScreen::OnReset);
    Init();
    bind(ContinueNoThanksBttn, &LevelEndScreen::OnContinueNoThanks);
    bind(ContinueBttn, &LevelEndScreen::OnContinue);
}

void LevelEndScreen::Init() {
    if (BlackBackground) {
        BlackBackground->gameObject()->SetActive(false);
        BlackBackground->color.a = 0;
    }
    ResetStamp(CompletedStamp);
    ResetStamp(FailedStamp);
    // The list holds pointers to the Ref members; a holder that is not set is skipped by
    // SetScale().
    for (auto* holder : {&RewardLabel, &RewardHolder, &ClaimBttnHolder, &NoThanksHolder,
                         &ResetBttnHolder, &ExtraBulletHolder, &SkipLevelBttnHolder,
                         &ExitBttnHolder})
        SetScale(*holder, 0);
    SetShown(MissionCompleteRoot, false);
    SetShown(MissionFailedRoot, false);
    InitContinuePopup();
}

// Scale 0 is where the pop-in starts. ShowContinuePopup() does not set it, so a later showing
// relies on HideContinuePopup() having shrunk the root back to 0.
void LevelEndScreen::InitContinuePopup() {
    if (ContinueRoot) {
        ContinueRoot->gameObject()->SetActive(false);
        ContinueRoot->localScale = Vector3(0);
    }
    SetCountdown(5);
}

void LevelEndScreen::SetCountdown(int seconds) {
    // The raw text takes the number first and is shaped as a whole once: a shaped format would
    // be put in display order around "{0}" before the digits are in it.
    if (UI::Text* label = VideoStartingLabel.Get())
        label->SetText(StringExtension::FixRtlLetters(StringExtension::Format(
            Translation::Get("video-starting-in"), std::to_string(seconds))));
}

// Shows the win panel, its parts arriving one after another from 0 s to 4.35 s. No cash is paid
// here: the amount waits in rewardAmount for OnDoubleReward() and Advance().
void LevelEndScreen::ShowMissionComplete(int reward) {
    // The bullets that OnExtraBullet() added to this static count are dropped once the level is
    // won.
    GameManager::ExtraBullets = 0;
    if (BlackBackground) {
        BlackBackground->gameObject()->SetActive(true);
        BlackBackground->color.a = 0;
    }
    ResetStamp(CompletedStamp);
    for (auto* holder : {&RewardLabel, &RewardHolder, &ClaimBttnHolder, &NoThanksHolder})
        SetScale(*holder, 0);
    rewardAmount = reward;
    if (UI::Text* text = CashRewardTxt.Get())
        text->SetText(StringExtension::Format("+{0}", std::to_string(reward)));
    SetShown(MissionFailedRoot, false);
    SetShown(MissionCompleteRoot, true);

    Sequence seq = Sequence::Create();
    if (BlackBackground) seq.Insert(0, Tweens::Alpha(BlackBackground, 0.9f, 0.35f));
    StampIn(seq, 0.42f, CompletedStamp);
    PopIn(seq, 0.97f, RewardLabel);
    PopIn(seq, 1.17f, RewardHolder);
    PopIn(seq, 1.27f, ClaimBttnHolder);
    // The plain reward is offered only after a while, so the doubled one is seen first.
    PopIn(seq, 4.0f, NoThanksHolder);
    seq.SetTarget(this);
}

// Shows the fail panel; the exit holder comes last, from 2.65 to 3.0 s. Unlike
// ShowMissionComplete(), this leaves the background's alpha as it is, so after a declined continue
// the dim stays on without a flash.
void LevelEndScreen::ShowMissionFailed() {
    ResetStamp(FailedStamp);
    for (auto* holder : {&ResetBttnHolder, &ExtraBulletHolder, &SkipLevelBttnHolder, &ExitBttnHolder})
        SetScale(*holder, 0);
    SetShown(MissionCompleteRoot, false);
    SetShown(MissionFailedRoot, true);
    // After the continue popup faded the background away its object is off: the failed panel
    // still needs its dim background.
    if (BlackBackground) BlackBackground->gameObject()->SetActive(true);

    Sequence seq = Sequence::Create();
    if (BlackBackground) seq.Insert(0, Tweens::Alpha(BlackBackground, 0.9f, 0.35f));
    StampIn(seq, 0.07f, FailedStamp);
    PopIn(seq, 0.62f, ResetBttnHolder);
    PopIn(seq, 0.82f, ExtraBulletHolder);
    PopIn(seq, 0.92f, SkipLevelBttnHolder);
    PopIn(seq, 2.65f, ExitBttnHolder);
    seq.SetTarget(this);
}

// Opens the popup for a new choice. The pop-in runs from 0.4 to 0.75 s and the countdown then
// takes 5 steps of 0.75 s, so the player has about 4.5 s to answer.
void LevelEndScreen::ShowContinuePopup() {
    // Choose() refuses while the flag is still set from an earlier popup, so it is cleared first.
    continueChosen_ = false;
    SetCountdown(5);
    if (BlackBackground) BlackBackground->gameObject()->SetActive(true);
    if (ContinueRoot) ContinueRoot->gameObject()->SetActive(true);
    Sequence seq = Sequence::Create();
    if (BlackBackground) seq.Insert(0, Tweens::Alpha(BlackBackground, 0.9f, 0.35f));
    if (ContinueRoot) seq.Insert(0.4f, Tweens::Scale(ContinueRoot, 1, 0.35f).SetEase(PopInCurve));
    Ref<LevelEndScreen> self(this);
    seq.OnComplete([self] {
        // A player who chose while the popup popped in has ended the countdown before it began.
        if (LevelEndScreen* s = self.Get(); s && !s->continueChosen_)
            s->StartCoroutine(s->RewardedCountDown(), "RewardedCountDown");
    });
    seq.SetTarget(this);
}

// Counts 5, 4, 3, 2, 1 in 3.75 s unless Choose() stops it. It is stopped by the name it was
// started under, so the two strings must match.
Routine LevelEndScreen::RewardedCountDown() {
    for (int n = 5; n > 0; --n) {
        SetCountdown(n);
        co_await WaitForSeconds(0.75f);
    }
    // Run out: the video is chosen for the player.
    continueChosen_ = true;
    // The flag above is set without Choose(), which would call StopCoroutine() on this very
    // routine. From then on a tap on either button is refused.
    ShowRewardedAndContinue();
}

// Shrinks the popup away in 0.25 s, then calls onComplete if there is one. With fadeBackOut the
// background clears from 0.15 to 0.35 s, so the callback comes 0.1 s later. Pass false when the
// next panel needs the dim background.
void LevelEndScreen::HideContinuePopup(bool fadeBackOut, Callback onComplete) {
    Sequence seq = Sequence::Create();
    if (ContinueRoot) seq.Insert(0, Tweens::Scale(ContinueRoot, 0, 0.25f).SetEase(PopOutCurve));
    if (fadeBackOut && BlackBackground) seq.Insert(0.15f, Tweens::Alpha(BlackBackground, 0, 0.2f));
    Ref<LevelEndScreen> self(this);
    seq.OnComplete([self, fadeBackOut, onComplete] {
        LevelEndScreen* s = self.Get();
        if (!s) return;
        // The objects go off before onComplete runs, because that may call ShowMissionFailed(),
        // which switches the background on again.
        if (s->ContinueRoot) s->ContinueRoot->gameObject()->SetActive(false);
        if (fadeBackOut && s->BlackBackground) s->BlackBackground->gameObject()->SetActive(false);
        if (onComplete) onComplete();
    });
    seq.SetTarget(this);
}

void LevelEndScreen::GoNext(bool showAd) {
    if (leaving_) return;
    // Set before the ad and the fade start: a tap during the 0.5 s to black could otherwise lead
    // to a second Advance(), paying the reward and stepping the level again.
    leaving_ = true;
    if (showAd) AdsHelper::ShowInterstitialByOrder(true, "level_go_next");
    Ref<LevelEndScreen> self(this);
    BlackFade::FadeIn(
        [self] {
            if (LevelEndScreen* s = self.Get()) s->Advance();
        },
        0.5f, Ease::InOutSine);
}

// Pays, records the level as played, steps to the next one and saves, all before the scene load
// takes this screen away.
void LevelEndScreen::Advance() {
    auto& data = PlayerDataManager::Data();
    // After a doubled reward this is the second half: with 550, OnDoubleReward() has paid 550
    // already and this adds 550, which makes the 1100 the popup showed.
    data.Cash += rewardAmount;
    // A damaged record below the first level played the first one: that is the level stored,
    // and the next one follows it.
    const int played = std::max(data.CurrentLevel, 0);
    data.LevelsPlayed.push_back(played);
    // At the largest int the level stays put, since adding 1 would overflow. A stored -3 is played
    // as 0 and becomes 1.
    if (played < std::numeric_limits<int>::max()) data.CurrentLevel = played + 1;
    const LevelsList* list = LevelsList::Instance();
    const int count = list ? static_cast<int>(list->LevelsPaths.size()) : 0;
    // Levels count from 0: with 10 paths, finishing level 9 gives 10 and the history starts
    // afresh. Without a list the count is 0, which cannot match, as CurrentLevel is at least 1
    // here.
    if (data.CurrentLevel == count) data.LevelsPlayed.clear();
    PlayerDataManager::SaveData();
    // Finishing level 0 or 1 goes straight on to level 1 or 2; from level 3 on the way leads
    // through the menu.
    SceneManager::LoadScene(data.CurrentLevel < 3 ? "GameScene" : "MainMenu");
}

void LevelEndScreen::OnNoThanks() {
    // Nothing to take while the doubled reward is on its way or the screen is leaving.
    if (leaving_ || videoOpen_ || doubleEarned_) return;
    Debug::Log("NoThanksBttn.onClick");
    GoNext(true);
    LogClick("mission_complete_no_thanks");
}

void LevelEndScreen::OnDoubleReward() {
    // One video at a time, and none once the reward is doubled.
    if (videoOpen_ || leaving_ || doubleEarned_) return;
    Ref<LevelEndScreen> self(this);
    // Pays and saves one half at once; Advance() pays the other. doubleEarned_ goes up first, so
    // when the video's close clears videoOpen_, neither a second claim nor the plain one gets
    // through.
    auto onEarned = [self] {
        LevelEndScreen* s = self.Get();
        if (!s) return;
        s->doubleEarned_ = true;
        PlayerDataManager::Data().Cash += s->rewardAmount;
        PlayerDataManager::SaveData();
        // The popup names the total, and its callback moves on without an interstitial, as the
        // player has just watched a video.
        RewardPopup::Show(2 * s->rewardAmount, [self] {
            if (LevelEndScreen* done = self.Get()) done->GoNext(false);
        });
    };
    AskForVideo("double_reward", onEarned);
    LogClick("mission_complete_double_reward");
}

// May be used again once the video has closed; an earned video adds one bullet. The count is
// static, so it does not go away with this scene's objects when OnReset() reloads the scene.
void LevelEndScreen::OnExtraBullet() {
    if (videoOpen_ || leaving_) return;
    auto onEarned = [] { GameManager::ExtraBullets += 1; };
    AskForVideo("extra_bullet", onEarned);
    LogClick("mission_failed_extra_bullet");
}

// Makes videoOpen_ follow the video: it takes the result of the request, and the close callback
// clears it. While it is set, the button handlers of both panels return early, so none of them
// starts a scene change under the video.
void LevelEndScreen::AskForVideo(const std::string& placement, Callback onEarned) {
    Ref<LevelEndScreen> self(this);
    videoOpen_ = Screens::AskForVideo(placement, std::move(onEarned), [self] {
        if (LevelEndScreen* s = self.Get()) s->videoOpen_ = false;
    });
}

// Restarts the level by loading the active scene again through its build index.
void LevelEndScreen::OnReset() {
    if (leaving_ || videoOpen_) return;
    leaving_ = true;
    AdsHelper::ShowInterstitialByOrder(true, "reset_level_bttn");
    SceneManager::LoadScene(SceneManager::GetActiveScene()->buildIndex());
    LogClick("mission_failed_reset_bttn");
}

void LevelEndScreen::OnExit() {
    if (leaving_ || videoOpen_) return;
    leaving_ = true;
    // The lambda captures nothing, so the way to the menu goes on even if this screen is gone when
    // the fade ends.
    BlackFade::FadeIn(
        [] {
            AdsHelper::ShowInterstitialByOrder(false, "exit_bttn");
            SceneManager::LoadScene("MainMenu");
        },
        0.5f, Ease::InOutSine);
    LogClick("mission_failed_exit");
}

// The player's one choice on the popup: from here the countdown is over, whatever its phase,
// and both buttons are dead until the popup shows again.
bool LevelEndScreen::Choose() {
    // exchange() sets the flag and returns its old value, so the first caller gets false and goes
    // on, and a later one is turned away.
    if (std::exchange(continueChosen_, true)) return false;
    // During the pop-in there is no countdown to stop yet; then the flag alone keeps it from
    // starting, as ShowContinuePopup() checks it.
    StopCoroutine("RewardedCountDown");
    return true;
}

void LevelEndScreen::OnContinue() {
    if (!Choose()) return;
    ShowRewardedAndContinue();
    LogClick("continue_continue");
}

// Closes the popup but keeps the background, which the fail panel uses next. With 1 session
// stored, a decline asks for no ad and stores 2; after that, only a level below 3 keeps the ad
// away.
void LevelEndScreen::OnContinueNoThanks() {
    if (!Choose()) return;
    Ref<LevelEndScreen> self(this);
    HideContinuePopup(false, [self] {
        if (LevelEndScreen* s = self.Get()) s->ShowMissionFailed();
    });
    // New players are spared the advertisement; each such decline counts as a session.
    if (SplashScreen::PlayerSessions() < 2 || PlayerDataManager::Data().CurrentLevel < 3)
        SplashScreen::SetPlayerSessions(SplashScreen::PlayerSessions() + 1);
    else
        AdsHelper::ShowInterstitialByOrder(true, "continue_no_thanks");
    LogClick("continue_no_thanks");
}

void LevelEndScreen::ShowRewardedAndContinue() {
    // The continue is decided when the show has gone: a respawn under the video would start the
    // runner the player cannot see, and only one respawn is made for one continue.
    auto earned = std::make_shared<bool>(false);
    Ref<LevelEndScreen> self(this);
    // The callbacks and the coroutine share one flag on the heap, so a reward reported after
    // onClosed still reaches EndContinueCo().
    auto onEarned = [earned] { *earned = true; };
    auto onClosed = [self, earned] {
        if (LevelEndScreen* s = self.Get())
            s->StartCoroutine(s->EndContinueCo(earned), "EndContinueCo");
    };
    // With no video to show, the popup closes and the run ends at the fail panel.
    if (!AdsHelper::ShowInterstitialRewardedByOrder("continue", onEarned, onClosed)) {
        HideContinuePopup(true, [self] {
            if (LevelEndScreen* s = self.Get()) s->ShowMissionFailed();
        });
    }
}

Routine LevelEndScreen::EndContinueCo(std::shared_ptr<bool> earned) {
    // A reward may be reported just after the close.
    if (!*earned) co_await WaitForSecondsRealtime(kLateRewardGrace);
    Ref<LevelEndScreen> self(this);
    // Read again after the wait, since onEarned may have set it meanwhile.
    if (*earned) {
        // The game goes on once the popup and the dim background are gone, so the player can see
        // the runner again.
        HideContinuePopup(true, [] {
            if (GameManager* game = GameManager::Instance()) game->Continue();
        });
    } else {
        HideContinuePopup(true, [self] {
            if (LevelEndScreen* s = self.Get()) s->ShowMissionFailed();
        });
    }
}
