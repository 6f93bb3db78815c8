/*
 * Drives a mirroring component on a row with three children and reads back the child order, rect
 * and scale. Apart from the test that loads JSON, rows come from MakeRow, which fills in the
 * component before activation, because mirroring at creation depends on its fields and on the
 * stored "Language" value. The fixture starts with an empty store, which counts as Arabic, so a
 * row laid out for English is mirrored at once unless 1 is stored first. Later changes arrive
 * through ApplyChange, OnLanguageChange or a store through LanguageSelector; flips add up, while
 * set operations settle.
 */
#include <functional>
#include <string>
#include <vector>

#include "localisation/LeftToRightUi.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Serialization.h"
#include "tests/localisation/LocalisationFixture.h"

namespace LocalisationTest {
namespace {

using Kelvo::LeftToRightUi;
using Change = LeftToRightUi::LTRChangeType;

class Mirroring : public LocalisationFixture {
  protected:
    // A row laid out for English with children A, B, C, and a mirroring component set up by
    // `setup` (created when the row is activated).
    LeftToRightUi* MakeRow(const std::function<void(GameObject&, LeftToRightUi&)>& setup) {
        // The row stays inactive while children and fields are put in place. If it were activated
        // earlier, the component would be created with its default StartingLanguage and
        // ChangeType, and `setup` would come too late to steer the first mirroring.
        row = MakeInactive("Row");
        for (const char* name : {"A", "B", "C"})
            GameObject::Create(name, true)->transform()->SetParent(row->transform(), false);
        RectTransform* r = Rt(row);
        // The horizontal values lie off centre, so each mirrored value differs from its start:
        // anchor 0.2 becomes 0.8, pivot 0.25 becomes 0.75, position 50 becomes -50. A pivot of 0.5
        // or a position of 0 would map to itself and hide an operation that did nothing.
        r->anchorMin = {0.2f, 0.1f};
        r->anchorMax = {0.2f, 0.9f};
        r->pivot = {0.25f, 0.5f};
        r->anchoredPosition = {50, 7};
        r->sizeDelta = {120, 40};
        auto* ltr = row->AddComponent<LeftToRightUi>();
        setup(*row, *ltr);
        row->SetActive(true);
        return ltr;
    }
    // Joins the child names in sibling order, so an untouched row reads "ABC" and a reversed one
    // "CBA".
    std::string Order() const {
        std::string out;
        for (Transform* child : row->transform()->Children())
            out += child->gameObject()->GetName();
        return out;
    }
    // Everything a flip operation may touch.
    struct Pose {
        std::string order;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, offsetMin, offsetMax;
        Vector3 scale;
        // Compares floats exactly. That suits checks that a pose is unchanged, or has changed at
        // all, but not a pose reached by arithmetic, which needs a tolerance.
        bool operator==(const Pose&) const = default;
    };
    Pose Snapshot() const {
        RectTransform* r = Rt(row);
        // Values are matched to the fields of Pose by position. Several neighbours are Vector2, so
        // reordering the fields without reordering this list would still compile and mix them up.
        return {Order(),        r->anchorMin,   r->anchorMax, r->pivot, r->anchoredPosition,
                r->offsetMin(), r->offsetMax(), r->localScale};
    }
    GameObject* row = nullptr;
};

TEST_F(Mirroring, FlipOperationsMirrorOnceAndReturnWhenAppliedTwice) {
    struct Case {
        Change change;
        std::function<void(const Pose& before, const Pose& after)> check;
    };
    const std::vector<Case> cases = {
        {Change::LayoutOrder, [](const Pose&, const Pose& p) { EXPECT_EQ(p.order, "CBA"); }},
        {Change::MinMaxOffset,
         [](const Pose& b, const Pose& p) {
             // The edges swap as well as change sign: a span from 20 to 140 becomes -140 to -20,
             // which keeps the minimum left of the maximum. The expected values come from the
             // start pose because MakeRow sets position, size and pivot, not the offsets.
             EXPECT_FLOAT_EQ(p.offsetMin.x, -b.offsetMax.x);
             EXPECT_FLOAT_EQ(p.offsetMax.x, -b.offsetMin.x);
             EXPECT_FLOAT_EQ(p.offsetMin.y, b.offsetMin.y);
             EXPECT_FLOAT_EQ(p.offsetMax.y, b.offsetMax.y);
         }},
        {Change::AnchorAndPosition,
         [](const Pose&, const Pose& p) {
             EXPECT_FLOAT_EQ(p.anchorMin.x, 0.8f);
             EXPECT_FLOAT_EQ(p.anchorMax.x, 0.8f);
             EXPECT_FLOAT_EQ(p.anchoredPosition.x, -50);
             EXPECT_FLOAT_EQ(p.anchorMin.y, 0.1f);
             EXPECT_FLOAT_EQ(p.anchoredPosition.y, 7);
         }},
        {Change::XPivot,
         [](const Pose&, const Pose& p) {
             EXPECT_FLOAT_EQ(p.pivot.x, 0.75f);
             EXPECT_FLOAT_EQ(p.pivot.y, 0.5f);
             // Only the pivot moves, to 1 - 0.25 = 0.75; the anchored position is not adjusted to
             // make up for it.
             EXPECT_EQ(p.anchoredPosition, Vector2(50, 7));
         }},
        {Change::ScaleX, [](const Pose&, const Pose& p) { EXPECT_EQ(p.scale, Vector3(-1, 1, 1)); }},
    };
    PlayerPrefs::SetInt("Language", 1);  // laid out for English, shown in English: no change
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change));
        // Each case gets a fresh row whose list holds just the operation under test. As nothing is
        // applied at creation, the first ApplyChange starts from the layout MakeRow gave it.
        auto* ltr = MakeRow([&](GameObject&, LeftToRightUi& l) { l.ChangeType = {c.change}; });
        const Pose start = Snapshot();
        EXPECT_EQ(start.order, "ABC");
        ASSERT_TRUE(ltr->ApplyChange(c.change).Ok());
        const Pose once = Snapshot();
        // Catches an operation that reports success without touching anything, before the case's
        // own check looks at the values.
        EXPECT_NE(once, start);
        c.check(start, once);
        ASSERT_TRUE(ltr->ApplyChange(c.change).Ok());
        const Pose twice = Snapshot();
        EXPECT_EQ(twice.order, start.order);
        for (int i = 0; i < 2; ++i) {
            // In floats 1 - (1 - 0.2f) need not give back exactly 0.2f, so a small error is
            // allowed. The offsets are larger numbers and get a wider margin; order and scale must
            // return exactly.
            EXPECT_NEAR(twice.anchorMin[i], start.anchorMin[i], 1e-5f);
            EXPECT_NEAR(twice.anchorMax[i], start.anchorMax[i], 1e-5f);
            EXPECT_NEAR(twice.pivot[i], start.pivot[i], 1e-5f);
            EXPECT_NEAR(twice.offsetMin[i], start.offsetMin[i], 1e-4f);
            EXPECT_NEAR(twice.offsetMax[i], start.offsetMax[i], 1e-4f);
        }
        EXPECT_EQ(twice.scale, start.scale);
        // MakeRow overwrites `row`, so the old row has to go first or it would outlive its only
        // pointer here.
        Object::DestroyImmediate(row);
    }
}

TEST_F(Mirroring, SetOperationsFollowTheLanguage) {
    auto* ltr = MakeRow([](GameObject& go, LeftToRightUi& l) {
        l.ChangeType = {Change::Slider, Change::GridLayout};
        go.AddComponent<Slider>()->SetDirection(Slider::Direction::LeftToRight);
        go.AddComponent<GridLayoutGroup>()->startCorner = GridLayoutGroup::Corner::LowerLeft;
    });
    auto* slider = row->GetComponent<Slider>();
    auto* grid = row->GetComponent<GridLayoutGroup>();
    // Created in Arabic: mirrored once at creation.
    EXPECT_EQ(slider->direction(), Slider::Direction::RightToLeft);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerRight);
    // A set operation applied again in the same language stays where it is.
    ltr->OnLanguageChange();
    EXPECT_EQ(slider->direction(), Slider::Direction::RightToLeft);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerRight);

    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(slider->direction(), Slider::Direction::LeftToRight);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerLeft);
    // Storing English again moves this corner to the left but keeps it upper, so the operation
    // sets the horizontal half and leaves the vertical half as found.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::UpperLeft);
}

TEST_F(Mirroring, ChildAlignmentAlternatesBetweenTheUpperCorners) {
    PlayerPrefs::SetInt("Language", 1);
    auto* ltr = MakeRow([](GameObject& go, LeftToRightUi& l) {
        l.ChangeType = {Change::LayoutChildAlignment};
        go.AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleLeft;
    });
    auto* group = row->GetComponent<HorizontalLayoutGroup>();
    EXPECT_EQ(group->childAlignment, TextAnchor::MiddleLeft);
    // The first change does not mirror MiddleLeft to MiddleRight: it goes to UpperLeft and drops
    // the vertical position. From there each call switches between the two upper corners, although
    // the stored language stays 1 throughout.
    ltr->OnLanguageChange();
    EXPECT_EQ(group->childAlignment, TextAnchor::UpperLeft);
    ltr->OnLanguageChange();
    EXPECT_EQ(group->childAlignment, TextAnchor::UpperRight);
    ltr->OnLanguageChange();
    EXPECT_EQ(group->childAlignment, TextAnchor::UpperLeft);
}

TEST_F(Mirroring, OperationsOnMissingComponentsDoNothing) {
    PlayerPrefs::SetInt("Language", 1);
    auto* ltr = MakeRow([](GameObject&, LeftToRightUi& l) { l.ChangeType = {}; });
    const Pose start = Snapshot();
    // The row carries none of the components these operations work on. Each call must still
    // succeed, and the exact comparison afterwards shows that nothing in the pose moved.
    for (Change c : {Change::Slider, Change::GridLayout, Change::LayoutChildAlignment})
        EXPECT_TRUE(ltr->ApplyChange(c).Ok());
    EXPECT_EQ(Snapshot(), start);
}

TEST_F(Mirroring, LanguageSwitchRemirrorsTheLayout) {
    // Laid out for English, created while Arabic is shown: mirrored at creation.
    auto* ltr = MakeRow([](GameObject&, LeftToRightUi& l) {
        l.ChangeType = {Change::LayoutOrder, Change::AnchorAndPosition};
    });
    EXPECT_EQ(Order(), "CBA");
    EXPECT_FLOAT_EQ(Rt(row)->anchorMin.x, 0.8f);

    // Flips work from the current layout, so the result depends on how many changes were seen: the
    // anchor goes from 0.2 to 0.8 at creation and back to 0.2 here.
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(Order(), "ABC");
    EXPECT_FLOAT_EQ(Rt(row)->anchorMin.x, 0.2f);
    EXPECT_FLOAT_EQ(Rt(row)->anchoredPosition.x, 50);

    // Every store counts, also of the language already shown: the layout flips once more.
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(Order(), "CBA");

    // Once destroyed it listens no more.
    Object::DestroyImmediate(ltr);
    LanguageSelector::SetSelectedLanguage(0);
    EXPECT_EQ(Order(), "CBA");
}

TEST_F(Mirroring, StartingLanguageAndSubscription) {
    // Laid out for Arabic and shown in Arabic: left as it is.
    MakeRow([](GameObject&, LeftToRightUi& l) {
        // ChangeType keeps its default, which includes LayoutOrder, as the reversed second row
        // shows. "ABC" here therefore comes from the matching languages, not from an empty list.
        l.StartingLanguage = LanguageSelector::Languages::Arabic;
        l.SubscribeToLanguageChange = false;
    });
    EXPECT_EQ(Order(), "ABC");
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(Order(), "ABC");  // not subscribed
    Object::DestroyImmediate(row);

    // A stored value outside the enumeration differs from either starting language.
    PlayerPrefs::SetInt("Language", 2);
    MakeRow([](GameObject&, LeftToRightUi& l) {
        l.StartingLanguage = LanguageSelector::Languages::Arabic;
    });
    EXPECT_EQ(Order(), "CBA");
}

TEST_F(Mirroring, ValueOutsideTheEnumerationFailsAndTheRestStillApplies) {
    PlayerPrefs::SetInt("Language", 1);
    auto* ltr = MakeRow([](GameObject&, LeftToRightUi& l) {
        l.ChangeType = {static_cast<Change>(42), Change::ScaleX};
    });
    // A direct call hands the failure back to its caller, whereas a language change logs it. The
    // capture opens between the two, so the single error counted belongs to the language change.
    auto failed = ltr->ApplyChange(static_cast<Change>(42));
    ASSERT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("changeType"), std::string::npos);

    LogCapture cap;
    ltr->OnLanguageChange();
    EXPECT_EQ(cap.Messages(LogType::Error).size(), 1u);
    EXPECT_TRUE(cap.Contains("changeType"));
    // The bad entry stands first in the list, so -1 proves that the component went on to ScaleX
    // after it.
    EXPECT_EQ(row->transform()->localScale.value().x, -1);
}

TEST_F(Mirroring, ChangeTypesLoadByName) {
    const Json scene = Json::parse(R"([{
        "name": "Row", "rect": {},
        "components": [{"type": "LeftToRightUi", "fields": {
            "StartingLanguage": "Arabic", "SubscribeToLanguageChange": false,
            "ChangeType": ["ScaleX", "XPivot", 5]}}]}])");
    LogCapture cap;
    auto roots = BuildObjects(scene, nullptr, nullptr, "test");
    ASSERT_EQ(roots.size(), 1u);
    auto* ltr = roots[0]->GetComponent<LeftToRightUi>();
    ASSERT_NE(ltr, nullptr);
    EXPECT_EQ(ltr->StartingLanguage, LanguageSelector::Languages::Arabic);
    EXPECT_FALSE(ltr->SubscribeToLanguageChange);
    // Names and plain numbers are both accepted: 5 loads as XPivot without an error, and the
    // duplicate is kept, giving three entries. Renumbering the enumeration would change what a
    // saved number means.
    EXPECT_EQ(ltr->ChangeType,
              (std::vector<Change>{Change::ScaleX, Change::XPivot, Change::XPivot}));
    EXPECT_TRUE(cap.Messages(LogType::Error).empty());
}

}  // namespace
}  // namespace LocalisationTest
