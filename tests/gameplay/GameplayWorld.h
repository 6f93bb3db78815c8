#pragma once
// The harness of the level-play tests: the real engine stepped headless at 60 frames a second
// over the fixture assets (a small course per level, the game scene with its HUD and camera
// rig), with the player record in a throw-away preferences store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/haptics/Haptics.h"

namespace GameplayTest {

// Stands in for the level end screen: counts what the session asks of it.
class TestEndScreen : public Engine::Behaviour {
  public:
    int continuePopups = 0;
    std::vector<int> missionCompletes;
    void ShowContinuePopup() { ++continuePopups; }
    void ShowMissionComplete(int reward) { missionCompletes.push_back(reward); }
    static void Reflect(Engine::TypeBuilder& t) {
        t.Method("ShowContinuePopup", &TestEndScreen::ShowContinuePopup);
        t.Method("ShowMissionComplete", &TestEndScreen::ShowMissionComplete);
    }
};

void RegisterAllTypes();
std::string FixtureAssets();

class World : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    // Loads the game scene with the record's CurrentLevel set to `level`.
    void Load(int level);
    void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
    // Steps until `done` holds (checked after each frame); false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000);
    // A touch at the screen point of the cursor (any point would do; the aim is the cursor).
    void Tap();

    PlayerController* Player() const { return GameManager::Player(); }
    PlayerGun* Gun() const;
    GameManager* Manager() const { return GameManager::Instance(); }
    TestEndScreen* EndScreen() const { return Engine::FindObjectOfType<TestEndScreen>(); }
    // An object by name, or by "Root/Child" path below an object of that name.
    Engine::GameObject* Find(const std::string& path) const;
    // The object the aim ray meets first among what a shot can hit; "" for none.
    std::string UnderCursor() const;

    int Plays(const std::string& clip) const;
    std::vector<Engine::AudioPlayRecord> PlaysOf(const std::string& clip) const;
    int Haptic(Engine::HapticTypes type) const;
    std::vector<GameEvent> EventsOf(GameEvent::Kind kind) const;

    App::HeadlessRuntime rt;
    std::vector<GameEvent> events;
    std::filesystem::path dir;
};

}  // namespace GameplayTest
