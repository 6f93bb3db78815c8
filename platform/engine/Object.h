#pragma once
// The root of everything the engine owns by identity: scene objects, components, assets.
#include <cstdint>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The name shown in logs; a component answers its scene object's name.
    virtual std::string GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t GetInstanceID() const { return instanceId_; }

protected:
    std::string name_;

private:
    uint64_t instanceId_;
};

}  // namespace Engine
