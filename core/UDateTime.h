#pragma once
// A serialisable time stamp: milliseconds since 1970-01-01 00:00 UTC.
#include <chrono>
#include <cstdint>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/JsonUtility.h"

namespace Kelvo::Common {

class UDateTime {
  public:
    using DateTime = std::chrono::system_clock::time_point;

    int64_t Timestamp = 0;

    UDateTime() = default;
    explicit UDateTime(int64_t timestamp) : Timestamp(timestamp) {}
    explicit UDateTime(DateTime dateTime) : Timestamp(FromDateTime(dateTime)) {}

    static UDateTime Now() { return UDateTime(NowTimestamp()); }
    static int64_t NowTimestamp();
    // Whole milliseconds since the epoch, truncated toward zero.
    static int64_t FromDateTime(DateTime dateTime);
    DateTime ToDateTime() const;

    bool operator==(const UDateTime&) const = default;

    static void Reflect(Engine::TypeBuilder& t) { t.Field("Timestamp", &UDateTime::Timestamp); }
};
TARNFELL_JSON_RECORD(UDateTime, Timestamp)

}  // namespace Kelvo::Common
