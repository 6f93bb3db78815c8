#pragma once
// Finding the buttons of the screens on show and where to touch them, for the headless flow
// drivers (pictures of screens, campaign runs) that tap buttons by name as a player would.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/Math.h"

namespace ButtonTaps {

// The screen point (pixels, origin bottom-left) at the middle of the shown, interactable button
// named `name`; none when no such button is on show. A button still popping in counts as shown
// once it has grown to `minScale` of its size.
std::optional<Engine::Vector2> Centre(std::string_view name, float minScale = 0.5f);

// A button a touch would reach now: shown, interactable, popped in, and the topmost thing under
// its middle belongs to it (nothing covers it).
struct ReachableButton {
    std::string name;
    Engine::Vector2 point;
};
std::vector<ReachableButton> Reachable();

// Why `name` cannot be tapped now: no object has that name, it is hidden, or it is no button.
std::string WhyNot(std::string_view name);

// Nothing on the scene's screens moves or covers them: no tween runs, and the black overlay
// neither covers the screen nor fades. A full-screen advertisement may show over them.
bool ScreensStill();

// The screens are still and no full-screen advertisement shows over them.
bool Settled();

// A tap source that touches buttons by name, in order, each once the screen has settled. A name
// that cannot be tapped ends the run; Error() then says why.
class NamedTaps final : public Engine::TapSource {
  public:
    explicit NamedTaps(std::vector<std::string> names = {});
    void Add(std::string name) { pending_.push_back(std::move(name)); }
    bool BeforeFrame(Engine::FrameDriver& driver) override;

    // Every name was tapped.
    bool Done() const { return pending_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    std::deque<std::string> pending_;
    std::string error_;
};

}  // namespace ButtonTaps
