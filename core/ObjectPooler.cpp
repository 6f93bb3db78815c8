#include "core/ObjectPooler.h"

#include <cstdint>

#include "core/UDateTime.h"

namespace Kelvo::Common {

Engine::GameObject* PoolSource::Make() const {
    if (prefab_) return Engine::Instantiate(*prefab_);
    if (Engine::GameObject* original = original_.Get()) return Engine::Instantiate(*original);
    return nullptr;
}

int GeneratePoolObjectId() {
    // Two's-complement addition on the low 32 bits, done unsigned so it cannot overflow.
    const auto random = static_cast<uint32_t>(Engine::Random::Range(1, 89897787));
    const auto stamp = static_cast<uint32_t>(static_cast<uint64_t>(UDateTime::NowTimestamp()));
    return static_cast<int>(random + stamp);
}

}  // namespace Kelvo::Common
