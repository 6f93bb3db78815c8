/*
 * Implements the fixture behind the level-play tests. SetUp registers the types, points the engine
 * at the fixture assets, opens a preferences store in a new temporary directory and records game
 * events; TearDown undoes this in an order that closes the store before deleting it. The remaining
 * methods load a level, step frames until a condition holds, and look up objects, sounds, haptics
 * and events for the tests to check.
 */
#include "tests/gameplay/GameplayWorld.h"

#include <stdlib.h>

#include "gameplay/GameplayTypes.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Input.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace GameplayTest {

void RegisterAllTypes() {
    RegisterPhysicsTypes();
    RegisterCameraTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterGuiTypes();
    RegisterGameplayTypes();
    TypeRegistry::Register<TestEndScreen>("TestEndScreen");
}

std::string FixtureAssets() {
    return std::string(TARNFELL_SOURCE_DIR) + "/tests/gameplay/fixtures/assets";
}

void World::SetUp() {
    RegisterAllTypes();
    Paths::SetAssets(FixtureAssets());
    // Unique, so runs of the same test in other checkouts at the same time do not collide.
    std::string pattern = (fs::temp_directory_path() / "tarnfell-gameplay-XXXXXX").string();
    // mkdtemp writes the name it chose over the X characters, so it needs a writable buffer, and
    // pattern holds the real directory afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
    PlayerDataManager::Forget();
    // Static, so a value set by an earlier test would otherwise carry over into this one.
    GameManager::ExtraBullets = 0;
    GameEvents::OnEvent.Clear();
    GameEvents::OnEvent.Add([this](const GameEvent& e) { events.push_back(e); });
}

void World::TearDown() {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    GameEvents::OnEvent.Clear();
    PlayerDataManager::Forget();
    PlayerPrefs::Close();
    fs::remove_all(dir);
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/assets");
}

void World::Load(int level) {
    // Goes into the record before the load, so that the scene starts with this level.
    PlayerDataManager::Data().CurrentLevel = level;
    auto loaded = SceneManager::LoadSceneNow("GameScene");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
}

bool World::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Steps before checking, so at least one frame passes even if the condition already holds.
        Step();
        if (done()) return true;
    }
    return false;
}

void World::Tap() {
    Input::Source().Tap({270, 480});
}

GameObject* World::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    // Without a slash the whole path is the name. For A/B/C, A is searched for globally and B/C
    // below it.
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

PlayerGun* World::Gun() const {
    PlayerController* p = Player();
    return p ? p->playerGun.Get() : nullptr;
}

std::string World::UnderCursor() const {
    Ray ray;
    RaycastHit hit;
    PlayerGun* gun = Gun();
    if (!gun || !PlayerGun::AimRay(ray)) return "";
    // Uses the gun's own layer mask and range, so an object on a layer that shots ignore does not
    // hide what lies behind it.
    if (!Physics::Raycast(ray, hit, PlayerGun::kAimDistance, gun->layerCanHit) || !hit.collider)
        return "";
    return hit.collider->gameObject()->GetName();
}

std::vector<AudioPlayRecord> World::PlaysOf(const std::string& clip) const {
    std::vector<AudioPlayRecord> out;
    for (const auto& r : Audio::Played())
        if (r.clip == clip) out.push_back(r);
    return out;
}

int World::Plays(const std::string& clip) const {
    return static_cast<int>(PlaysOf(clip).size());
}

int World::Haptic(HapticTypes type) const {
    int n = 0;
    for (const auto& h : Haptics::Played())
        n += h.type == type;
    return n;
}

std::vector<GameEvent> World::EventsOf(GameEvent::Kind kind) const {
    std::vector<GameEvent> out;
    for (const auto& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace GameplayTest
