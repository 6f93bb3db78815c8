/*
 * Exercises the object pool through its whole cycle: copies are made from one inactive template,
 * handed out active, and taken back by a reset. The pool's list order decides who is reused next,
 * while ActiveCount is a running count that can drift from what is really active. The tests
 * therefore compare both the list and the count after each step. The fixture owns the runtime and
 * the template, and each test builds its own pool on top of them.
 */
#include "core/ObjectPooler.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"

namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Kelvo::Common::ObjectPooler;
using Kelvo::Common::PoolObjectBase;

// Adds nothing to the base; Reflect forwards so that the registered type describes the base's
// members.
class Pellet : public PoolObjectBase {
  public:
    static void Reflect(Engine::TypeBuilder& t) { PoolObjectBase::Reflect(t); }
};

class ObjectPoolerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::TypeRegistry::Register<Pellet>("Pellet");
        original = GameObject::Create("Pellet");
        original->AddComponent<Pellet>();
        // The template is inactive, so a copy found active must have been switched on by the pool.
        original->SetActive(false);
        shown = GameObject::Create("Shown")->transform();
        hidden = GameObject::Create("Hidden")->transform();
    }
    // Declared first, so it is constructed before SetUp creates any object and destroyed after the
    // other members.
    App::HeadlessRuntime rt;
    GameObject* original = nullptr;
    Engine::Transform* shown = nullptr;
    Engine::Transform* hidden = nullptr;
};

TEST_F(ObjectPoolerTest, PrePooledObjectsAreHandedOutInOrderThenNewOnesAreMade) {
    // Three copies are made up front. The second flag turns generated ids on, and the last
    // argument is the parent where idle objects wait.
    ObjectPooler<Pellet> pool(original, 3, shown, false, true, {}, hidden);
    ASSERT_EQ(pool.PooledObjectsCount(), 3);
    EXPECT_EQ(pool.ActiveCount(), 0);
    for (auto& ref : pool.PooledObjects) {
        EXPECT_FALSE(ref->gameObject()->ActiveSelf());
        EXPECT_EQ(ref->transform()->parent(), hidden)
            << "pre-pooled objects wait under the inactive parent";
        EXPECT_EQ(ref->gameObject()->GetName(), std::to_string(ref->ObjectUniqueId));
    }
    for (int i = 0; i < 3; ++i) {
        Pellet* p = pool.GetObject();
        EXPECT_EQ(p, pool.PooledObjects[i].Get());
        EXPECT_TRUE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(p->transform()->parent(), shown);
    }
    // All three are out and no cap is set, so the list grows from 3 to 4.
    Pellet* fourth = pool.GetObject();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(pool.PooledObjectsCount(), 4);
    EXPECT_EQ(pool.ActiveCount(), 4);
    EXPECT_EQ(shown->GetChild(shown->childCount() - 1), fourth->transform()) << "last sibling";
    EXPECT_EQ(pool.GetAllActive().size(), 4u);

    pool.ResetAllPooledObjects();
    EXPECT_FALSE(pool.IsAnyActive());
    EXPECT_TRUE(pool.GetAllActive().empty());
    // The object made on demand goes to the hidden parent just like the pre-pooled ones.
    EXPECT_EQ(fourth->transform()->parent(), hidden);
    EXPECT_EQ(pool.GetObject(), pool.PooledObjects[0].Get()) << "returned objects are reused first";
}

TEST_F(ObjectPoolerTest, ACapRecyclesTheOldestWithoutCountingIt) {
    ObjectPooler<Pellet> pool(original, 0, shown);
    // With a cap of 2 the third request finds the list [first, second] full. It takes the front
    // one and leaves [second, first], still two objects and two active.
    pool.MaxPooledObjects = 2;
    Pellet* first = pool.GetObject();
    Pellet* second = pool.GetObject();
    Pellet* again = pool.GetObject();
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.PooledObjectsCount(), 2);
    EXPECT_EQ(pool.PooledObjects.back().Get(), first) << "moved to the end of the list";
    EXPECT_EQ(pool.PooledObjects.front().Get(), second);
    // The two orders run opposite ways: a recycled object goes last in the list but first among
    // its siblings, whereas a newly made one becomes the last sibling.
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0) << "moved to the first sibling position";
    EXPECT_EQ(pool.ActiveCount(), 2);
}

TEST_F(ObjectPoolerTest, RangesAndIdsChangeNothingWhenOutOfReach) {
    ObjectPooler<Pellet> pool(original, 0, shown);
    pool.GetObject();
    pool.GetObject();

    struct Case {
        int start, count;
        bool error;
    };
    // Two objects are out. An empty range is accepted, {1, 2} would end at 3, past the list, and
    // the last case has a start plus count that overflows int. A refused range must leave both
    // objects active.
    for (Case c : {Case{0, 0, false}, Case{1, 2, true}, Case{-1, 1, true}, Case{0, -1, true},
                   Case{2147483647, 1, true}}) {
        LogCapture cap;
        pool.ResetRange(c.start, c.count);
        EXPECT_EQ(cap.Count("[ObjectPooler]::ResetRange : Index out of range."), c.error ? 1 : 0)
            << c.start << "," << c.count;
        EXPECT_EQ(pool.ActiveCount(), 2);
    }
    pool.ResetRange(0, 1);
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_FALSE(pool.PooledObjects[0]->gameObject()->ActiveSelf());

    const int id = pool.PooledObjects[0]->ObjectUniqueId;
    // Ids are generated, so the probe switches to 54321 in case the real id happens to be 12345.
    // An unknown id returns null and leaves the count alone.
    EXPECT_EQ(pool.GetObjectById(id == 12345 ? 54321 : 12345), nullptr);
    EXPECT_EQ(pool.ActiveCount(), 1);
    // Asking by id wakes an idle object and counts it, taking the count from 1 to 2.
    EXPECT_EQ(pool.GetObjectById(id), pool.PooledObjects[0].Get());
    EXPECT_TRUE(pool.PooledObjects[0]->gameObject()->ActiveSelf());
    EXPECT_EQ(pool.ActiveCount(), 2);
}

TEST_F(ObjectPoolerTest, AnObjectAskedForByIdAgainIsCountedOnceAndRangesStayInTheList) {
    ObjectPooler<Pellet> pool(original, 2, shown, false, true, {}, hidden);
    const int id = pool.PooledObjects[1]->ObjectUniqueId;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool.GetObjectById(id), pool.PooledObjects[1].Get());
    EXPECT_EQ(pool.ActiveCount(), 1) << "one object is out, however often it was asked for";
    // Object 1 is already out, so this hands out object 0.
    pool.GetObject();
    EXPECT_EQ(pool.ActiveCount(), 2);

    // An object switched off behind the pool's back is counted again when handed out, so the
    // count can pass the list; a range still never reaches past its end.
    pool.PooledObjects[0]->gameObject()->SetActive(false);
    // Object 0 looks idle and is reused, so the count goes from 2 to 3 while the list still holds
    // two.
    pool.GetObject();
    ASSERT_EQ(pool.ActiveCount(), 3);
    {
        LogCapture cap;
        // The range fits the count of 3 but not the list of 2, so it is refused whole and nothing
        // is reset.
        pool.ResetRange(0, 3);
        EXPECT_EQ(cap.Count("[ObjectPooler]::ResetRange : Index out of range."), 1);
        EXPECT_EQ(pool.ActiveCount(), 3);
    }
    // Two resets take the count from 3 to 1, although no object is active any more.
    pool.ResetRange(0, 2);
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_TRUE(pool.GetAllActive().empty());
}

TEST_F(ObjectPoolerTest, WithoutATemplateItReportsAndStaysEmpty) {
    LogCapture cap;
    // The cast gives the null a type, so the constructor taking a GameObject is chosen. The
    // capture is opened first because that constructor already reports.
    ObjectPooler<Pellet> pool(static_cast<GameObject*>(nullptr), 3);
    EXPECT_EQ(cap.Count("Pooled Object CAN NOT BE NULL!!"), 1);
    EXPECT_EQ(pool.PooledObjectsCount(), 0);
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_EQ(cap.Count("Pooled Object is invalid."), 1);
}

TEST_F(ObjectPoolerTest, WithoutGeneratedIdsObjectsAreNamedByTheirId) {
    // Set on the template before the pool copies it. With id generation off both copies keep the
    // 7, so ids are then not unique within the pool.
    original->GetComponent<Pellet>()->ObjectUniqueId = 7;
    ObjectPooler<Pellet> pool(original, 2, nullptr, false, false);
    for (auto& ref : pool.PooledObjects) {
        EXPECT_EQ(ref->ObjectUniqueId, 7);
        EXPECT_EQ(ref->gameObject()->GetName(), "7");
    }
}

}  // namespace
