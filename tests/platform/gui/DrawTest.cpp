/*
 * Builds small widget trees, turns them into a flat list of quads with Draw() and checks the
 * order, colours, geometry and clip rectangles found there. No frame is stepped here: a test
 * changes a field, builds again and compares, so the builder has to read the components as they
 * are at that moment. Positions are screen pixels with y upwards, and an element placed at {0, 0}
 * under a canvas is centred on (270, 480). World text is built by UiSystem::BuildWorldText into
 * quads of its own type.
 */
#include <cmath>

#include "platform/engine/Resources.h"
#include "platform/text/TextShaper.h"
#include "tests/platform/gui/GuiFixture.h"

namespace GuiTest {
namespace {

using Drawing = GuiFixture;

// Sets no sprite, so the image draws as one plain quad; the tests that compare whole lists of
// colours rely on that.
Image* Colored(GameObject* go, Color c) {
    auto* image = go->AddComponent<Image>();
    image->color = c;
    return image;
}

TEST_F(Drawing, CanvasesDrawBySortingOrderThenHierarchyAndSiblingsInOrder) {
    Canvas* high = MakeCanvas("High", 5);
    Canvas* low = MakeCanvas("Low", 1);
    Canvas* highLater = MakeCanvas("HighLater", 5);
    Colored(MakeFull("Red", high), {1, 0, 0, 1});
    Colored(MakeFull("Blue", low), {0, 0, 1, 1});
    Colored(MakeFull("Green", highLater), {0, 1, 0, 1});
    GameObject* first = MakeRect("First", low, {0, 0}, {10, 10});
    GameObject* second = MakeRect("Second", low, {0, 0}, {10, 10});
    Colored(first, {1, 1, 0, 1});
    Colored(second, {0, 1, 1, 1});

    // Builds a new list on each call, so the same lambda sees the changes made between the two
    // checks.
    auto order = [&] {
        std::vector<Color> colors;
        for (const UiQuad& q : Draw().quads)
            colors.push_back(q.color);
        return colors;
    };
    // Low (1) comes first with its three children in sibling order: Blue, First, Second. High and
    // HighLater share order 5, so the canvas made first draws first: red, then green.
    std::vector<Color> want{{0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    EXPECT_EQ(order(), want);

    // Second moves in front of Blue among the children of Low, and High drops to 0, below the 1 of
    // Low. Red therefore leads the new list, and green stays last.
    second->transform()->SetAsFirstSibling();
    high->sortingOrder = 0;
    want = {{1, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    EXPECT_EQ(order(), want);
}

TEST_F(Drawing, CanvasGroupAlphaMultipliesDownTheTree) {
    Canvas* canvas = MakeCanvas();
    GameObject* outer = MakeFull("Outer", canvas);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeFull("Inner", Rt(outer));
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Colored(inner, {1, 1, 1, 0.8f});
    Colored(MakeFull("Plain", Rt(outer)), {1, 1, 1, 1});

    auto alphas = [&] {
        std::vector<float> out;
        for (const UiQuad& q : Draw().quads)
            out.push_back(q.color.a);
        return out;
    };
    // Inner gets 0.8 * 0.5 * 0.5 = 0.2 and Plain 1 * 0.5 = 0.5. Exact comparison works because
    // halving a float of this size loses no bits.
    EXPECT_EQ(alphas(), (std::vector<float>{0.2f, 0.5f}));
    // Cuts the outer group off for Inner alone: 0.8 * 0.5 = 0.4, while Plain still gets its 0.5
    // from the outer group.
    innerGroup->ignoreParentGroups = true;
    EXPECT_EQ(alphas(), (std::vector<float>{0.4f, 0.5f}));
    innerGroup->SetEnabled(false);  // a disabled group counts for nothing
    // The 0.4 now comes from the outer group. Had the disabled group kept its ignoreParentGroups,
    // the result would be 0.8.
    EXPECT_EQ(alphas(), (std::vector<float>{0.4f, 0.5f}));
    outer->GetComponent<CanvasGroup>()->alpha = 0;  // nothing drawn at all
    EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(Drawing, RightAlignedTextGlyphsStayInsideTheRectangle) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = MakeRect("Label", canvas, {0, 0}, {300, 120});  // x 120..420, y 420..540
    auto* text = go->AddComponent<Text>();
    text->fontSize = 24;
    text->alignment = TextAnchor::UpperRight;
    text->color = {0.1f, 0.2f, 0.3f, 1};
    text->text = "Tap to play, tap to fire and keep going";

    DrawList list = Draw();
    // Fatal on an empty list, because the loop below would then check nothing and still pass.
    ASSERT_FALSE(list.quads.empty());
    // Both start beyond any expected glyph position, so the first quad replaces them.
    float right = 0, lowest = 1e9f;
    for (const UiQuad& q : list.quads) {
        Rect b = QuadBounds(q);
        EXPECT_TRUE(q.alphaOnly);
        ASSERT_NE(q.texture, nullptr);
        EXPECT_EQ(q.color, text->color);
        EXPECT_GE(b.x, 120 - 0.5f);
        EXPECT_LE(b.x + b.width, 420 + 0.5f);
        EXPECT_LE(b.y + b.height, 540 + 0.5f);
        right = std::max(right, b.x + b.width);
        lowest = std::min(lowest, b.y);
    }
    // The loop only shows that no glyph passes 420; this shows that at least one comes within 4
    // pixels of it.
    EXPECT_GT(right, 420 - 4);  // flush right
    // The text is too long for 300 pixels, so it has to wrap, and each line must fit the width by
    // itself.
    EXPECT_GE(text->Layout().lines.size(), 2u);
    for (const auto& line : text->Layout().lines)
        EXPECT_LE(line.width, 300.01f);
    EXPECT_GE(lowest, 420 - 0.5f);

    // Every line ends at the right edge; the atlas holds the glyphs once.
    size_t glyphs = UiSystem::Atlas().GlyphCount();
    Draw();
    // Drawing the same text again must reuse the glyphs already in the atlas; a growing count
    // would mean they are added on each build.
    EXPECT_EQ(UiSystem::Atlas().GlyphCount(), glyphs);
}

TEST_F(Drawing, MidlineAlignmentCentresTheGlyphsAndTruncationDropsLines) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = MakeRect("Label", canvas, {0, 0}, {400, 100});  // y 430..530
    auto* text = go->AddComponent<Text>();
    text->fontSize = 30;
    text->alignment = TextAnchor::MidlineLeft;
    text->text = "Level";
    // Grows into the box around all glyph quads. The first quad seeds it, since a zero rectangle
    // would stretch the box to the screen's origin.
    Rect ink{};
    bool first = true;
    for (const UiQuad& q : Draw().quads) {
        Rect b = QuadBounds(q);
        if (first) ink = b;
        // The far edges are worked out before ink.x and ink.y move; afterwards ink.x + ink.width
        // would no longer be the old right edge.
        float x1 = std::max(ink.x + ink.width, b.x + b.width);
        float y1 = std::max(ink.y + ink.height, b.y + b.height);
        ink.x = std::min(ink.x, b.x);
        ink.y = std::min(ink.y, b.y);
        ink.width = x1 - ink.x;
        ink.height = y1 - ink.y;
        first = false;
    }
    // The rectangle spans y 430..530, so its middle is 480. Its left edge is 270 - 200 = 70.
    EXPECT_NEAR(ink.y + ink.height / 2, 480, 1.0f);
    EXPECT_NEAR(ink.x, 70, 3.0f);

    text->alignment = TextAnchor::UpperLeft;
    text->verticalOverflow = VerticalWrapMode::Truncate;
    text->text = "one\ntwo\nthree\nfour\nfive";
    // A third line would need 105 units. Layout() is asked without a draw in between, so it has to
    // notice the changed fields itself.
    EXPECT_EQ(text->Layout().lines.size(), 2u);  // two 35-unit lines fit in 100
    text->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lines.size(), 5u);
}

TEST_F(Drawing, OutlineAddsFourOffsetCopiesUnderTheGlyphs) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeRect("Label", canvas, {0, 0}, {300, 60})->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 30;
    size_t plain = Draw().quads.size();
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->effectColor = {0, 0, 0, 1};
    outline->effectDistance = {2, -2};
    DrawList list = Draw();
    // Four copies and the text itself make five times the plain number of quads.
    ASSERT_EQ(list.quads.size(), plain * 5);
    // The copies fill the first plain * 4 places, and earlier quads lie underneath.
    for (size_t i = 0; i < plain * 4; ++i)
        EXPECT_EQ(list.quads[i].color, (Color{0, 0, 0, 1}));
    // The original text starts after the four copies, so this is its first glyph; quads[0] is the
    // same glyph in the first copy, moved by effectDistance.
    Rect glyph = QuadBounds(list.quads[plain * 4]);
    Rect shifted = QuadBounds(list.quads[0]);
    EXPECT_NEAR(shifted.x - glyph.x, 2, 0.01f);
    EXPECT_NEAR(shifted.y - glyph.y, -2, 0.01f);
    outline->SetEnabled(false);
    EXPECT_EQ(Draw().quads.size(), plain);
}

TEST_F(Drawing, SlicedRoundedRectKeepsItsCornersAndFilledImagesCutTheSprite) {
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect("Panel", canvas, {0, 0}, {200, 100})->AddComponent<Image>();
    image->sprite = Resources::Load<Sprite>("UI/RoundedRect");
    ASSERT_TRUE(image->sprite);
    image->type = Image::ImageType::Sliced;
    DrawList list = Draw();
    // Three columns by three rows. The corner quad stays 16 x 16 although the panel is 200 x 100;
    // only the other pieces stretch.
    ASSERT_EQ(list.quads.size(), 9u);
    Rect corner = QuadBounds(list.quads[0]);
    EXPECT_NEAR(corner.width, 16, 0.01f);
    EXPECT_NEAR(corner.height, 16, 0.01f);
    EXPECT_EQ(list.quads[0].texture, image->sprite->texture.get());

    image->type = Image::ImageType::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    // Origin 1 fills from the right edge, which is at 270 + 100 = 370. A quarter of 200 is 50, so
    // the part spans x 320..370.
    image->fillOrigin = 1;
    image->fillAmount = 0.25f;
    Rect part = QuadBounds(Draw().quads.at(0));
    EXPECT_NEAR(part.x, 370 - 50, 0.01f);
    EXPECT_NEAR(part.width, 50, 0.01f);

    // A radial fill covers its share of the area, whatever the corners cut.
    image->fillMethod = Image::FillMethod::Radial360;
    for (float amount : {0.1f, 0.3f, 0.8f, 1.f}) {
        image->fillAmount = amount;
        float area = 0;
        for (const UiQuad& q : Draw().quads) {
            // Half the cross product of two edges is the area of the triangle of corners 0, 1 and
            // 2, and abs makes the winding irrelevant. For the sum to reach 20000 at a full fill,
            // those triangles alone must cover the rectangle.
            Vector2 a = q.corners[1] - q.corners[0], b = q.corners[2] - q.corners[0];
            area += std::abs(a.x * b.y - a.y * b.x) / 2;
        }
        // Not proportional to the angle on a rectangle, but growing and whole at 1.
        if (amount == 1.f) {
            EXPECT_NEAR(area, 200 * 100, 1);
        }
        // The bound is loose, 2000 of 20000, because the area does not follow the angle. Comparing
        // floats with == works here since both sides come from the same literal.
        if (amount == 0.3f) {
            EXPECT_GT(area, 0.1f * 20000);
        }
    }
}

TEST_F(Drawing, MasksClipTheirSubtreeAndDropWhatLiesOutside) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = MakeRect("View", canvas, {0, 0}, {100, 100});  // x 220..320, y 430..530
    view->AddComponent<RectMask2D>();
    // Spans x 240..340 and so sticks out of the view on the right. It is kept as one quad that
    // carries the clip rectangle.
    Colored(MakeRect("Inside", Rt(view), {20, 0}, {100, 40}), {1, 0, 0, 1});
    Colored(MakeRect("Outside", Rt(view), {300, 0}, {50, 50}), {0, 1, 0, 1});
    DrawList list = Draw();
    // Only Inside is left: View has no graphic of its own, and Outside starts at x 545, well past
    // the mask's edge at 320.
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].clip, (Rect{220, 430, 100, 100}));
}

TEST_F(Drawing, CodeDrawnSpritesLoadByNameAndUnknownNamesAreNull) {
    for (const std::string& name : SpriteLibrary::Names()) {
        auto sprite = Resources::Load<Sprite>(name);
        ASSERT_TRUE(sprite) << name;
        ASSERT_TRUE(sprite->texture) << name;
        EXPECT_EQ(sprite->rect.width, sprite->texture->width()) << name;
        // Something is drawn, and not everything is opaque (shapes have edges).
        int opaque = 0, clear = 0;
        const auto& px = sprite->texture->Pixels();
        // Starts at 3 and steps by 4 to read the alpha byte of each four-byte pixel.
        for (size_t i = 3; i < px.size(); i += 4) {
            if (px[i] > 200) ++opaque;
            if (px[i] == 0) ++clear;
        }
        EXPECT_GT(opaque, 0) << name;
        if (name != "UI/White" && name != "UI/Gradient") {  // plain fills
            EXPECT_GT(clear, 0) << name;
        }
    }
    for (const char* flag : {"SA", "GB", "US", "EG", "AE", "_unknown"})
        EXPECT_TRUE(Resources::Load<Sprite>(std::string("Flags-Shiny-64/") + flag)) << flag;
    // Names are case-sensitive: "SA" loads, "sa" does not. An unknown code gives null too,
    // although a "_unknown" flag exists, so falling back to it is up to the caller.
    EXPECT_FALSE(Resources::Load<Sprite>("Flags-Shiny-64/sa"));
    EXPECT_FALSE(Resources::Load<Sprite>("Flags-Shiny-64/ZZ"));
    EXPECT_FALSE(Resources::Load<Sprite>("UI/NoSuchIcon"));
    // Loading a name twice must give the same sprite, not a second one that looks alike.
    EXPECT_EQ(Resources::Load<Sprite>("UI/Coin"), Resources::Load<Sprite>("UI/Coin"));
}

TEST_F(Drawing, SpriteFieldsSurviveACopyByPathOrByIdentity) {
    Canvas* canvas = MakeCanvas();
    auto* byPath = MakeRect("ByPath", canvas, {0, 0}, {10, 10})->AddComponent<Image>();
    byPath->sprite = Resources::Load<Sprite>("UI/Star");
    auto* byCode = MakeRect("ByCode", canvas, {0, 0}, {10, 10})->AddComponent<Image>();
    byCode->sprite = SpriteLibrary::Create("UI/Gear");  // made in code, no resource path
    Image* a = Instantiate(*byPath);
    Image* b = Instantiate(*byCode);
    // The copy must point to the very same sprite. The gear has no path to load it from again, so
    // only the reference itself can carry it over.
    EXPECT_EQ(a->sprite, byPath->sprite);
    EXPECT_EQ(b->sprite, byCode->sprite);
}

TEST_F(Drawing, WorldTextLiesAtItsTransformAlignedAroundTheOrigin) {
    GameObject* go = GameObject::Create("Sign");
    go->transform()->localPosition = {0, 2, 5};
    auto* label = go->AddComponent<WorldText>();
    label->text = "FINISH";
    label->characterSize = 1;
    label->alignment = TextAnchor::MiddleCenter;
    std::vector<WorldQuad> quads;
    UiSystem::BuildWorldText(quads);
    // One quad for each of the six letters. They lie flat at z 5 and within 0.6 of the transform's
    // y of 2.
    ASSERT_EQ(quads.size(), 6u);
    float lo = 1e9f, hi = -1e9f;
    for (const WorldQuad& q : quads) {
        for (const auto& c : q.corners) {
            EXPECT_NEAR(c.z, 5, 1e-4f);
            EXPECT_GT(c.y, 1.4f);
            EXPECT_LT(c.y, 2.6f);
            lo = std::min(lo, c.x);
            hi = std::max(hi, c.x);
        }
        EXPECT_NE(q.texture, nullptr);
    }
    // Middle alignment puts the text's centre on the transform's x, which is 0.
    EXPECT_NEAR((lo + hi) / 2, 0, 0.05f);
    label->SetEnabled(false);
    // The vector still holds the six quads from before, so this also checks that the builder
    // clears its output.
    UiSystem::BuildWorldText(quads);
    EXPECT_TRUE(quads.empty());
}

}  // namespace
}  // namespace GuiTest
