#include "core/UDateTime.h"

namespace Kelvo::Common {

int64_t UDateTime::NowTimestamp() {
    return FromDateTime(std::chrono::system_clock::now());
}

int64_t UDateTime::FromDateTime(DateTime dateTime) {
    // duration_cast truncates toward zero, before and after the epoch alike.
    return std::chrono::duration_cast<std::chrono::milliseconds>(dateTime.time_since_epoch())
        .count();
}

UDateTime::DateTime UDateTime::ToDateTime() const {
    return DateTime(
        std::chrono::duration_cast<DateTime::duration>(std::chrono::milliseconds(Timestamp)));
}

}  // namespace Kelvo::Common
