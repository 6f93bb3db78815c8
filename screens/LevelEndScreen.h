#pragma once
// The overlay of the game scene that ends a run of a level: mission complete with its reward
// (double it for a video, or take it), the continue popup after a death (a countdown, then a
// video that lets the player go on from the last checkpoint), and mission failed (restart, an
// extra bullet for a video, exit). It also advances the player's level after a completed mission
// and loads the next scene.
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

class LevelEndScreen : public Kelvo::Generics::Instancer<LevelEndScreen> {
  public:
    using Callback = std::function<void()>;

    // Shared.
    Engine::Ref<Engine::UI::Image> BlackBackground;
    // Mission complete.
    Engine::Ref<Engine::GameObject> MissionCompleteRoot;
    Engine::Ref<Engine::UI::CanvasGroup> CompletedStamp;
    Engine::Ref<Engine::Transform> RewardLabel;
    Engine::Ref<Engine::Transform> RewardHolder;
    Engine::Ref<Engine::Transform> ClaimBttnHolder;
    Engine::Ref<Engine::Transform> NoThanksHolder;
    Engine::Ref<Engine::UI::Button> NoThanksBttn;
    Engine::Ref<Engine::UI::Button> DoubleRewardBttn;
    Engine::Ref<Engine::UI::Text> CashRewardTxt;
    // Mission failed.
    Engine::Ref<Engine::GameObject> MissionFailedRoot;
    Engine::Ref<Engine::UI::CanvasGroup> FailedStamp;
    Engine::Ref<Engine::Transform> ResetBttnHolder;
    Engine::Ref<Engine::Transform> ExtraBulletHolder;
    Engine::Ref<Engine::Transform> SkipLevelBttnHolder;
    Engine::Ref<Engine::Transform> ExitBttnHolder;
    Engine::Ref<Engine::UI::Button> ResetBttn;
    Engine::Ref<Engine::UI::Button> ExtraBulletBttn;
    Engine::Ref<Engine::UI::Button> SkipLevelBttn;
    Engine::Ref<Engine::UI::Button> ExitBttn;
    // Continue popup.
    Engine::Ref<Engine::Transform> ContinueRoot;
    Engine::Ref<Engine::UI::Text> VideoStartingLabel;
    Engine::Ref<Engine::UI::Button> ContinueBttn;
    Engine::Ref<Engine::UI::Button> ContinueNoThanksBttn;
    Engine::AnimationCurve PopInCurve;
    Engine::AnimationCurve PopOutCurve;

    // The cash reward of the current mission (0 until ShowMissionComplete).
    int rewardAmount = 0;

    void ShowMissionComplete(int rewardAmount);
    void ShowContinuePopup();
    void ShowMissionFailed();
    void HideContinuePopup(bool fadeBackOut, Callback onComplete);
    // Optionally asks for an interstitial, fades to black, then advances the level and loads the
    // next scene. Runs once per screen: a second call while leaving does nothing.
    void GoNext(bool showAd = true);
    void TestShowMissionComplete() { ShowMissionComplete(550); }

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void Init();
    void InitContinuePopup();
    Engine::Routine RewardedCountDown();
    bool Choose();
    void ShowRewardedAndContinue();
    Engine::Routine EndContinueCo(std::shared_ptr<bool> earned);
    // Asks for the video of a button of the panels (toast when there is none to show).
    void AskForVideo(const std::string& placement, Callback onEarned);
    void SetCountdown(int seconds);
    void Advance();

    void OnNoThanks();
    void OnDoubleReward();
    void OnExtraBullet();
    void OnReset();
    void OnExit();
    void OnContinue();
    void OnContinueNoThanks();

    // A scene is on its way: the buttons that lead out of this scene act once.
    bool leaving_ = false;
    // A video asked for by a panel's button is showing; the panel's buttons wait for it to close.
    bool videoOpen_ = false;
    // The doubled reward is paid; the screen goes on by itself.
    bool doubleEarned_ = false;
    // The continue popup on show has had its one choice (a button, or the countdown's end).
    bool continueChosen_ = false;
    // How long a close without a reward waits for a reward reported after it (real time).
    static constexpr float kLateRewardGrace = 0.25f;
};
