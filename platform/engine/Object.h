#pragma once
// The root of everything the engine owns by identity: scene objects, components, assets.
// Every object carries a handle token; Ref<T> reads through it, so a destroyed object reads as
// none wherever it is still held.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The name shown in logs; a component answers its scene object's name.
    virtual std::string GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    uint64_t GetInstanceID() const { return instanceId_; }

    // Destroys a scene object or component at the end of the frame (after `delay` seconds of game
    // time when given). Null is ignored.
    static void Destroy(Object* object, float delay = 0.f);
    // Destroys at once; for tools and tests.
    static void DestroyImmediate(Object* object);

    // The token Ref<T> reads; it is cleared when the object is destroyed.
    const std::shared_ptr<Object*>& HandleToken() const { return token_; }

  protected:
    // Called by the engine when the object stops existing for the game (before memory is freed).
    void ClearHandle() { *token_ = nullptr; }
    // Takes the object out of the game now: its destroy moments run, then it is freed.
    virtual void DestroyNow() {}

    std::string name_;

  private:
    uint64_t instanceId_;
    std::shared_ptr<Object*> token_;
    friend class Runtime;
    friend class GameObject;
};

}  // namespace Engine
