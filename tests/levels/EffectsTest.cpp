// What a shot leaves behind, on the shipped effect templates: a miss shows the impact of the
// struck prop's material, from a pool that stops growing after a few shots; a barrel's
// explosion never stands in front of an enemy still to be shot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bot/LevelRun.h"
#include "gameplay/EffectComponents.h"
#include "gameplay/EnemyController.h"
#include "gameplay/PlayerGun.h"
#include "gameplay/SurfaceMaterial.h"
#include "platform/camera/Camera.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonMath.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/levels/ScratchFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class Effects : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        assets_ = Paths::Assets();
        Paths::SetAssets(kShippedAssets);
        Screen::SetSize(540, 960);
    }
    void TearDown() override {
        Paths::SetAssets(assets_);
        ScratchFolder::TearDown();
    }

    static ObjectTemplate Effect(const std::string& name) {
        return ObjectTemplate(Resources::Load<Prefab>("Templates/Effects/" + name));
    }

    // A camera at the origin looking along +z with a gun that takes its impacts from the
    // shipped templates, as the player's does.
    PlayerGun* MakeGun() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto* gun = GameObject::Create("Gun")->AddComponent<PlayerGun>();
        gun->impactObjFx = Effect("ImpactEarth");
        for (std::string_view m : KnownMaterials()) {
            std::string name(m);
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            gun->impacts.push_back({std::string(m), Effect("Impact" + name)});
        }
        gun->layerCanHit = LayerMask(~0);
        gun->bulletsRemain = 100;
        gun->allowShooting = true;
        return gun;
    }

    static GameObject* Place(const std::string& tmpl, Vector3 at) {
        auto prefab = Resources::Load<Prefab>(tmpl);
        EXPECT_TRUE(prefab) << tmpl;
        GameObject* go = prefab ? Instantiate(*prefab) : GameObject::Create("none");
        go->transform()->SetPosition(at);
        return go;
    }

    // The live impacts: objects with a Burst that are showing.
    static std::vector<GameObject*> Impacts() {
        std::vector<GameObject*> out;
        for (Burst* b : FindObjectsOfType<Burst>())
            if (b->gameObject()->ActiveInHierarchy()) out.push_back(b->gameObject());
        return out;
    }

    static size_t ObjectCount() {
        size_t n = 0;
        for (auto& o : Runtime::Current().Objects())
            n += o != nullptr;
        return n;
    }

    std::filesystem::path assets_;
};

// What an impact is: sparks and splinters by their flying pieces, dust by its colour.
std::string KindOf(GameObject* impact) {
    for (int i = 0; i < impact->transform()->childCount(); ++i) {
        const std::string& name = impact->transform()->GetChild(i)->gameObject()->GetName();
        if (name.rfind("Spark", 0) == 0) return "sparks";
        if (name.rfind("Splinter", 0) == 0) return "splinters";
    }
    auto* mesh = impact->GetComponent<MeshRenderer>();
    if (!mesh) return "?";
    const Color c = mesh->color;
    return c.r > 0.9f && c.b > 0.9f ? "snow dust" : c.b < 0.5f ? "earth dust" : "dust";
}

TEST_F(Effects, AMissShowsTheImpactOfTheStruckMaterial) {
    struct Case {
        const char* prop;
        const char* material;  // set on the placed prop; null keeps its template's
        const char* expected;
    };
    for (const Case& c : {Case{"Templates/Scenery/Crate", nullptr, "splinters"},
                          Case{"Templates/Scenery/Platform", nullptr, "sparks"},
                          Case{"Templates/Course/Block", nullptr, "earth dust"},
                          Case{"Templates/Scenery/Crate", "metal", "sparks"},
                          Case{"Templates/Scenery/Wall", "snow", "snow dust"},
                          // Unknown to the gun: its plain impact.
                          Case{"Templates/Scenery/Crate", "glass", "earth dust"}}) {
        SCOPED_TRACE(std::string(c.prop) + " " + (c.material ? c.material : "default"));
        Runtime rt;
        PlayerGun* gun = MakeGun();
        GameObject* prop = Place(c.prop, {0, -0.4f, 4});
        if (c.material) prop->GetComponent<SurfaceMaterial>()->material = c.material;
        rt.StepFrames(1);
        ASSERT_TRUE(gun->Shot());
        const auto shown = Impacts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(KindOf(shown[0]), c.expected);
        // On the struck face, its up out of the surface, toward the gun.
        EXPECT_LT(shown[0]->transform()->up().z, -0.9f);
        EXPECT_LT(shown[0]->transform()->position().z, 4.f);
    }
}

TEST_F(Effects, ImpactsComeFromAPoolThatStopsGrowing) {
    Runtime rt;
    PlayerGun* gun = MakeGun();
    Place("Templates/Scenery/Crate", {0, -0.4f, 4});
    rt.StepFrames(1);
    size_t afterFirstRound = 0;
    for (int shot = 1; shot <= 20; ++shot) {
        ASSERT_TRUE(gun->Shot());
        rt.StepFrames(2);
        if (shot == 6) afterFirstRound = ObjectCount();
    }
    EXPECT_EQ(ObjectCount(), afterFirstRound);
    EXPECT_LE(Impacts().size(), 6u);
    // Each finishes and switches itself off, so the pool hands it out again.
    rt.StepFrames(60);
    EXPECT_TRUE(Impacts().empty());
}

// Watches each frame for an explosion's fire or smoke drawn over a live enemy: the target the
// player goes on to must stay in sight. Pieces of debris are too small to hide one.
class CoverWatch final : public TapSource {
  public:
    static constexpr float kSeen = 0.5f;      // alpha from which a part hides what is behind
    static constexpr float kLargest = 0.25f;  // world radius below which it hides nothing

    bool BeforeFrame(FrameDriver&) override { return true; }
    void AfterFrame(FrameDriver& driver) override {
        Camera* cam = Camera::main();
        if (!cam) return;
        const Vector2 screen = Screen::size();
        const float pixels =
            screen.y / (2 * std::tan(glm::radians(cam->VerticalFieldOfView()) / 2));
        std::vector<std::pair<Vector3, float>> parts;  // screen place and depth, radius in pixels
        bool exploding = false;
        for (auto& o : Runtime::Current().Objects()) {
            if (!o || o->GetName() != "Explosion" || !o->ActiveInHierarchy()) continue;
            exploding = true;
            for (MeshRenderer* m : o->GetComponentsInChildren<MeshRenderer>()) {
                if (m->color.a < kSeen) continue;
                const glm::mat4 model = m->ModelMatrix();
                const float scale =
                    std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                              glm::length(Vector3(model[2]))});
                const float r =
                    scale * (m->kind == MeshKind::Sphere ? m->radius : glm::length(m->size) / 2);
                if (r < kLargest) continue;
                const Vector3 at = cam->WorldToScreenPoint(Vector3(model * glm::vec4(0, 0, 0, 1)));
                if (at.z > 0.1f) parts.push_back({at, r * pixels / at.z});
            }
        }
        explosionFrames += exploding;
        for (EnemyController* e : FindObjectsOfType<EnemyController>()) {
            if (e->isDead || !e->gameObject()->ActiveInHierarchy()) continue;
            const Vector3 chest =
                cam->WorldToScreenPoint(e->transform()->position() + Vector3(0, 1.2f, 0));
            if (chest.z <= 0 || chest.x < 0 || chest.y < 0 || chest.x > screen.x ||
                chest.y > screen.y)
                continue;
            for (const auto& [at, radius] : parts)
                if (at.z < chest.z && glm::distance(Vector2(at), Vector2(chest)) < radius)
                    hidden.push_back(e->GetName() + " at frame " + std::to_string(driver.Frame()));
        }
    }

    int explosionFrames = 0;
    std::vector<std::string> hidden;
};

// The enemy just out of the blast's reach behind the barrel comes under the sight a moment after
// the barrel goes off: the case where a fireball or smoke would hide the next target. The first
// shipped level with barrels shows the effect among real scenery.
TEST_F(Effects, AnExplosionNeverHidesAnEnemyStillStanding) {
    const fs::path assets = dir / "assets";
    fs::copy(kShippedAssets, assets, fs::copy_options::recursive);
    fs::copy_file(fs::path(TARNFELL_SOURCE_DIR) / "tests/levels/fixtures/BarrelBeforeEnemy.json",
                  assets / "resources/Levels/BarrelBeforeEnemy.json");
    std::vector<std::string> levels{"Levels/BarrelBeforeEnemy"};
    std::ifstream shipped(kShippedAssets + "/resources/Levels-List.json");
    const Json list = Json::parse(shipped);
    for (const auto& path : list["LevelsPaths"]) {
        std::ifstream in(kShippedAssets + "/resources/" + path.get<std::string>() + ".json");
        std::stringstream text;
        text << in.rdbuf();
        if (levels.size() < 2 && text.str().find("Templates/Barrel") != std::string::npos)
            levels.push_back(path.get<std::string>());
    }
    ASSERT_EQ(levels.size(), 2u);  // a shipped level with barrels
    std::ofstream(assets / "resources/Levels-List.json") << Json{{"LevelsPaths", levels}}.dump();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        CoverWatch watch;
        RunOptions o;
        o.assets = assets.string();
        o.lessonLearnt = true;
        o.watcher = &watch;
        const RunOutcome run = RunLevel(static_cast<int>(i), o);
        EXPECT_TRUE(run.won);
        // The bot shoots the barrels: without an explosion the check saw nothing.
        EXPECT_GT(watch.explosionFrames, 0);
        for (const std::string& h : watch.hidden)
            ADD_FAILURE() << "hidden: " << h;
    }
}

}  // namespace
