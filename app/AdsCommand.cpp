// tarnfell ads status | show FORMAT: the advertising services headless, as the game starts them,
// on the behaviour of the stand-ins (sdk-sandbox.json in the data folder, or --ads).
#include <cstdio>
#include <mutex>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/Purchases.h"
#include "app/AdRun.h"
#include "app/Commands.h"
#include "app/Frame.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdMediationSandbox.h"
#include "platform/sdk/Sandbox.h"

namespace App {

namespace {

using namespace Kelvo::Ads;

// The text repeats what the code holds elsewhere: the formats of AdFormats(false), the default of
// placement_ and the exit codes of Status and Show. A change there needs one here.
constexpr const char* kAdsHelp =
    "usage: tarnfell ads status\n"
    "       tarnfell ads show FORMAT [--id ID] [--placement NAME]\n\n"
    "Starts both advertising services with the \"Ads-Settings\" asset, headless, as the game\n"
    "does. The stand-in services answer as sdk-sandbox.json in the data folder says (per ad\n"
    "unit id: fill or no fill, latency, load or display failure, whether the viewer closes\n"
    "early), or as the global option --ads fill|nofill|close-early|fail-display says for every\n"
    "unit.\n\n"
    "status   every unit: its format, the service that serves it, its unit id, and whether it\n"
    "         loaded; then the placements the screens use.\n"
    "show     asks for one advertisement as the screens do and prints, with the game time,\n"
    "         what the services and the game reported, in order, then the outcome. FORMAT is\n"
    "         interstitial, rewarded, rewarded-interstitial, app-open or banner. Without --id\n"
    "         the unit is picked in list order (rewarded falls back to the \"default\"\n"
    "         rewarded-interstitial unit); with --id the unit with that Id (for a banner: that\n"
    "         ad unit id). --placement names the request in analytics (default ads_command).\n\n"
    "Exit codes: 0 the settings loaded (status) or the advertisement was shown (show), 1 not,\n"
    "2 bad usage.\n";

// What the services and the game report, with the game time; from any thread.
class Journal {
  public:
    // The lock keeps reports from different threads from mixing. Each line is flushed at once, so
    // output sent to a file or pipe keeps up with the run. A time of 1.5 prints as 1.500, padded
    // to eight columns.
    void Note(const std::string& what) {
        std::lock_guard lock(mutex_);
        std::printf("%8.3f s  %s\n", Engine::Time::unscaledTime(), what.c_str());
        std::fflush(stdout);
    }

  private:
    std::mutex mutex_;
};

// Has to be called before the AdRun is built if the first loads are to be in the journal. The
// handlers outlive this function, so they copy their format and event names; the journal they hold
// by reference and must find alive whenever an event is raised.
void Listen(Sdk::AdMediation& sdk, Journal& journal) {
    auto full = [&journal](Sdk::AdMediation::FullScreenEvents& e, const std::string& format) {
        auto note = [&journal, format](const std::string& what) {
            return [&journal, format, what](const std::string& id, const Sdk::AdInfo&) {
                journal.Note("ad-mediation  " + format + " " + what + "  " + id);
            };
        };
        e.OnAdLoadedEvent += note("loaded");
        e.OnAdDisplayedEvent += note("displayed");
        e.OnAdClickedEvent += note("clicked");
        e.OnAdHiddenEvent += note("hidden");
        e.OnAdRevenuePaidEvent += note("revenue paid");
        // The two failure events carry an ErrorInfo and so cannot use the handler that `note`
        // makes.
        e.OnAdLoadFailedEvent += [&journal, format](const std::string& id,
                                                    const Sdk::ErrorInfo& error) {
            journal.Note("ad-mediation  " + format + " load failed  " + id + "  " +
                         error.ToString());
        };
        e.OnAdDisplayFailedEvent += [&journal, format](const std::string& id,
                                                       const Sdk::ErrorInfo& error,
                                                       const Sdk::AdInfo&) {
            journal.Note("ad-mediation  " + format + " display failed  " + id + "  " +
                         error.ToString());
        };
    };
    full(sdk.Interstitial, "interstitial");
    full(sdk.Rewarded, "rewarded");
    full(sdk.AppOpen, "app open");
    sdk.Rewarded.OnAdReceivedRewardEvent += [&journal](const std::string& id,
                                                       const Sdk::Reward& reward,
                                                       const Sdk::AdInfo&) {
        journal.Note("ad-mediation  rewarded received reward  " + id + "  " + reward.Label +
                     " x" + std::to_string(reward.Amount));
    };
    auto banner = [&journal](const std::string& what) {
        return [&journal, what](const std::string& id, const Sdk::AdInfo&) {
            journal.Note("ad-mediation  banner " + what + "  " + id);
        };
    };
    sdk.Banner.OnAdLoadedEvent += banner("loaded");
    sdk.Banner.OnAdClickedEvent += banner("clicked");
    sdk.Banner.OnAdRevenuePaidEvent += banner("revenue paid");
    sdk.Banner.OnAdLoadFailedEvent += [&journal](const std::string& id,
                                                 const Sdk::ErrorInfo& error) {
        journal.Note("ad-mediation  banner load failed  " + id + "  " + error.ToString());
    };
}

// There is no default case, so a compiler that checks enum switches can point out a state added
// later. A value outside the cases gives an empty name.
const char* StateName(Sdk::AdMediationSandbox::UnitState s) {
    using S = Sdk::AdMediationSandbox::UnitState;
    switch (s) {
        case S::NotLoaded: return "not loaded";
        case S::Loading: return "loading";
        case S::Ready: return "loaded";
        case S::Showing: return "showing";
        case S::Failed: return "failed";
    }
    return "";
}

// Define binds the command line to the members and Run reads them after the parse. An option left
// out keeps its member's initial value: an empty id means list order, and the placement stays
// ads_command.
class Ads final : public Command {
  public:
    Ads() : Command("ads", "the advertising services: every unit's state, or one show", kAdsHelp) {}

    void Define(CLI::App& cli) override {
        // Exactly one subcommand is accepted, which lets Run take anything that is not `status` as
        // `show`.
        cli.require_subcommand(1, 1);
        status_ = cli.add_subcommand("status", "every unit, its format, service and state");
        show_ = cli.add_subcommand("show", "one advertisement, headless");
        // Checked against the list without "debugger", so that format is refused while parsing and
        // does not reach AdRun.
        show_->add_option("FORMAT", format_)
            ->required()
            ->check(CLI::IsMember(AdFormats(false)));
        show_->add_option("--id", id_);
        show_->add_option("--placement", placement_);
    }

    // The order matters: purchases are restored before the services start, because ownership of
    // remove-ads decides what may show, and the journal is connected before AdRun steps through
    // the first loads. The journal is also declared before the run, so it is destroyed after it.
    int Run() override {
        if (!OpenStore()) return kFailed;
        Engine::Runtime rt;
        InstallFrameFacilities(rt, nullptr);  // headless: the behaviour ends each show
        Kelvo::Ads::RestorePurchases();
        Journal journal;
        if (show_->parsed()) {
            const Sdk::UnitBehaviour b = Sdk::Sandbox::Current().Ads().For(id_);
            std::printf("viewer: %s; shows last %.1f s\n\n",
                        b.closesEarly ? "closes early, before any reward" : "watches to the end",
                        b.duration);
            Listen(*Sdk::AdMediation::Current(), journal);
        }
        AdRun run(rt);
        // Asked before Started(), since a stop during the wait can leave the services not started
        // and would otherwise be reported as their failure.
        if (StopRequested()) return Stopped();
        if (!run.Started()) return Fail("the advertising services cannot start (see above)");
        return status_->parsed() ? Status(run) : Show(run, journal);
    }

  private:
    int Status(AdRun& run);
    int Show(AdRun& run, Journal& journal);

    CLI::App *status_ = nullptr, *show_ = nullptr;
    std::string format_, id_, placement_ = "ads_command";
};

// Needs a started run: Started() is true only when AdRun found the settings, which are used here
// without a null check. The mediation units are read once, after the first loads, so the table
// shows one moment.
int Ads::Status(AdRun& run) {
    auto settings = AdsManager::Settings();
    const auto units = Sdk::Sandbox::Current().MediationService().Units();
    // Matches the format as well as the unit id, so one id used for two formats gets the right
    // state. A failed unit whose last error is "no fill" gives "failed (no fill)"; a unit the
    // service does not list gives "not loaded".
    auto stateOf = [&](const std::string& unitId, const char* format) {
        for (const auto& u : units)
            if (u.adUnitId == unitId && u.format == format)
                return std::string(StateName(u.state)) +
                       (u.lastError.empty() ? "" : " (" + u.lastError + ")");
        return std::string("not loaded");
    };
    // Says only whether the key is set, so the key itself stays out of the output.
    std::printf("SDK key %s; test devices: %zu for the ad-mediation service, %zu for mobile ads; "
                "remove-ads %s\n\n",
                settings->MaxSDKKey.empty() ? "missing" : "set", settings->MaxTestDevices.size(),
                settings->TestDevices.size(),
                AdsManager::RemoveAdsOwned() ? "owned" : "not owned");
    // The widths must stay the same as in `row` below. The longest format name,
    // "rewarded-interstitial", has 21 characters and fits its 22; a longer value is not cut but
    // pushes the rest of its line to the right.
    std::printf("%-22s %-10s %-13s %-40s %s\n", "format", "id", "service", "unit id", "state");
    auto row = [](const std::string& format, const std::string& id, const char* service,
                  const std::string& unitId, const std::string& state) {
        std::printf("%-22s %-10s %-13s %-40s %s\n", format.c_str(), id.c_str(), service,
                    unitId.c_str(), state.c_str());
    };
    for (const auto& u : settings->InterstitialAds) {
        const std::string unitId = u.interstitial ? u.interstitial->adUnitId() : "";
        row("interstitial", u.Id, "ad-mediation", unitId, stateOf(unitId, "interstitial"));
    }
    for (const auto& u : settings->RewardedAds) {
        // The id comes from the live ad object, so it is the one LoadAd picked for this platform.
        // A unit that has no object yet shows a blank id.
        const std::string unitId = u.rewardedAd ? u.rewardedAd->adUnitId() : "";
        row("rewarded", u.Id, "ad-mediation", unitId, stateOf(unitId, "rewarded"));
    }
    // The mediation list does not cover these, so the unit itself tells whether it is loaded and
    // the run remembers whether its first load failed.
    for (const auto& u : settings->RewardedInterstitialAds)
        row("rewarded-interstitial", u.Id, "mobile ads", u.AndroidUnitId,
            u.IsLoaded() ? "loaded" : run.FailedToLoad(u.Id) ? "failed" : "not loaded");
    if (auto* appOpen = run.AppOpen())
        row("app-open", "-", "ad-mediation", appOpen->MaxIosUnitId,
            stateOf(appOpen->MaxIosUnitId, "app open"));
    std::printf("\nplacements:\n");
    for (const auto& p : settings->Placements)
        std::printf("  %-20s %s\n", p.Name.c_str(), p.Format.c_str());
    return kOk;
}

// The handlers are attached after the first loads and before the request, so they hear this show.
// They copy the unit id, and since the presented event is raised on whichever thread the service
// uses, they rely on the journal's lock.
int Ads::Show(AdRun& run, Journal& journal) {
    // The mobile ads service reports to the rewarded-interstitial units only.
    for (auto& unit : AdsManager::Settings()->RewardedInterstitialAds) {
        unit.OnAdOpened += [&journal, id = unit.AndroidUnitId] {
            journal.Note("mobile ads    rewarded interstitial presented  " + id);
        };
        unit.OnAdFailedToShow += [&journal, id = unit.AndroidUnitId] {
            journal.Note("mobile ads    rewarded interstitial failed to present  " + id);
        };
    }
    // With --id default and the format rewarded, this reads "asks for rewarded default, placement
    // ads_command".
    journal.Note("game          asks for " + format_ + (id_.empty() ? "" : " " + id_) +
                 ", placement " + placement_);
    auto outcome = run.Show(format_, id_, placement_, [&](const std::string& what) {
        journal.Note("game          " + what);
    });
    // An interrupted run has no outcome worth printing, so the stop is answered first.
    if (StopRequested()) return Stopped();
    std::printf("\noutcome: %s\n", outcome.text.c_str());
    return outcome.shown ? kOk : kFailed;
}

}  // namespace

std::unique_ptr<Command> AdsCommand() {
    return std::make_unique<Ads>();
}

}  // namespace App
