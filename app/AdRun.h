#pragma once
// The game's advertising services in a run of the command line: started as the game starts
// them, stepped until they have answered, and one advertisement asked for as a screen asks.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AppOpenAdManager;

namespace Engine {
class FrameDriver;
class Runtime;
}

namespace App {

// What `ads show` takes: interstitial, rewarded, rewarded-interstitial, app-open, banner; for
// pictures (`screenshot --ad`) also the mediation debugger, "debugger".
std::vector<std::string> AdFormats(bool forPictures);

class AdRun {
  public:
    // Starts the services (the "Ads-Settings" asset and the ad services template) and steps
    // `rt` until both have reported and every unit has answered its first load.
    explicit AdRun(Engine::Runtime& rt);
    ~AdRun();
    bool Started() const { return started_; }
    AppOpenAdManager* AppOpen() const;
    // Whether the rewarded-interstitial unit with that Id failed its load.
    bool FailedToLoad(const std::string& id) const { return failed_.count(id) > 0; }

    struct Outcome {
        bool shown = false;
        std::string text;
    };
    // Asks for one advertisement of `format` (the unit with Id `id`, or in list order when it
    // is empty) and steps until it has ended and the units have reloaded. `note` hears what
    // the game is told (rewards, closes).
    Outcome Show(const std::string& format, const std::string& id, const std::string& placement,
                 const std::function<void(const std::string&)>& note);
    // Asks for one advertisement and steps until it is on screen; the reason when it is not.
    std::optional<std::string> ShowOnScreen(const std::string& format, const std::string& id);

  private:
    // Makes the request; false (with the reason) when nothing is shown.
    bool Request(const std::string& format, const std::string& id, const std::string& placement,
                 const std::function<void(const std::string&)>& note, std::string& reason);
    bool OnScreen(const std::string& format) const;

    std::unique_ptr<Engine::FrameDriver> driver_;
    bool started_ = false;
    std::set<std::string> failed_;
    std::string displayFailure_;
    std::string bannerId_;
};

}  // namespace App
