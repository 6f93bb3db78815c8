#include "bot/Campaign.h"

#include <optional>
#include <set>

#include "app/Frame.h"
#include "bot/ButtonTaps.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Sandbox.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;

namespace {

// Decides, after each frame, what a player would touch before the next one.
class CampaignTaps final : public TapSource {
  public:
    explicit CampaignTaps(const CampaignOptions& options) : options_(options) {
        // The listener only counts loads; AfterFrame compares the counts and does the work. It
        // captures this, so the destructor must remove it.
        loadId_ = SceneManager::sceneLoaded().Add([this](Scene*, LoadSceneMode) { ++loads_; });
    }
    ~CampaignTaps() override { SceneManager::sceneLoaded().Remove(loadId_); }

    bool BeforeFrame(FrameDriver& driver) override {
        if (next_) driver.Tap(*next_);
        next_.reset();
        return true;
    }
    void AfterFrame(FrameDriver&) override {
        if (loads_ != seenLoads_) OnSceneStart();
        // An advertisement on show is left to the viewer, who closes it: a touch on it would
        // click it, and none reaches the game beneath.
        if (Sdk::Sandbox* ads = Runtime::Current().FindFacility<Sdk::Sandbox>();
            ads && ads->FullScreen().Busy()) {
            stillFrames_ = 0;
            return;
        }
        stillFrames_ = ButtonTaps::Settled() ? stillFrames_ + 1 : 0;
        const std::string& scene = SceneManager::GetActiveScene()->name();
        if (scene == "Splash")
            TapOnce("ConfirmLanguageBttn");
        else if (scene == "MainMenu")
            TapOnce("PlayBttn");
        else if (scene == "GameScene")
            PlayLevel();
    }

    std::vector<CampaignLevel> levels;

  private:
    // A new scene (or the same one again): its buttons are untouched, its path grows.
    void OnSceneStart() {
        seenLoads_ = loads_;
        tapped_.clear();
        // The level whose end screen led here is over: its record is what the screen saved.
        if (ended_) {
            const auto& data = PlayerDataManager::Data();
            current_.cash = data.Cash;
            current_.currentLevel = data.CurrentLevel;
            // A restart keeps the unfinished record and its path, so the level is added once, when
            // won, with a path such as "Splash > GameScene > GameScene". After a win the path is
            // cleared first, so the next level's path begins with the scene just loaded.
            if (!restarting_) {
                levels.push_back(current_);
                current_ = CampaignLevel{};
                path_.clear();
            }
            ended_ = false;
        }
        restarting_ = false;
        if (!path_.empty()) path_ += " > ";
        path_ += SceneManager::GetActiveScene()->name();
    }

    // Taps the button once it is shown and the screen has settled; each button once a scene.
    bool TapOnce(const std::string& name) {
        // The name is marked only when a point was found, so callers can ask after every frame
        // until it works. True comes back just once per mark, which lets callers count on it.
        if (tapped_.count(name) || !ButtonTaps::Settled()) return false;
        auto at = ButtonTaps::Centre(name);
        if (!at) return false;
        next_ = at;
        tapped_.insert(name);
        return true;
    }

    void PlayLevel() {
        switch (GameManager::State()) {
            case GameManager::GameState::Waiting:
            case GameManager::GameState::Playing:
                next_ = bot_.Decide();
                dead_ = false;
                break;
            case GameManager::GameState::Finish:
                if (ended_) break;
                if (!options_.doubleReward) {
                    if (TapOnce("NoThanksBttn")) Finish("won");
                } else if (!tapped_.count("DoubleRewardBttn")) {
                    if (TapOnce("DoubleRewardBttn")) {
                        cashAtDouble_ = PlayerDataManager::Data().Cash;
                        stillFrames_ = 0;
                    }
                } else if (PlayerDataManager::Data().Cash > cashAtDouble_) {
                    Finish("won, doubled");  // the screen goes on by itself
                } else if (stillFrames_ >= kPatience && TapOnce("NoThanksBttn")) {
                    // No video, or one that did not pay: the plain reward, as a player takes it.
                    Finish("won, not doubled");
                }
                break;
            case GameManager::GameState::GameOver:
                if (!dead_) {
                    dead_ = true;
                    tapped_.erase("ContinueBttn");
                    tapped_.erase("ContinueNoThanksBttn");
                }
                if (options_.watchContinue) {
                    if (TapOnce("ContinueBttn")) {
                        ++continues_;
                    } else if (TapOnce("ResetBttn")) {
                        // The video did not pay: the failed panel, and the level again.
                        ++restarts_;
                        ended_ = restarting_ = true;
                    }
                } else if (tapped_.count("ContinueNoThanksBttn") == 0) {
                    TapOnce("ContinueNoThanksBttn");
                } else if (TapOnce("ResetBttn")) {
                    ++restarts_;
                    ended_ = restarting_ = true;
                }
                break;
        }
    }

    void Finish(const std::string& how) {
        std::string outcome = how;
        // One continue and two restarts before a plain win give "won, 1 continued, 2 restarted".
        // The counters then return to zero for the next level.
        if (continues_) outcome += ", " + std::to_string(continues_) + " continued";
        if (restarts_) outcome += ", " + std::to_string(restarts_) + " restarted";
        current_.scenes = path_;
        current_.outcome = outcome;
        continues_ = restarts_ = 0;
        ended_ = true;
    }

    const CampaignOptions& options_;
    AimBot bot_;
    std::optional<Vector2> next_;
    std::set<std::string> tapped_;
    Event<Scene*, LoadSceneMode>::Id loadId_ = 0;
    long loads_ = 1, seenLoads_ = 0;  // the splash is loaded before the run starts
    std::string path_;
    CampaignLevel current_;
    bool ended_ = false, restarting_ = false, dead_ = false;
    int continues_ = 0, restarts_ = 0;
    int cashAtDouble_ = 0;
    // Frames the screens have been still, no advertisement up: a video's request has ended
    // (its reward, if any, paid) once they have been still a while.
    int stillFrames_ = 0;
    static constexpr int kPatience = 30;
};

}  // namespace

CampaignOutcome RunCampaign(const CampaignOptions& options) {
    CampaignOutcome out;
    App::HeadlessRuntime rt;
    Random::InitState(options.seed);
    PlayerDataManager::Forget();
    out.startLevel = PlayerDataManager::Data().CurrentLevel;
    auto events = GameEvents::OnEvent.Add([&](const GameEvent& e) {
        if (options.eventSink) options.eventSink(e);
    });
    if (auto loaded = SceneManager::LoadSceneNow("Splash"); !loaded.Ok()) {
        out.error = loaded.Error();
        GameEvents::OnEvent.Remove(events);
        return out;
    }
    FrameDriver driver(rt);
    CampaignTaps taps(options);
    const auto done = [&] {
        return PlayerDataManager::Data().CurrentLevel - out.startLevel >= options.levels &&
               static_cast<int>(taps.levels.size()) >= options.levels;
    };
    driver.Run({&taps}, options.frameLimit, done);
    GameEvents::OnEvent.Remove(events);
    out.levels = taps.levels;
    out.endLevel = PlayerDataManager::Data().CurrentLevel;
    out.advanced = done();
    out.frames = driver.Frame();
    out.gameTime = Time::time();
    if (!out.advanced)
        out.error = "the record advanced " + std::to_string(out.endLevel - out.startLevel) +
                    " of " + std::to_string(options.levels) + " levels in " +
                    std::to_string(out.frames) + " frames";
    rt.Quit();
    PlayerDataManager::Forget();
    return out;
}
