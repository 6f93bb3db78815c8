/*
 * Runs one full-screen show at a time, from request to close. Present only stores the request
 * under the mutex; Update takes it on the main thread, puts up the overlay, pauses the app and
 * then advances the show each frame. Taps leave marks that Update acts on, and End reports the
 * show, removes the overlay and frees the place for the next.
 */
#include "platform/sdk/Presenter.h"

#include "platform/engine/Runtime.h"

namespace Sdk {

bool Presenter::Present(Presentation presentation) {
    std::lock_guard lock(mutex_);
    if (busy_) return false;
    busy_ = true;
    waiting_ = std::move(presentation);
    return true;
}

bool Presenter::Busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

// Only marks the tap: Update ends the show later, so the overlay is not destroyed inside its own
// button's callback.
void Presenter::Close() {
    if (running_) running_->closeTapped = true;
}

void Presenter::Click() {
    if (running_) ++running_->clicks;
}

Engine::GameObject* Presenter::Overlay() const {
    return running_ && running_->overlay ? running_->overlay->Root() : nullptr;
}

void Presenter::Update(double now, Viewer viewer, const std::function<Language()>& language) {
    Engine::Runtime& rt = Engine::Runtime::Current();
    if (!running_) {
        std::optional<Presentation> next;
        {
            std::lock_guard lock(mutex_);
            next.swap(waiting_);
        }
        if (!next) return;
        running_ = std::make_unique<Running>();
        running_->p = std::move(*next);
        running_->started = now;
        running_->overlay = std::make_unique<FullScreenOverlay>(
            running_->p.content, language(), [this] { Close(); }, [this] { Click(); });
        // The advertisement covers the app, as another activity would.
        rt.SetFocused(false);
        rt.SetPaused(true);
        if (!OnShowStarted.Empty()) OnShowStarted.Invoke(running_->p.content);
        if (running_->p.onShown) running_->p.onShown();
        if (!running_) return;
    }
    Running& r = *running_;
    for (; r.clicks > 0; --r.clicks)
        if (r.p.onClicked) r.p.onClicked();

    const UnitBehaviour& b = r.p.behaviour;
    const double elapsed = now - r.started;
    const bool behaviourEnds = viewer == Viewer::Behaviour;
    const bool leavesEarly = behaviourEnds && b.closesEarly;
    // The reward needs the full duration even when the player ends the show, and comes before End
    // so that the report counts it.
    if (r.p.content.rewarded && !r.rewarded && !leavesEarly && elapsed >= b.duration) {
        r.rewarded = true;
        if (r.p.onReward) r.p.onReward();
    }
    bool ends = r.closeTapped;
    // With a duration of 30, an early close comes at 15 and a full view ends at 30.
    if (behaviourEnds) ends = ends || elapsed >= (leavesEarly ? b.duration / 2 : b.duration);
    if (!ends) {
        r.overlay->SetProgress(b.duration - elapsed, r.rewarded);
        return;
    }
    End(r, now);
    rt.SetPaused(false);
    rt.SetFocused(true);
}

void Presenter::End(Running& r, double now) {
    if (!OnShowEnded.Empty())
        OnShowEnded.Invoke(ShowReport{r.p.content, r.rewarded, r.closeTapped,
                                      now - r.started >= r.p.behaviour.duration, now - r.started});
    // Moved out first, as the reset destroys r. The place is freed before the call, so onClosed
    // can queue the next show.
    auto closed = std::move(r.p.onClosed);
    running_.reset();  // takes the overlay down
    {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }
    if (closed) closed();
}

}  // namespace Sdk
