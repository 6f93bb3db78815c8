/*
 * Checks where the layout code puts rectangles, in screen pixels with the origin at the bottom
 * left and y pointing up. The tests build a small tree under a canvas, run UiSystem::UpdateLayout
 * where groups, fitters or scalers have to act, and compare the result with numbers worked out by
 * hand for the 540 x 960 screen. They go from plain anchors through nesting and canvas scaling to
 * grids, stacks, wrapped text and scrolling. Centred parents of 300 units start at x = 120, which
 * many of the expected values build on.
 */
#include <cmath>

#include "tests/platform/gui/GuiFixture.h"

namespace GuiTest {
namespace {

using Layout = GuiFixture;

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

// Expected values come from anchor, position, size and pivot in turn. For the first case the
// anchor (270, 480) plus (10, -20) puts the pivot at (280, 460); as that is the top-left corner,
// the bottom lies 50 lower, at 410. For the inset case the size is 540 - 40 by 960 - 60, or 500 x
// 900, and its centre is (260, 490), so the rectangle starts at (10, 40).
TEST_F(Layout, ScreenRectanglesFollowAnchorsPivotPositionAndSize) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect screen;
    } cases[] = {
        // Point anchors: the pivot sits at anchor + position.
        {"centre, top-left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {10, -20},
         {100, 50},
         {280, 410, 100, 50}},
        {"bottom-right corner, own corner pivot",
         {1, 0},
         {1, 0},
         {1, 0},
         {-5, 5},
         {40, 30},
         {495, 5, 40, 30}},
        {"top edge, centre pivot",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 0.5f},
         {0, -100},
         {200, 80},
         {170, 820, 200, 80}},
        // Stretched anchors: the size adds to the anchored span.
        {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"stretched, inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, 10},
         {-40, -60},
         {10, 40, 500, 900}},
        {"bottom band", {0, 0}, {1, 0.25f}, {0, 0}, {20, 0}, {-40, 10}, {20, 0, 500, 250}},
    };
    for (const Case& c : cases) {
        GameObject* go = MakeRect(c.what, canvas, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        ExpectRect(RectTransformUtility::ScreenRect(Rt(go)), c.screen, c.what);
    }
}

TEST_F(Layout, NestedElementsAndOffsetsComposeAndTransformsFollowTheLayout) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeFull("Panel", canvas);
    // Offsets run from the anchors to the matching corners. The left and bottom edges come to 10
    // and 20, the right and top edges to 540 - 30 = 510 and 960 - 40 = 920, which leaves 500 x
    // 900.
    Rt(panel)->SetOffsetMin({10, 20});
    Rt(panel)->SetOffsetMax({-30, -40});
    GameObject* corner = MakeRect("Corner", Rt(panel), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
    Rt(corner)->localScale = Vector3(2, 2, 1);  // scales around its pivot, the corner itself

    ExpectRect(RectTransformUtility::ScreenRect(Rt(panel)), {10, 20, 500, 900}, "panel");
    // The pivot sits on the panel's bottom-right corner, (510, 20). Doubling the 50 x 50 size
    // around it grows the element to the left and upwards, so x is 510 - 100 = 410 while y stays
    // at 20.
    ExpectRect(RectTransformUtility::ScreenRect(Rt(corner)), {410, 20, 100, 100}, "corner");
    EXPECT_EQ(RectTransformUtility::PivotOnScreen(Rt(corner)), Vector2(510, 20));

    // After a layout pass, Transform positions are the pivots in screen pixels.
    UiSystem::UpdateLayout();
    EXPECT_NEAR(corner->transform()->position().x, 510, 0.01f);
    EXPECT_NEAR(corner->transform()->position().y, 20, 0.01f);
    // The canvas reports the middle of the screen, 540 / 2, as its pivot is central.
    EXPECT_NEAR(canvas->transform()->position().x, 270, 0.01f);

    // A position set through the Transform moves the element's rectangle.
    corner->transform()->SetPosition({300, 200, 0});
    // A second pass must keep the new position, not bring back the one that came from the old
    // anchored position. With the pivot at the right end of the bottom edge, 300 becomes a left
    // edge of 200.
    UiSystem::UpdateLayout();
    ExpectRect(RectTransformUtility::ScreenRect(Rt(corner)), {200, 200, 100, 100}, "moved");
    EXPECT_NEAR(corner->transform()->position().x, 300, 0.01f);
}

// The width ratio is 540 / 1080 = 0.5 and, on the 1200 high screen, the height ratio is 1200 /
// 1920 = 0.625. Match 0 takes the first and match 1 the second; expand takes the smaller, shrink
// the larger. The blend averages the logarithms: 0.5 and 2 have base-2 logarithms -1 and 1, whose
// middle is 0, hence a scale of 1, where a plain average would give 1.25.
TEST_F(Layout, CanvasScalerMatchesWidthOrHeightOfTheReference) {
    struct Case {
        const char* what;
        Vector2 screen;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    } cases[] = {
        {"half width", {540, 960}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        {"taller, by width",
         {540, 1200},
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
         0,
         0.5f},
        {"taller, by height",
         {540, 1200},
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
         1,
         0.625f},
        // Halfway in log space between 0.5 and 2.
        {"blend", {540, 3840}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.f},
        {"expand", {540, 1200}, CanvasScaler::ScreenMatchMode::Expand, 0, 0.5f},
        {"shrink", {540, 1200}, CanvasScaler::ScreenMatchMode::Shrink, 0, 0.625f},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Anchored and pivoted at the bottom-left corner, so its place on screen is its own numbers
    // times the scale, whatever the screen's shape.
    GameObject* box = MakeRect("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(int(c.screen.x), int(c.screen.y));
        // Both settings are written for every case because the canvas and scaler are shared
        // between them.
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        UiSystem::UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The root rectangle is the screen in reference units; children scale with it.
        EXPECT_NEAR(Rt(canvas)->rect().width, c.screen.x / c.scale, 0.01f);
        // At scale 0.5 a 1200 pixel high screen is 2400 units high, more than the reference's
        // 1920.
        EXPECT_NEAR(Rt(canvas)->rect().height, c.screen.y / c.scale, 0.01f);
        ExpectRect(RectTransformUtility::ScreenRect(Rt(box)),
                   {100 * c.scale, 100 * c.scale, 200 * c.scale, 100 * c.scale}, c.what);
    }
}

// The block of cells is 200 x 200. Centred, it starts 50 in from the grid's corner, at (170, 380),
// so its upper right cell is at (270, 480) and the next one, going left, at (170, 480). In the
// last case the block is pushed to the right and starts at (220, 330); filling by columns puts
// cell 1 above cell 0.
TEST_F(Layout, GridPlacesCellsFromItsStartCornerAndAlignsTheBlock) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        const char* what;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        TextAnchor alignment;
        Vector2 firstTwo[2];  // bottom-left corners of cells 0 and 1 on screen
    } cases[] = {
        // A 300 x 300 grid at (120, 330); two columns of 100 cells leave 100 spare each way.
        {"upper right, centred",
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         TextAnchor::MiddleCenter,
         {{270, 480}, {170, 480}}},
        {"upper left, top-left",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         TextAnchor::UpperLeft,
         {{120, 530}, {220, 530}}},
        {"lower left by columns, bottom-right",
         GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Vertical,
         TextAnchor::LowerRight,
         {{220, 330}, {220, 430}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* gridObject = MakeRect(c.what, canvas, {0, 0}, {300, 300});
        auto* grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 2;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        std::vector<GameObject*> cells;
        // Four cells fill two rows of two. They start at 10 x 10, so a width of 100 shows that the
        // grid sized them.
        for (int i = 0; i < 4; ++i)
            cells.push_back(MakeRect("Cell" + std::to_string(i), grid, {0, 0}, {10, 10}));
        UiSystem::UpdateLayout();
        for (int i = 0; i < 2; ++i) {
            Rect r = RectTransformUtility::ScreenRect(Rt(cells[i]));
            EXPECT_NEAR(r.x, c.firstTwo[i].x, 0.01f) << "cell " << i;
            EXPECT_NEAR(r.y, c.firstTwo[i].y, 0.01f) << "cell " << i;
            EXPECT_NEAR(r.width, 100, 0.01f);
        }
        // The next case puts its grid in the same place, so this one is switched off first.
        gridObject->SetActive(false);
    }
}

TEST_F(Layout, VerticalGroupStacksChildrenAndTheFitterSizesTheParent) {
    Canvas* canvas = MakeCanvas();
    // Hung by its top edge from the top of the screen, so the list grows downwards when the fitter
    // changes its height from 10 to 125.
    GameObject* list = MakeRect("List", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> rows;
    for (float h : {40.f, 60.f}) {
        GameObject* row = MakeRect("Row", group, {0, 0}, {10, 10});
        // The row's height comes from this preferred value and replaces the 10 it was made with.
        row->AddComponent<LayoutElement>()->preferredHeightValue = h;
        rows.push_back(row);
    }
    UiSystem::UpdateLayout();
    EXPECT_NEAR(Rt(list)->rect().height, 10 + 40 + 5 + 60 + 10, 0.01f);
    ExpectRect(RectTransformUtility::ScreenRect(Rt(rows[0])), {130, 960 - 10 - 40, 280, 40},
               "row 0");
    // The second row's top is 55 below the list's: padding 10, first row 40, spacing 5. Its width
    // is 300 less the padding on both sides.
    ExpectRect(RectTransformUtility::ScreenRect(Rt(rows[1])), {130, 960 - 55 - 60, 280, 60},
               "row 1");

    // Children the group does not size keep their own size and follow the child alignment.
    auto* h =
        MakeRect("Row of icons", canvas, {0, 0}, {300, 100})->AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    h->spacing = 10;
    h->childAlignment = TextAnchor::MiddleRight;
    GameObject* a = MakeRect("A", h, {0, 0}, {50, 20});
    GameObject* b = MakeRect("B", h, {0, 0}, {50, 20});
    UiSystem::UpdateLayout();
    // The icons take 50 + 10 + 50 = 110 units and end at the group's right edge, 420. Vertically
    // they are centred on 480, so a height of 20 starts at 470.
    ExpectRect(RectTransformUtility::ScreenRect(Rt(a)), {420 - 110, 470, 50, 20}, "A");
    ExpectRect(RectTransformUtility::ScreenRect(Rt(b)), {420 - 50, 470, 50, 20}, "B");
}

// Width has to be settled before height: the label gets the column's 120 units, wraps to them, and
// only then has the preferred height that the fitter hands to the column.
TEST_F(Layout, TextHeightFollowsTheWidthTheGroupGivesIt) {
    Canvas* canvas = MakeCanvas();
    auto* group =
        MakeRect("Column", canvas, {0, 0}, {120, 10})->AddComponent<VerticalLayoutGroup>();
    group->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto* text = MakeRect("Label", group, {0, 0}, {10, 10})->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "one two three four five six seven";
    UiSystem::UpdateLayout();
    EXPECT_NEAR(Rt(text)->rect().width, 120, 0.01f);
    EXPECT_GT(text->Layout().lines.size(), 2u);
    EXPECT_NEAR(Rt(group)->rect().height, text->preferredHeight(), 0.01f);
    EXPECT_GT(text->preferredWidth(), 120);  // unwrapped, it would be wider
}

// The content is 600 high in a view of 200, so 400 can be scrolled. Position 1 is the top, with
// the content at y = 0, and moving towards 0 lifts the content: 0.25 gives (1 - 0.25) * 400 = 300.
TEST_F(Layout, ScrollRectNormalizedPositionsMoveTheContent) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = MakeRect("View", canvas, {0, 0}, {200, 200});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content =
        MakeRect("Content", Rt(view), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
    scroll->content = Rt(content);
    scroll->horizontal = false;
    UiSystem::UpdateLayout();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // showing the top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Rt(content)->anchoredPosition.y, 400, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Rt(content)->anchoredPosition.y, 300, 0.01f);
}

}  // namespace
}  // namespace GuiTest
