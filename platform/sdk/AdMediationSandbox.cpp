/*
 * Acts out the ad service with delayed actions in place of networks. Calls change the units and
 * banners under mutex_, and Later queues the answers, which raise the events once the lock is
 * released. A full-screen ad goes from Load through AnswerLoad to Show, whose presenter callbacks
 * report back; a banner loads on creation and is only marked visible by ShowBanner. Step then
 * turns that state into overlays. drawn_ and debugger_ are used without the lock, so Step and the
 * methods that read them belong on one thread.
 */
#include "platform/sdk/AdMediationSandbox.h"

#include "platform/engine/Debug.h"

namespace Sdk {

namespace {

// A banner that failed to load is tried again after this long, as the service refreshes it.
constexpr double kBannerRetrySeconds = 30;

// The format is used directly as the index, unchecked, so this table, FormatCode's and Revenue's
// must all follow the order of the Format values.
const char* FormatName(int format) {
    static const char* names[] = {"interstitial", "rewarded", "app open"};
    return names[format];
}

const char* FormatCode(int format) {
    static const char* codes[] = {"INTER", "REWARDED", "APPOPEN"};
    return codes[format];
}

// What one impression pays in the sandbox, in dollars.
double Revenue(int format) {
    static const double revenue[] = {0.012, 0.02, 0.008};
    return revenue[format];
}

// Load reports leave the placement empty and the revenue 0; only a show knows its placement.
AdInfo MakeInfo(const std::string& id, const char* format, const std::string& placement,
                double revenue = 0) {
    return AdInfo{id, format, "Sandbox", placement, revenue};
}

// Code 0 means the load succeeded, which AnswerLoad and AnswerBanner test. A failure message wins
// over the fill flag: with fill false and loadFailure "Network timeout" the answer is -5001, not
// 204.
ErrorInfo LoadError(const UnitBehaviour& b) {
    if (!b.loadFailure.empty()) return ErrorInfo{-5001, b.loadFailure};
    if (!b.fill) return ErrorInfo{204, AdBehaviour::kNoFill};
    return ErrorInfo{};
}

// Fractions of the screen, x from the left and y from the bottom, so TopRight is {1, 1} and
// BottomCenter {0.5, 0}.
ScreenAnchor AnchorOf(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft: return {0, 1};
        case AdViewPosition::TopCenter: return {0.5f, 1};
        case AdViewPosition::TopRight: return {1, 1};
        case AdViewPosition::Centered: return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft: return {0, 0.5f};
        case AdViewPosition::CenterRight: return {1, 0.5f};
        case AdViewPosition::BottomLeft: return {0, 0};
        case AdViewPosition::BottomCenter: return {0.5f, 0};
        case AdViewPosition::BottomRight: return {1, 0};
    }
    // Reached only by a number outside the enum, which is placed at the top centre.
    return {0.5f, 1};
}

// Exact comparison is enough here: both colours are copies of a value that was set, not results of
// arithmetic.
bool SameColor(const RgbaColor& a, const RgbaColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

const char* StateName(AdMediationSandbox::UnitState s) {
    switch (s) {
        case AdMediationSandbox::UnitState::NotLoaded: return "not loaded";
        case AdMediationSandbox::UnitState::Loading: return "loading";
        case AdMediationSandbox::UnitState::Ready: return "ready";
        case AdMediationSandbox::UnitState::Showing: return "showing";
        case AdMediationSandbox::UnitState::Failed: return "failed";
    }
    return "";
}

}  // namespace

std::string ErrorInfo::ToString() const {
    return "ErrorInfo{code: " + std::to_string(Code) + ", message: " + Message + "}";
}

AdMediationSandbox::AdMediationSandbox(const StandInParts& parts, Engine::Runtime& rt)
    : parts_(parts), thread_(rt) {}

// The delay is in seconds. Actions capture a bare `this`, so none may run once the service is
// gone.
void AdMediationSandbox::Later(double delay, std::function<void()> action) {
    thread_.Schedule(delay, std::move(action));
}

// Gives the part the three formats share. The reward event is not in it, so Show raises that one
// through Rewarded directly.
AdMediation::FullScreenEvents& AdMediationSandbox::EventsOf(Format format) {
    switch (format) {
        case kInterstitial: return Interstitial;
        case kRewarded: return Rewarded;
        case kAppOpen: return AppOpen;
    }
    return Interstitial;
}

// ---- the service ----

void AdMediationSandbox::SetSdkKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    sdkKey_ = key;
}

void AdMediationSandbox::InitializeSdk() {
    std::lock_guard lock(mutex_);
    // Repeated calls do nothing, so the ready event is raised once. A call without a key leaves
    // both flags unset, and can be made again after SetSdkKey.
    if (initialized_ || initializing_) return;
    if (sdkKey_.empty()) {
        Engine::Debug::LogError(
            "[AdMediation] InitializeSdk: no SDK key is set; the service does not start.");
        return;
    }
    initializing_ = true;
    // Initialisation takes the default latency, as it concerns no single unit. The flags change
    // before the event is raised, so a listener that asks IsInitialized hears true.
    Later(parts_.ads.Default().latency, [this] {
        {
            std::lock_guard inner(mutex_);
            initializing_ = false;
            initialized_ = true;
        }
        OnSdkInitializedEvent.Raise(SdkConfiguration{true, "SA"});
    });
}

bool AdMediationSandbox::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void AdMediationSandbox::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    std::lock_guard lock(mutex_);
    testDevices_ = ids;
}

std::vector<std::string> AdMediationSandbox::TestDevices() const {
    std::lock_guard lock(mutex_);
    return testDevices_;
}

// ---- full-screen formats ----

void AdMediationSandbox::Load(Format format, const std::string& id) {
    std::lock_guard lock(mutex_);
    // The first load of an id creates its unit. A failed unit may load again at once; nothing
    // retries it by itself, unlike a banner.
    Unit& unit = units_[{format, id}];
    // A load under way or an ad waiting to be shown makes further loads no-ops.
    if (unit.state == UnitState::Loading || unit.state == UnitState::Ready ||
        unit.state == UnitState::Showing)
        return;
    unit.state = UnitState::Loading;
    // The behaviour is fixed at the request: changing it during the latency does not alter this
    // load's answer.
    const UnitBehaviour b = parts_.ads.For(id);
    Later(b.latency, [this, format, id, b] { AnswerLoad(format, id, b); });
}

void AdMediationSandbox::AnswerLoad(Format format, const std::string& id,
                                    const UnitBehaviour& b) {
    const ErrorInfo error = LoadError(b);
    {
        std::lock_guard lock(mutex_);
        Unit& unit = units_[{format, id}];
        // Only a unit still waiting takes the answer; otherwise its state stands and no event is
        // raised.
        if (unit.state != UnitState::Loading) return;
        unit.state = error.Code == 0 ? UnitState::Ready : UnitState::Failed;
        // Empty on success, which clears the message of an earlier failure.
        unit.lastError = error.Message;
    }
    if (error.Code == 0)
        EventsOf(format).OnAdLoadedEvent.Raise(id, MakeInfo(id, FormatCode(format), {}));
    else
        EventsOf(format).OnAdLoadFailedEvent.Raise(id, error);
}

bool AdMediationSandbox::Ready(Format format, const std::string& id) const {
    std::lock_guard lock(mutex_);
    // Looks up without inserting, so asking about an unknown id does not add it to the debugger's
    // list.
    auto it = units_.find({format, id});
    return it != units_.end() && it->second.state == UnitState::Ready;
}

// Either queues a display failure or hands the presenter a Presentation whose callbacks raise the
// rest of the events. The lock is held throughout, Present included.
void AdMediationSandbox::Show(Format format, const std::string& id, const std::string& placement,
                              const std::string& customData) {
    (void)customData;  // passed on to the ad networks only
    std::lock_guard lock(mutex_);
    Unit& unit = units_[{format, id}];
    const AdInfo info = MakeInfo(id, FormatCode(format), placement, Revenue(format));
    // Queued rather than raised on the spot, because Show still holds the lock and a listener may
    // call back into the service.
    auto failDisplay = [this, format, id, info](ErrorInfo error) {
        Later(0, [this, format, id, info, error] {
            EventsOf(format).OnAdDisplayFailedEvent.Raise(id, error, info);
        });
    };
    // The state is left alone, so a unit that is still loading carries on and can become ready
    // later.
    if (unit.state != UnitState::Ready) return failDisplay({-24, "Ad not ready"});
    // Asked afresh, not kept from the load, so a display failure set after the ad became ready
    // still applies.
    const UnitBehaviour b = parts_.ads.For(id);
    if (!b.displayFailure.empty()) {
        // A failed display uses the ad up, as the service does.
        unit.state = UnitState::NotLoaded;
        unit.lastError = b.displayFailure;
        return failDisplay({-4205, b.displayFailure});
    }
    Presentation p;
    p.content = {FormatName(format), id, format == kRewarded};
    p.behaviour = b;
    // Both events share one action, which keeps the revenue report behind the display report.
    p.onShown = [this, format, id, info] {
        Later(0, [this, format, id, info] {
            EventsOf(format).OnAdDisplayedEvent.Raise(id, info);
            EventsOf(format).OnAdRevenuePaidEvent.Raise(id, info);
        });
    };
    p.onClicked = [this, format, id, info] {
        Later(0, [this, format, id, info] { EventsOf(format).OnAdClickedEvent.Raise(id, info); });
    };
    if (format == kRewarded)
        p.onReward = [this, id, info] {
            Later(0, [this, id, info] {
                Rewarded.OnAdReceivedRewardEvent.Raise(id, Reward{"coins", 1}, info);
            });
        };
    // Must not run inside Present: it takes the lock that Show holds, and Show's later change to
    // Showing would overwrite NotLoaded, after which Load would ignore the unit for good.
    p.onClosed = [this, format, id, info] {
        {
            std::lock_guard inner(mutex_);
            units_[{format, id}].state = UnitState::NotLoaded;
        }
        // Queued after the state is reset, so a listener can load the next ad straight from the
        // hidden event.
        Later(0, [this, format, id, info] { EventsOf(format).OnAdHiddenEvent.Raise(id, info); });
    };
    // A refusal does not use the ad up: the unit stays Ready and can be shown once the other ad
    // has closed.
    if (!parts_.presenter.Present(std::move(p)))
        return failDisplay({-23, "Another fullscreen ad is already showing"});
    unit.state = UnitState::Showing;
}

// ---- banners ----

void AdMediationSandbox::CreateBanner(const std::string& id, AdViewPosition position) {
    std::lock_guard lock(mutex_);
    BannerState& banner = banners_[id];
    // Creating an existing id starts over: visibility, colour and the adaptive setting are lost
    // and must be set again.
    banner = BannerState{};
    banner.position = position;
    LoadBanner(id, banner);
}

// The caller holds the lock. Numbers come from one counter for all banners, so they are not reused
// when an id is destroyed and created again: if the first banner had 1 and its successor has 2, a
// late answer carrying 1 is dropped.
void AdMediationSandbox::LoadBanner(const std::string& id, BannerState& banner) {
    banner.generation = ++bannerGeneration_;
    const UnitBehaviour b = parts_.ads.For(id);
    Later(b.latency, [this, id, generation = banner.generation, b] {
        AnswerBanner(id, generation, b);
    });
}

void AdMediationSandbox::AnswerBanner(const std::string& id, uint64_t generation,
                                      const UnitBehaviour& b) {
    const ErrorInfo error = LoadError(b);
    {
        std::lock_guard lock(mutex_);
        auto it = banners_.find(id);
        // The banner was destroyed, or a newer load has replaced the one this answer belongs to.
        if (it == banners_.end() || it->second.generation != generation) return;
        BannerState& banner = it->second;
        banner.loaded = error.Code == 0;
        // Each successful load owes one revenue report, which SyncBanners pays when the banner is
        // first on screen.
        banner.impressionDue = banner.loaded;
        if (!banner.loaded) {
            // The retry gets its own number, so destroying or recreating the banner cancels it.
            // With a latency of 0.3 it answers 30.3 seconds after this failure, using the
            // behaviour set by then.
            banner.generation = ++bannerGeneration_;
            Later(kBannerRetrySeconds + b.latency, [this, id, g = banner.generation] {
                AnswerBanner(id, g, parts_.ads.For(id));
            });
        }
    }
    if (error.Code == 0)
        Banner.OnAdLoadedEvent.Raise(id, MakeInfo(id, "BANNER", {}));
    else
        Banner.OnAdLoadFailedEvent.Raise(id, error);
}

void AdMediationSandbox::SetBannerExtraParameter(const std::string& id, const std::string& key,
                                                 const std::string& value) {
    std::lock_guard lock(mutex_);
    // Other keys and unknown ids are ignored without a message, so this has to follow
    // CreateBanner.
    if (auto it = banners_.find(id); it != banners_.end() && key == "adaptive_banner")
        it->second.adaptive = value;
}

void AdMediationSandbox::SetBannerBackgroundColor(const std::string& id, RgbaColor color) {
    std::lock_guard lock(mutex_);
    if (auto it = banners_.find(id); it != banners_.end()) it->second.background = color;
}

void AdMediationSandbox::ShowBanner(const std::string& id) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(id);
    if (it == banners_.end()) {
        Engine::Debug::LogWarning("[AdMediation] ShowBanner: no banner was created for '" + id +
                                  "'.");
        return;
    }
    // Only a wish: a banner still loading appears at the first Step after its load succeeds.
    it->second.visible = true;
}

void AdMediationSandbox::HideBanner(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (auto it = banners_.find(id); it != banners_.end()) it->second.visible = false;
}

void AdMediationSandbox::DestroyBanner(const std::string& id) {
    std::lock_guard lock(mutex_);
    // Pending answers then find no banner and do nothing; the overlay itself goes at the next
    // Step.
    banners_.erase(id);
}

// ---- on screen ----

void AdMediationSandbox::ShowMediationDebugger() {
    std::lock_guard lock(mutex_);
    // Only sets the flag, so that the panel is built in Step whichever thread asks.
    debuggerWanted_ = true;
}

void AdMediationSandbox::CloseMediationDebugger() {
    std::lock_guard lock(mutex_);
    debuggerWanted_ = false;
}

bool AdMediationSandbox::DebuggerShown() const {
    // Follows the panel itself, not the request, so it changes only with a Step.
    return debugger_ != nullptr;
}

std::vector<AdMediationSandbox::UnitReport> AdMediationSandbox::Units() const {
    std::lock_guard lock(mutex_);
    std::vector<UnitReport> out;
    for (const auto& [key, unit] : units_)
        out.push_back({FormatName(key.first), key.second, unit.state, unit.lastError});
    return out;
}

std::vector<AdMediationSandbox::BannerReport> AdMediationSandbox::Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<BannerReport> out;
    for (const auto& [id, b] : banners_)
        out.push_back({id, b.position, b.loaded, b.visible, b.adaptive, b.background});
    return out;
}

// Null while the banner is not drawn. The object belongs to the overlay, so do not keep the
// pointer past a Step, which may remove or rebuild it.
Engine::GameObject* AdMediationSandbox::BannerOverlayOf(const std::string& id) const {
    auto it = drawn_.find(id);
    return it != drawn_.end() ? it->second.overlay->Root() : nullptr;
}

std::vector<std::string> AdMediationSandbox::DebuggerLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    // The key is the account's secret: the panel says only whether one is set.
    lines.push_back(std::string("SDK: ") +
                    (initialized_    ? "initialised"
                     : initializing_ ? "initialising"
                                     : "not initialised") +
                    ", key " + (sdkKey_.empty() ? "missing" : "set") + ", " +
                    std::to_string(testDevices_.size()) + " test device(s)");
    lines.emplace_back();
    // A unit that did not fill reads "rewarded  UNIT-ID  failed (No Fill)".
    for (const auto& [key, unit] : units_)
        lines.push_back(std::string(FormatName(key.first)) + "  " + key.second + "  " +
                        StateName(unit.state) +
                        (unit.lastError.empty() ? "" : " (" + unit.lastError + ")"));
    for (const auto& [id, b] : banners_)
        lines.push_back("banner  " + id + "  " + (b.loaded ? "loaded" : "not loaded") + ", " +
                        (b.visible ? "shown" : "hidden"));
    return lines;
}

// Copies what should be visible under the lock, drops overlays that no longer match, then builds
// the absent ones. A changed look is never updated in place: the old overlay is dropped and a new
// one made in the same pass.
void AdMediationSandbox::SyncBanners() {
    struct Want {
        std::string id;
        DrawnBanner look;
        bool impression;
    };
    std::vector<Want> wanted;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, b] : banners_) {
            if (!b.loaded || !b.visible) continue;
            wanted.push_back(
                {id, DrawnBanner{b.position, b.adaptive, b.background, Language::Arabic, nullptr},
                 b.impressionDue});
            // Cleared as it is copied, so later frames do not pay again. A hidden banner is
            // skipped above and keeps its report due.
            b.impressionDue = false;
        }
    }
    // Replaces the Arabic filled in above. It is asked after the lock is released, and only when
    // there is a banner to draw.
    if (!wanted.empty()) {
        const Language language = parts_.viewing.ScreenLanguage();
        for (auto& w : wanted)
            w.look.language = language;
    }
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        bool keep = false;
        for (const auto& w : wanted)
            keep = keep || (w.id == it->first && w.look.position == it->second.position &&
                            w.look.adaptive == it->second.adaptive &&
                            SameColor(w.look.background, it->second.background) &&
                            w.look.language == it->second.language);
        it = keep ? std::next(it) : drawn_.erase(it);
    }
    for (auto& w : wanted) {
        if (w.impression)
            Later(0, [this, id = w.id] {
                Banner.OnAdRevenuePaidEvent.Raise(id, MakeInfo(id, "BANNER", {}, 0.0008));
            });
        // Whatever survived the loop above matches in every respect, so it is left as it is.
        if (drawn_.count(w.id)) continue;
        // Only the exact text "true" counts; any other value gives the fixed 320 by 50 size.
        const bool adaptive = w.look.adaptive == "true";
        const RgbaColor& c = w.look.background;
        w.look.overlay = std::make_unique<BannerOverlay>(
            w.id, Engine::Vector2(adaptive ? -1.f : 320.f, 50.f), AnchorOf(w.look.position),
            Engine::Color{c.r, c.g, c.b, c.a}, w.look.language, [this, id = w.id] {
                // One action raises all three, so listeners hear click, expanded and collapsed in
                // that order.
                Later(0, [this, id] {
                    const AdInfo info = MakeInfo(id, "BANNER", {});
                    Banner.OnAdClickedEvent.Raise(id, info);
                    // The landing page opens over the banner and closes again.
                    Banner.OnAdExpandedEvent.Raise(id, info);
                    Banner.OnAdCollapsedEvent.Raise(id, info);
                });
            });
        drawn_.emplace(w.id, std::move(w.look));
    }
}

void AdMediationSandbox::SyncDebugger() {
    bool wanted;
    {
        // Held only for the copy, since DebuggerLines below takes the lock itself.
        std::lock_guard lock(mutex_);
        wanted = debuggerWanted_;
    }
    if (!wanted) {
        debugger_.reset();
        return;
    }
    // The language is chosen when the panel opens and stays until it is reopened. Its close
    // callback only clears the flag, so the overlay is destroyed by a later Step and not from
    // within its own callback.
    if (!debugger_)
        debugger_ = std::make_unique<DebuggerOverlay>(parts_.viewing.ScreenLanguage(),
                                                      [this] { CloseMediationDebugger(); });
    // Refilled at each Step, so an open panel follows loads and failures as they happen.
    debugger_->SetLines(DebuggerLines());
}

void AdMediationSandbox::Step() {
    SyncBanners();
    SyncDebugger();
}

}  // namespace Sdk
