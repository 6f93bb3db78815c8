/*
 * Runs the single layout that popups share. Awake claims it for the current runtime and hides it;
 * a popup then picks its panel with ShowPanel and hands its texts and callbacks to ShowPopup,
 * which rewires the buttons and back navigation before turning the root on. Closing goes through
 * the popup's own Hide to HidePopup, which releases back navigation and switches the layout off
 * before the follow-up callback. The button handlers hold copies of the request, so they outlast
 * the call that set them.
 */
#include "screens/PopupsUiController.h"

#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Sprites.h"
#include "platform/gui/Text.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"
#include "screens/BackManager.h"

namespace Kelvo::Common {

namespace {

// Kept with the runtime rather than in a plain static, so the instance belongs to the runtime that
// made it.
struct PopupsState {
    Engine::Ref<PopupsUiController> instance;
};

// Needs a current runtime; Instance and OnDestroy check for one first.
PopupsState& State() {
    return Engine::Runtime::Current().Facility<PopupsState>();
}

// An unset reference is skipped, so a layout may lack optional parts.
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (Engine::GameObject* o = go.Get()) o->SetActive(active);
}

// Switches the component's whole game object, not just the component.
template <class C>
void SetActive(const Engine::Ref<C>& component, bool active) {
    if (C* c = component.Get()) c->gameObject()->SetActive(active);
}

using Engine::UI::SetText;

}  // namespace

void PopupsUiController::Reflect(Engine::TypeBuilder& t) {
    t.Field("PopupsCanvas", &PopupsUiController::PopupsCanvas);
    t.Field("RootPanel", &PopupsUiController::RootPanel);
    t.Field("TitleSection", &PopupsUiController::TitleSection);
    t.Field("PanelTitle", &PopupsUiController::PanelTitle);
    t.Field("BackBack", &PopupsUiController::BackBack);
    t.Field("AcceptButton", &PopupsUiController::AcceptButton);
    t.Field("AcceptButtonText", &PopupsUiController::AcceptButtonText);
    t.Field("RejectButton", &PopupsUiController::RejectButton);
    t.Field("RejectButtonText", &PopupsUiController::RejectButtonText);
    t.Field("SingleLineInputPanel", &PopupsUiController::SingleLineInputPanel);
    t.Field("SingleLineInput", &PopupsUiController::SingleLineInput);
    t.Field("SingleLineInputPlaceholder", &PopupsUiController::SingleLineInputPlaceholder);
    t.Field("MultiLineInputPanel", &PopupsUiController::MultiLineInputPanel);
    t.Field("MultiLineInput", &PopupsUiController::MultiLineInput);
    t.Field("MultiLineInputPlaceholder", &PopupsUiController::MultiLineInputPlaceholder);
    t.Field("SimpleMessagePanel", &PopupsUiController::SimpleMessagePanel);
    t.Field("SimpleMessageText", &PopupsUiController::SimpleMessageText);
    t.Field("IconTextMessagePanel", &PopupsUiController::IconTextMessagePanel);
    t.Field("MessageIcon", &PopupsUiController::MessageIcon);
    t.Field("DefaultMessageIcon", &PopupsUiController::DefaultMessageIcon);
    t.Field("IconTextMessageText", &PopupsUiController::IconTextMessageText);
}

// Gives none without a runtime, before a layout has woken and after it is destroyed. A layout
// whose root was never assigned is still returned here, but not by Ready.
PopupsUiController* PopupsUiController::Instance() {
    return Engine::Runtime::HasCurrent() ? State().instance.Get() : nullptr;
}

PopupsUiController* PopupsUiController::Ready() {
    PopupsUiController* ui = Instance();
    if (!ui || !ui->Initialized) {
        Engine::Debug::LogError("[Generic-PopUp] There is no ready popup layout; the popup is "
                                "not shown.");
        return nullptr;
    }
    return ui;
}

void PopupsUiController::Awake() {
    auto& state = State();
    // The first layout wins. A second one, for example from loading its scene again, removes its
    // whole hierarchy from the root down and never becomes the instance.
    if (state.instance && state.instance.Get() != this) {
        Destroy(transform()->root()->gameObject());
        return;
    }
    state.instance = this;
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    // The instance is already claimed here, so without a root Initialized stays false and Ready
    // refuses each popup with an error line.
    if (!RootPanel) {
        Engine::Debug::LogError("[Generic-PopUp] Root-Panel was not assigned !!", this);
        return;
    }
    // An assigned default is kept; otherwise the sprite the image starts with is taken, before a
    // popup can replace it.
    if (!DefaultMessageIcon)
        if (Engine::UI::Image* icon = MessageIcon.Get()) DefaultMessageIcon = icon->sprite;
    RootPanel->SetActive(false);
    Initialized = true;
}

void PopupsUiController::OnDestroy() {
    // The check on the instance matters when a duplicate is destroyed: it must not clear the
    // reference to the layout that stays.
    if (Engine::Runtime::HasCurrent() && State().instance.Get() == this) State().instance.Reset();
}

void PopupsUiController::ShowPanel(PopUpType type) {
    SetActive(SingleLineInputPanel, type == PopUpType::SingleLineInput);
    SetActive(MultiLineInputPanel, type == PopUpType::MultiLineInput);
    SetActive(SimpleMessagePanel, type == PopUpType::SimpleTextMessage);
    SetActive(IconTextMessagePanel, type == PopUpType::IconTextMessage);
}

void PopupsUiController::ShowPopup(const PopupButtons& popup) {
    // HidePopup disables the canvas as well as the root, so both have to be switched on again.
    if (Engine::UI::Canvas* canvas = PopupsCanvas.Get()) canvas->SetEnabled(true);

    // The back key closes a back-closable popup as its cancel, or as its only button.
    const std::function<void()> next = popup.TwoButtons ? popup.Cancel : popup.Submit;
    // Stays empty for a popup that back may not close. Otherwise a back press on a two-button
    // popup runs hide(Cancel), which reaches HidePopup and then Cancel; with one button it is
    // hide(Submit), whatever HideOnSubmit says.
    std::function<void()> closeByBack;
    if (popup.BackBackable) closeByBack = [hide = popup.Hide, next] { hide(next); };
    // Ordinary back navigation is held off while the popup is up. A popup that back may not close
    // passes a handler that does nothing instead of an empty function.
    BackManager::SetCanBack(false, closeByBack ? closeByBack : BackManager::Handler([] {}));

    // With an empty title the whole section goes off, so the old text left in PanelTitle is not
    // seen.
    SetActive(TitleSection, !popup.Title.empty());
    if (!popup.Title.empty()) SetText(PanelTitle, StringExtension::FixRtlLetters(popup.Title));

    if (Engine::UI::Button* back = BackBack.Get()) {
        // The button is reused by each popup; without this, the callbacks of earlier popups would
        // run as well.
        back->onClick.RemoveAllListeners();
        if (closeByBack) back->onClick.AddListener(closeByBack);
    }

    SetText(AcceptButtonText, StringExtension::FixRtlLetters(popup.SubmitText));
    if (Engine::UI::Button* accept = AcceptButton.Get()) {
        accept->onClick.RemoveAllListeners();
        // The request is captured by value because the reference ends with this call. The popup
        // hides before Submit runs, so a popup shown by Submit is not hidden again by this
        // handler. With HideOnSubmit off, the layout stays up and back navigation stays redirected
        // until something calls Hide.
        accept->onClick.AddListener([popup] {
            if (popup.HideOnSubmit) popup.Hide(nullptr);
            popup.Submit();
        });
    }

    if (popup.TwoButtons) {
        SetActive(AcceptButton, true);
        SetActive(RejectButton, true);
        SetText(RejectButtonText, StringExtension::FixRtlLetters(popup.CancelText));
        if (Engine::UI::Button* reject = RejectButton.Get()) {
            reject->onClick.RemoveAllListeners();
            // Added before Cancel for the same reason as on the accept button: a popup that Cancel
            // opens must not be closed by this hide.
            reject->onClick.AddListener([hide = popup.Hide] { hide(nullptr); });
            reject->onClick.AddListener(popup.Cancel);
        }
    } else {
        // The old reject handlers may stay on the hidden button; the next two-button popup clears
        // them.
        SetActive(RejectButton, false);
    }
    // Comes last, when texts and handlers are in place.
    SetActive(RootPanel, true);
}

void PopupsUiController::HidePopup(const std::function<void()>& next) {
    // Done even when there is no layout, and `next` runs then too, so a caller waiting for the
    // close still goes on.
    BackManager::SetCanBack(true);
    // The layout goes off before `next` runs, so a popup that `next` shows stays on screen.
    if (PopupsUiController* ui = Instance()) {
        if (Engine::UI::Canvas* canvas = ui->PopupsCanvas.Get()) canvas->SetEnabled(false);
        SetActive(ui->RootPanel, false);
    }
    if (next) next();
}

std::string PopupsUiController::PrepareText(const std::string& text) {
    if (LanguageSelector::SelectedLanguage() != static_cast<int>(LanguageSelector::Languages::Arabic))
        return text;
    PopupsUiController* ui = Instance();
    const Engine::UI::Text* box = ui ? ui->SimpleMessageText.Get() : nullptr;
    // The assigned font comes first, then the one the message text resolves to, then the default.
    // Without a layout the default font is used, with width and size 0.
    const Engine::Font* font = ui && ui->InputFieldsFont ? ui->InputFieldsFont.get()
                               : box                     ? box->ResolvedFont()
                                                         : Engine::UI::DefaultFont().get();
    // Without a font nothing can be measured, so the text is shaped but not wrapped.
    if (!font) return StringExtension::FixRtlLetters(text);
    Engine::TextShaper::Options options;
    options.DigitMode = Engine::TextShaper::Digits::English;
    // The width is that of the plain message box for every caller, so an icon message wraps to
    // this width too, not to its own box.
    const float width = box ? box->rectTransform()->rect().width : 0.f;
    const int size = box ? box->fontSize : 0;
    return StringExtension::FixLetters(
        Engine::TextShaper::ConvertWrapped(text, width, *font, size, options));
}

}  // namespace Kelvo::Common
