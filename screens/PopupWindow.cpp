/*
 * Builds each kind of popup and puts it on the shared layout. The setters store the values and
 * prepare message text as they are called; Show then asks for a ready layout, switches on its own
 * content panel, writes its text or field, and leaves the title, the buttons and turning the
 * layout on to the base Show. The input popups add a second accept handler, which has to come
 * after the base Show because that call clears the button's listeners. If no layout is ready, Show
 * returns without changing anything.
 */
#include "screens/PopupWindow.h"

#include "localisation/ArabicInputWidgets.h"
#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"
#include "screens/CommonIcons.h"

namespace Kelvo::Common {

namespace {

using Engine::UI::InputField;

bool IsArabic() {
    return LanguageSelector::SelectedLanguage() ==
           static_cast<int>(LanguageSelector::Languages::Arabic);
}

using Engine::UI::SetText;

// Fills an input panel's field: the hint, the text and the character limit.
void FillInput(const Engine::Ref<InputField>& input, const Engine::Ref<Engine::UI::Text>& hint,
               const std::string& placeholder, const std::string& text, int limit) {
    // The hint is written even when the field is missing, since each reference is checked on its
    // own.
    SetText(hint, placeholder);
    if (InputField* field = input.Get()) {
        field->SetText(text);
        field->characterLimit = limit;
    }
}

// The second accept handler of the input popups: the typed text for their own callback.
void HandOverText(const Engine::Ref<InputField>& input, bool hideOnSubmit,
                  StringCallback callback) {
    // Call this only after the base Show: ShowPopup removes all accept listeners, so a handler
    // added earlier would be lost. This one joins the base's handler, which hides the popup and
    // runs the plain submit callback.
    PopupsUiController* ui = PopupsUiController::Instance();
    Engine::UI::Button* accept = ui ? ui->AcceptButton.Get() : nullptr;
    if (!accept) return;
    // The captures are copies, so the handler needs nothing from the popup object. The text is
    // read at the click, not when the popup is shown, and a field that is gone by then gives an
    // empty string.
    accept->onClick.AddListener([input, hideOnSubmit, callback] {
        if (hideOnSubmit)
            if (PopupsUiController* layout = PopupsUiController::Instance())
                if (Engine::GameObject* root = layout->RootPanel.Get()) root->SetActive(false);
        callback.Invoke(input ? input->text() : std::string());
    });
}

}  // namespace

// ---- TextMessagePopUp ----

TextMessagePopUp& TextMessagePopUp::SetMessage(const std::string& msg) {
    // The language and the wrap switch are read here, not in Show, so a later change of either
    // leaves the stored message as it is. Call SetMessageTextWrap before SetMessage.
    if (!IsArabic()) {
        Message = msg;
    } else if (!MessageTextWrap) {
        Message = StringExtension::FixRtlLetters(msg);
    } else {
        // An empty message has no character to test; it stays as it is.
        const std::u16string units = Engine::Utf8ToUtf16(msg);
        // The index counts UTF-16 units, not UTF-8 bytes. A message that opens with a quotation
        // mark before an Arabic letter is judged by the letter at index 1, while "OK" is judged by
        // its K and stored unchanged.
        const bool rightToLeft =
            !units.empty() && Engine::TextShaper::IsRightToLeft(units[units.size() > 1 ? 1 : 0]);
        Message = rightToLeft ? PopupsUiController::PrepareText(msg) : msg;
    }
    return *this;
}

TextMessagePopUp& TextMessagePopUp::SetMessageTextWrap(bool msgWrap) {
    MessageTextWrap = msgWrap;
    return *this;
}

// The last call names the base class because a plain Show() would call this override again without
// end.
void TextMessagePopUp::Show() {
    PopupsUiController* ui = PopupsUiController::Ready();
    if (!ui) return;
    ui->ShowPanel(PopUpType::SimpleTextMessage);
    SetText(ui->SimpleMessageText, Message);
    PopUpWindowBase::Show();
}

// ---- IconTextMessagePopUp ----

IconTextMessagePopUp& IconTextMessagePopUp::SetMessage(const std::string& msg) {
    Message = PopupsUiController::PrepareText(msg);
    return *this;
}

IconTextMessagePopUp& IconTextMessagePopUp::SetIcon(std::shared_ptr<Engine::Sprite> icon) {
    Icon = std::move(icon);
    return *this;
}

void IconTextMessagePopUp::Show() {
    PopupsUiController* ui = PopupsUiController::Ready();
    if (!ui) return;
    ui->ShowPanel(PopUpType::IconTextMessage);
    SetText(ui->IconTextMessageText, Message);
    // The image is left alone without an icon, so the layout may still show the one of an earlier
    // popup.
    if (Icon)
        if (Engine::UI::Image* image = ui->MessageIcon.Get()) image->SetSprite(Icon);
    PopUpWindowBase::Show();
}

// ---- SingleLinePopUp ----

SingleLinePopUp& SingleLinePopUp::SetInputContentType(InputField::ContentType type) {
    ContentType = type;
    return *this;
}

void SingleLinePopUp::Show() {
    PopupsUiController* ui = PopupsUiController::Ready();
    if (!ui) return;
    ui->ShowPanel(PopUpType::SingleLineInput);
    // Set before the base Show, which copies it into the button request; this also overrides a
    // value written straight to the field.
    SubmissionType = ButtonType::TwoButtons;
    PopUpWindowBase::Show();
    FillInput(ui->SingleLineInput, ui->SingleLineInputPlaceholder, PlaceholderText,
              InputDefaultValue, CharacterLimit);
    if (InputField* field = ui->SingleLineInput.Get()) {
        // The field is shared by all single-line popups, so the validator of an earlier PIN popup
        // may still be on it. It is added only when missing and taken off for other types.
        auto* pin = field->GetComponent<UI::ArabicPinValidator>();
        if (ContentType == InputField::ContentType::Pin && !pin)
            field->gameObject()->AddComponent<UI::ArabicPinValidator>();
        // Removed at once: its removal gives the field back its earlier settings, which must
        // come before the content type applied below.
        if (ContentType != InputField::ContentType::Pin && pin)
            Engine::Object::DestroyImmediate(pin);
        field->SetContentType(ContentType);
    }
    HandOverText(ui->SingleLineInput, IsHideableOnSubmit, OnSubmitCallback);
}

// ---- MultiLinePopUp ----

void MultiLinePopUp::Show() {
    PopupsUiController* ui = PopupsUiController::Ready();
    if (!ui) return;
    ui->ShowPanel(PopUpType::MultiLineInput);
    // As in the single-line popup, the button type must be settled before the base Show reads it.
    SubmissionType = ButtonType::TwoButtons;
    FillInput(ui->MultiLineInput, ui->MultiLineInputPlaceholder, PlaceholderText,
              InputDefaultValue, CharacterLimit);
    PopUpWindowBase::Show();
    HandOverText(ui->MultiLineInput, IsHideableOnSubmit, OnSubmitCallback);
}

// ---- PopupWindow ----

std::shared_ptr<TextMessagePopUp> PopupWindow::SimpleMessagePopUp() {
    // Made as a shared object so that Keep finds its owner and the buttons hold this same popup;
    // one built on the stack would be copied instead.
    return std::make_shared<TextMessagePopUp>();
}

std::shared_ptr<IconTextMessagePopUp> PopupWindow::IconTextMessagePopUp() {
    // The Common:: prefix is needed because, inside PopupWindow, the method's name hides the class
    // of the same name.
    return std::make_shared<Common::IconTextMessagePopUp>();
}

std::shared_ptr<SingleLinePopUp> PopupWindow::SingleLinePopUp() {
    return std::make_shared<Common::SingleLinePopUp>();
}

std::shared_ptr<MultiLinePopUp> PopupWindow::MultiLinePopUp() {
    return std::make_shared<Common::MultiLinePopUp>();
}

void PopupWindow::ShowErrorMsg(const std::string& errorCode, std::function<void()> onClick) {
    // The pointer made here is a temporary that ends with the statement; after that the layout's
    // handlers keep the popup alive. The code is put into the message before SetMessage, so Arabic
    // wrapping measures the finished text.
    PopupWindow::IconTextMessagePopUp()
        ->SetTitle(Translation::Get("error-title"))
        .SetMessage(StringExtension::Format(Translation::Get("error-msg-with-code"), errorCode))
        .SetIcon(CommonIcons::GetIcon("error"))
        .SetButtonsType(ButtonType::OneButton)
        .OnSubmit(Translation::Get("ok"), std::move(onClick))
        .Show();
}

}  // namespace Kelvo::Common
