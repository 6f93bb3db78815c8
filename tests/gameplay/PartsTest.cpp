// Pieces of level play on scenes built in code: the level draw, the runner on flat ground, a
// ramp and an edge, the enemy's walk and death, the action trigger's allowance and authoring aid.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gameplay/ActionTrigger.h"
#include "gameplay/BodyHitBox.h"
#include "gameplay/EffectComponents.h"
#include "gameplay/EnemyController.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Humanoid.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tests/gameplay/GameplayWorld.h"

using namespace Engine;
using GameplayTest::World;
using Record = PlayerDataManager::PlayerData;

namespace {

// Adds to World the means to build small scenes by hand, with no game scene loaded: boxes to stand
// on, and runners that accept just the layer of those boxes as ground.
class Parts : public World {
  protected:
    static constexpr int kGroundLayer = 9;

    // The position is the centre of the box, so one of height 1 placed at y -0.5 has its top at y
    // 0.
    GameObject* Box(const char* name, Vector3 position, Vector3 size, Vector3 euler = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->layer = kGroundLayer;
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // A height of 1.8 around a centre at 0.9 puts the bottom of the capsule at the object's
    // origin, so the position given is where the feet stand.
    PlayerController* Runner(Vector3 at) {
        GameObject* go = GameObject::Create("Runner");
        go->layer = 6;
        go->transform()->SetPosition(at);
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        auto* p = go->AddComponent<PlayerController>();
        // The mask is a bit set, 1 << 9, and must name the layer that Box assigns, or the runner
        // would not find its ground.
        p->layerAsGround = LayerMask(1 << kGroundLayer);
        return p;
    }
};

// ---- the level draw ----

TEST_F(Parts, LevelChoiceTable) {
    // count is the number of levels and current the record's CurrentLevel. playedEmptied marks the
    // rows where the choice must clear a LevelsPlayed list that had entries.
    struct Case {
        int count, current;
        std::vector<int> played;
        std::set<int> allowed;  // every draw lands here...
        bool everyAllowedSeen;  // ...and over many draws each of them comes up
        bool playedEmptied;
    };
    // A current level inside the list is taken as it is. Past the end of ten levels, the draw runs
    // from 3 to 8 without those already played, so with 3 to 7 played it must give 8. Four levels
    // leave 3 as the one outcome, a negative level gives 0, and no levels at all give -1.
    const Case cases[] = {
        {10, 0, {}, {0}, true, false},
        {10, 9, {}, {9}, true, false},
        {10, 10, {}, {3, 4, 5, 6, 7, 8}, true, false},
        {10, 42, {10, 11}, {3, 4, 5, 6, 7, 8}, true, false},
        {10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 6, 7, 8}, true, true},  // full: emptied
        {10, 12, {3, 4, 5, 6, 7}, {8}, true, false},
        // A record from a longer list rules out every drawable level: the list starts over.
        {10, 12, {3, 4, 5, 6, 7, 8, 20}, {3, 4, 5, 6, 7, 8}, false, true},
        {4, 0, {}, {0}, true, false},
        {4, 3, {}, {3}, true, false},
        {4, 4, {}, {3}, true, false},
        {4, 9, {4, 5}, {3}, true, false},
        {4, 5, {3}, {3}, true, true},
        {3, 5, {}, {2}, true, false},  // too short to draw from: the last level again
        {10, -2, {}, {0}, true, false},
        {0, 0, {}, {-1}, true, false},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        // Fixed seeds make the draws repeatable, and 200 of them are plenty for six possible
        // levels to come up. The record is rebuilt for each seed, since a choice may clear its
        // played list.
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            rt.Seed(seed);
            Record r;
            r.CurrentLevel = c.current;
            r.LevelsPlayed = c.played;
            const int index = GameManager::ChooseLevelIndex(r, c.count);
            seen.insert(index);
            EXPECT_EQ(r.CurrentLevel, c.current);
            // Rows that start with an empty list must end with one too, so choosing a level does
            // not itself mark it as played.
            EXPECT_EQ(r.LevelsPlayed.empty(), c.playedEmptied || c.played.empty())
                << c.count << "/" << c.current;
        }
        for (int i : seen)
            EXPECT_TRUE(c.allowed.count(i))
                << "count " << c.count << " level " << c.current << " drew " << i;
        if (c.everyAllowedSeen) {
            EXPECT_EQ(seen, c.allowed) << c.count << "/" << c.current;
        }
    }
}

TEST_F(Parts, MissingLevelsListIsReportedOnEveryAccess) {
    // Switched before the GameManager is created, so that its first look for the levels list
    // already fails.
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/tests/gameplay/fixtures/no-assets");
    LogCapture log;
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(LevelsList::Instance(), nullptr);
    // The capture spans both the creation of the component and the explicit access, so two reports
    // show that a failed lookup is not remembered.
    EXPECT_EQ(log.Count("[Kelvo] FETAL: LevelsList object NOT Found !!!"), 2);
    gm->SpawnPlayer();  // no template: reported, nothing replaced
    EXPECT_EQ(log.Count("[GameManager] No player template to respawn from."), 1);
    EXPECT_EQ(gm->CurrentGameState, GameManager::GameState::Waiting);
}

// ---- the runner ----

TEST_F(Parts, RunnerAcceleratesOnFlatGroundAndFallsOffTheEdge) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 10});  // its edge is at x 10
    // A second runner that is not playing serves as the control; 3 units along z keep it clear of
    // the moving one.
    PlayerController* idle = Runner({0, 0, 3});
    PlayerController* p = Runner({0, 0, 0});
    p->isPlaying = true;
    Step();
    // One critically damped step from rest: ω = 20, x = 1/3.
    EXPECT_NEAR(p->velocity.x, 0.22225f, 1e-4);
    float fastest = 0;
    // Together with the step above this makes 60 frames, one second, in which the speed must reach
    // 5 without overshooting.
    for (int i = 0; i < 59; ++i) {
        Step();
        fastest = std::max(fastest, p->velocity.x);
        ASSERT_TRUE(p->isGrounded);
        ASSERT_LE(p->velocity.y, 0);
        ASSERT_NEAR(p->transform()->position().y, 0, 0.1);  // keeps to the ground
    }
    EXPECT_LE(fastest, 5.f);
    EXPECT_NEAR(p->velocity.x, 5, 1e-3);
    EXPECT_TRUE(idle->isGrounded);
    EXPECT_EQ(idle->velocity.x, 0);  // not playing: standing
    EXPECT_NEAR(idle->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(idle->transform()->forward().x, 1, 1e-5);  // turned toward +x all the same

    // Half a unit past the edge is more than the capsule's radius of 0.4, so no part of it is
    // still over the box.
    ASSERT_TRUE(
        StepUntil([&] { return !p->isGrounded && p->transform()->position().x > 10.5f; }, 300));
    // One more frame puts both speed samples in free fall, so their difference is one frame of
    // gravity: -35 / 60, about -0.583.
    Step();
    const float vy = p->velocity.y;
    Step();
    EXPECT_NEAR(p->velocity.y - vy, -35.f / 60, 1e-4);
    EXPECT_LT(p->transform()->position().y, 0);

    p->isDead = true;
    Step();
    EXPECT_EQ(p->velocity.x, 0);
}

TEST_F(Parts, RunnerFollowsARampAlongItsSurface) {
    // The tilted top has the normal (-sin a, cos a). Moving the centre half the thickness of 1
    // back along it brings the top face to the origin.
    const float a = glm::radians(20.f);
    // A ramp rising toward +x whose top face passes through the origin.
    Box("Ramp", {std::sin(a) * 0.5f, -std::cos(a) * 0.5f, 0}, {40, 1, 4}, {0, 0, 20});
    PlayerController* p = Runner({0, 0.05f, 0});
    // Lets the runner settle from its start 0.05 above the ramp before the ground normal is read.
    Step(10);
    ASSERT_TRUE(p->isGrounded);
    EXPECT_NEAR(p->groundHit.normal.x, -std::sin(a), 1e-3);
    EXPECT_NEAR(p->groundHit.normal.y, std::cos(a), 1e-3);
    p->isPlaying = true;
    // These frames cover the speeding up, so the stretch measured next is run at a steady pace.
    Step(30);
    const Vector3 from = p->transform()->position();
    Step(30);
    const Vector3 d = p->transform()->position() - from;
    EXPECT_TRUE(p->isGrounded);
    EXPECT_GT(d.x, 1);
    EXPECT_NEAR(d.y / d.x, std::tan(a), 0.01);  // along the slope, and no gravity on it
}

TEST_F(Parts, PrepareToDieFreezesTheGroundStateAndASecondDieDoesNothing) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 4});
    PlayerController* p = Runner({0, 0, 0});
    Step(3);
    p->PrepareToDie();
    EXPECT_EQ(p->velocity, Vector2(0, 0));
    p->transform()->SetPosition({0, 5, 0});  // far above the ground: the probe would say no
    Step(3);
    EXPECT_TRUE(p->isGrounded);
    p->Die();
    EXPECT_TRUE(p->isDead);
    EXPECT_EQ(p->camNo, 3);
    // Taken after the first Die, so any event raised by the second one shows as a difference.
    const size_t logged = events.size();
    p->Die();
    EXPECT_EQ(events.size(), logged);
}

// ---- the enemy ----

TEST_F(Parts, SidewaysWalkTakesOneSecondOfRealTimeAtAnyTimeScale) {
    // The same runtime serves both passes, so the objects of the first are destroyed and a frame
    // is stepped before the scene is built again.
    for (float scale : {1.f, 0.05f}) {
        for (auto& o : rt.Objects())
            if (o) Object::Destroy(o.get());
        Step();
        Runner({0, 0, 0});
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition({1, 0, -6});
        auto* anim = go->AddComponent<Animator>();
        auto* e = go->AddComponent<EnemyController>();
        e->action = EnemyController::MOVING::toRightSide;
        Time::SetTimeScale(scale);
        int frames = 0;
        Step();  // first frame: the player is within 1.5 along x, the walk starts
        // The walk goes from x 1 to x 3. Comparing floats exactly works because it must finish on
        // the target itself, and the frame limit keeps a walk that misses it from looping forever.
        while (go->transform()->position().x != 3.f && frames < 200) {
            EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 1) << scale;
            Step();
            ++frames;
        }
        // At a scale of 0.05 a walk on scaled time would need 60 / 0.05 = 1200 frames and run into
        // the limit of 200.
        EXPECT_NEAR(frames, 60, 1) << scale;
        Step();
        EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
        EXPECT_TRUE(anim->GetBool("isMovingRight"));
        EXPECT_EQ(go->transform()->position(), Vector3(3, 0, -6));
    }
}

TEST_F(Parts, EnemyWaitsForThePlayerAlongXOnlyAndDiesOnce) {
    GameObject::Create("Sound")->AddComponent<SoundManager>();
    PlayerController* p = Runner({0, 0, 0});
    GameObject* go = GameObject::Create("Enemy");
    // 30 units away along z, so a distance measured in full would keep the enemy waiting even when
    // the player is close along x.
    go->transform()->SetPosition({5, 0, -30});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    auto* anim = go->AddComponent<Animator>();
    auto* e = go->AddComponent<EnemyController>();
    e->action = EnemyController::MOVING::toProne;
    e->soundDie = {Resources::Load<AudioClip>("Audio/EnemyDeath")};
    GameObject* blood = GameObject::Create("Blood");
    blood->SetActive(false);
    e->bloodFX = ObjectTemplate(blood);
    Step();
    // The player is still 5 away along x, so the enemy goes on waiting.
    EXPECT_TRUE(e->IsRunning("WaitingForActionCo"));
    p->transform()->SetPosition({3.6f, 0, 0});  // 1.4 along x, 30 along z
    Step(2);
    EXPECT_TRUE(anim->GetBool("prone"));
    EXPECT_FALSE(e->IsRunning("WaitingForActionCo"));

    e->TakeDamage(1, {0, 0}, nullptr, {5, 1, -30});
    // Repeats the hit on an enemy that is already dead; it must add neither a second sound nor
    // more blood.
    e->TakeDamage(1, {0, 0}, nullptr, {5, 1, -30});
    EXPECT_TRUE(e->isDead);
    // Off at once here, whereas the enemy in the next test, which has a skeleton and a BodyHitBox,
    // keeps its collider until the body is down.
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_EQ(Plays("EnemyDeath"), 1);
    EXPECT_FLOAT_EQ(PlaysOf("EnemyDeath")[0].volume, 0.5f);
    int bloods = 0;
    for (auto& o : rt.Objects())
        bloods += o && o->GetName() == "Blood";
    EXPECT_EQ(bloods, 2);  // the original and one copy at the hit point
}

TEST_F(Parts, TheHitBoxFollowsTheStanceAndAFallingBodyStopsShotsUntilItIsDown) {
    GameObject* go = GameObject::Create("Enemy");
    go->layer = 7;
    go->transform()->SetPosition({0, 0, 6});
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(go->transform(), false);
    // Gives the model bones, so that there is a pose for the hit box to follow.
    Humanoid::BuildSkeleton(model->transform());
    auto* capsule = go->AddComponent<CapsuleCollider>();
    auto* anim = go->AddComponent<Animator>();
    auto* e = go->AddComponent<EnemyController>();
    go->AddComponent<BodyHitBox>();
    // Rays across the enemy's place, along x, at a height.
    auto hits = [&](float y, int mask) {
        RaycastHit hit;
        // Starts at x -3 and runs 6 units, so it crosses the enemy at x 0 from one side to the
        // other.
        return Physics::Raycast(Vector3(-3, y, 6), Vector3(1, 0, 0), hit, 6, mask);
    };
    // The first mask matches layer 7 set above, as a shot at enemies would; the second has every
    // bit set and so ignores layers.
    const int enemyLayer = 1 << 7, everything = ~0;

    Step();
    EXPECT_EQ(capsule->direction, 1);
    // A centre near 0.95 and a height near 1.93 make the capsule reach from about the ground to
    // 1.91, so the ray at 1.5 meets it.
    EXPECT_NEAR(capsule->center.value().y, 0.95f, 0.05f);
    EXPECT_NEAR(capsule->height, 1.93f, 0.05f);
    EXPECT_TRUE(hits(1.5f, enemyLayer));

    anim->SetBool("isCrouching", true);
    // The capsule follows the pose, which needs some frames to reach the new stance.
    Step(60);
    EXPECT_EQ(capsule->direction, 1);
    EXPECT_LT(capsule->height, 1.6f);
    EXPECT_FALSE(hits(1.65f, enemyLayer));  // over the crouching head

    anim->SetBool("isCrouching", false);
    anim->SetBool("prone", true);
    Step(60);
    EXPECT_EQ(capsule->direction, 2);  // lying along the body
    EXPECT_FALSE(hits(1.f, enemyLayer));
    EXPECT_TRUE(hits(0.2f, enemyLayer));

    // Shot dead: off the enemy layer at once, but still in the way until it is down.
    e->TakeDamage(1, {0, 0}, nullptr, {0, 0.2f, 6});
    EXPECT_EQ(go->layer, 0);
    EXPECT_TRUE(capsule->Enabled());
    // The body left layer 7 when it died, so a ray limited to enemies passes through, while the
    // unmasked one below still meets the collider.
    EXPECT_FALSE(hits(0.2f, enemyLayer));
    EXPECT_TRUE(hits(0.2f, everything));
    // Gives the fall at most 120 frames, two seconds, to finish and release the collider.
    ASSERT_TRUE(StepUntil([&] { return !capsule->Enabled(); }, 120));
    EXPECT_TRUE(anim->HasFallen());
    EXPECT_FALSE(hits(0.2f, everything));
}

TEST_F(Parts, AShotEnemyFlinchesThenFallsTheWayTheShotPushedIt) {
    struct Case {
        const char* name;
        float yaw;        // the enemy's turn
        Vector3 shooter;  // where the shot or blast came from; the enemy stands at (0, 0, 6)
        Vector3 falls;    // the way the body should go down, in the world
    };
    const Case cases[] = {
        {"from the road, faced", 180, {0, 1.6f, 0}, {0, 0, 1}},
        {"from the road, its back turned", 0, {0, 1.6f, 0}, {0, 0, 1}},
        {"a blast at its side", 180, {-2, 0, 6}, {1, 0, 0}},
        {"from behind, turned", 90, {3, 0, 9}, {-0.7071f, 0, -0.7071f}},
    };
    float apart = 0;  // each case stands on its own, well away from the others
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(apart += 20, 0, 0);
        GameObject* go = GameObject::Create("Enemy");
        go->transform()->SetPosition(at + Vector3(0, 0, 6));
        go->transform()->SetEulerAngles({0, c.yaw, 0});
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(go->transform(), false);
        Humanoid::BuildSkeleton(model->transform());
        auto* anim = go->AddComponent<Animator>();
        auto* e = go->AddComponent<EnemyController>();
        GameObject* shooter = GameObject::Create("Shooter");
        shooter->transform()->SetPosition(at + c.shooter);
        Step(2);
        Transform* hips = anim->BoneTransform(Humanoid::Hips);
        Transform* spine = anim->BoneTransform(Humanoid::Spine);
        Transform* shin = anim->BoneTransform(Humanoid::LeftShin);
        ASSERT_TRUE(hips && spine && shin);
        const float standing = hips->position().y;
        const Quaternion hipsUp = hips->rotation(), spineUp = spine->rotation();
        const Quaternion shinRest = shin->localRotation;

        e->TakeDamage(1, {0, 0}, shooter, go->transform()->position() + Vector3(0, 1.3f, 0));
        // The flinch: the chest thrown along the shot before the body has gone down.
        Step(4);
        const Vector3 chest = spine->rotation() * Vector3(0, 1, 0);
        EXPECT_GT(glm::dot(chest - spineUp * Vector3(0, 1, 0), c.falls), 0.08f);
        EXPECT_LT(standing - hips->position().y, 0.1f);
        EXPECT_LT(glm::angle(glm::inverse(hipsUp) * hips->rotation()), glm::radians(10.f));
        // Halfway down the knees have given: not one stiff piece. And on its way down the body
        // only ever leans the way it falls, never round to another side.
        float bent = 0, strayed = 1;
        for (int i = 0; i < 40 && !anim->HasFallen(); ++i) {
            Step();
            bent = std::max(bent, glm::degrees(glm::angle(glm::inverse(shinRest) *
                                                          shin->localRotation.value())));
            Vector3 lean = hips->rotation() * Vector3(0, 1, 0);
            lean.y = 0;
            if (glm::length(lean) > 0.2f)
                strayed = std::min(strayed, glm::dot(glm::normalize(lean), c.falls));
        }
        EXPECT_GT(bent, 25.f);
        EXPECT_GT(strayed, 0.7f);
        ASSERT_TRUE(anim->HasFallen());
        // Down along the push: the body's up lies the way the shot went.
        Vector3 up = hips->rotation() * Vector3(0, 1, 0);
        up.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(up), c.falls), 0.9f) << up.x << " " << up.z;
    }
}

// ---- the action trigger ----

// The shadow lies on the ground under its character wherever the character, or what carries it,
// goes; switched off and on again it finds its place at once.
TEST_F(Parts, ABlobShadowFollowsItsCharacterOverTheGround) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 10});
    Box("Step", {6, 0.5f, 0}, {4, 1, 10});
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* character = GameObject::Create("Character");
    character->transform()->SetParent(carrier->transform(), false);
    GameObject* shadowObject = GameObject::Create("Shadow");
    shadowObject->transform()->SetParent(character->transform(), false);
    auto* shadow = shadowObject->AddComponent<BlobShadow>();
    shadow->groundLayers = 1 << kGroundLayer;
    auto ground = [&] { return shadowObject->transform()->position(); };

    Step(2);
    EXPECT_NEAR(ground().y, 0.015f, 1e-5f);
    character->transform()->localPosition = {6, 1.5f, 0};  // over the step, in the air
    Step(1);
    EXPECT_NEAR(ground().x, 6, 1e-5f);
    EXPECT_NEAR(ground().y, 1.015f, 1e-5f);
    EXPECT_NEAR(shadowObject->transform()->localScale.value().x, 1 - 0.5f / 3, 1e-4f);
    carrier->transform()->localPosition = {-4, 0, 0};  // carried off the step
    Step(1);
    EXPECT_NEAR(ground().x, 2, 1e-5f);
    EXPECT_NEAR(ground().y, 0.015f, 1e-5f);
    shadow->SetEnabled(false);
    carrier->transform()->localPosition = {0, 0, 0};
    Step(1);
    EXPECT_NEAR(ground().y, 0.015f, 1e-5f);  // switched off: carried along, not placed
    shadow->SetEnabled(true);
    Step(1);
    EXPECT_NEAR(ground().x, 6, 1e-5f);
    EXPECT_NEAR(ground().y, 1.015f, 1e-5f);
}

TEST_F(Parts, TriggerAddsExtraBulletsAndSnapsItsCheckpointToTheGround) {
    // Set before the component is added, because the allowance is checked straight afterwards: 7
    // is the trigger's own 5 plus these 2.
    GameManager::ExtraBullets = 2;
    GameObject* go = GameObject::Create("Trigger");
    go->transform()->SetPosition({10, 3, 0});
    auto* t = go->AddComponent<ActionTrigger>();
    EXPECT_EQ(t->allowBullet, 7);

    LogCapture log;
    // There is no ground yet, so the miss is logged and StartPos keeps its value.
    t->SnapStartPosToGround();
    EXPECT_EQ(log.Count("NO HIT"), 1);
    EXPECT_EQ(t->StartPos, Vector3(-4, 0, 0));

    Box("Ground", {0, -0.5f, 0}, {40, 1, 4});
    t->SnapStartPosToGround();
    // StartPos is relative to the trigger at x 10, so -4 means world x 6, which is where the
    // ground is hit.
    EXPECT_EQ(log.Count("Hit: (6.00, 0.00, 0.00), name: Ground"), 1);
    // The hit at world y 0 becomes 0 - 3 = -3 relative to the trigger at height 3, and the
    // remaining 0.02 keeps the point just above the surface.
    EXPECT_NEAR(t->StartPos.y, -2.98f, 1e-4);
    EXPECT_EQ(t->StartPos.x, -4);
}

}  // namespace
