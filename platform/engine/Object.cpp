#include "platform/engine/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace Engine
