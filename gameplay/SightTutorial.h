#pragma once
// Level 1 teaches its one idea by play: in its first action, the first time only, a ring pulses
// on the sight with a line saying to tap when the sight is on an enemy, and slow motion is held
// deeper until the first shot. Once a shot has been fired it is kept in the preferences and
// never shown again; an action that ends without one shows it again next time.
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {
class GameObject;
}

class SightTutorial : public Engine::Behaviour {
  public:
    // Set to 1 in the preferences once the player has fired during the lesson.
    static constexpr std::string_view kPrefsKey = "SightTutorialDone";

    Engine::Ref<Engine::GameObject> ring;  // pulses on the sight
    Engine::Ref<Engine::GameObject> hint;  // the line under it
    float slowFactor = 0.5f;               // the level's slow motion is held this much deeper
    float pulseSeconds = 0.8f;             // one beat of the ring, in real time

    // Whether the lesson is on screen now.
    bool Showing() const { return phase_ == Phase::Showing; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    enum class Phase { Waiting, Showing, Over };
    void Show(bool on);
    void End(bool learnt);

    Phase phase_ = Phase::Waiting;
    bool shot_ = false;
    uint64_t listener_ = 0;
    double shownAt_ = 0;
};
