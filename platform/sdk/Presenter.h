#pragma once
// Full-screen advertisements of both stand-in ad services, one at a time. A presentation starts
// at the next frame step: its overlay goes up and the app loses focus and pauses, as it does
// when a real advertisement covers it; it ends when the close button is tapped or, with the
// behaviour deciding (headless runs), after its duration: watched to the end (rewarded: the
// reward, then the close) or closed halfway without a reward. Then the overlay goes, and the
// app resumes and regains focus. Durations count on the engine's clock.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/Callbacks.h"
#include "platform/sdk/AdBehaviour.h"
#include "platform/sdk/AdOverlay.h"

namespace Sdk {

// Who ends a show: the behaviour after the show's duration, or the player with the close
// button (the window build).
enum class Viewer { Behaviour, Player };

struct Presentation {
    FullScreenOverlay::Content content;
    UnitBehaviour behaviour;
    // What happened, told on the main thread during the frame step.
    std::function<void()> onShown, onClicked, onReward, onClosed;
};

// How one show went, told as it ends.
struct ShowReport {
    FullScreenOverlay::Content content;
    bool rewarded = false;     // the reward was told (watched to the end)
    bool closeTapped = false;  // the close button ended it
    bool watched = false;      // it ran its whole duration
    double seconds = 0;        // how long it was up
};

class Presenter {
  public:
    // Queues a presentation; false when one is showing or waiting already. Any thread.
    bool Present(Presentation presentation);
    bool Busy() const;

    // Main thread, once a frame: starts, advances and ends the presentation; `language` is
    // asked when an overlay is made.
    void Update(double now, Viewer viewer, const std::function<Language()>& language);

    // The player's taps, as the overlay's buttons make them (tests may call them too).
    void Close();
    void Click();

    // The overlay's root while one is up (tests and pictures look at it).
    Engine::GameObject* Overlay() const;

    // Tools that watch a run hear each show as it goes up and as it ends, on the main thread,
    // before the show's own callbacks.
    Engine::Event<const FullScreenOverlay::Content&> OnShowStarted;
    Engine::Event<const ShowReport&> OnShowEnded;

  private:
    struct Running {
        Presentation p;
        double started = -1;
        bool rewarded = false;
        bool closeTapped = false;
        int clicks = 0;
        std::unique_ptr<FullScreenOverlay> overlay;
    };
    void End(Running& r, double now);

    mutable std::mutex mutex_;
    std::optional<Presentation> waiting_;
    bool busy_ = false;                 // waiting or running
    std::unique_ptr<Running> running_;  // main thread only
};

// Who ends full-screen shows, and where the stand-ins' screens take their language from (the
// device's language; the game's choice in this build): the runtime's, which the frame's list sets,
// whether or not the stand-ins were made yet.
struct Viewing {
    std::atomic<Viewer> viewer{Viewer::Behaviour};
    std::function<Language()> language;  // Arabic without one

    Language ScreenLanguage() const { return language ? language() : Language::Arabic; }
};

// What the sandbox (Sandbox.h) hands the ad services it owns: the behaviour that answers them,
// the presenter of their full-screen shows, and the viewing their screens take the language from.
struct StandInParts {
    AdBehaviour& ads;
    Presenter& presenter;
    const Viewing& viewing;
};

}  // namespace Sdk
