#pragma once
// The analytics services' record on this machine: every event is appended to analytics.jsonl in
// the data directory, one JSON object a line ({"time", "service", "name", "parameters"}), and is
// on disk when Append returns. Safe to call from any thread.
#include <filesystem>
#include <string_view>

#include "platform/engine/JsonMath.h"

namespace Sdk {

class EventLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static std::filesystem::path Path();
    // `parameters` is null for an event sent without any.
    static void Append(std::string_view service, std::string_view name,
                       const Engine::Json& parameters);
    // The current UTC time as the lines carry it: 2024-05-01T12:00:00.250Z.
    static std::string Timestamp();
};

}  // namespace Sdk
