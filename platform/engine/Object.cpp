/*
 * Gives each object a unique id and a shared handle token, and uses the token to filter destroy
 * requests.
 */
#include "platform/engine/Object.h"

#include <atomic>

#include "platform/engine/Runtime.h"

namespace Engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object()
    : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      token_(std::make_shared<Object*>(this)) {}

Object::~Object() {
    ClearHandle();
}

void Object::Destroy(Object* object, float delay) {
    // A cleared token marks an object already destroyed for the game, so a repeated request does
    // nothing.
    if (!object || !*object->token_) return;
    Runtime::Current().ScheduleDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !*object->token_) return;
    object->DestroyNow();
}

}  // namespace Engine
