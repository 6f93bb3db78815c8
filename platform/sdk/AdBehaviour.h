#pragma once
// How the stand-in ad services answer, per ad unit id: fill or no fill, how long a load takes,
// a load or display failure with its message, and whether the viewer closes a show early
// (before its reward) or watches it to the end. Read from the "ads" section of the behaviour
// file, overridden for a whole run by --ads, and set directly by tests:
//
//   "ads": {
//     "default": {"fill": true, "latency": 0.3, "duration": 5},
//     "units": {"UNIT-ID": {"fill": false}, "OTHER-ID": {"loadFailure": "Network timeout",
//               "displayFailure": "Ad expired", "closesEarly": true}}
//   }
//
// A unit's entry starts from the defaults. Safe to ask from any thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/JsonMath.h"
#include "platform/engine/Result.h"

namespace Sdk {

struct UnitBehaviour {
    bool fill = true;
    float latency = 0.3f;        // seconds from a load request to its answer
    std::string loadFailure;     // not empty: loads fail with this message
    std::string displayFailure;  // not empty: shows fail with this message
    bool closesEarly = false;    // the viewer closes halfway, before any reward
    float duration = 5;          // seconds a show lasts when watched to the end

    bool operator==(const UnitBehaviour&) const = default;
};

// What --ads sets for every unit of a run.
enum class AdsMode { Fill, NoFill, CloseEarly, FailDisplay };

class AdBehaviour {
  public:
    static constexpr const char* kNoFill = "No Fill";
    // The load failure of every unit while the behaviour file cannot be used.
    static constexpr const char* kRefused = "the sandbox behaviour file cannot be used";

    // "fill", "nofill", "close-early" or "fail-display".
    static std::optional<AdsMode> ParseMode(std::string_view text);
    // The mode of this process's run (--ads); it applies over whatever the file says.
    static void SetRunMode(std::optional<AdsMode> mode);
    static std::optional<AdsMode> RunMode();

    // Takes the "ads" section of the behaviour file (as SandboxFile::Read gives it). A file or
    // section that cannot be used is logged in one line, and then no unit fills.
    void Load(const Engine::Result<Engine::Json>& file);

    void SetDefault(const UnitBehaviour& behaviour);
    void Set(const std::string& unitId, const UnitBehaviour& behaviour);
    // A mode for this runtime only (tests); the run's mode when none is set.
    void SetMode(std::optional<AdsMode> mode);

    // What the unit does now, with the mode applied.
    UnitBehaviour For(const std::string& unitId) const;
    // The defaults as given (how long a service takes to initialise comes from them).
    UnitBehaviour Default() const;
    // Why the behaviour file was refused; empty when it was taken.
    std::string Problem() const;

  private:
    mutable std::mutex mutex_;
    UnitBehaviour default_;
    std::map<std::string, UnitBehaviour, std::less<>> units_;
    std::optional<AdsMode> mode_;
    std::string problem_;
};

}  // namespace Sdk
