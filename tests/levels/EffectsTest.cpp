// What a shot leaves behind, on the shipped effect templates: a miss shows the impact of the
// struck prop's material, from a pool that stops growing after a few shots.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/EffectComponents.h"
#include "gameplay/PlayerGun.h"
#include "gameplay/SurfaceMaterial.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/levels/ScratchFolder.h"

using namespace Engine;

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
        for (auto& o : Runtime::Current().Objects()) n += o != nullptr;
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

}  // namespace
