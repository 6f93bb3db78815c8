#pragma once
// A recorded run as `play --record` and `autoplay --record` write it and `replay` plays it back:
// JSON lines, a first line {"level": N, "seed": S}, then one {"frame": F, "x": X, "y": Y} per
// touch. Every number is checked before anything plays: level, frame and seed are whole numbers
// in range (a level from 1, a frame from 0, a seed from 0 to 4294967295), x and y finite.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bot/LevelRun.h"
#include "platform/engine/Result.h"

struct Recording {
    int level = 1;
    std::optional<uint32_t> seed;
    std::vector<RecordedTap> taps;
};

// `source` names the text in messages ("run.jsonl:3: ...").
Engine::Result<Recording> ParseRecording(std::string_view text, const std::string& source);
Engine::Result<Recording> ReadRecording(const std::string& path);
// Writes a whole recording; false when the stream failed.
bool WriteRecording(std::ostream& out, int level, uint32_t seed,
                    const std::vector<RecordedTap>& taps);
