/*
 * Tests the interface helpers on small scenes built in code: scrolling, slider limits, country
 * flags, sprite copies and the frame rate label. The fixture registers the interface types before
 * each test, and the scroll tests share one builder for their canvas. Frames are stepped by hand,
 * so delayed or averaged results can be checked at an exact frame.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "core/CountryFlags.h"
#include "core/FPS_Counter.h"
#include "core/WidgetExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture.h"

using namespace Engine;
using Kelvo::WidgetExtensions;

namespace {

class WidgetHelpers : public ::testing::Test {
  protected:
    void SetUp() override { RegisterGuiTypes(); }
    App::HeadlessRuntime rt;

    // Builds Canvas, View and Content as a parent chain. The large content leaves room to scroll,
    // without which a normalized position would mean little.
    UI::ScrollRect* MakeScroll() {
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<UI::Canvas>();
        GameObject* view = GameObject::Create("View", true);
        view->transform()->SetParent(canvas->transform(), false);
        auto* scroll = view->AddComponent<UI::ScrollRect>();
        GameObject* content = GameObject::Create("Content", true);
        content->transform()->SetParent(view->transform(), false);
        // The cast is unchecked and relies on Content having been created with the true argument,
        // which gives it a RectTransform.
        auto* rect = static_cast<RectTransform*>(content->transform());
        rect->sizeDelta = {1000, 1000};
        scroll->content = rect;
        return scroll;
    }
};

TEST_F(WidgetHelpers, SetVerticalPositionAtOnceOrAfterFrames) {
    auto* scroll = MakeScroll();
    rt.Step(1.f / 60);
    WidgetExtensions::SetVerticalPosition(*scroll, 0.25f, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // With a delay of 2 the old 0.25 must hold right after the call and after one frame, and 0.75
    // appears with the second.
    WidgetExtensions::SetVerticalPosition(*scroll, 0.75f, 2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    rt.Step(1.f / 60);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    rt.Step(1.f / 60);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
}

TEST_F(WidgetHelpers, ScrollToPutsTheTargetAtTheContentsOriginPlusOffset) {
    auto* scroll = MakeScroll();
    GameObject* item = GameObject::Create("Item", true);
    item->transform()->SetParent(scroll->content.Get(), false);
    static_cast<RectTransform*>(item->transform())->anchoredPosition = {300, 0};
    rt.Step(1.f / 60);
    float before = scroll->content->anchoredPosition.x;
    // The item sits at x 300, so the content has to move to 20 - 300 = -280 for the item to land
    // at 20. Only x is checked here.
    WidgetExtensions::ScrollTo(*scroll, item->transform(), {20, 99});
    EXPECT_NEAR(scroll->content->anchoredPosition.x, 20 - 300, 1e-3f);
    // Rules out a pass where the content already stood at the goal before the call.
    EXPECT_NE(before, scroll->content->anchoredPosition.x);
    WidgetExtensions::ScrollTo(*scroll, nullptr);  // nothing without a target
    EXPECT_NEAR(scroll->content->anchoredPosition.x, -280, 1e-3f);
}

TEST_F(WidgetHelpers, SetLimitsSetsWholeNumbersThenMinimumThenMaximum) {
    GameObject* go = GameObject::Create("Slider", true);
    auto* slider = go->AddComponent<UI::Slider>();
    // The arguments are whole numbers, minimum and maximum. Both limits are integers, so rounding
    // to whole numbers cannot change them.
    WidgetExtensions::SetLimits(*slider, Kelvo::SliderLimit(true, 2, 9));
    EXPECT_TRUE(slider->wholeNumbers());
    EXPECT_EQ(slider->minValue(), 2);
    EXPECT_EQ(slider->maxValue(), 9);
}

TEST_F(WidgetHelpers, FlagsByCodeInAnyCaseAndTheUnknownFlag) {
    auto sa = Kelvo::Common::CountryFlags::GetFlag("sa");
    // Checked before the comparison, since two missing flags would also be equal.
    ASSERT_TRUE(sa);
    EXPECT_EQ(Kelvo::Common::CountryFlags::GetFlag("SA"), sa);
    auto unknown = Kelvo::Common::CountryFlags::GetFlag("");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(Kelvo::Common::CountryFlags::GetFlag("ZZ"), unknown);
    // A code that looks like a path must give the unknown flag too, not some other image.
    EXPECT_EQ(Kelvo::Common::CountryFlags::GetFlag("../UI/Coin"), unknown);
}

TEST_F(WidgetHelpers, ToTexture2DCopiesTheSpritesRectangle) {
    auto texture = std::make_shared<Texture>(4, 4);
    // The first byte of each four-byte pixel holds its index, y * 4 + x, so a copied pixel tells
    // where it came from.
    for (int i = 0; i < 16; ++i)
        texture->Pixels()[i * 4] = uint8_t(i);
    Sprite whole;
    whole.texture = texture;
    whole.rect = {0, 0, 4, 4};
    // A sprite that covers its whole texture gets that same texture back, not a copy.
    EXPECT_EQ(WidgetExtensions::ToTexture2D(&whole), texture);
    EXPECT_EQ(WidgetExtensions::ToTexture2D(nullptr), nullptr);

    Sprite part;
    part.SetName("part");
    part.texture = texture;
    // The height 2.7 becomes 2, so the copy is 2 by 2. Its first pixel comes from 2 * 4 + 1 = 9
    // and its last, index 3, from 3 * 4 + 2 = 14.
    part.rect = {1, 2, 2, 2.7f};  // sides truncated
    auto copy = WidgetExtensions::ToTexture2D(&part);
    ASSERT_EQ(copy->width(), 2);
    ASSERT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->GetName(), "part");
    EXPECT_EQ(copy->Pixels()[0], 9);       // texture pixel (1, 2)
    EXPECT_EQ(copy->Pixels()[3 * 4], 14);  // texture pixel (2, 3)

    // Without readable pixels no part can be cut out, so the whole source texture is returned and
    // the log names the sprite.
    texture->isReadable = false;
    LogCapture log;
    EXPECT_EQ(WidgetExtensions::ToTexture2D(&part), texture);
    EXPECT_EQ(log.Count("sprite texture of the part is not Readable"), 1);
}

TEST_F(WidgetHelpers, FpsCounterAveragesFrameTimes) {
    auto* fps = GameObject::Create("FPS")->AddComponent<Kelvo::FPS_Counter>();
    // The counter smooths over time, so many equal frames are needed before the average settles at
    // 0.02. That reads as 20 ms, and 1 / 0.02 gives 50 fps.
    rt.StepFrames(200, 0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);
    // The test adds no text itself, so the label found here was made by the counter.
    auto* label = fps->GetComponentInChildren<UI::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "20.0 ms (50 fps)");
}

}  // namespace
