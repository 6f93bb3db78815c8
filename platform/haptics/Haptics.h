#pragma once
// Haptic presets. Every play is recorded (tests read what was felt); with gamepad rumble turned
// on, a connected game controller also rumbles. Phones' vibration has no counterpart here.
#include <string_view>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace Engine {

enum class HapticTypes { Success, Failure, Warning, LightImpact, HeavyImpact };

TARNFELL_ENUM(HapticTypes, {HapticTypes::Success, "Success"}, {HapticTypes::Failure, "Failure"},
              {HapticTypes::Warning, "Warning"}, {HapticTypes::LightImpact, "LightImpact"},
              {HapticTypes::HeavyImpact, "HeavyImpact"})

struct HapticRecord {
    HapticTypes type;
    double time = 0;  // game time
    long frame = 0;
};

class Haptics {
  public:
    static void Play(HapticTypes type);

    // Rumbles the first game controller that can (checked again on each play, so one plugged in
    // later is found). False, with a warning, when SDL's controller support cannot start.
    static bool UseGamepadRumble();
    static void StopGamepadRumble();

    // Plays so far in this runtime (the latest ones when there were very many).
    static std::vector<HapticRecord> Played();
    static void ClearPlayed();
};

}  // namespace Engine
