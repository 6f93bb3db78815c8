// The level end screen and the screens' video buttons in the game's own scenes, tapped as a
// player would, against every way a video can end: each choice and each button acts once, a
// continue is one respawn after its video, and no request is left without an end.
#include <fstream>
#include <tuple>

#include "bot/Campaign.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameplayUI.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/sdk/EventLog.h"
#include "screens/CharactersScreen.h"
#include "screens/LevelEndScreen.h"
#include "screens/NotifyUI.h"
#include "screens/SplashScreen.h"
#include "tests/screens/FlowFixture.h"

namespace FlowTest {
namespace {

std::string Countdown(int seconds) {
    std::string text = Kelvo::Translation::Get("video-starting-in");
    text.replace(text.find("{0}"), 3, std::to_string(seconds));
    return Kelvo::Common::StringExtension::FixRtlLetters(text);
}

// How often the player saw what, frame by frame: videos coming up, the runner put back at the
// checkpoint, the failed panel appearing.
class Watch {
  public:
    Watch() {
        id_ = GameEvents::OnEvent.Add([this](const GameEvent& e) {
            if (e.kind == GameEvent::Kind::State &&
                e.detail == ToString(GameManager::GameState::Waiting))
                ++respawns;
        });
    }
    ~Watch() { GameEvents::OnEvent.Remove(id_); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    void Reset() {
        videos = respawns = failedPanels = 0;
        ad_ = failed_ = false;
    }
    void Frame() {
        const bool ad = Sdk::Sandbox::Current().FullScreen().Overlay() != nullptr;
        if (ad && !ad_) ++videos;
        ad_ = ad;
        LevelEndScreen* screen = LevelEndScreen::Instance();
        const bool failed = screen && screen->MissionFailedRoot && screen->MissionFailedRoot->ActiveSelf();
        if (failed && !failed_) ++failedPanels;
        failed_ = failed;
    }
    int videos = 0, respawns = 0, failedPanels = 0;

  private:
    Event<const GameEvent&>::Id id_ = 0;
    bool ad_ = false, failed_ = false;
};

class EndScreenFixture : public FlowFixture {
  protected:
    // A new start on a new player's data, for the next case of a table.
    void Fresh() {
        rt.reset();
        PlayerPrefs::DeleteAll();
        std::error_code ec;
        fs::remove(Sdk::EventLog::Path(), ec);
        PlayerDataManager::Forget();
        GameManager::ExtraBullets = 0;
        NewRuntime();
        watch.Reset();
    }
    void Die(std::optional<Sdk::AdsMode> mode = std::nullopt) {
        ASSERT_FALSE(OpenLevel(0).has_value());
        StartAds(mode);
        GameManager::Instance()->GameOver();
        screen = LevelEndScreen::Instance();
        ASSERT_NE(screen, nullptr);
    }
    void Finish(std::optional<Sdk::AdsMode> mode = std::nullopt) {
        ASSERT_FALSE(OpenLevel(0).has_value());
        StartAds(mode);
        GameManager::Instance()->FinishGame();
        screen = LevelEndScreen::Instance();
        ASSERT_NE(screen, nullptr);
    }
    void Watched(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            rt->StepFrames(1);
            watch.Frame();
        }
    }
    // Touches the button where it is now, however far it has popped in; false when it is not
    // on show at all.
    bool TapNow(const std::string& name) {
        auto at = ButtonTaps::Centre(name, 0.05f);
        if (!at) return false;
        rt->inputSource.Tap(*at);
        rt->StepFrames(1);
        watch.Frame();
        return true;
    }
    static bool StartPromptShown() {
        GameplayUI* ui = GameplayUI::Instance();
        return ui && ui->StartText && ui->StartText->ActiveInHierarchy();
    }

    Watch watch;
    LevelEndScreen* screen = nullptr;
};

// The popup pops in for 0.75 s before its countdown begins. A choice made at any moment of it
// ends the countdown for good, and the other button does nothing after it.
TEST_F(EndScreenFixture, TheContinuePopupTakesOneChoiceAtAnyPhaseOfItsPopIn) {
    struct Choice {
        const char* button;
        const char* other;
        const char* event;
    };
    const Choice choices[] = {{"ContinueBttn", "ContinueNoThanksBttn", "continue_continue"},
                              {"ContinueNoThanksBttn", "ContinueBttn", "continue_no_thanks"}};
    for (const Choice& choice : choices)
        for (float at : {0.45f, 0.55f, 0.7f, 1.6f}) {
            SCOPED_TRACE(std::string(choice.button) + " at " + std::to_string(at) + " s");
            Fresh();
            Die();
            Watched(at);
            ASSERT_TRUE(TapNow(choice.button)) << ButtonTaps::WhyNot(choice.button);
            Watched(0.05f);
            TapNow(choice.other);  // still on show while the popup goes: it must do nothing
            Watched(8);  // long past where the countdown would have run out
            const bool continued = std::string(choice.button) == "ContinueBttn";
            EXPECT_EQ(watch.videos, continued ? 1 : 0);
            EXPECT_EQ(watch.respawns, continued ? 1 : 0);
            EXPECT_EQ(watch.failedPanels, continued ? 0 : 1);
            EXPECT_EQ(GameManager::State(), continued ? GameManager::GameState::Waiting
                                                      : GameManager::GameState::GameOver);
            EXPECT_EQ(SplashScreen::PlayerSessions(), continued ? 0 : 1);
            EXPECT_EQ(Clicks(choice.event), 1);
            EXPECT_EQ(Clicks(continued ? "continue_no_thanks" : "continue_continue"), 0);
        }
}

// Two taps in quick succession on any button of the three panels act once.
TEST_F(EndScreenFixture, EveryButtonOfTheEndScreenActsOnceWhenTappedTwice) {
    struct Case {
        const char* button;
        const char* event;
        std::function<void()> open;
        std::function<void()> check;
    };
    int cash = 0, loads = 0;
    auto dead = [this] { Die(); };
    auto failed = [this] {
        Die();
        Tap("ContinueNoThanksBttn");
    };
    auto finished = [&] {
        cash = PlayerDataManager::Data().Cash;
        Finish();
    };
    const Case cases[] = {
        {"NoThanksBttn", "mission_complete_no_thanks", finished,
         [&] {
             EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 1);
             EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 200);
             EXPECT_EQ(loads, 1);
         }},
        {"DoubleRewardBttn", "mission_complete_double_reward", finished,
         [&] {
             EXPECT_EQ(watch.videos, 1);
             EXPECT_EQ(PlayerDataManager::Data().CurrentLevel, 1);
             EXPECT_EQ(PlayerDataManager::Data().Cash, cash + 400);
             EXPECT_EQ(loads, 1);
         }},
        {"ContinueBttn", "continue_continue", dead,
         [&] {
             EXPECT_EQ(watch.videos, 1);
             EXPECT_EQ(watch.respawns, 1);
         }},
        {"ContinueNoThanksBttn", "continue_no_thanks", dead,
         [&] {
             EXPECT_EQ(SplashScreen::PlayerSessions(), 1);
             EXPECT_EQ(watch.failedPanels, 1);
         }},
        {"ExtraBulletBttn", "mission_failed_extra_bullet", failed,
         [&] {
             EXPECT_EQ(watch.videos, 1);
             EXPECT_EQ(GameManager::ExtraBullets, 1);
         }},
        {"ResetBttn", "mission_failed_reset_bttn", failed,
         [&] { EXPECT_EQ(loads, 1); }},
        {"ExitBttn", "mission_failed_exit", failed,
         [&] {
             EXPECT_EQ(loads, 1);
             EXPECT_EQ(SceneName(), "MainMenu");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Fresh();
        c.open();
        ASSERT_TRUE(Settle());
        loads = 0;
        auto id = SceneManager::sceneLoaded().Add([&](Scene*, LoadSceneMode) { ++loads; });
        ASSERT_TRUE(TapNow(c.button)) << ButtonTaps::WhyNot(c.button);
        TapNow(c.button);
        Watched(8);
        SceneManager::sceneLoaded().Remove(id);
        EXPECT_EQ(Clicks(c.event), 1);
        c.check();
    }
}

TEST_F(EndScreenFixture, TheCountdownStartsFromFiveEachTimeThePopupShows) {
    Die();
    Run(0.8f + 2 * 0.75f);
    ASSERT_EQ(screen->VideoStartingLabel->text, Countdown(3));
    Tap("ContinueBttn");
    ASSERT_TRUE(RunUntil([] { return GameManager::State() == GameManager::GameState::Waiting; }, 5));
    GameManager::Instance()->GameOver();
    for (int frame = 0; frame < 45; ++frame) {  // the pop-in, before the countdown begins
        rt->StepFrames(1);
        ASSERT_EQ(screen->VideoStartingLabel->text, Countdown(5)) << frame;
    }
}

// A viewer who stays on the continue video after its reward: the runner comes back once, when
// the video has gone, and waits for a tap with the start prompt on show.
TEST_F(EndScreenFixture, AnEarnedContinueRespawnsOnceWhenItsVideoHasClosedAndThenWaitsForATap) {
    Die();
    Sdk::Sandbox::Current().SetViewer(Sdk::Viewer::Player);
    ASSERT_TRUE(Settle());
    Tap("ContinueBttn");
    Watched(4);  // earned after 1 s; still up
    ASSERT_TRUE(AdShowing());
    EXPECT_EQ(watch.respawns, 0);
    EXPECT_EQ(GameManager::State(), GameManager::GameState::GameOver);
    Sdk::Sandbox::Current().FullScreen().Close();
    Watched(1);
    EXPECT_EQ(watch.respawns, 1);
    EXPECT_FALSE(screen->ContinueRoot->gameObject()->ActiveSelf());
    EXPECT_FALSE(screen->BlackBackground->gameObject()->ActiveSelf());
    EXPECT_TRUE(StartPromptShown());
    Watched(5);
    EXPECT_EQ(watch.respawns, 1);
    EXPECT_EQ(watch.videos, 1);
    EXPECT_EQ(GameManager::State(), GameManager::GameState::Waiting);
    EXPECT_TRUE(StartPromptShown());
    rt->inputSource.Tap(Vector2(270, 480));
    rt->StepFrames(1);
    EXPECT_EQ(GameManager::State(), GameManager::GameState::Playing);
    EXPECT_FALSE(StartPromptShown());
}

// Every button that asks for a video, against every way the video can go: the reward is paid
// for a video watched to the end and for nothing else, the toast says so when there was no
// video to watch, the request always ends (no show left up, the sound back) and the next tap
// asks again.
enum class Placement { MenuGift, StoreFreeCash, CharacterVideo, DoubleReward, ExtraBullet, Continue };

std::string PlacementName(Placement p) {
    switch (p) {
        case Placement::MenuGift: return "MenuGift";
        case Placement::StoreFreeCash: return "StoreFreeCash";
        case Placement::CharacterVideo: return "CharacterVideo";
        case Placement::DoubleReward: return "DoubleReward";
        case Placement::ExtraBullet: return "ExtraBullet";
        case Placement::Continue: return "Continue";
    }
    return {};
}

std::string OutcomeName(Sdk::AdsMode m) {
    switch (m) {
        case Sdk::AdsMode::Fill: return "Fill";
        case Sdk::AdsMode::NoFill: return "NoFill";
        case Sdk::AdsMode::CloseEarly: return "CloseEarly";
        case Sdk::AdsMode::FailDisplay: return "FailDisplay";
    }
    return {};
}

class VideoButtons : public EndScreenFixture,
                     public ::testing::WithParamInterface<std::tuple<Placement, Sdk::AdsMode>> {
  protected:
    // Opens the screen of the button and answers its name.
    std::string Open(Placement p, Sdk::AdsMode mode) {
        switch (p) {
            case Placement::MenuGift:
            case Placement::StoreFreeCash:
            case Placement::CharacterVideo:
                EXPECT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
                StartAds(mode);
                Settle();
                if (p == Placement::MenuGift) return "RewardedBttn";
                if (p == Placement::StoreFreeCash) {
                    Tap("StoreBttn");
                    Settle();
                    return "FreeCashBttn";
                }
                Tap("CharactersBttn");
                Settle();
                Tap("NextBttn");
                return "BuyWithAdsBttn";
            case Placement::DoubleReward:
                Finish(mode);
                Settle();
                return "DoubleRewardBttn";
            case Placement::ExtraBullet:
                Die(mode);
                Tap("ContinueNoThanksBttn");
                Settle();
                return "ExtraBulletBttn";
            case Placement::Continue:
                Die(mode);
                Settle();
                return "ContinueBttn";
        }
        return {};
    }
    // Rewards paid so far.
    int Paid(Placement p) const {
        const int cash = PlayerDataManager::Data().Cash - cash_;
        switch (p) {
            case Placement::MenuGift:
            case Placement::StoreFreeCash: return cash / 500;
            case Placement::CharacterVideo:
                return PlayerPrefs::GetInt(CharactersScreen::WatchedAdsKey(1), 0);
            case Placement::DoubleReward: return cash / 400;
            case Placement::ExtraBullet: return GameManager::ExtraBullets;
            case Placement::Continue: return watch.respawns;
        }
        return 0;
    }
    static std::string Toast() {
        NotifyUI* toast = FindObjectOfType<NotifyUI>();
        return toast && toast->Label ? toast->Label->text : std::string();
    }
    static void ClearToast() {
        if (NotifyUI* toast = FindObjectOfType<NotifyUI>(); toast && toast->Label)
            toast->Label->SetText("");
    }
    int cash_ = 0;
};

TEST_P(VideoButtons, PayOnlyForAWatchedVideoAndAlwaysEndTheRequest) {
    const auto [placement, mode] = GetParam();
    const std::string button = Open(placement, mode);
    cash_ = PlayerDataManager::Data().Cash;
    ClearToast();
    ASSERT_TRUE(TapNow(button)) << ButtonTaps::WhyNot(button);
    Watched(6);

    const bool watched = mode == Sdk::AdsMode::Fill;
    const bool noVideo = mode == Sdk::AdsMode::NoFill || mode == Sdk::AdsMode::FailDisplay;
    EXPECT_EQ(Paid(placement), watched ? 1 : 0);
    EXPECT_EQ(watch.videos, mode == Sdk::AdsMode::Fill || mode == Sdk::AdsMode::CloseEarly);
    const std::string noAds = Kelvo::Translation::GetFixed("no-ads-available");
    // The continue tells nothing: without its video the failed panel follows.
    if (placement == Placement::Continue) {
        EXPECT_NE(Toast(), noAds);
        EXPECT_EQ(watch.failedPanels, watched ? 0 : 1);
        EXPECT_EQ(GameManager::State(), watched ? GameManager::GameState::Waiting
                                                : GameManager::GameState::GameOver);
    } else {
        EXPECT_EQ(Toast() == noAds, noVideo);
    }
    EXPECT_FALSE(AdShowing());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);

    // Where the button is still there to tap, the next tap asks again.
    if (placement == Placement::Continue || (placement == Placement::DoubleReward && watched))
        return;
    ClearToast();
    const int videos = watch.videos;
    ASSERT_TRUE(TapNow(button)) << ButtonTaps::WhyNot(button);
    Watched(1);
    if (noVideo)
        EXPECT_EQ(Toast(), noAds);
    else
        EXPECT_EQ(watch.videos, videos + 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, VideoButtons,
    ::testing::Combine(::testing::Values(Placement::MenuGift, Placement::StoreFreeCash,
                                         Placement::CharacterVideo, Placement::DoubleReward,
                                         Placement::ExtraBullet, Placement::Continue),
                       ::testing::Values(Sdk::AdsMode::Fill, Sdk::AdsMode::NoFill,
                                         Sdk::AdsMode::CloseEarly, Sdk::AdsMode::FailDisplay)),
    [](const auto& info) {
        return PlacementName(std::get<0>(info.param)) + OutcomeName(std::get<1>(info.param));
    });


// The campaign's player against every way the videos can go: every level is left (doubled
// when the video paid, else with the plain reward, as a player takes it), and no advertisement
// is ever touched, so none is clicked.
TEST_F(EndScreenFixture, TheCampaignGoesOnWhateverTheVideosDoAndNeverClicksAnAdvertisement) {
    struct Case {
        Sdk::AdsMode mode;
        bool doubleReward;
        const char* outcome;
        int perLevel;
    };
    const Case cases[] = {
        {Sdk::AdsMode::Fill, false, "won", 200},  // interstitials come up between levels
        {Sdk::AdsMode::Fill, true, "won, doubled", 400},
        {Sdk::AdsMode::NoFill, true, "won, not doubled", 200},
        {Sdk::AdsMode::CloseEarly, true, "won, not doubled", 200},
        {Sdk::AdsMode::FailDisplay, true, "won, not doubled", 200},
    };
    struct RunMode {
        explicit RunMode(Sdk::AdsMode mode) { Sdk::AdBehaviour::SetRunMode(mode); }
        ~RunMode() { Sdk::AdBehaviour::SetRunMode(std::nullopt); }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OutcomeName(c.mode) + (c.doubleReward ? ", double" : ""));
        Fresh();
        rt.reset();  // the campaign runs in a runtime of its own
        LogCapture log;
        CampaignOutcome out;
        {
            RunMode mode(c.mode);
            CampaignOptions options;
            options.levels = 4;
            options.doubleReward = c.doubleReward;
            out = RunCampaign(options);
        }
        NewRuntime();
        ASSERT_TRUE(out.advanced) << out.error;
        ASSERT_EQ(out.levels.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(out.levels[i].outcome, c.outcome) << i;
            EXPECT_EQ(out.levels[i].cash, 100 + c.perLevel * (int(i) + 1)) << i;
        }
        EXPECT_FALSE(log.Contains("ClickedEvent"));
    }
}

}  // namespace
}  // namespace FlowTest
