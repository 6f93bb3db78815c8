/*
 * Plays the game headless with random taps, back keys, waits and restarts, and checks after each
 * frame and each save that nothing went wrong. Run makes one start after another on the same data
 * folder until a failure, the event budget or a stop request ends it. In each start the frame
 * driver calls BeforeFrame, where input is chosen, and AfterFrame, where state is examined. Hooks
 * feeds saves, shows, purchases and game events into the same Monkey object, which matches each
 * payment to an advertisement. High-water marks for level, cash, skins and products outlive the
 * starts, so a loss across a restart is caught. The first failure is kept, together with the last
 * events before it.
 */
#include "bot/Monkey.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <set>

#include "ads/AdsHelper.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/RemoveAdsBttn.h"
#include "app/Frame.h"
#include "bot/AimBot.h"
#include "bot/ButtonTaps.h"
#include "core/Encryption.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdMediationSandbox.h"
#include "platform/sdk/Purchasing.h"
#include "platform/sdk/Sandbox.h"
#include "progress/PlayerDataManager.h"
#include "screens/CharactersScreen.h"
#include "screens/LevelEndScreen.h"
#include "screens/MainMenu.h"
#include "screens/RewardPopup.h"
#include "screens/SplashScreen.h"
#include "screens/StoreUI.h"

using namespace Engine;

namespace {

// The cash the game hands out: a finished level, the gift and the store's free cash, the pack.
constexpr int kLevelReward = 200, kGift = 500, kCashPack = 1000;
// A screen with nothing to touch and nothing running for this long is stuck.
constexpr long kStuckFrames = 30 * 60;
// A show's rewards are counted until this many frames after it closed: the game hears of the
// close a frame later, and a continue respawns the runner a moment after.
constexpr long kRewardGrace = 60;
constexpr size_t kEventsKept = 50;
constexpr const char* kRemoveAds = "removeads";

// Error lines the game writes for outcomes the monkey itself brings about: loads that fail
// and shows that fail to display, with the messages the monkey gives them. Any other is a fault.
constexpr const char* kNetworkTimeout = "Network timeout";
constexpr const char* kAdExpired = "Ad expired";
// Check looks for these as substrings anywhere in a line, so a new simulated failure needs its
// message here or the run fails on it.
constexpr const char* kExpectedErrors[] = {"error: No fill.", kNetworkTimeout, kAdExpired,
                                           "(--ads fail-display)",
                                           "[IAPPurchaseListener]: OnPurchaseFailed:"};

// The coordinates are cut to whole pixels, so (12.7, 40.2) is written as "(12,40)".
std::string Describe(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
           ")";
}

// A null object counts as not active, so callers can pass a screen's root without testing it
// first.
bool Active(GameObject* go) {
    return go && go->ActiveInHierarchy();
}

// The error lines of the run, from whatever thread wrote them.
class ErrorLines final : public LogSink {
  public:
    void Write(const LogEntry& entry) override {
        if (entry.type != LogType::Error) return;
        std::lock_guard lock(mutex_);
        lines_.push_back(entry.message);
    }
    // Hands over the lines and empties the list under one lock, so each line is judged once and
    // none written meanwhile is lost.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// What a killed process starts from again: the game's process-wide switches at their first values.
void ResetProcessState() {
    // These are statics, so they would otherwise carry over: all starts of a run share one real
    // process.
    GameManager::ExtraBullets = 0;
    Kelvo::Ads::AdsManager::RemoveAds = false;
    AppOpenAdManager::CanShowAds = false;
    Kelvo::Ads::AdsHelper::InterstitialAdsShowRate = 0;
}

// A missing key, text that does not parse and JSON that is not an array all give an empty set.
// Entries that are not strings are skipped.
std::set<std::string> StoredOwnedProducts() {
    std::set<std::string> owned;
    if (!PlayerPrefs::HasKey(Sdk::Purchasing::kOwnedKey)) return owned;
    auto parsed = JsonUtility::Parse(PlayerPrefs::GetString(Sdk::Purchasing::kOwnedKey));
    if (parsed && parsed.Value().is_array())
        for (const auto& id : parsed.Value())
            if (id.is_string()) owned.insert(id.get<std::string>());
    return owned;
}

// Remove-ads as stored: its own switch, or the product among those the store keeps as owned.
bool RemoveAdsOwned() {
    return PlayerPrefs::GetInt(RemoveAdsBttn::kKey, 0) == 1 ||
           StoredOwnedProducts().count(kRemoveAds) > 0;
}

// MonkeyTaps needs only a reference here. Its two methods are defined below Monkey, where the
// class is complete.
class Monkey;

// One start of the game: a runtime of its own on the data folder as it is.
class MonkeyTaps final : public TapSource {
  public:
    explicit MonkeyTaps(Monkey& m) : m_(m) {}
    bool BeforeFrame(FrameDriver& driver) override;
    void AfterFrame(FrameDriver& driver) override;

  private:
    Monkey& m_;
};

class Monkey {
    // One full-screen show, from the moment it goes up until its rewards are counted.
    struct Show {
        // Until ended is set, rewarded and endFrame mean nothing. A reward may be added to rewards
        // before that, and it is judged only when the window closes.
        bool ended = false, rewarded = false;
        long endFrame = 0;
        int rewards = 0;
        std::string format, outcome, what;  // what it paid
    };

  public:
    // The options are held by reference and must outlive the Monkey. The one generator feeds the
    // monkey's choices and the seeds of each start, so both follow from options.seed.
    explicit Monkey(const MonkeyOptions& options) : options_(options), rng_(options.seed) {}

    MonkeyReport Run() {
        errors_ = std::make_shared<ErrorLines>();
        Debug::AddSink(errors_);
        // Products already owned before the run are the baseline, so losing one of those fails the
        // run too.
        highOwnedProducts_ = StoredOwnedProducts();
        while (Going()) {
            OneStart();
            // Counted only when another start follows: three starts in a run make two restarts.
            if (Going()) ++report_.restarts;
        }
        Debug::RemoveSink(errors_);
        // A stop request that comes after a failure, or once the event budget is used up, does not
        // count as a stopped run.
        report_.stopped = FrameDriver::StopRequested() && report_.failure.empty() &&
                          report_.events < options_.events;
        // Done after the last start, whose Hooks have by then removed their handlers.
        MergeServiceCounts();
        report_.lastEvents.assign(events_.begin(), events_.end());
        return report_;
    }

    bool Going() const {
        return report_.failure.empty() && report_.events < options_.events &&
               !FrameDriver::StopRequested();
    }

    // ---- events ----

    bool BeforeFrame(FrameDriver& driver) {
        Runtime& rt = Runtime::Current();
        // Owed taps go out before the early return below, so the second half of a double tap lands
        // on its frame even when no new event is due.
        if (pendingTap_ && frame_ >= pendingTapFrame_) {
            driver.Tap(*pendingTap_);
            pendingTap_.reset();
        }
        // This tap was decided in AfterFrame, from the state the previous frame left.
        if (botTap_) {
            driver.Tap(*botTap_);
            botTap_.reset();
        }
        // While the bot plays, no events are counted and nextEvent_ stands still, so the monkey
        // usually acts again in the first frame after the bot is done.
        if (frame_ < nextEvent_ || botPlays_) return true;
        // The event is counted before it is chosen, so a wait or a "no touch" uses up the budget
        // like a tap. progressEvery is a divisor and must not be zero when progress is set.
        ++report_.events;
        if (options_.progress && report_.events % options_.progressEvery == 0)
            options_.progress(report_.events, frame_);
        // A viewer mostly lets an advertisement run a while before touching it.
        const bool showing = Sdk::Sandbox::Current().FullScreen().Busy();
        nextEvent_ = frame_ + (showing ? Uniform(20, 150) : Uniform(1, 4));
        // Rolled again at every event, so loads and shows within one start can end differently. A
        // mode fixed in the options is left alone.
        if (!options_.ads) RollAdOutcome();
        const GameManager::GameState state = GameManager::State();
        const bool inLevel = scene_ == "GameScene" && (state == GameManager::GameState::Waiting ||
                                                       state == GameManager::GameState::Playing);
        // One draw picks the event by bands, and a band that does not apply falls through to the
        // next. A roll of 0.01 hands a level to the bot, but outside a level it taps a button. A
        // roll of 0.30 with no button reachable passes the 0.82 test instead and taps anywhere.
        // Moving one limit therefore changes the share of its neighbour.
        const double roll = Unit();
        if (roll < 0.001) {
            Note("restart");
            // The start does not end here. The frame still runs, and the condition given to
            // driver.Run sees the flag through RestartDue.
            restartDue_ = true;
            return true;
        }
        // Now and then the aiming bot takes over a level to its end, so that levels are won
        // as well as lost.
        if (inLevel && roll < 0.025) {
            botPlays_ = true;
            Note("the aiming bot plays the level to its end");
            return true;
        }
        if (roll < 0.70) {
            auto buttons = ButtonTaps::Reachable();
            if (!buttons.empty()) {
                // The reference points into buttons, so that vector has to live until the tap is
                // noted.
                const ButtonTaps::ReachableButton& b = PickButton(buttons);
                driver.Tap(b.point);
                if (Unit() < 0.1) {
                    // The second tap goes to the same point 1 to 6 frames later, whatever is there
                    // by then.
                    pendingTap_ = b.point;
                    pendingTapFrame_ = frame_ + Uniform(1, 6);
                    Note("double tap " + b.name + " " + Describe(b.point));
                } else {
                    Note("tap " + b.name + " " + Describe(b.point));
                }
                return true;
            }
        }
        if (roll < 0.82) {
            // Uniform includes both ends, so the last pixel is the size less one.
            const Vector2 p(static_cast<float>(Uniform(0, Screen::width() - 1)),
                            static_cast<float>(Uniform(0, Screen::height() - 1)));
            driver.Tap(p);
            Note("tap anywhere " + Describe(p));
        } else if (roll < 0.88) {
            const Vector2 p(static_cast<float>(Uniform(0, Screen::width() - 1)),
                            static_cast<float>(Uniform(0, Screen::height() - 1)));
            driver.Tap(p);
            pendingTap_ = p;
            pendingTapFrame_ = frame_ + Uniform(1, 6);
            Note("double tap anywhere " + Describe(p));
        } else if (roll < 0.96) {
            rt.inputSource.Back();
            Note("back key");
        } else if (roll < 0.98) {
            // Replaces the short delay already set above.
            nextEvent_ = frame_ + Uniform(60, 240);
            Note("wait " + std::to_string(nextEvent_ - frame_) + " frames");
        } else {
            Note("no touch");
        }
        return true;
    }

    // The order matters: OnScene must refresh scene_ and the screen references before the bot test
    // and Check read them. The bot's next tap is only stored here and goes out in the next
    // BeforeFrame.
    void AfterFrame() {
        ++frame_;
        if (sceneChanged_) OnScene();
        if (botPlays_) {
            const GameManager::GameState state = GameManager::State();
            // The bot gives up its turn as soon as the level leaves Waiting and Playing, which
            // covers a win, a loss and a change of scene.
            botPlays_ = scene_ == "GameScene" && (state == GameManager::GameState::Waiting ||
                                                  state == GameManager::GameState::Playing);
            if (botPlays_) botTap_ = bot_.Decide();
        }
        WatchPurchaseDialog();
        Check();
    }

    // Also true when the whole run is over, so one condition ends the driver's loop in both cases.
    bool RestartDue() const { return restartDue_ || !Going(); }

  private:
    // ---- one start ----

    void OneStart() {
        // The switches are reset and the store reopened before the runtime is made, so the new
        // start reads what was really kept in the file. On either early return Fail has been
        // called, which makes Going false and ends Run as well.
        restartDue_ = false;
        ResetProcessState();
        PlayerDataManager::Forget();
        // The store is closed and opened again, as a new process would.
        const auto prefs = Paths::DataDir() / "prefs.sqlite";
        PlayerPrefs::Close();
        if (auto opened = PlayerPrefs::Open(prefs); !opened) {
            Fail("the preferences store cannot be opened again: " + opened.Error());
            return;
        }
        // Read from the freshly opened store, so this tests that products outlast a restart and
        // not just that they were set.
        CheckOwnedProducts("after a restart");
        App::HeadlessRuntime rt;
        // Each start draws new seeds from rng_, so starts differ from one another yet still follow
        // from the run's seed.
        rt.Seed(static_cast<uint32_t>(rng_()));
        Random::InitState(static_cast<uint32_t>(rng_()));
        Sdk::Sandbox& ads = Sdk::Sandbox::Current();
        // Set before the splash loads, so that requests made during the load already have an
        // outcome.
        if (options_.ads) ads.Ads().SetMode(*options_.ads);
        else RollAdOutcome();
        // Made before the splash loads, to hear its events, and after rt, so that it is destroyed
        // first: the handlers are gone before the runtime is, on the early return too.
        Hooks hooks(*this, ads);
        if (auto loaded = SceneManager::LoadSceneNow("Splash"); !loaded) {
            Fail("the splash cannot be loaded: " + loaded.Error());
            return;
        }
        FrameDriver driver(rt);
        MonkeyTaps taps(*this);
        // Only what belongs to one start is reset. The cash, level, skin and product marks and
        // packsOwed_ stay, so the first save after a restart is compared with the last one before
        // it.
        dialogSeen_ = botPlays_ = false;
        // Makes the first AfterFrame call OnScene, which fills the screen references for the
        // splash.
        sceneChanged_ = true;
        screen_.clear();
        shows_.clear();
        // The stored count is the starting point, so videos counted in earlier starts are not
        // taken for new rewards.
        lastWatched_ = WatchedAds();
        lastLive_ = frame_;
        lastExtraBullets_ = GameManager::ExtraBullets;
        driver.Run({&taps}, FrameDriver::kNoLimit, [this] { return RestartDue(); });
        // frame_ runs on through all starts and is assigned, while the game time is added up start
        // by start and read before the runtime quits.
        report_.frames = frame_;
        report_.gameTime += Time::time();
        rt.Quit();
        PlayerDataManager::Forget();
    }

    // Everything the monkey listens to in one start, removed with it.
    class Hooks {
      public:
        Hooks(Monkey& m, Sdk::Sandbox& ads) {
            // Only a flag is set here. The search for the screens waits for AfterFrame.
            Listen(SceneManager::sceneLoaded(), [&m](Scene*, LoadSceneMode) { m.sceneChanged_ = true; });
            Listen(PlayerDataManager::OnDataChange, [&m] { m.OnSave(); });
            Listen(GameEvents::OnEvent, [&m](const GameEvent& e) { m.OnGameEvent(e); });
            Listen(ads.FullScreen().OnShowStarted,
                   [&m](const Sdk::FullScreenOverlay::Content& c) { m.OnShowStarted(c); });
            Listen(ads.FullScreen().OnShowEnded, [&m](const Sdk::ShowReport& r) { m.OnShowEnded(r); });
            Listen(Sdk::Purchasing::OnPurchaseComplete(),
                   [&m](const Sdk::Product& p) { m.OnPurchase(p, std::nullopt); });
            Listen(Sdk::Purchasing::OnPurchaseFailed(),
                   [&m](const Sdk::Product& p, Sdk::PurchaseFailureReason r) { m.OnPurchase(p, r); });
            // The services tell load and display failures on their own threads.
            Sdk::AdMediationSandbox& med = ads.MediationService();
            // The cast gives the list one element type, without which the loop would not compile.
            for (Sdk::AdMediation::FullScreenEvents* events :
                 {&med.Interstitial, static_cast<Sdk::AdMediation::FullScreenEvents*>(&med.Rewarded),
                  &med.AppOpen}) {
                // These handlers may run on other threads, so they call only CountService, which
                // takes a lock. Note, Fail and report_ have none and must not be used here.
                Listen(events->OnAdLoadFailedEvent, [&m](const std::string&, const Sdk::ErrorInfo& e) {
                    m.CountService(e.Message == Sdk::AdBehaviour::kNoFill ? "no fill" : "load failure");
                });
                Listen(events->OnAdDisplayFailedEvent,
                       [&m](const std::string&, const Sdk::ErrorInfo&, const Sdk::AdInfo&) {
                           m.CountService("display failure");
                       });
            }
        }
        ~Hooks() {
            for (auto& remove : removers_) remove();
        }

      private:
        template <class E, class H>
        void Listen(E& event, H handler) {
            auto id = event.Add(std::move(handler));
            // The remover keeps a reference to the event, so the event must outlive this Hooks
            // object.
            removers_.push_back([&event, id] { event.Remove(id); });
        }
        std::vector<std::function<void()>> removers_;
    };

    // ---- random choices ----

    int Uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    // The result is at least 0 and below 1, which the bands in BeforeFrame rely on.
    double Unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

    // Buttons that move the game on are tapped more often than the rest.
    const ButtonTaps::ReachableButton& PickButton(const std::vector<ButtonTaps::ReachableButton>& b) {
        // A name not listed weighs 1. With PlayBttn, Close and an unlisted button reachable the
        // weights are 3, 0.3 and 1, so PlayBttn is picked in 3 of 4.3 cases, about 70%. The list
        // passed in must not be empty, since the pick indexes it directly.
        static const std::map<std::string, double, std::less<>> weights = {
            {"ConfirmLanguageBttn", 4}, {"PlayBttn", 3},        {"ContinueBttn", 2},
            {"NoThanksBttn", 3},        {"DoubleRewardBttn", 2}, {"ResetBttn", 2},
            {"ContinueNoThanksBttn", 2}, {"Close", 0.3},          {"Body", 0.2},
            {"Progress", 0.2}};
        std::vector<double> w;
        for (const auto& button : b) {
            auto it = weights.find(button.name);
            w.push_back(it == weights.end() ? 1.0 : it->second);
        }
        std::discrete_distribution<size_t> pick(w.begin(), w.end());
        return b[pick(rng_)];
    }

    // The next loads and shows of every unit: fill or not, latency, failures, an early close.
    void RollAdOutcome() {
        // One draw decides the load: below 0.15 there is no fill, from 0.15 to 0.22 it fails with
        // the timeout, and the remaining 78% succeed. Display failure and early close are drawn
        // separately, so they can be combined with any of these.
        Sdk::UnitBehaviour b;
        const double r = Unit();
        b.fill = r >= 0.15;
        if (r >= 0.15 && r < 0.22) b.loadFailure = kNetworkTimeout;
        if (Unit() < 0.12) b.displayFailure = kAdExpired;
        b.closesEarly = Unit() < 0.2;
        // Three loads in ten may take up to 4, the others at most 0.5, so that slow and quick
        // loads both occur.
        b.latency = static_cast<float>(Unit() < 0.3 ? Unit() * 4 : Unit() * 0.5);
        b.duration = static_cast<float>(1 + Unit() * 5);
        Sdk::Sandbox& ads = Sdk::Sandbox::Current();
        ads.Ads().SetMode(std::nullopt);
        ads.Ads().SetDefault(b);
    }

    // A purchase dialog that comes up gets its answer: bought, refused for any of the store's
    // reasons, cancelled, or left to the monkey's own taps and back key.
    void WatchPurchaseDialog() {
        const bool up = Sdk::Purchasing::Dialog().has_value();
        // dialogSeen_ lets this act only on the frame a dialog appears, so one dialog gets one
        // answer. With a fixed advertisement mode no answer is set at all.
        if (up && !dialogSeen_ && !options_.ads) {
            static constexpr const char* kAnswers[] = {"confirm", "cancel", "wait"};
            const char* answer = kAnswers[Uniform(0, 2)];
            Sdk::Purchasing::LoadBehaviour(Json{{"answer", answer}});
            std::string how = answer;
            if (Unit() < 0.4) {
                // Both ends are included, so the draw covers the values 0 to 7. The range has to
                // follow the enum if that changes.
                const auto reason = static_cast<Sdk::PurchaseFailureReason>(Uniform(0, 7));
                Sdk::Purchasing::SetFailure("", reason);
                how += ", fails with " + std::string(Sdk::ToString(reason));
            }
            Note("purchase dialog answer: " + how);
        }
        dialogSeen_ = up;
    }

    // ---- what the monkey hears ----

    void OnScene() {
        sceneChanged_ = false;
        // Objects the scene does not have leave their reference empty, which CurrentScreen tests
        // before use.
        scene_ = SceneManager::GetActiveScene()->name();
        splash_ = FindObjectOfType<SplashScreen>(true);
        menu_ = FindObjectOfType<MainMenu>(true);
        end_ = FindObjectOfType<LevelEndScreen>(true);
        store_ = FindObjectOfType<StoreUI>(true);
        popup_ = FindObjectOfType<RewardPopup>(true);
        if (CharactersScreen* characters = FindObjectOfType<CharactersScreen>(true)) {
            // In a scene without the characters screen the keys stay as they were, so WatchedAds
            // still works during levels and after a restart. The prices only accumulate, and
            // OnSave accepts a fall in cash by any of them.
            watchedKeys_.clear();
            for (size_t i = 0; i < characters->SkinPrices.size(); ++i) {
                prices_.insert(characters->SkinPrices[i].Price);
                watchedKeys_.push_back(CharactersScreen::WatchedAdsKey(static_cast<int>(i)));
            }
        }
        levelStarted_ = false;
        stateSeen_ = false;
    }

    void OnGameEvent(const GameEvent& e) {
        if (e.kind == GameEvent::Kind::Finish) ++report_.levelsWon;
        if (e.kind == GameEvent::Kind::PlayerDeath) ++report_.levelsLost;
        if (e.kind != GameEvent::Kind::State) return;
        // levelStarted_ is cleared once per scene load, so a level that returns to Playing after a
        // continue is not counted as a second one.
        if (e.detail == "Playing" && !levelStarted_) {
            levelStarted_ = true;
            ++report_.levelsPlayed;
        }
        // A runner put back at the checkpoint is what a continue pays.
        if (e.detail == "Waiting" && stateSeen_) Reward("a continue");
        // The first state after a scene load is never a continue. In Waiting, Playing, Waiting
        // only the second Waiting is charged as a reward.
        stateSeen_ = true;
    }

    // A show that breaks a rule is not recorded, but the failure ends the run anyway. Since a new
    // show may start only after the last one ended, only the back of shows_ can be up. Remove-ads
    // is read from the store, not from the game's own switch.
    void OnShowStarted(const Sdk::FullScreenOverlay::Content& content) {
        ++report_.checks;
        if (!shows_.empty() && !shows_.back().ended)
            return Fail("a " + content.format + " show started while a " +
                        shows_.back().format + " show was up");
        if (Sdk::Purchasing::Dialog())
            return Fail("a " + content.format + " show started over the store's purchase dialog");
        // Rewarded shows are asked for by the player; nothing else shows once ads are removed.
        if (!content.rewarded && RemoveAdsOwned())
            return Fail("a " + content.format + " show started for a player who bought remove-ads");
        Show show;
        show.format = content.format;
        shows_.push_back(show);
        Note("advertisement up: " + content.format);
    }

    // An end with no recorded start is ignored. The outcomes are tested in order, so a rewarded
    // show that was closed by a tap still reads as "watched, rewarded".
    void OnShowEnded(const Sdk::ShowReport& r) {
        if (shows_.empty()) return;
        Show& show = shows_.back();
        show.ended = true;
        show.rewarded = r.rewarded;
        show.endFrame = frame_;
        show.outcome = r.rewarded      ? "watched, rewarded"
                       : r.closeTapped ? "closed by tap"
                       : r.watched     ? "watched"
                                       : "closed early";
        ++report_.shows[r.content.format + ": " + show.outcome];
        Note("advertisement " + r.content.format + " ended: " + show.outcome);
    }

    // Counts are kept apart from report_ under their own lock until MergeServiceCounts adds them
    // in.
    void CountService(const std::string& what) {
        std::lock_guard lock(serviceMutex_);
        ++serviceCounts_[what];
    }

    void OnPurchase(const Sdk::Product& p, std::optional<Sdk::PurchaseFailureReason> failure) {
        const std::string how =
            failure ? "failed (" + std::string(Sdk::ToString(*failure)) + ")" : "bought";
        ++report_.purchases[p.id + ": " + how];
        Note("purchase " + p.id + ": " + how);
        std::string lower = p.id;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // Each cash pack bought, found by "cash" in its id in any case, permits one later credit
        // of 1000 in OnSave.
        if (!failure && lower.find("cash") != std::string::npos) ++packsOwed_;
        CheckOwnedProducts("after a purchase");
    }

    // A reward the game paid for an advertisement: it belongs to a show that is up or has just
    // closed, the earliest one that earned a reward and has not paid it yet.
    void Reward(const std::string& what) {
        Note("reward paid: " + what);
        ++report_.checks;
        if (shows_.empty()) return Fail(what + " was paid with no advertisement shown");
        // With two rewarded shows A and B closed, the first reward goes to A and the second to B.
        // A third goes to A again, which then has two and fails when its window closes.
        Show* to = nullptr;
        for (Show& show : shows_)
            if (!to && show.rewarded && show.rewards == 0) to = &show;
        // A second reward for one show comes while it is still counted.
        for (Show& show : shows_)
            if (!to && show.rewarded) to = &show;
        // With no rewarded show the latest one is charged. If it is still up and ends rewarded,
        // the payment is in order; otherwise CloseShowWindow reports it.
        if (!to) to = &shows_.back();
        ++to->rewards;
        to->what += (to->what.empty() ? "" : ", ") + what;
    }

    // A rewarded show may pay once and any other not at all. One that earned a reward but paid
    // nothing passes.
    void CloseShowWindow(const Show& show) {
        ++report_.checks;
        const int allowed = show.rewarded ? 1 : 0;
        if (show.rewards > allowed)
            Fail("a " + show.format + " show (" + show.outcome + ") paid " +
                 std::to_string(show.rewards) + " rewards (" + show.what + ")");
    }

    int WatchedAds() const {
        int sum = 0;
        for (const std::string& key : watchedKeys_)
            sum += PlayerPrefs::GetInt(key, 0);
        return sum;
    }

    // Runs on every data change. A failed check returns before the marks at the end are moved, so
    // they keep describing the last good save.
    void OnSave() {
        const PlayerDataManager::PlayerData& d = PlayerDataManager::Data();
        report_.checks += 4;
        // The record in the store reads back as the one in memory.
        if (PlayerDataManager::SaveProblem().empty()) {
            // Each step passes on the failure of the one before, so a missing string and a failed
            // decryption or parse all end in the same message with their own cause. The records
            // are compared as JSON text.
            auto stored = PlayerPrefs::Find(PlayerDataManager::StorageKey);
            auto text = stored && stored->Type == PrefType::String
                            ? Kelvo::Encryption::Decrypt(std::get<std::string>(stored->Value))
                            : Result<std::string>(Failure{"no string is stored"});
            auto back = text ? JsonUtility::FromJson<PlayerDataManager::PlayerData>(text.Value())
                             : Result<PlayerDataManager::PlayerData>(Failure{text.Error()});
            if (!back) return Fail("the saved record does not read back: " + back.Error());
            if (JsonUtility::ToJson(back.Value()) != JsonUtility::ToJson(d))
                return Fail("the saved record reads back as " + JsonUtility::ToJson(back.Value()) +
                            ", not " + JsonUtility::ToJson(d));
        }
        if (d.Cash < 0) return Fail("cash is negative: " + std::to_string(d.Cash));
        if (d.CurrentLevel < highLevel_)
            return Fail("CurrentLevel went back from " + std::to_string(highLevel_) + " to " +
                        std::to_string(d.CurrentLevel));
        for (int owned : highOwned_)
            if (std::find(d.OwnedCharacterSkins.begin(), d.OwnedCharacterSkins.end(), owned) ==
                d.OwnedCharacterSkins.end())
                return Fail("the owned character " + std::to_string(owned) + " was lost");
        // The first save seen only sets the baseline. After that a change is recognised by its
        // amount alone, so each credit needs a save of its own: 200 and 500 saved together show as
        // 700 and fail.
        if (haveCash_) {
            const int delta = d.Cash - lastCash_;
            // Must be worked out before highLevel_ is raised below. Cash going from 300 to 500
            // while the level goes from 3 to 4 is the level's own reward; the same 200 with no new
            // level is charged to an advertisement as the double reward.
            const bool levelUp = d.CurrentLevel > highLevel_;
            if (delta == kLevelReward && !levelUp) Reward("the double reward");
            else if (delta == kGift) Reward("the free cash");
            else if (delta == kCashPack) {
                if (packsOwed_ == 0) return Fail("1000 cash was credited with no cash pack bought");
                --packsOwed_;
            } else if (delta != 0 && !(delta == kLevelReward && levelUp) &&
                       !(delta < 0 && prices_.count(-delta)))
                return Fail("cash changed by " + std::to_string(delta) + " (from " +
                            std::to_string(lastCash_) + " to " + std::to_string(d.Cash) +
                            "): no reward, price or pack is that amount");
        }
        haveCash_ = true;
        lastCash_ = d.Cash;
        highLevel_ = std::max(highLevel_, d.CurrentLevel);
        highOwned_.insert(d.OwnedCharacterSkins.begin(), d.OwnedCharacterSkins.end());
    }

    void CheckOwnedProducts(const std::string& when) {
        ++report_.checks;
        const std::set<std::string> owned = StoredOwnedProducts();
        for (const std::string& id : highOwnedProducts_)
            if (!owned.count(id)) return Fail("the owned product " + id + " was lost " + when);
        // The set only grows, so a product seen once must be there at every later check.
        highOwnedProducts_.insert(owned.begin(), owned.end());
    }

    // ---- after every frame ----

    void Check() {
        Sdk::Sandbox& ads = Sdk::Sandbox::Current();
        // Screens.
        const std::string screen = CurrentScreen(ads);
        // Counted on a change only, so report_.screens holds visits and not frames.
        if (screen != screen_) {
            ++report_.screens[screen];
            screen_ = screen;
        }
        // The reward window of a show that has closed.
        while (!shows_.empty() && shows_.front().ended &&
               frame_ - shows_.front().endFrame > kRewardGrace) {
            // Shows are queued in the order they started, so the loop can stop at the first one
            // still up or in its grace. A show that ended at frame 100 is closed at frame 161,
            // when the difference first exceeds 60.
            CloseShowWindow(shows_.front());
            shows_.pop_front();
        }
        // A character's video counted towards it.
        if (!shows_.empty()) {
            // Looked at only while a show is being counted, which spares reading one preference
            // per character in every other frame.
            const int watched = WatchedAds();
            if (watched > lastWatched_) Reward("a character video");
            lastWatched_ = watched;
        }
        // Rewards that show only in memory: the extra bullet.
        ++report_.checks;
        if (GameManager::ExtraBullets > lastExtraBullets_) Reward("an extra bullet");
        // A fall, as when bullets are used or reset, just moves the baseline and is no reward.
        lastExtraBullets_ = GameManager::ExtraBullets;
        // Error lines.
        ++report_.checks;
        for (const std::string& line : errors_->Take()) {
            bool expected = false;
            for (const char* known : kExpectedErrors)
                expected = expected || line.find(known) != std::string::npos;
            // Matching is by substring, so one known fragment excuses the whole line.
            if (!expected) return Fail("an error line the game did not expect: " + line);
        }
        // Something to touch, or something running that will end.
        ++report_.checks;
        const bool running = ads.FullScreen().Busy() ||
                             GameManager::State() == GameManager::GameState::Playing;
        // Searching for buttons is left until the screen has been quiet for 30 frames, and is then
        // done on every 30th. With lastLive_ at 100 the first search is at frame 150. If nothing
        // can be touched from then on, the run fails at frame 1901, once more than 1800 frames
        // have passed.
        if (running || screen == "level waiting") lastLive_ = frame_;
        else if (frame_ - lastLive_ >= 30 && frame_ % 30 == 0 && !ButtonTaps::Reachable().empty())
            lastLive_ = frame_;
        if (frame_ - lastLive_ > kStuckFrames)
            return Fail("the screen \"" + screen + "\" is stuck: for 30 s nothing could be touched "
                        "and nothing ran");
    }

    // The tests go from what lies on top to what lies beneath, so an advertisement over a popup is
    // named as the advertisement. Any scene other than Splash and MainMenu is treated as a level.
    // Each name returned must also be in MonkeyScreens.
    std::string CurrentScreen(Sdk::Sandbox& ads) {
        if (ads.FullScreen().Overlay()) return "advertisement";
        if (Sdk::Purchasing::Dialog()) return "purchase dialog";
        if (popup_ && Active(popup_->Root.Get())) return "reward popup";
        if (scene_ == "Splash") {
            if (splash_ && splash_->LanguageSelectionPanel &&
                Active(splash_->LanguageSelectionPanel->gameObject()))
                return "language choice";
            return "splash";
        }
        if (scene_ == "MainMenu") {
            if (store_ && Active(store_->Root.Get())) return "store";
            if (menu_) {
                if (Active(menu_->CharactersScreen.Get())) return "characters";
                if (Active(menu_->GunsScreen.Get())) return "guns";
                if (Active(menu_->SettingsScreen.Get())) return "settings";
            }
            return "main menu";
        }
        if (end_) {
            if (end_->ContinueRoot && Active(end_->ContinueRoot->gameObject())) return "continue popup";
            if (Active(end_->MissionFailedRoot.Get())) return "mission failed";
            if (Active(end_->MissionCompleteRoot.Get())) return "mission complete";
        }
        return GameManager::State() == GameManager::GameState::Playing ? "level playing"
                                                                        : "level waiting";
    }

    // ---- the record of the run ----

    void Note(const std::string& what) {
        events_.push_back("frame " + std::to_string(frame_) + ": " + what);
        if (events_.size() > kEventsKept) events_.pop_front();
    }

    void Fail(const std::string& why) {
        // The first failure stands, since later ones may only follow from it. Nothing stops here:
        // Going turns false, and the driver's loop ends through RestartDue.
        if (!report_.failure.empty()) return;
        report_.failure = why;
        report_.failedFrame = frame_;
    }

    void MergeServiceCounts() {
        std::lock_guard lock(serviceMutex_);
        // Service outcomes go into the same map as the shows. The counts are cleared afterwards,
        // so a second call would not add them twice.
        for (auto& [what, n] : serviceCounts_)
            report_.shows[what] += n;
        serviceCounts_.clear();
    }


    const MonkeyOptions& options_;
    std::mt19937 rng_;
    MonkeyReport report_;
    std::shared_ptr<ErrorLines> errors_;
    std::deque<std::string> events_;

    // frame_ and nextEvent_ are never set back, so frame numbers in the notes are unique over the
    // whole run. lastLive_ is moved up to frame_ at each start.
    long frame_ = 0, nextEvent_ = 0, lastLive_ = 0, pendingTapFrame_ = 0;
    // Kept apart so that a late second tap of the monkey and a tap of the bot can both go out in
    // one frame.
    std::optional<Vector2> pendingTap_, botTap_;
    AimBot bot_;
    bool restartDue_ = false, sceneChanged_ = true, dialogSeen_ = false, botPlays_ = false;
    bool levelStarted_ = false, stateSeen_ = false;

    std::string scene_, screen_;
    Ref<SplashScreen> splash_;
    Ref<MainMenu> menu_;
    Ref<LevelEndScreen> end_;
    Ref<StoreUI> store_;
    Ref<RewardPopup> popup_;

    std::deque<Show> shows_;  // shown, and closed within the last moments
    std::vector<std::string> watchedKeys_;
    std::set<int> prices_;
    int lastExtraBullets_ = 0, lastWatched_ = 0, packsOwed_ = 0;
    bool haveCash_ = false;
    // highLevel_ starts at 0, so the first save sets the mark for any level from 0 up.
    int lastCash_ = 0, highLevel_ = 0;
    std::set<int> highOwned_;
    std::set<std::string> highOwnedProducts_;

    // Guards serviceCounts_ only. Everything else here is used without a lock.
    std::mutex serviceMutex_;
    std::map<std::string, long> serviceCounts_;
};

bool MonkeyTaps::BeforeFrame(FrameDriver& driver) {
    return m_.BeforeFrame(driver);
}

void MonkeyTaps::AfterFrame(FrameDriver&) {
    m_.AfterFrame();
}

}  // namespace

const std::vector<std::string>& MonkeyScreens() {
    // These are the names CurrentScreen can return and so the possible keys of report_.screens. A
    // name changed in one place must be changed in the other. The list is static, so the reference
    // returned stays valid.
    static const std::vector<std::string> screens = {
        "splash",         "language choice", "level waiting",  "level playing",
        "continue popup", "mission failed",  "mission complete", "reward popup",
        "main menu",      "characters",      "guns",           "settings",
        "store",          "advertisement",   "purchase dialog"};
    return screens;
}

MonkeyReport RunMonkey(const MonkeyOptions& options) {
    Monkey monkey(options);
    MonkeyReport report = monkey.Run();
    return report;
}
