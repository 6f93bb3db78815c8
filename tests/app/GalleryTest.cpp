#include "app/Gallery.h"
#include "app/GameTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/text/Utf.h"
#include "tests/platform/gui/GuiFixture.h"

namespace GuiTest {
namespace {

using Gallery = GuiFixture;

TEST_F(Gallery, LoadsEveryWidgetCleanlyAndReactsToTaps) {
    App::RegisterGameTypes();
    LogCapture cap;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Gallery").Ok());
    rt.StepFrames(2);
    DrawList list = Draw();
    EXPECT_TRUE(cap.Messages(LogType::Warning).empty()) << cap.Messages(LogType::Warning).front();
    EXPECT_TRUE(cap.Messages(LogType::Error).empty());
    EXPECT_GT(list.quads.size(), 100u);

    auto* controller = FindObjectOfType<App::GalleryController>();
    ASSERT_NE(controller, nullptr);
    for (const char* type : {"Button", "Toggle", "ToggleGroup", "Slider", "InputField",
                             "ScrollRect", "GridLayoutGroup", "VerticalLayoutGroup",
                             "HorizontalLayoutGroup", "CanvasGroup", "Outline", "Image", "Text"}) {
        bool found = false;
        for (auto& o : rt.Objects())
            for (auto& c : o->Components())
                if (c->Type() && c->Type()->name == type) found = true;
        EXPECT_TRUE(found) << type;
    }

    // The first button counts presses into the label, through its bound call.
    GameObject* button = GameObject::Find("CountButton");
    ASSERT_NE(button, nullptr);
    Rect r = RectTransformUtility::ScreenRect(Rt(button));
    Tap(r.center());
    Tap(r.center());
    EXPECT_EQ(controller->presses(), 2);
    EXPECT_EQ(controller->counterLabel->text, "Pressed 2 times");
    // The Arabic label arrives shaped (presentation forms, not the plain letters).
    std::u16string shaped = Utf8ToUtf16(controller->arabicLabel->text);
    ASSERT_FALSE(shaped.empty());
    EXPECT_TRUE(std::any_of(shaped.begin(), shaped.end(), [](char16_t c) { return c >= 0xFE70; }));
}

}  // namespace
}  // namespace GuiTest
