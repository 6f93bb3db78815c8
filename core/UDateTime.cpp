/*
 * Reads the system clock as whole milliseconds since the epoch.
 */
#include "core/UDateTime.h"

namespace Kelvo::Common {

int64_t UDateTime::NowTimestamp() {
    return FromDateTime(std::chrono::system_clock::now());
}

}  // namespace Kelvo::Common
