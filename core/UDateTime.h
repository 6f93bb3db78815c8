#pragma once
// A serialisable time stamp: milliseconds since 1970-01-01 00:00 UTC.
//
// Date-times are held in milliseconds too, so every time stamp the type can hold (some 292
// million years either side of 1970) converts both ways exactly. Times are taken from any
// system-clock time point whose ticks divide into milliseconds (the clock's own, microseconds);
// coarser ones reach beyond the time stamp's range and are refused when compiling.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ratio>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/JsonUtility.h"

namespace Kelvo::Common {

// A duration that converts to milliseconds by division alone, so the conversion cannot
// overflow the time stamp.
template <class Duration>
concept FinerThanMilliseconds = std::integral<typename Duration::rep> &&
                                    std::numeric_limits<typename Duration::rep>::digits <= 63 &&
                                std::ratio_divide<typename Duration::period, std::milli>::num == 1;

class UDateTime {
  public:
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    int64_t Timestamp = 0;

    UDateTime() = default;
    explicit UDateTime(int64_t timestamp) : Timestamp(timestamp) {}
    template <FinerThanMilliseconds Duration>
    explicit UDateTime(std::chrono::sys_time<Duration> dateTime)
        : Timestamp(FromDateTime(dateTime)) {}

    static UDateTime Now() { return UDateTime(NowTimestamp()); }
    static int64_t NowTimestamp();
    // Whole milliseconds since the epoch, truncated toward zero.
    template <FinerThanMilliseconds Duration>
    static int64_t FromDateTime(std::chrono::sys_time<Duration> dateTime) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(dateTime.time_since_epoch())
            .count();
    }
    DateTime ToDateTime() const { return DateTime(std::chrono::milliseconds(Timestamp)); }

    bool operator==(const UDateTime&) const = default;

    static void Reflect(Engine::TypeBuilder& t) { t.Field("Timestamp", &UDateTime::Timestamp); }
};
TARNFELL_JSON_RECORD(UDateTime, Timestamp)

}  // namespace Kelvo::Common
