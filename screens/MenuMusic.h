#pragma once
// The music of the splash and the menu: a loop of its own that comes up with the first of those
// scenes and plays on through the others, under the music switch (off, it plays on silently, as
// a level's music does). When a scene with a level's music comes in, this loop fades out while
// the level's music comes up from silence, and then it goes.
#include <memory>

#include "platform/engine/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

class MenuMusic : public Engine::Behaviour {
  public:
    std::shared_ptr<Engine::AudioClip> Music;
    float Volume = 0.5f;    // the loop's volume at full
    float FadeIn = 1.5f;    // seconds from silence when it starts
    float HandOver = 1.2f;  // seconds of the fade into a level's music

    // The loop that plays now; none in a level.
    static MenuMusic* Playing();
    Engine::AudioSource* Source() const { return source_.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void OnSceneLoaded();
    float level_ = 0;   // through the fade in, 0 .. 1
    float handed_ = 0;  // through the hand-over, 0 .. 1
    bool musicOn_ = true;
    Engine::Ref<Engine::AudioSource> source_;
    // The level's music while it comes up: its source, the volume it was given and the one
    // set here last (a change made by anyone else ends the hand-over's hold on it).
    Engine::Ref<Engine::AudioSource> levelMusic_;
    bool handingOver_ = false;
    float levelVolume_ = 1, levelSet_ = -1;
    Engine::Event<>::Id settingsHandler_ = 0;
    Engine::Event<>::Id sceneHandler_ = 0;
    static inline Engine::Ref<MenuMusic> playing_;
};
