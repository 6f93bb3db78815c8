#pragma once
// An event whose handlers scene data names — an object reference and a method name, with an
// optional fixed argument — plus handlers code adds at run time. Raised by code.
//
//   "onClick": {"calls": [{"target": {"ref": "Menu/Panel"}, "method": "SetActive", "arg": false},
//                         {"target": {"ref": "Menu", "component": "MainMenu"}, "method": "Play"}]}
#include <string>
#include <vector>

#include "platform/engine/Callbacks.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

struct BoundCall {
    Ref<Object> target;
    std::string method;
    Json arg;  // null: the argument the event is raised with

    static void Reflect(TypeBuilder& t) {
        t.Field("target", &BoundCall::target);
        t.Field("method", &BoundCall::method);
        t.Field("arg", &BoundCall::arg);
    }
};

class BoundEvent {
  public:
    std::vector<BoundCall> calls;
    Event<> listeners;

    static void Reflect(TypeBuilder& t) { t.Field("calls", &BoundEvent::calls); }

    // Bound calls first, in their order, then the run-time handlers.
    void Raise(const MethodArg& arg = {}) const;
};

MethodArg ArgFromJson(const Json& j);

}  // namespace Engine
