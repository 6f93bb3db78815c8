/*
 * Loads the demo scene in a headless runtime and checks it as a user would first see it, in
 * Arabic, then again after the English toggle is switched on. Both halves share one test because
 * the second starts from the state the first left behind, and the widget pointers fetched at the
 * start are read again after the switch, which must therefore update the widgets in place.
 */
#include <algorithm>

#include "localisation/ArabicInputWidgets.h"
#include "localisation/LocalisationDemo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/text/Utf.h"
#include "tests/localisation/LocalisationFixture.h"

namespace LocalisationTest {
namespace {

// True if at least one UTF-16 unit is at or above U+FE70, where the Arabic presentation forms B
// begin. Plain letters lie far lower, so unshaped U+0628 does not count while its initial form
// U+FE91 does.
bool Shaped(const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    return std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= 0xFE70; });
}

// Each name is followed by a space, the last one too, so expected strings must end in a space. The
// path must exist, as the result of Find is used unchecked.
std::string Order(const char* path) {
    std::string out;
    for (Transform* child : GameObject::Find(path)->transform()->Children())
        out += child->gameObject()->GetName() + " ";
    return out;
}

using DemoScene = LocalisationFixture;

TEST_F(DemoScene, ShowsBothLanguagesAndSwitchesBetweenThem) {
    LogCapture cap;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Localisation").Ok());
    rt.StepFrames(3);
    // The streamed part runs only if the expectation fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(cap.Messages(LogType::Warning).empty()) << cap.Messages(LogType::Warning).front();
    EXPECT_TRUE(cap.Messages(LogType::Error).empty()) << cap.Messages(LogType::Error).front();
    DrawList list;
    UiSystem::Build(list);
    EXPECT_GT(list.quads.size(), 200u);

    auto* demo = FindObjectOfType<LocalisationDemo>();
    ASSERT_NE(demo, nullptr);
    Text* paragraph = demo->paragraph.Get();
    ASSERT_NE(paragraph, nullptr);
    auto* message = GameObject::Find("Message")->GetComponent<Kelvo::UI::ArabicInputField>();
    auto* counter = GameObject::Find("Counter")->GetComponent<Text>();
    auto* prompt = GameObject::Find("Prompt")->GetComponent<Text>();

    // First run: Arabic, shaped, wrapped, right-aligned, the button row mirrored.
    EXPECT_TRUE(Shaped(paragraph->text));
    // Wrapping is written into the text itself as line breaks, so it can be seen here without
    // measuring the layout.
    EXPECT_NE(paragraph->text.find('\n'), std::string::npos);
    EXPECT_EQ(paragraph->alignment, TextAnchor::MidlineRight);
    EXPECT_TRUE(Shaped(prompt->text));
    EXPECT_EQ(Order("Buttons"), "Settings Store Play ");
    ASSERT_NE(message->PlaceHolder.Get(), nullptr);
    EXPECT_TRUE(Shaped(message->PlaceHolder->text));
    EXPECT_EQ(message->PlaceHolder->alignment, TextAnchor::UpperRight);
    // With nothing typed, the counter shows the length of the placeholder. It counts UTF-16 units,
    // not bytes: 20 presentation forms take 60 bytes in UTF-8 but must read "20/80".
    const std::string counted =
        std::to_string(Utf8ToUtf16(message->PlaceHolder->text).size()) + "/80";
    EXPECT_EQ(counter->text, counted);
    EXPECT_EQ(GameObject::Find("Value")->GetComponent<Text>()->text, "0.75");
    EXPECT_EQ(GameObject::Find("Slider")->GetComponent<Slider>()->direction(),
              Slider::Direction::RightToLeft);
    // The rows that read across start on the right: the PIN's caption before its field, the
    // counter under the field's end, the value at the slider's end. The PIN's digits keep
    // their order.
    auto x = [](const char* name) { return Rt(GameObject::Find(name))->anchoredPosition.x; };
    EXPECT_GT(x("PinCaption"), x("Pin"));
    EXPECT_LT(x("Counter"), 0);
    EXPECT_EQ(Rt(GameObject::Find("Value"))->anchorMin.x, 0.f);
    EXPECT_GT(x("Arabic"), x("English"));
    EXPECT_EQ(GameObject::Find("Pin")->GetComponent<InputField>()->text(), "2468");

    // The English toggle switches everything over.
    auto* english = GameObject::Find("Languages")->transform()->Find("English");
    ASSERT_NE(english, nullptr);
    english->GetComponent<Toggle>()->SetIsOn(true);
    rt.StepFrames(2);
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 1);
    // One click must raise exactly one event. Mirrored layouts flip on every store, so a second
    // store of the same language would turn the button row back.
    EXPECT_EQ(changes, 1);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(paragraph->text.rfind("Run through each level", 0), 0u);
    EXPECT_EQ(paragraph->alignment, TextAnchor::MidlineLeft);
    EXPECT_EQ(prompt->text, "TAP TO START");
    EXPECT_EQ(Order("Buttons"), "Play Store Settings ");
    EXPECT_LT(x("PinCaption"), x("Pin"));
    EXPECT_GT(x("Counter"), 0);
    EXPECT_LT(x("Arabic"), x("English"));
    EXPECT_EQ(GameObject::Find("Slider")->GetComponent<Slider>()->direction(),
              Slider::Direction::LeftToRight);
    EXPECT_TRUE(cap.Messages(LogType::Error).empty());
}

}  // namespace
}  // namespace LocalisationTest
