// Whatever covers the game takes the touches made on it: none reaches the level waiting behind,
// not even the one that closes the cover.
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/sdk/AdMediationSandbox.h"
#include "platform/sdk/Purchasing.h"
#include "screens/BlackFade.h"
#include "screens/LevelEndScreen.h"
#include "screens/RewardPopup.h"
#include "tests/screens/FlowFixture.h"

namespace FlowTest {
namespace {

using Kelvo::Ads::AdsHelper;
using State = GameManager::GameState;

class Covered : public FlowFixture {
  public:
    using FlowFixture::StartAds;
    void Open() {
        ASSERT_FALSE(OpenLevel(0).has_value());
        Run(0.1f);
        ASSERT_EQ(GameManager::State(), State::Waiting);
    }
    static Vector2 Middle() { return Screen::size() * 0.5f; }
    void TapAt(Vector2 point) {
        rt->inputSource.Tap(point);
        Frames(1);
    }
    // Taps the button named `name` of whatever is on screen, once it is there.
    void TapButton(const std::string& name) {
        ASSERT_TRUE(RunUntil([&] { return ButtonTaps::Centre(name).has_value(); }, 10))
            << ButtonTaps::WhyNot(name);
        TapAt(*ButtonTaps::Centre(name));
    }
};

// One kind of cover: how it comes up, whether it is up, and how the player sends it away (a tap
// on its own button where it has one).
struct Cover {
    const char* name;
    std::function<void(Covered&)> bringUp;
    std::function<bool()> up;
    std::function<void(Covered&)> sendAway;
};

TEST_F(Covered, NoTapOnACoverReachesTheLevelBehindIt) {
    const std::vector<Cover> covers = {
        {"interstitial",
         [](Covered& t) {
             t.StartAds();
             AdsHelper::ShowInterstitialByOrder(false, "test");
         },
         AdShowing, [](Covered& t) { t.TapButton("Close"); }},
        {"rewarded",
         [](Covered& t) { t.StartAds(); AdsHelper::ShowRewardedByOrder("test", nullptr, nullptr); },
         AdShowing, [](Covered& t) { t.TapButton("Close"); }},
        {"app-open",
         [](Covered& t) {
             t.StartAds();
             AppOpenAdManager::CanShowAds = true;
             AppOpenAdManager::Instance()->ShowAdIfAvailable();
         },
         AdShowing, [](Covered& t) { t.TapButton("Close"); }},
        {"mediation debugger",
         [](Covered&) { Sdk::Sandbox::Current().MediationService().ShowMediationDebugger(); },
         [] { return Sdk::Sandbox::Current().MediationService().DebuggerShown(); },
         [](Covered& t) { t.TapButton("Close"); }},
        {"store's dialog", [](Covered&) { Sdk::Purchasing::InitiatePurchase("tarnfellcash1000"); },
         [] { return GameObject::Find("CancelBttn") != nullptr; },
         [](Covered& t) { t.TapButton("CancelBttn"); }},
        {"reward popup", [](Covered&) { RewardPopup::Show(200); },
         [] { return RewardPopup::Instance()->Root->ActiveSelf(); }, [](Covered&) {}},
        {"black fade", [](Covered&) { Kelvo::Common::BlackFade::ShowImmediate(); },
         Kelvo::Common::BlackFade::IsCovering,
         [](Covered&) { Kelvo::Common::BlackFade::FadeOut(); }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        Restart();
        Sdk::Sandbox::Current().SetViewer(Sdk::Viewer::Player);  // shows stay until closed
        Open();
        cover.bringUp(*this);
        ASSERT_TRUE(RunUntil(cover.up, 3));
        TapAt(Middle());
        Run(0.2f);
        EXPECT_EQ(GameManager::State(), State::Waiting) << "a tap on it";
        cover.sendAway(*this);
        ASSERT_TRUE(RunUntil([&] { return !cover.up(); }, 8));
        Run(0.6f);  // a fade-out goes on past the cover's own state
        EXPECT_EQ(GameManager::State(), State::Waiting) << "the tap that sent it away";
        TapAt(Middle());
        EXPECT_EQ(GameManager::State(), State::Playing) << "the first tap on the game";
    }
}

TEST_F(Covered, ATapTheFrameAShowEndsIsTheShowsToo) {
    Open();
    StartAds();
    ASSERT_TRUE(AdsHelper::ShowInterstitialByOrder(false, "test"));
    ASSERT_TRUE(RunUntil(AdShowing, 1));
    // A tap in every frame the show is up, the frame its behaviour ends it included.
    while (AdShowing()) TapAt(Middle());
    Run(0.5f);
    EXPECT_EQ(GameManager::State(), State::Waiting);
    TapAt(Middle());
    EXPECT_EQ(GameManager::State(), State::Playing);
}

TEST_F(Covered, AfterTheDoubleRewardTheNextLevelWaitsForItsOwnTap) {
    Open();
    StartAds();
    Sdk::Sandbox::Current().SetViewer(Sdk::Viewer::Player);
    GameManager::Instance()->FinishGame();
    const uint64_t first = LevelEndScreen::Instance()->GetInstanceID();
    TapButton("DoubleRewardBttn");
    ASSERT_TRUE(RunUntil(AdShowing, 1));
    // Watched to the end, the reward is paid and the game goes on to the next level behind
    // the show while the player still looks at it.
    ASSERT_TRUE(RunUntil([&] { return LevelEndScreen::Instance()->GetInstanceID() != first; }, 8));
    ASSERT_TRUE(AdShowing());
    TapButton("Close");
    ASSERT_TRUE(RunUntil([] { return !AdShowing(); }, 1));
    Run(1);
    EXPECT_EQ(GameManager::State(), State::Waiting);
    EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 1);
    TapAt(Middle());
    EXPECT_EQ(GameManager::State(), State::Playing);
}

}  // namespace
}  // namespace FlowTest
