/*
 * Logs each haptic play in the current runtime and, while rumble is on, also sends it to a game
 * controller through SDL. The log belongs to a runtime, but the rumble switch and the open
 * controller are one state for the whole process. Rumble has to be turned on successfully before a
 * play reaches SDL, and turning it off releases both the controller and the subsystem.
 */
#include "platform/haptics/Haptics.h"

#include <deque>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/sdl/Sdl.h"

namespace Engine {

namespace {

// Bounds the log: the 10001st play pushes out the oldest record.
constexpr size_t kMaxRecords = 10000;

struct Rumble {
    uint16_t low, high;  // motor strengths, 0..65535
    uint32_t ms;
};

// Impacts are short knocks; the outcomes last a little longer so they read as events.
Rumble RumbleOf(HapticTypes type) {
    switch (type) {
        case HapticTypes::LightImpact:
            return {0, 20000, 40};
        case HapticTypes::HeavyImpact:
            return {60000, 40000, 120};
        case HapticTypes::Warning:
            return {30000, 30000, 180};
        case HapticTypes::Success:
            return {15000, 40000, 160};
        case HapticTypes::Failure:
            return {50000, 25000, 300};
    }
    return {0, 0, 0};
}

// The rumble belongs to the program; what was played, to each runtime (a facility).
struct State {
    // True only between a successful subsystem start and the matching quit.
    bool rumble = false;
    // Open handle owned here; null until a play finds a controller that can rumble.
    SDL_GameController* controller = nullptr;
};

State& S() {
    static State state;
    return state;
}

struct PlayedHaptics {
    std::deque<HapticRecord> records;
};

// Null when no runtime is current; plays then go unrecorded and reads come back empty.
PlayedHaptics* RuntimePlays() {
    return Runtime::HasCurrent() ? &Runtime::Current().Facility<PlayedHaptics>() : nullptr;
}

// Keeps the cached controller while it stays attached. Otherwise it closes that one and scans the
// joysticks for the first that opens and can rumble; null if there is none, so the next play scans
// again.
SDL_GameController* Controller() {
    auto& s = S();
    if (s.controller && Sdl::Get().SDL_GameControllerGetAttached(s.controller)) return s.controller;
    if (s.controller) Sdl::Get().SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    for (int i = 0, n = Sdl::Get().SDL_NumJoysticks(); i < n; ++i) {
        if (!Sdl::Get().SDL_IsGameController(i)) continue;
        SDL_GameController* c = Sdl::Get().SDL_GameControllerOpen(i);
        if (!c) continue;
        if (Sdl::Get().SDL_GameControllerHasRumble(c)) {
            s.controller = c;
            break;
        }
        // Opened only to ask about rumble, so it must be closed or the handle would leak.
        Sdl::Get().SDL_GameControllerClose(c);
    }
    return s.controller;
}

}  // namespace

void Haptics::Play(HapticTypes type) {
    if (PlayedHaptics* played = RuntimePlays()) {
        played->records.push_back({type, Time::time(), Time::frameCount()});
        if (played->records.size() > kMaxRecords) played->records.pop_front();
    }
    if (!S().rumble) return;
    if (SDL_GameController* c = Controller()) {
        const Rumble rumble = RumbleOf(type);
        Sdl::Get().SDL_GameControllerRumble(c, rumble.low, rumble.high, rumble.ms);
    }
}

bool Haptics::UseGamepadRumble() {
    auto& s = S();
    // SDL counts subsystem starts, and stopping quits just once, so a repeated call must not start
    // it again.
    if (s.rumble) return true;
    std::string unloaded;
    if (!Sdl::Load(&unloaded)) {
        Debug::LogWarning("Haptics: no game controller support (" + unloaded +
                          "); haptics are recorded only.");
        return false;
    }
    if (Sdl::Get().SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("Haptics: no game controller support (") +
                          Sdl::Get().SDL_GetError() + "); haptics are recorded only.");
        return false;
    }
    s.rumble = true;
    return true;
}

void Haptics::StopGamepadRumble() {
    auto& s = S();
    if (!s.rumble) return;
    // The handle must be closed while the subsystem still runs, and cleared so that a later play
    // does not use it.
    if (s.controller) Sdl::Get().SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    Sdl::Get().SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.rumble = false;
}

std::vector<HapticRecord> Haptics::Played() {
    const PlayedHaptics* played = RuntimePlays();
    if (!played) return {};
    return {played->records.begin(), played->records.end()};
}

void Haptics::ClearPlayed() {
    if (PlayedHaptics* played = RuntimePlays()) played->records.clear();
}

}  // namespace Engine
