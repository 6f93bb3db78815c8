// The closed-form cast against Bullet's own continuous convex cast, shape by shape: the same hit
// or miss, the same distance to within 0.1 mm, the same normal and contact point.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/ConvexCast.h"

using namespace Engine::PhysicsDetail;

namespace {

struct BulletAnswer : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        normal = r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    bool hit = false;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// What Bullet's sweep of `moving` from `from` to `to` finds on `target` standing at `at`.
BulletAnswer Bullet(const btConvexShape& moving, const btVector3& from, const btVector3& to,
                    btConvexShape& target, const btTransform& at) {
    btCollisionObject object;
    object.setCollisionShape(&target);
    object.setWorldTransform(at);
    BulletAnswer answer;
    btCollisionWorld::objectQuerySingle(&moving, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &object,
                                        &target, at, answer, 0);
    return answer;
}

struct BulletRay : btCollisionWorld::RayResultCallback {
    BulletRay() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        normal = r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    bool hit = false;
    btVector3 normal{0, 0, 0};
};

// What Bullet's ray test (as the world asks for it) finds on `target` standing at `at`.
BulletRay BulletRayTest(const btVector3& from, const btVector3& to, btConvexShape& target,
                        const btTransform& at) {
    btCollisionObject object;
    object.setCollisionShape(&target);
    object.setWorldTransform(at);
    BulletRay answer;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, &target,
                                    at, answer);
    return answer;
}

// Shapes as the world builds them (boxes with a 4 mm margin).
std::unique_ptr<btConvexShape> Box(btVector3 half) {
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(btScalar(0.004), box->getMargin()));
    return box;
}

struct Case {
    std::string name;
    std::shared_ptr<btConvexShape> moving;
    btVector3 from, to;
    std::shared_ptr<btConvexShape> target;
    btTransform at;
};

// How two answers of a hit compare. Bullet's casts stop anywhere within 1 mm of the contact, and
// its GJK measures a far gap a little short now and then, so one hit in a few hundred may stand
// farther off than 0.1 mm; none may stand off by more than Bullet's own millimetre. A cast that
// grazes a surface meets it at a point the gap hardly decides: there only the gap along the
// surface's normal is compared, and the distance along the motion only when it comes at the
// surface from more than 10 degrees.
struct Tally {
    int total = 0, answered = 0, hits = 0, grazing = 0, wider = 0;

    void Hit(const btVector3& motion, btScalar mine, btScalar theirs, const btVector3& normal) {
        ++hits;
        const btScalar length = motion.length(), closing = -motion.dot(normal);
        btScalar apart = std::abs(mine - theirs) * closing;
        if (closing > length * std::sin(btRadians(10)))
            apart = std::max(apart, std::abs(mine - theirs) * length);
        else
            ++grazing;
        EXPECT_LT(apart, 1e-3f);
        if (apart > 1e-4f) ++wider;
    }
    void Expect(const char* what) const {
        std::printf("%d of %d %s answered in closed form: %d hits (%d grazing), %d beyond 0.1 mm\n",
                    answered, total, what, hits, grazing, wider);
        // Only shapes whose cores meet on the way are left to Bullet.
        EXPECT_GT(answered, total * 9 / 10);
        EXPECT_GT(hits, answered / 3);
        EXPECT_LE(wider, hits / 200);
    }
};

void ExpectSameAsBullet(const Case& c, Tally& tally) {
    SCOPED_TRACE(c.name);
    ++tally.total;
    CastHit mine;
    const CastAnswer answer = CastConvex(*c.moving, c.from, c.to, *c.target, c.at, mine);
    if (answer == CastAnswer::Unknown) return;
    ++tally.answered;
    const BulletAnswer theirs = Bullet(*c.moving, c.from, c.to, *c.target, c.at);
    ASSERT_EQ(answer == CastAnswer::Hit, theirs.hit);
    if (!theirs.hit) return;
    tally.Hit(c.to - c.from, mine.fraction, theirs.m_closestHitFraction, theirs.normal);
    EXPECT_GT(mine.normal.dot(theirs.normal), 0.9999f);
    // A capsule lying along a face touches it all along: only the face is the same.
    const btVector3 apart = mine.point - theirs.point;
    if (c.moving->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        EXPECT_LT(apart.length(), 1e-3f);
    else
        EXPECT_LT(std::abs(apart.dot(theirs.normal)), 1e-3f);
}

btTransform At(btVector3 origin, btQuaternion rotation = btQuaternion::getIdentity()) {
    return btTransform(rotation, origin);
}

// A small generator of its own, so the cases are the same on every library.
struct Numbers {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    float Next(float low, float high) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<float>(state >> 40) / static_cast<float>(1 << 24);
    }
    btVector3 Vector(float low, float high) {
        return {Next(low, high), Next(low, high), Next(low, high)};
    }
};

}  // namespace

// The shapes the game sweeps (the mover's capsule, the probes' spheres) against those it meets,
// in the moves it makes: landing on ground, walking into walls and steps, over box edges and
// corners, onto ramps and other characters, starting close, moving away.
TEST(ConvexCast, MeetsWhatBulletsCastMeets) {
    auto mover = std::make_shared<btCapsuleShape>(0.48f, 0.84f);  // radius with skin, core
    auto probe = std::make_shared<btSphereShape>(0.36f);
    std::shared_ptr<btConvexShape> ground = Box({20, 0.5f, 5});
    std::shared_ptr<btConvexShape> crate = Box({0.5f, 0.5f, 0.5f});
    std::shared_ptr<btConvexShape> wall = Box({0.25f, 2, 3});
    auto enemy = std::make_shared<btCapsuleShape>(0.4f, 1.0f);
    auto log = std::make_shared<btCapsuleShapeX>(0.3f, 3.0f);
    auto ball = std::make_shared<btSphereShape>(0.7f);
    const btQuaternion tilt(btVector3(0, 0, 1), 0.35f), turn(btVector3(0, 1, 0), 0.6f);
    const btQuaternion skew = turn * btQuaternion(btVector3(1, 0, 0), 0.4f);
    const btTransform floor = At({0, -0.5f, 0});
    // The mover's centre stands 0.9 above its feet; on the floor it rests 2 mm up.
    const float rest = 0.9f + 0.002f;
    std::vector<Case> cases = {
        {"lands on the floor", mover, {0, 1.5f, 0}, {0, 0.5f, 0}, ground, floor},
        {"falls short of the floor", mover, {0, 2.5f, 0}, {0, 1.5f, 0}, ground, floor},
        {"down pass while running", mover, {1, rest, 0}, {1.08f, rest - 0.005f, 0}, ground, floor},
        {"starts within a millimetre", mover, {1, 0.9005f, 0}, {1, 0.89f, 0}, ground, floor},
        {"rises off the floor", mover, {1, rest, 0}, {1, rest + 0.3f, 0}, ground, floor},
        {"walks into a wall", mover, {-1, rest, 0}, {0.5f, rest, 0.2f}, wall, At({1, 2, 0})},
        {"walks along a wall", mover, {0, rest, 0}, {0, rest, 2}, wall, At({0.74f, 2, 0})},
        {"meets a crate's top edge",
         mover,
         {-1, 1.6f, 0},
         {0.2f, 1.2f, 0},
         crate,
         At({0.6f, 0.5f, 0})},
        {"meets a crate's corner",
         mover,
         {-1, 1.3f, -1},
         {0.3f, 1.1f, 0.3f},
         crate,
         At({0.7f, 0.5f, 0.7f})},
        {"drops onto a crate's edge",
         mover,
         {0.05f, 2.5f, 0},
         {0.05f, 1, 0},
         crate,
         At({0.9f, 0.5f, 0})},
        {"lands on a ramp", mover, {0, 2.5f, 0}, {0.2f, 0.8f, 0}, ground, At({0, 0, 0}, tilt)},
        {"walks up against a turned box",
         mover,
         {-2, rest, 0.3f},
         {0, rest, 0.5f},
         crate,
         At({0, 0.5f, 0}, skew)},
        {"bumps into an enemy", mover, {-2, rest, 0.1f}, {0, rest, 0.1f}, enemy, At({0, 0.9f, 0})},
        {"passes beside an enemy",
         mover,
         {-2, rest, 1.2f},
         {2, rest, 1.2f},
         enemy,
         At({0, 0.9f, 0})},
        {"steps onto a log",
         mover,
         {-2, rest + 0.3f, 0},
         {0, rest + 0.1f, 0},
         log,
         At({0, 0.3f, 0}, turn)},
        {"falls onto a ball", mover, {0.3f, 4, 0.2f}, {0.3f, 1, 0.2f}, ball, At({0, 0.7f, 0})},
        {"probe finds the floor", probe, {2, 1, 0}, {2, 0, 0}, ground, floor},
        {"probe finds a crate's edge",
         probe,
         {1.2f, 2, 0.1f},
         {1.2f, 1, 0.1f},
         crate,
         At({0.9f, 0.5f, 0})},
        {"probe finds a ramp", probe, {0.5f, 2, 0}, {0.5f, 1, 0}, ground, At({0, 0, 0}, tilt)},
        {"probe over nothing", probe, {0, 2, 7}, {0, 1, 7}, ground, floor},
        {"probe finds an enemy's head",
         probe,
         {0.2f, 3, 0},
         {0.2f, 1.5f, 0},
         enemy,
         At({0, 0.9f, 0})},
    };
    // And many moves of each kind between shapes placed at random.
    Numbers n;
    const std::vector<std::pair<std::string, std::shared_ptr<btConvexShape>>> movers = {
        {"capsule", mover},
        {"sphere", probe},
        {"small sphere", std::make_shared<btSphereShape>(0.05f)}};
    const std::vector<std::pair<std::string, std::shared_ptr<btConvexShape>>> targets = {
        {"box", crate},     {"flat box", Box({3, 0.2f, 2})}, {"tall box", wall},
        {"capsule", enemy}, {"lying capsule", log},          {"sphere", ball}};
    for (const auto& [moverName, moving] : movers)
        for (const auto& [targetName, target] : targets)
            for (int i = 0; i < 150; ++i) {
                const btVector3 axis = n.Vector(-1, 1);
                const btQuaternion rotation = axis.length() > 0.01f
                                                  ? btQuaternion(axis.normalized(), n.Next(0, 3.1f))
                                                  : btQuaternion::getIdentity();
                const btVector3 from = n.Vector(-3, 3);
                // Aimed near the target, so most of them meet it.
                const btVector3 to = n.Vector(-1, 1) + (n.Vector(0, 1) - from) * n.Next(0.3f, 1.5f);
                cases.push_back({moverName + " at " + targetName + " " + std::to_string(i), moving,
                                 from, to, target, At(n.Vector(-0.3f, 0.3f), rotation)});
            }
    Tally tally;
    for (const Case& c : cases)
        ExpectSameAsBullet(c, tally);
    tally.Expect("casts");
}

// Where the cores themselves overlap, Bullet's penetration solver must decide.
TEST(ConvexCast, CoresThatOverlapAreLeftToBullet) {
    btCapsuleShape mover(0.48f, 0.84f);
    btBoxShape crate(btVector3(0.5f, 0.5f, 0.5f));
    CastHit hit;
    EXPECT_EQ(CastConvex(mover, {0, 0.2f, 0}, {1, 0.2f, 0}, crate, At({0, 0, 0}), hit),
              CastAnswer::Unknown);
    btCylinderShape drum(btVector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(CastConvex(mover, {-3, 0, 0}, {0, 0, 0}, drum, At({0, 0, 0}), hit),
              CastAnswer::Unknown);
}

// Rays as the aim and the ground probes cast them, against the same shapes.
TEST(ConvexCast, RaysMeetWhatBulletsRaysMeet) {
    std::vector<std::pair<std::string, std::shared_ptr<btConvexShape>>> targets = {
        {"box", Box({0.5f, 0.5f, 0.5f})},
        {"flat box", Box({3, 0.2f, 2})},
        {"enemy", std::make_shared<btCapsuleShape>(0.4f, 1.0f)},
        {"log", std::make_shared<btCapsuleShapeZ>(0.3f, 3.0f)},
        {"ball", std::make_shared<btSphereShape>(0.7f)}};
    Numbers n;
    Tally tally;
    for (const auto& [name, target] : targets)
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE(name + " " + std::to_string(i));
            const btVector3 axis = n.Vector(-1, 1);
            const btQuaternion rotation = axis.length() > 0.01f
                                              ? btQuaternion(axis.normalized(), n.Next(0, 3.1f))
                                              : btQuaternion::getIdentity();
            const btTransform at = At(n.Vector(-0.3f, 0.3f), rotation);
            const btVector3 from = n.Vector(-4, 4);
            const btVector3 to = from + (n.Vector(-0.6f, 0.6f) - from) * n.Next(0.5f, 30);
            ++tally.total;
            CastHit mine;
            const CastAnswer answer = CastRay(from, to, *target, at, mine);
            if (answer == CastAnswer::Unknown) continue;
            ++tally.answered;
            const BulletRay theirs = BulletRayTest(from, to, *target, at);
            ASSERT_EQ(answer == CastAnswer::Hit, theirs.hit);
            if (!theirs.hit) continue;
            tally.Hit(to - from, mine.fraction, theirs.m_closestHitFraction, theirs.normal);
            EXPECT_GT(mine.normal.dot(theirs.normal), 0.9999f);
        }
    tally.Expect("rays");
}
