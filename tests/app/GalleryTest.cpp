#include <stdlib.h>

#include <filesystem>

#include "app/Gallery.h"
#include "app/GameTypes.h"
#include "app/ToolkitGallery.h"
#include "localisation/ArabicInputWidgets.h"
#include "localisation/LocalizedString.h"
#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Utf.h"
#include "screens/NotificationsUI.h"
#include "screens/PopupsUiController.h"
#include "tests/platform/gui/GuiFixture.h"
#include "ui/SoundSettings.h"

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

// The toolkit's pages behind the tab bar, driven by taps as a player would.
class GalleryPages : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        App::RegisterGameTypes();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gallery-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        ASSERT_TRUE(SceneManager::LoadSceneNow("Gallery").Ok());
        rt.StepFrames(4);  // the tab bar selects its first tab after two frames
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        GuiFixture::TearDown();
    }
    void TapOn(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        UiSystem::UpdateLayout();  // where the widgets stand now
        Tap(RectTransformUtility::ScreenRect(Rt(go)).center());
        rt.StepFrames(1);
    }
    std::string ShownPages() {
        std::string shown;
        Transform* pages = GameObject::Find("Pages")->transform();
        for (int i = 0; i < pages->childCount(); ++i)
            if (pages->GetChild(i)->gameObject()->ActiveSelf())
                shown += pages->GetChild(i)->gameObject()->GetName();
        return shown;
    }
    std::filesystem::path dir;
};

TEST_F(GalleryPages, TheTabsShowOnePageAtATimeAndTheToolkitReactsToTaps) {
    LogCapture cap;
    EXPECT_EQ(ShownPages(), "Widgets");
    TapOn("ToolkitTab");
    EXPECT_EQ(ShownPages(), "Toolkit");
    auto* page = FindObjectOfType<App::ToolkitPage>();
    ASSERT_NE(page, nullptr);

    // Icons come from the pool; returned ones are taken again before new ones are made.
    TapOn("PoolHeader");
    rt.StepFrames(20);  // the section unfolds and the other one folds
    EXPECT_FALSE(GameObject::Find("SubObjects"));
    TapOn("Spawn");
    TapOn("Spawn");
    EXPECT_EQ(page->Pool()->ActiveCount(), 2);
    TapOn("Return");
    TapOn("Spawn");
    EXPECT_EQ(page->Pool()->ActiveCount(), 1);
    EXPECT_EQ(page->Pool()->PooledObjectsCount(), 2);

    // A toggle group chip and a radial item report what was chosen.
    TapOn("ChipBlue");
    EXPECT_EQ(page->chipLabel->text, Kelvo::LocalizedString("أزرق", "Blue").GetValueFixed());
    TapOn("Open");
    TapOn("ItemGear");
    EXPECT_FALSE(GameObject::Find("Ring")) << "choosing closes the menu";
    EXPECT_EQ(page->radialLabel->text, Kelvo::LocalizedString("ترس", "Gear").GetValueFixed());

    // The sound page's sliders drive the main mixer and are stored in decibels.
    TapOn("SoundTab");
    EXPECT_EQ(ShownPages(), "Sound");
    auto* sound = FindObjectOfType<App::SoundPage>();
    ASSERT_NE(sound, nullptr);
    sound->volumeSliders[3]->SetValue(0.f);
    float dB = 0;
    ASSERT_TRUE(Kelvo::Common::Settings::SoundSettings::MainAudioMixer()->GetFloat("SFX", dB));
    EXPECT_FLOAT_EQ(dB, -80.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFX"), -80.f);
    EXPECT_EQ(sound->volumeLabels[3]->text, "Off");
    EXPECT_TRUE(cap.Messages(LogType::Warning).empty()) << cap.Messages(LogType::Warning).front();
    EXPECT_TRUE(cap.Messages(LogType::Error).empty()) << cap.Messages(LogType::Error).front();
}

TEST_F(GalleryPages, ThePopupsPageOpensPopupsAndNoticesAndMasksTheChat) {
    LogCapture cap;
    TapOn("PopupsTab");
    EXPECT_EQ(ShownPages(), "Popups");
    auto* page = FindObjectOfType<App::PopupsPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->chatEcho->text.find("****"), std::string::npos) << page->chatEcho->text;
    EXPECT_EQ(page->chatEcho->text.find("55555"), std::string::npos) << page->chatEcho->text;

    auto* layout = Kelvo::Common::PopupsUiController::Instance();
    ASSERT_NE(layout, nullptr);
    TapOn("Error");
    EXPECT_TRUE(layout->RootPanel->ActiveSelf());
    EXPECT_NE(layout->IconTextMessageText->text.find("1042"), std::string::npos);
    TapOn("AcceptButton");
    EXPECT_FALSE(layout->RootPanel->ActiveSelf());
    EXPECT_EQ(page->answer->text,
              Kelvo::LocalizedString("أغلقت الخطأ", "Error closed").GetValueFixed());

    // The back key closes a two-button popup as its cancel.
    TapOn("Message");
    EXPECT_TRUE(layout->RootPanel->ActiveSelf());
    rt.inputSource.Back();
    rt.StepFrames(1);
    EXPECT_FALSE(layout->RootPanel->ActiveSelf());
    EXPECT_EQ(page->answer->text, Kelvo::LocalizedString("ألغيت", "You cancelled").GetValueFixed());

    TapOn("Notice");
    EXPECT_TRUE(Kelvo::Common::NotificationsUI::Instance()->IsAnimating());
    EXPECT_TRUE(cap.Messages(LogType::Warning).empty()) << cap.Messages(LogType::Warning).front();
    EXPECT_TRUE(cap.Messages(LogType::Error).empty()) << cap.Messages(LogType::Error).front();
}

// The popups' fields keep the text as written (what the player edits and gets back), and show it
// shaped once, whether it came as the default or was typed.
TEST_F(GalleryPages, PopupInputsHoldTheWrittenTextAndShowItShapedOnce) {
    using Kelvo::Common::StringExtension;
    TapOn("PopupsTab");
    auto* layout = Kelvo::Common::PopupsUiController::Instance();
    ASSERT_NE(layout, nullptr);
    auto shown = [](const Ref<InputField>& field) {
        auto* display = field->GetComponent<Kelvo::UI::ArabicInputField>();
        return display && display->PlaceHolder ? display->PlaceHolder->text : std::string("none");
    };

    TapOn("Name");
    rt.StepFrames(2);
    InputField* name = layout->SingleLineInput.Get();
    EXPECT_EQ(name->text(), "لاعب");
    EXPECT_EQ(shown(name), StringExtension::FixRtlLetters("لاعب"));
    name->Append(" سامي");
    rt.StepFrames(1);
    EXPECT_EQ(name->text(), "لاعب سامي");
    // Display order: the last word typed is drawn first, from its last letter (a final yeh).
    EXPECT_EQ(shown(name), StringExtension::FixRtlLetters("لاعب سامي"));
    EXPECT_EQ(shown(name).rfind("\uFEF2", 0), 0u) << shown(name);
    TapOn("AcceptButton");
    auto* page = FindObjectOfType<App::PopupsPage>();
    EXPECT_EQ(page->answer->text, StringExtension::FixRtlLetters("مرحباً لاعب سامي"));

    TapOn("Note");
    rt.StepFrames(2);
    InputField* note = layout->MultiLineInput.Get();
    EXPECT_EQ(note->text(), "المستوى الثالث صعب");
    EXPECT_EQ(shown(note), StringExtension::FixRtlLetters("المستوى الثالث صعب"));
    note->Append(" جداً");
    rt.StepFrames(1);
    EXPECT_EQ(shown(note), StringExtension::FixRtlLetters("المستوى الثالث صعب جداً"));
    EXPECT_EQ(note->GetComponent<Kelvo::UI::ArabicInputField>()->PlaceHolder->alignment,
              TextAnchor::UpperRight);
    TapOn("AcceptButton");
    EXPECT_EQ(page->answer->text,
              StringExtension::FixRtlLetters("ملاحظتك: المستوى الثالث صعب جداً"));

    // A PIN keeps Western digits and their order; the Arabic display draws them as Arabic-Indic
    // digits, still 1, 2, 3, 4 from left to right.
    TapOn("Pin");
    rt.StepFrames(2);
    name->Append("\u0661\u0662\u0663\u0664");
    rt.StepFrames(1);
    EXPECT_EQ(name->text(), "1234");
    EXPECT_EQ(shown(name), "\u0661\u0662\u0663\u0664");
    TapOn("RejectButton");

    // Shown again, the field gets its default while still hidden; the display follows it.
    TapOn("Note");
    rt.StepFrames(2);
    EXPECT_EQ(shown(note), StringExtension::FixRtlLetters("المستوى الثالث صعب"));
}

}  // namespace
}  // namespace GuiTest
