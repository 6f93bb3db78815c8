#pragma once
// Popup windows built in code with chained setters and shown in the shared popup layout:
//
//   PopupWindow::SimpleMessagePopUp()->SetTitle(title).SetMessage(text).Show();
//
// While a popup is shown, the back key (and the button behind the popup) closes it as its cancel
// button, or as its only button; SetBackBackable(false) keeps it open until a button is pressed.
// Only one popup is shown at a time: they all fill the same layout. A popup stays alive as long
// as the layout's buttons call it, so it need not be kept by the caller.
#include <functional>
#include <memory>
#include <string>

#include "core/Callbacks.h"
#include "platform/gui/InputField.h"
#include "platform/render/Texture.h"
#include "screens/PopupsUiController.h"

namespace Kelvo::Common {

enum class ButtonType { OneButton = 0, TwoButtons = 1 };

template <class T>
class PopUpWindowBase : public std::enable_shared_from_this<T> {
  public:
    using Handler = std::function<void()>;

    std::string Title;
    ButtonType SubmissionType = ButtonType::OneButton;
    VoidCallback OnSubmitCallback;
    std::string SubmitBttnText;
    VoidCallback OnCancelCallback;
    std::string CancelBttnText;
    bool IsHideableOnSubmit = true;
    bool IsBackBackable = true;
    bool CanBack = false;  // kept for the layout's other users; nothing reads it

    PopUpWindowBase() = default;
    explicit PopUpWindowBase(std::string title) : Title(std::move(title)) {}
    virtual ~PopUpWindowBase() = default;

    virtual T& SetTitle(const std::string& title) {
        Title = title;
        return Self();
    }
    virtual T& SetButtonsType(ButtonType type) {
        SubmissionType = type;
        return Self();
    }
    virtual T& HideOnSubmit(bool hide) {
        IsHideableOnSubmit = hide;
        return Self();
    }
    virtual T& OnSubmit(const std::string& submitBttnText, Handler callback) {
        SubmitBttnText = submitBttnText;
        OnSubmitCallback = Only(std::move(callback));
        return Self();
    }
    virtual T& OnCancel(const std::string& cancelBttnText, Handler callback) {
        CancelBttnText = cancelBttnText;
        OnCancelCallback = Only(std::move(callback));
        return Self();
    }
    virtual T& SetBackBackable(bool isBackBackable) {
        IsBackBackable = isBackBackable;
        return Self();
    }
    virtual void Hide(Handler next = nullptr) { PopupsUiController::HidePopup(next); }
    virtual void Show() {
        PopupsUiController* ui = PopupsUiController::Ready();
        if (!ui) return;
        std::shared_ptr<T> self = Keep();
        PopupButtons popup;
        popup.Title = Title;
        popup.TwoButtons = SubmissionType == ButtonType::TwoButtons;
        popup.SubmitText = SubmitBttnText;
        popup.CancelText = CancelBttnText;
        popup.HideOnSubmit = IsHideableOnSubmit;
        popup.BackBackable = IsBackBackable;
        popup.Hide = [self](Handler next) { self->Hide(std::move(next)); };
        popup.Submit = [self] { self->PopUpWindowBase::OnSubmitCallback.Invoke(); };
        popup.Cancel = [self] { self->OnCancelCallback.Invoke(); };
        ui->ShowPopup(popup);
    }

  protected:
    T& Self() { return static_cast<T&>(*this); }
    // The popup as the layout's buttons hold it: itself when it is shared, else a copy.
    std::shared_ptr<T> Keep() {
        if (auto self = this->weak_from_this().lock()) return self;
        return std::make_shared<T>(Self());
    }
    static VoidCallback Only(Handler callback) {
        VoidCallback event;
        if (callback) event.Add(std::move(callback));
        return event;
    }
};

class TextMessagePopUp : public PopUpWindowBase<TextMessagePopUp> {
  public:
    std::string Message;
    bool MessageTextWrap = true;

    using PopUpWindowBase::PopUpWindowBase;

    // In Arabic, with wrapping the text is wrapped and shaped when its second character (its
    // first, for one character) is right-to-left; without wrapping it is only shaped.
    TextMessagePopUp& SetMessage(const std::string& msg);
    TextMessagePopUp& SetMessageTextWrap(bool msgWrap);
    void Show() override;
};

class IconTextMessagePopUp : public PopUpWindowBase<IconTextMessagePopUp> {
  public:
    std::string Message;
    std::shared_ptr<Engine::Sprite> Icon;  // none: the icon shown before stays

    using PopUpWindowBase::PopUpWindowBase;

    IconTextMessagePopUp& SetMessage(const std::string& msg);  // wrapped and shaped in Arabic
    IconTextMessagePopUp& SetIcon(std::shared_ptr<Engine::Sprite> icon);
    void Show() override;
};

// What the two input popups share: they always show two buttons, and the accept button hands
// the typed text to their own submit callback (after the plain one of the base).
template <class T>
class InputPopUpBase : public PopUpWindowBase<T> {
  public:
    using StringHandler = std::function<void(const std::string&)>;

    std::string PlaceholderText;
    std::string InputDefaultValue;
    StringCallback OnSubmitCallback;  // the typed text; the base's plain callback stays
    int CharacterLimit = 0;

    InputPopUpBase() = default;
    explicit InputPopUpBase(std::string title) : PopUpWindowBase<T>(std::move(title)) {}
    using PopUpWindowBase<T>::OnSubmit;

    T& SetButtonsType(ButtonType) override {
        this->SubmissionType = ButtonType::TwoButtons;
        return this->Self();
    }
    T& SetPlaceholderText(const std::string& text) {
        PlaceholderText = text;
        return this->Self();
    }
    // Kept as written: the field holds the text the player edits and gets back on submit, and
    // the field's Arabic display shapes it, default and typed text alike.
    T& SetInputDefaultValue(const std::string& text) {
        InputDefaultValue = text;
        return this->Self();
    }
    T& SetCharacterLimit(int limit) {
        CharacterLimit = limit;
        return this->Self();
    }
    T& OnSubmit(const std::string& submitBttnText, StringHandler callback) {
        this->SubmitBttnText = submitBttnText;
        OnSubmitCallback = StringCallback();
        if (callback) OnSubmitCallback.Add(std::move(callback));
        return this->Self();
    }
};

class SingleLinePopUp : public InputPopUpBase<SingleLinePopUp> {
  public:
    Engine::UI::InputField::ContentType ContentType = Engine::UI::InputField::ContentType::Standard;

    using InputPopUpBase::InputPopUpBase;

    // The PIN type (8) takes Arabic-Indic digits too.
    SingleLinePopUp& SetInputContentType(Engine::UI::InputField::ContentType type);
    void Show() override;
};

class MultiLinePopUp : public InputPopUpBase<MultiLinePopUp> {
  public:
    using InputPopUpBase::InputPopUpBase;
    void Show() override;
};

class PopupWindow {
  public:
    static std::shared_ptr<TextMessagePopUp> SimpleMessagePopUp();
    static std::shared_ptr<Common::IconTextMessagePopUp> IconTextMessagePopUp();
    static std::shared_ptr<Common::SingleLinePopUp> SingleLinePopUp();
    static std::shared_ptr<Common::MultiLinePopUp> MultiLinePopUp();

    // The standard error popup: the translated error title, the message with `errorCode`, the
    // error icon and one "ok" button that calls `onClick`.
    static void ShowErrorMsg(const std::string& errorCode, std::function<void()> onClick = nullptr);
};

}  // namespace Kelvo::Common
