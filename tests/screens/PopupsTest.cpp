// Popup windows over the shared layout: the buttons, the back key, the Arabic text and the input
// popups' hand-over of the typed text.
#include <memory>
#include <string>
#include <vector>

#include "localisation/ArabicInputWidgets.h"
#include "localisation/LanguageSelector.h"
#include "localisation/Translation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"
#include "screens/BackManager.h"
#include "screens/CommonIcons.h"
#include "screens/PopupWindow.h"
#include "tests/screens/ScreensFixture.h"

namespace ScreensTest {
namespace {

using Kelvo::BackManager;
using Kelvo::LanguageSelector;
using namespace Kelvo::Common;

// Builds the popup layout by hand, one object for each field of PopupsUiController, in place of a
// scene. Tests never call the controller to show anything: they build a popup through the
// PopupWindow factories, call Show, and read the outcome back from the fields of ui.
class Popups : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        GameObject* root = MakeInactive("Popups");
        root->AddComponent<UI::Canvas>();
        // Added while root is still inactive, so the controller wakes only in ActivateAll, with
        // its fields already filled. The last test shows what a missing RootPanel does at that
        // moment.
        ui = root->AddComponent<PopupsUiController>();
        ui->PopupsCanvas = root->GetComponent<UI::Canvas>();
        GameObject* panel = Child("RootPanel", root);
        ui->RootPanel = panel;
        ui->BackBack = Child("BackBack", panel)->AddComponent<UI::Button>();
        GameObject* title = Child("Title", panel);
        ui->TitleSection = title;
        ui->PanelTitle = Child("Text", title)->AddComponent<UI::Text>();
        ui->AcceptButton = Child("Accept", panel)->AddComponent<UI::Button>();
        ui->AcceptButtonText = Child("Text", ui->AcceptButton->gameObject())->AddComponent<UI::Text>();
        ui->RejectButton = Child("Reject", panel)->AddComponent<UI::Button>();
        ui->RejectButtonText = Child("Text", ui->RejectButton->gameObject())->AddComponent<UI::Text>();
        ui->SingleLineInputPanel = Child("Single", panel);
        ui->SingleLineInput = Input(ui->SingleLineInputPanel.Get(), &ui->SingleLineInputPlaceholder);
        ui->MultiLineInputPanel = Child("Multi", panel);
        ui->MultiLineInput = Input(ui->MultiLineInputPanel.Get(), &ui->MultiLineInputPlaceholder);
        ui->SimpleMessagePanel = Child("Simple", panel);
        ui->SimpleMessageText = Child("Text", ui->SimpleMessagePanel.Get())->AddComponent<UI::Text>();
        // The Arabic wrapping test needs a box narrow enough for its sentence to break. The icon
        // message's text below gets neither size nor font size, yet that test expects the same
        // wrapped string from both kinds of popup.
        ui->SimpleMessageText->rectTransform()->sizeDelta = {300, 200};
        ui->SimpleMessageText->fontSize = 24;
        ui->IconTextMessagePanel = Child("IconText", panel);
        ui->MessageIcon = Child("Icon", ui->IconTextMessagePanel.Get())->AddComponent<UI::Image>();
        // A sprite other than the error one, so that the error popup test can tell that the icon
        // was really replaced.
        ui->MessageIcon->sprite = Resources::Load<Sprite>("UI/Star");
        ui->IconTextMessageText =
            Child("Text", ui->IconTextMessagePanel.Get())->AddComponent<UI::Text>();
        ActivateAll(root);
    }

    // Each object is also recorded in made, because it starts switched off itself and waking the
    // root alone would not turn it on. A part created with MakeInactive directly would stay
    // hidden.
    GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* go = MakeInactive(name, parent);
        made.push_back(go);
        return go;
    }
    // Gives back the field and writes its hint text through the second argument, so one call fills
    // both the input and the placeholder field of the layout.
    Ref<UI::InputField> Input(GameObject* panel, Ref<UI::Text>* hint) {
        GameObject* go = Child("Input", panel);
        auto* field = go->AddComponent<UI::InputField>();
        field->textComponent = Child("Text", go)->AddComponent<UI::Text>();
        *hint = Child("Hint", go)->AddComponent<UI::Text>();
        field->placeholder = hint->Get();
        return field;
    }
    // The tree is switched on under its still inactive root, then the root wakes the layout.
    void ActivateAll(GameObject* root) {
        // This leaves the panels switched on themselves, so a test that finds RootPanel or an
        // unused message panel off is seeing the layout's own work, not a leftover of the setup.
        for (GameObject* go : made) go->SetActive(true);
        root->SetActive(true);
    }
    // Reads the panel's own flag. The canvas is switched separately, which is why some tests check
    // it as well.
    bool Shown() const { return ui->RootPanel->ActiveSelf(); }
    bool Active(const Ref<UI::Button>& b) const { return b->gameObject()->ActiveSelf(); }

    // Set in SetUp and owned by its game object, so it dangles once a test destroys that object.
    PopupsUiController* ui = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(Popups, TheBackKeyClosesAPopupAsItsCancelOrItsOnlyButton) {
    EXPECT_TRUE(ui->Initialized);
    EXPECT_FALSE(Shown());
    // Both callbacks are set in both passes, so the outcome depends on the type alone: back runs
    // cancel with two buttons and submit with one. The second pass reuses the layout, so it also
    // proves that the reject button shown by the first is hidden again.
    for (ButtonType type : {ButtonType::TwoButtons, ButtonType::OneButton}) {
        std::string ran;
        PopupWindow::SimpleMessagePopUp()
            ->SetMessage("Quit?")
            .SetButtonsType(type)
            .OnSubmit("Yes", [&] { ran += "submit"; })
            .OnCancel("No", [&] { ran += "cancel"; })
            .Show();
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(ui->PopupsCanvas->Enabled());
        EXPECT_EQ(Active(ui->RejectButton), type == ButtonType::TwoButtons);
        EXPECT_EQ(ui->SimpleMessageText->text, "Quit?");
        EXPECT_TRUE(ui->SimpleMessagePanel->ActiveSelf());
        EXPECT_FALSE(ui->IconTextMessagePanel->ActiveSelf());
        // The key is only queued here; the popup reacts when the next frame is stepped.
        rt.inputSource.Back();
        rt.StepFrames(1);
        EXPECT_EQ(ran, type == ButtonType::TwoButtons ? "cancel" : "submit");
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(ui->PopupsCanvas->Enabled());
    }
    // Back navigation is given back: the next back key reaches the stack again.
    int popped = 0;
    BackManager::RegisterBack([&] { ++popped; });
    EXPECT_TRUE(BackManager::PerformBack());
    EXPECT_EQ(popped, 1);
}

TEST_F(Popups, APopupThatCannotBeBackedOutOfWaitsForItsButtons) {
    int submits = 0;
    auto popup = PopupWindow::SimpleMessagePopUp();
    popup->SetTitle("").SetBackBackable(false).OnSubmit("OK", [&] { ++submits; }).Show();
    EXPECT_FALSE(ui->TitleSection->ActiveSelf()) << "an empty title hides the title section";
    EXPECT_FALSE(BackManager::PerformBack());
    // The area behind the popup obeys the same switch as the back key: with SetBackBackable(false)
    // it neither closes the popup nor counts as a submit.
    ui->BackBack->Press();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(submits, 0);
    EXPECT_FALSE(BackManager::PerformBack()) << "back navigation stays off";
    ui->AcceptButton->Press();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(submits, 1);
    // This test registers no back handler, so the result tells that navigation itself was turned
    // on again by the accept.
    EXPECT_TRUE(BackManager::PerformBack());
}

TEST_F(Popups, AcceptWithoutHidingKeepsThePopupAndStillCallsBack) {
    int submits = 0;
    PopupWindow::SimpleMessagePopUp()
        ->SetTitle("Title")
        .HideOnSubmit(false)
        .OnSubmit("OK", [&] { ++submits; })
        .Show();
    EXPECT_TRUE(ui->TitleSection->ActiveSelf());
    EXPECT_EQ(ui->PanelTitle->text, "Title");
    EXPECT_EQ(ui->AcceptButtonText->text, "OK");
    // Pressed twice to show that the first accept leaves the popup fully working: the callback
    // runs for each press and the panel stays up.
    ui->AcceptButton->Press();
    ui->AcceptButton->Press();
    EXPECT_EQ(submits, 2);
    EXPECT_TRUE(Shown());
    // The button behind the popup closes it like the back key.
    ui->BackBack->Press();
    // HideOnSubmit(false) holds only for the accept button. The press behind the popup still hides
    // it and runs submit once more, which takes the count from 2 to 3.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(submits, 3);
}

TEST_F(Popups, InputPopupsShowTwoButtonsAndHandOverTheTypedText) {
    std::vector<std::string> texts;
    int plain = 0;
    PopupWindow::SingleLinePopUp()
        ->SetPlaceholderText("Your name")
        .SetInputDefaultValue("Sam")
        .SetCharacterLimit(12)
        .SetButtonsType(ButtonType::OneButton)
        .OnSubmit("Save", [&](const std::string& t) { texts.push_back(t); })
        .Show();
    // OneButton was asked for above, but an input popup keeps its reject button, so the player can
    // leave without handing over a text.
    EXPECT_TRUE(Active(ui->RejectButton));
    EXPECT_TRUE(ui->SingleLineInputPanel->ActiveSelf());
    EXPECT_EQ(ui->SingleLineInputPlaceholder->text, "Your name");
    EXPECT_EQ(ui->SingleLineInput->characterLimit, 12);
    // Typing goes on from the default value: "Sam" plus " Lee" gives "Sam Lee", 7 characters and
    // so within the limit of 12.
    ui->SingleLineInput->Append(" Lee");
    ui->AcceptButton->Press();
    EXPECT_EQ(texts, std::vector<std::string>{"Sam Lee"});
    EXPECT_FALSE(Shown());

    auto multi = PopupWindow::MultiLinePopUp();
    multi->OnSubmit("Send", [&] { ++plain; });  // the base's plain form stays available
    // The lambda's parameter picks the overload. The two forms are stored side by side and do not
    // replace each other, so one accept below runs both.
    multi->OnSubmit("Send", [&](const std::string& t) { texts.push_back(t); }).Show();
    EXPECT_TRUE(ui->MultiLineInputPanel->ActiveSelf());
    // The panel of the popup before must be switched off by the new one, as both share this
    // layout.
    EXPECT_FALSE(ui->SingleLineInputPanel->ActiveSelf());
    ui->MultiLineInput->Append("two\nlines");
    ui->AcceptButton->Press();
    EXPECT_EQ(texts.back(), "two\nlines");
    EXPECT_EQ(plain, 1);
}

TEST_F(Popups, APinPopupTakesArabicDigitsAndTheNextPopupTakesLettersAgain) {
    PopupWindow::SingleLinePopUp()
        ->SetInputContentType(UI::InputField::ContentType::Pin)
        .OnSubmit("OK", [](const std::string&) {})
        .Show();
    rt.StepFrames(1);  // the validator takes over the field on its first frame
    // Both popups use this one field object, so whatever the pin popup leaves on it would show up
    // in the second half of the test.
    UI::InputField* field = ui->SingleLineInput.Get();
    // The two escapes are the Arabic-Indic digits one and two. They become 1 and 2, the letter is
    // dropped and the 3 is kept, which gives "123".
    field->Append("\u0661\u0662a3");
    EXPECT_EQ(field->text(), "123");
    ui->RejectButton->Press();

    PopupWindow::SingleLinePopUp()->OnSubmit("OK", [](const std::string&) {}).Show();
    // The first popup's validator has to be gone by now; if it stayed on the shared field it would
    // go on dropping letters.
    rt.StepFrames(2);
    EXPECT_EQ(field->GetComponent<Kelvo::UI::ArabicPinValidator>(), nullptr);
    field->Append("ab");
    // Exactly "ab" also proves that the "123" typed into the popup before was cleared.
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->contentType(), UI::InputField::ContentType::Standard);
}

// The cancel callback opens a second popup while the first is still closing. Hiding the panel or
// the canvas after running the callback would take the new popup away too, so this guards the
// order of those steps.
TEST_F(Popups, APopupShownWhenTheLastOneIsBackedOutOfStaysOnScreen) {
    PopupWindow::SimpleMessagePopUp()
        ->SetButtonsType(ButtonType::TwoButtons)
        .OnCancel("No", [] {
            PopupWindow::SimpleMessagePopUp()->SetMessage("Sure?").Show();
        })
        .Show();
    // False does not mean that nothing happened: the popup took the key itself. The test before
    // with SetBackBackable(false) gets the same result from a popup that ignored it.
    EXPECT_TRUE(BackManager::PerformBack() == false);  // back is off while a popup shows...
    EXPECT_TRUE(Shown()) << "...and the back key closed the first one into the second";
    EXPECT_EQ(ui->SimpleMessageText->text, "Sure?");
    EXPECT_TRUE(ui->PopupsCanvas->Enabled());
}

TEST_F(Popups, ArabicMessagesAreWrappedToTheMessageBoxAndShaped) {
    const std::string arabic =
        "هذه رسالة طويلة بما يكفي لكي تلتف على عدة أسطر داخل مربع الرسالة الصغير";
    auto icon = PopupWindow::IconTextMessagePopUp();
    icon->SetMessage(arabic);
    // No Show is needed: the text is already worked on when SetMessage returns, so Message can be
    // checked directly.
    EXPECT_NE(icon->Message, arabic);
    EXPECT_NE(icon->Message.find('\n'), std::string::npos) << icon->Message;
    // These are the plain letters of the sentence's first word. Shaping replaces them with their
    // joined forms, so the plain sequence must no longer be found.
    EXPECT_EQ(icon->Message.find("\u0647\u0630\u0647"), std::string::npos) << "shaped forms";

    // Wrapping tests the second character: a Latin text stays as it is.
    auto text = PopupWindow::SimpleMessagePopUp();
    EXPECT_EQ(text->SetMessage("OK " + arabic).Message, "OK " + arabic);
    EXPECT_EQ(text->SetMessage("").Message, "");
    EXPECT_EQ(text->SetMessage(arabic).Message, icon->Message);
    // Wrapping is turned off before the message is set, because the text is processed in
    // SetMessage. Shaping is separate and still happens: there is no line break, yet the text
    // differs from the input.
    text->SetMessageTextWrap(false).SetMessage(arabic);
    EXPECT_EQ(text->Message.find('\n'), std::string::npos);
    EXPECT_NE(text->Message, arabic);

    // An input's text is what the player edits: it stays as written, the field shapes its display.
    EXPECT_EQ(PopupWindow::SingleLinePopUp()->SetInputDefaultValue(arabic).InputDefaultValue,
              arabic);
    EXPECT_EQ(PopupWindow::MultiLinePopUp()->SetInputDefaultValue(arabic).InputDefaultValue, arabic);

    LanguageSelector::SetSelectedLanguage(1);
    // The same popup object that changed this text above now leaves it alone, so the language is
    // looked up at each SetMessage and not kept from the popup's creation.
    EXPECT_EQ(icon->SetMessage(arabic).Message, arabic) << "English keeps every text as given";
}

TEST_F(Popups, TheErrorPopupShowsTheCodeTheErrorIconAndOneButton) {
    GameObject* registry = MakeInactive("Icons");
    auto* icons = registry->AddComponent<CommonIcons>();
    // Filled before the registry is activated, so that the error icon is there when it wakes.
    icons->Icons = {{"error", Resources::Load<Sprite>("UI/Error")}};
    registry->SetActive(true);
    // The expected message and button text below are written out in English.
    LanguageSelector::SetSelectedLanguage(1);

    int clicks = 0;
    // This call builds the popup and shows it as well, so no Show follows.
    PopupWindow::ShowErrorMsg("E42", [&] { ++clicks; });
    EXPECT_EQ(ui->PanelTitle->text, Kelvo::Translation::Get("error-title"));
    EXPECT_EQ(ui->IconTextMessageText->text, "An unexpected error occurred. Error code: E42");
    EXPECT_EQ(ui->MessageIcon->sprite->GetName(), "UI/Error");
    EXPECT_FALSE(Active(ui->RejectButton));
    EXPECT_EQ(ui->AcceptButtonText->text, "OK");
    ui->AcceptButton->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(Popups, ALayoutWithoutItsRootPanelStaysUninitialisedAndASecondOneGoes) {
    GameObject* second = MakeInactive("Second");
    second->AddComponent<PopupsUiController>();
    second->SetActive(true);
    rt.StepFrames(1);
    EXPECT_EQ(PopupsUiController::Instance(), ui) << "the first layout stays";

    // The first layout must be gone at once, since a living one stays the instance and would take
    // the popup below. From here on ui must not be used.
    Object::DestroyImmediate(ui->gameObject());
    GameObject* bare = MakeInactive("Bare");
    // Starts before the component is added, so that a message logged while it is created or woken
    // is counted.
    LogCapture cap;
    auto* layout = bare->AddComponent<PopupsUiController>();
    bare->SetActive(true);
    EXPECT_EQ(cap.Count("[Generic-PopUp] Root-Panel was not assigned !!"), 1);
    EXPECT_FALSE(layout->Initialized);
    // Showing without a ready layout is reported in the log and the call returns, so a screen that
    // lacks the layout does not bring the game down.
    PopupWindow::SimpleMessagePopUp()->SetMessage("nowhere").Show();
    EXPECT_TRUE(cap.Contains("no ready popup layout"));
}

}  // namespace
}  // namespace ScreensTest
