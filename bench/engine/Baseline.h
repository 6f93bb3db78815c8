#pragma once
// The baseline of the frame benchmark: objects behind a base pointer whose type the calling code
// cannot see, so each call is a real virtual call.
#include <memory>

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};

std::unique_ptr<Updatable> MakeIdleUpdatable();
