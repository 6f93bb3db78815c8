/*
 * Decides how an ad unit's loads and shows turn out, by layering settings. Load parses the "ads"
 * section into per-unit entries built on the defaults, and the setters change the same stored
 * state directly. For picks a unit's entry or the defaults, then applies this object's mode or,
 * failing that, the process-wide run mode. A refused file overrides all of that. Each object's
 * state sits behind its own mutex, while the run mode has a separate one shared by all objects.
 */
#include "platform/sdk/AdBehaviour.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/sdk/SandboxFile.h"

namespace Sdk {

namespace {

std::mutex runModeMutex;
// Empty means that no mode was set for the run, which leaves the stored entries as they are.
std::optional<AdsMode> runMode;

// Reads one unit's entry over `base`; throws a message naming what is wrong.
UnitBehaviour ReadEntry(const Engine::Json& j, UnitBehaviour base, const std::string& where) {
    // Errors are thrown as std::string because that is the type Load catches.
    if (!j.is_object()) throw std::string(where + " is not an object");
    for (const auto& item : j.items()) {
        // Plain names, not a structured binding: clang 14 cannot capture one in the lambda.
        const std::string& key = item.key();
        const Engine::Json& value = item.value();
        // The type is checked before the value is taken, so a wrong type gives a message naming
        // the key rather than an exception from the JSON library.
        auto need = [&](bool ok, const char* what) {
            if (!ok) throw std::string(where + "." + key + " must be " + what);
        };
        if (key == "fill") {
            need(value.is_boolean(), "true or false");
            base.fill = value.get<bool>();
        } else if (key == "latency" || key == "duration") {
            need(value.is_number(), "a number of seconds");
            const double s = value.get<double>();
            // Both ends are allowed: 0 and 3600 pass, while -1 and 3601 are refused.
            need(std::isfinite(s) && s >= 0 && s <= 3600, "between 0 and 3600 seconds");
            (key == "latency" ? base.latency : base.duration) = static_cast<float>(s);
        } else if (key == "loadFailure" || key == "displayFailure") {
            need(value.is_string(), "a message text");
            (key == "loadFailure" ? base.loadFailure : base.displayFailure) =
                value.get<std::string>();
        } else if (key == "closesEarly") {
            need(value.is_boolean(), "true or false");
            base.closesEarly = value.get<bool>();
        } else {
            // Unknown keys are errors, so a misspelt "latncy" is reported instead of leaving the
            // default in force unnoticed.
            throw std::string(where + " has an unknown key \"" + key +
                              "\" (known: fill, latency, loadFailure, displayFailure, "
                              "closesEarly, duration)");
        }
    }
    return base;
}

}  // namespace

// The match is exact and case-sensitive: "Fill" gives nullopt, as does an empty text.
std::optional<AdsMode> AdBehaviour::ParseMode(std::string_view text) {
    if (text == "fill") return AdsMode::Fill;
    if (text == "nofill") return AdsMode::NoFill;
    if (text == "close-early") return AdsMode::CloseEarly;
    if (text == "fail-display") return AdsMode::FailDisplay;
    return std::nullopt;
}

void AdBehaviour::SetRunMode(std::optional<AdsMode> mode) {
    std::lock_guard lock(runModeMutex);
    runMode = mode;
}

std::optional<AdsMode> AdBehaviour::RunMode() {
    std::lock_guard lock(runModeMutex);
    return runMode;
}

// Everything is parsed into locals and stored under one lock at the end, so other threads see the
// old settings or the new ones, not a mixture. Earlier SetDefault and Set calls are overwritten; a
// mode from SetMode stays.
void AdBehaviour::Load(const Engine::Result<Engine::Json>& file) {
    std::string problem;
    UnitBehaviour defaults;
    std::map<std::string, UnitBehaviour, std::less<>> units;
    // A file without an "ads" section is not an error: the built-in defaults apply and earlier
    // unit entries are dropped.
    if (!file) {
        problem = file.Error();
    } else if (file.Value().contains("ads")) {
        try {
            const Engine::Json& ads = file.Value()["ads"];
            if (!ads.is_object()) throw std::string("\"ads\" is not an object");
            for (const auto& [key, value] : ads.items())
                if (key != "default" && key != "units")
                    throw std::string("\"ads\" has an unknown key \"" + key +
                                      "\" (known: default, units)");
            // Must come before the units, which start as copies of it. With a default latency of
            // 1, a unit that says only "fill": false still has latency 1.
            if (ads.contains("default")) defaults = ReadEntry(ads["default"], defaults, "ads.default");
            if (ads.contains("units")) {
                const Engine::Json& list = ads["units"];
                if (!list.is_object()) throw std::string("ads.units is not an object of unit ids");
                for (const auto& [id, entry] : list.items())
                    units[id] = ReadEntry(entry, defaults, "ads.units[\"" + id + "\"]");
            }
        } catch (const std::string& message) {
            problem = SandboxFile::Path().string() + ": " + message;
        }
    }
    if (!problem.empty()) {
        Engine::Debug::LogError("[SdkSandbox] " + problem + "; no advertisement will fill.");
        // Entries read before the error are dropped; the stored problem then makes For fail the
        // loads of all units.
        units.clear();
    }
    std::lock_guard lock(mutex_);
    default_ = defaults;
    units_ = std::move(units);
    problem_ = problem;
}

// Units that already have an entry keep the values they were given; the new defaults reach only
// units without one.
void AdBehaviour::SetDefault(const UnitBehaviour& behaviour) {
    std::lock_guard lock(mutex_);
    default_ = behaviour;
}

void AdBehaviour::Set(const std::string& unitId, const UnitBehaviour& behaviour) {
    std::lock_guard lock(mutex_);
    units_[unitId] = behaviour;
}

void AdBehaviour::SetMode(std::optional<AdsMode> mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

// The stored state is copied under the lock and the lock released before RunMode takes the other
// mutex, so this method does not hold both at once.
UnitBehaviour AdBehaviour::For(const std::string& unitId) const {
    UnitBehaviour b;
    std::optional<AdsMode> mode;
    bool refused = false;
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(unitId);
        b = it != units_.end() ? it->second : default_;
        mode = mode_;
        refused = !problem_.empty();
    }
    // A refused file fills nothing, whatever else says so.
    if (refused) {
        b.loadFailure = kRefused;
        return b;
    }
    // A mode set on this object wins over the run's mode.
    if (!mode) mode = RunMode();
    if (!mode) return b;
    switch (*mode) {
        case AdsMode::Fill:
            b.fill = true;
            // A failure message would still make the load fail, so forcing a fill has to clear it
            // as well.
            b.loadFailure.clear();
            break;
        case AdsMode::NoFill:
            b.fill = false;
            break;
        case AdsMode::CloseEarly:
            b.closesEarly = true;
            break;
        case AdsMode::FailDisplay:
            // A unit's own failure message is kept; the general one is used only where there is
            // none.
            if (b.displayFailure.empty()) b.displayFailure = "Display failed (--ads fail-display)";
            break;
    }
    return b;
}

UnitBehaviour AdBehaviour::Default() const {
    std::lock_guard lock(mutex_);
    return default_;
}

std::string AdBehaviour::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

}  // namespace Sdk
