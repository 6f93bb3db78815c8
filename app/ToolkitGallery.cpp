/*
 * Each page follows the same pattern: Reflect binds members to string names, Awake or Start
 * prepares the page, and the public methods run a demonstration and write its outcome to a label.
 * The three pages share no state. SoundPage turns slider values into text, ToolkitPage keeps an
 * object pool and a running count of icons taken, and PopupsPage builds chains of popup settings
 * whose callbacks, where given, report through Answer. References are tested before use, so an
 * unset label only leaves its own text out.
 */
#include "app/ToolkitGallery.h"

#include <cmath>
#include <cstdio>

#include "localisation/StringExtension.h"
#include "platform/engine/Resources.h"
#include "screens/CommonIcons.h"
#include "screens/NotificationsUI.h"
#include "screens/PopupWindow.h"
#include "ui/ProfanityFilter.h"
#include "ui/SoundSettings.h"

namespace App {

namespace {

using Kelvo::Common::StringExtension;

// The gallery's own texts, in the player's language (popups and notices shape what they get).
std::string Say(const char* arabic, const char* english) {
    return Kelvo::LocalizedString(arabic, english).GetValue();
}

// A text set straight on a label: shaped for display.
std::string Shown(const std::string& text) {
    return StringExtension::FixRtlLetters(text);
}

}  // namespace

// ---- SoundPage ----

void SoundPage::Reflect(Engine::TypeBuilder& t) {
    // These names are plain strings, so renaming a member in C++ leaves the name it is bound under
    // unchanged.
    t.Field("mixer", &SoundPage::mixer);
    t.Field("volumeSliders", &SoundPage::volumeSliders);
    t.Field("volumeLabels", &SoundPage::volumeLabels);
}

void SoundPage::Awake() {
    if (mixer) Kelvo::Common::Settings::SoundSettings::Initialize(mixer);
}

// Sliders and labels are paired by index up to the shorter list: with three sliders and two
// labels, the third slider gets no listener.
void SoundPage::Start() {
    for (size_t i = 0; i < volumeSliders.size() && i < volumeLabels.size(); ++i) {
        Engine::UI::Slider* slider = volumeSliders[i].Get();
        // Skipping an empty slot, rather than removing it, keeps the later sliders beside their
        // own labels.
        if (!slider) continue;
        Engine::Ref<Engine::UI::Text> label = volumeLabels[i];
        // The listener outlives this pass of the loop, so it holds its own copy of the label
        // reference and tests it at each call.
        auto show = [label](float linear) {
            if (label) label->SetText(VolumeText(linear));
        };
        slider->onValueChanged.AddListener(show);
        // Called once by hand, so the label has a text before the slider first moves.
        show(slider->value());
    }
}

std::string SoundPage::VolumeText(float linear) {
    const float dB = Kelvo::Common::Settings::SoundSettings::LinearToDecibel(linear);
    // Compared before rounding, so a level just above the silent floor still shows as a number.
    if (dB <= Engine::AudioMixer::kSilentDb) return "Off";
    char buf[24];
    // Rounding -0.3 gives negative zero, which would print as "-0 dB"; any zero is replaced by a
    // positive one, giving "0 dB".
    std::snprintf(buf, sizeof buf, "%.0f dB", std::round(dB) == 0 ? 0.0 : std::round(dB));
    return buf;
}

// ---- ToolkitPage ----

void ToolkitPage::Reflect(Engine::TypeBuilder& t) {
    t.Field("pooledIcon", &ToolkitPage::pooledIcon);
    t.Field("poolParent", &ToolkitPage::poolParent);
    t.Field("poolLabel", &ToolkitPage::poolLabel);
    t.Field("poolCap", &ToolkitPage::poolCap);
    t.Field("poolSprites", &ToolkitPage::poolSprites);
    t.Field("radialMenu", &ToolkitPage::radialMenu);
    t.Field("radialLabel", &ToolkitPage::radialLabel);
    t.Field("radialChoices", &ToolkitPage::radialChoices);
    t.Field("chipLabel", &ToolkitPage::chipLabel);
    t.Field("chipNames", &ToolkitPage::chipNames);
    t.Method("SpawnIcon", &ToolkitPage::SpawnIcon);
    t.Method("ReturnIcons", &ToolkitPage::ReturnIcons);
    t.Method("ToggleRadialMenu", &ToolkitPage::ToggleRadialMenu);
    t.Method("ShowRadialChoice", &ToolkitPage::ShowRadialChoice);
    t.Method("ShowChip", &ToolkitPage::ShowChip);
}

// Without an original to copy, pool_ stays null: SpawnIcon then does nothing and the label shows
// zero counts.
void ToolkitPage::Awake() {
    if (Engine::GameObject* original = pooledIcon.Get()) {
        pool_ = std::make_unique<Kelvo::Common::ObjectPooler<Kelvo::Common::PoolObjectBase>>(
            Kelvo::Common::PoolSource(original), 0, poolParent.Get());
        // The pool takes the cap only here, while ShowPool reads poolCap each time, so poolCap
        // must be set before Awake for the two to agree.
        pool_->MaxPooledObjects = poolCap;
    }
    ShowPool();
}

void ToolkitPage::SpawnIcon() {
    if (!pool_) return;
    Kelvo::Common::PoolObjectBase* icon = pool_->GetObject();
    // When the pool gives nothing, the count stays put and no sprite's turn is lost.
    if (!icon) return;
    // The sprite is chosen at every take, so a reused icon gets the one for its new turn: with
    // three sprites and spawned_ at 5, index 2. The empty test also keeps the remainder from
    // dividing by zero.
    if (auto* image = icon->GetComponent<Engine::UI::Image>(); image && !poolSprites.empty())
        image->SetSprite(poolSprites[spawned_ % poolSprites.size()]);
    // This counts takes, not icons on screen, and ReturnIcons leaves it alone: after four takes
    // and a return, the next of three sprites is index 1.
    ++spawned_;
    ShowPool();
}

void ToolkitPage::ReturnIcons() {
    if (pool_) pool_->ResetAllPooledObjects();
    ShowPool();
}

void ToolkitPage::ShowPool() {
    Engine::UI::Text* label = poolLabel.Get();
    if (!label) return;
    // Both counts come from the pool, not from spawned_, which keeps growing when an icon is taken
    // again.
    const int active = pool_ ? static_cast<int>(pool_->GetAllActive().size()) : 0;
    const int made = pool_ ? pool_->PooledObjectsCount() : 0;
    // The parts are joined first and shaped once as a whole, for example "shown 3 · made 5 / 12".
    label->SetText(Shown(Say("ظاهرة ", "shown ") + std::to_string(active) + Say(" · مصنوعة ", " · made ") +
                         std::to_string(made) + " / " + std::to_string(poolCap)));
}

// The next state is read from the menu itself, so a change made elsewhere cannot leave a stale
// copy here.
void ToolkitPage::ToggleRadialMenu() {
    // Closing the menu disables its items; the one under the pointer reports itself chosen.
    if (Engine::GameObject* menu = radialMenu.Get()) menu->SetActive(!menu->ActiveSelf());
}

// With four choices, indexes 0 to 3 are accepted; -1 or 4 leaves the previous text standing. The
// text comes from GetValueFixed and does not pass through Shown.
void ToolkitPage::ShowRadialChoice(int index) {
    if (Engine::UI::Text* label = radialLabel.Get();
        label && index >= 0 && index < static_cast<int>(radialChoices.size()))
        label->SetText(radialChoices[index].GetValueFixed());
}

// Applies the same range rule as ShowRadialChoice, against chipNames.
void ToolkitPage::ShowChip(int index) {
    if (Engine::UI::Text* label = chipLabel.Get();
        label && index >= 0 && index < static_cast<int>(chipNames.size()))
        label->SetText(chipNames[index].GetValueFixed());
}

// ---- PopupsPage ----

void PopupsPage::Reflect(Engine::TypeBuilder& t) {
    t.Field("answer", &PopupsPage::answer);
    t.Field("chatInput", &PopupsPage::chatInput);
    t.Field("chatEcho", &PopupsPage::chatEcho);
    t.Method("ShowMessagePopup", &PopupsPage::ShowMessagePopup);
    t.Method("ShowIconPopup", &PopupsPage::ShowIconPopup);
    t.Method("ShowNamePopup", &PopupsPage::ShowNamePopup);
    t.Method("ShowPinPopup", &PopupsPage::ShowPinPopup);
    t.Method("ShowNotePopup", &PopupsPage::ShowNotePopup);
    t.Method("ShowErrorPopup", &PopupsPage::ShowErrorPopup);
    t.Method("ShowNotice", &PopupsPage::ShowNotice);
    t.Method("ShowNoticeMessage", &PopupsPage::ShowNoticeMessage);
}

void PopupsPage::Start() {
    Engine::UI::InputField* field = chatInput.Get();
    if (!field) return;
    // The listeners may run long after Start returns, so they hold a reference they can test
    // instead of a bare this.
    Engine::Ref<PopupsPage> self(this);
    auto echo = [self](const std::string& text) {
        if (Engine::UI::Text* label = self ? self->chatEcho.Get() : nullptr)
            // On a line of its own, the text keeps its own direction.
            label->SetText(Shown(Say("يراها الآخرون:", "Others see:") + "\n" +
                                 Kelvo::ProfanityFilter::ReplaceProfanity(text)));
    };
    // While the player types, only the echo is masked; the field keeps the raw text until editing
    // ends.
    field->onValueChanged.AddListener(echo);
    // Once sent, the field keeps only the masked text.
    field->onEndEdit.AddListener([self](const std::string& text) {
        if (Engine::UI::InputField* f = self ? self->chatInput.Get() : nullptr)
            f->SetText(Kelvo::ProfanityFilter::ReplaceProfanity(text));
    });
    // Fills the echo from the text the field already holds, before any edit.
    echo(field->text());
}

// Joins the value to the text before shaping, so "Hello, " and "Player" are shaped as one line.
// Callers must pass both unshaped.
void PopupsPage::Answer(const Kelvo::LocalizedString& text, const std::string& value) {
    if (Engine::UI::Text* label = answer.Get()) label->SetText(Shown(text.GetValue() + value));
}

void PopupsPage::ShowMessagePopup() {
    Engine::Ref<PopupsPage> self(this);
    // Show comes last, once the texts, buttons and callbacks are set.
    Kelvo::Common::PopupWindow::SimpleMessagePopUp()
        ->SetTitle(Say("رسالة", "Message"))
        .SetMessage(Say("هذه رسالة طويلة تلتف على عدة أسطر داخل النافذة، ويغلقها زر الرجوع كما "
                        "يغلقها زر الإلغاء.",
                        "A longer message that wraps over several lines in the window; the back "
                        "key closes it like the cancel button."))
        .SetButtonsType(Kelvo::Common::ButtonType::TwoButtons)
        .OnSubmit(Say("حسناً", "OK"),
                  [self] {
                      // The pair of texts is resolved when the button is pressed, whereas the
                      // popup's own texts were resolved while it was being built.
                      if (self) self->Answer({"ضغطت حسناً", "You pressed OK"});
                  })
        .OnCancel(Say("إلغاء", "Cancel"),
                  [self] {
                      if (self) self->Answer({"ألغيت", "You cancelled"});
                  })
        .Show();
}

// The submit callback is null, so pressing the button leaves the answer label as it was.
void PopupsPage::ShowIconPopup() {
    Kelvo::Common::PopupWindow::IconTextMessagePopUp()
        ->SetTitle(Say("مكافأة", "Reward"))
        .SetMessage(Say("ربحت نجمة جديدة!", "You earned a new star!"))
        .SetIcon(Kelvo::Common::CommonIcons::GetIcon("star"))
        .OnSubmit(Say("رائع", "Great"), nullptr)
        .Show();
}

void PopupsPage::ShowNamePopup() {
    Engine::Ref<PopupsPage> self(this);
    // The placeholder is shaped here, but the default value is not: if submitted, it returns
    // through Answer, which does the shaping.
    Kelvo::Common::PopupWindow::SingleLinePopUp()
        ->SetTitle(Say("الاسم", "Your name"))
        .SetPlaceholderText(Shown(Say("اكتب اسمك", "Type your name")))
        .SetInputDefaultValue(Say("لاعب", "Player"))
        .SetCharacterLimit(16)
        .OnSubmit(Say("حفظ", "Save"),
                  [self](const std::string& name) {
                      if (self) self->Answer({"مرحباً ", "Hello, "}, name);
                  })
        .OnCancel(Say("إلغاء", "Cancel"), nullptr)
        .Show();
}

void PopupsPage::ShowPinPopup() {
    Engine::Ref<PopupsPage> self(this);
    // The PIN stays a string throughout, so leading zeros survive: "0042" is answered as "PIN:
    // 0042".
    Kelvo::Common::PopupWindow::SingleLinePopUp()
        ->SetTitle(Say("الرمز السري", "PIN"))
        .SetPlaceholderText("0000")
        .SetInputContentType(Engine::UI::InputField::ContentType::Pin)
        .SetCharacterLimit(4)
        .OnSubmit(Say("تأكيد", "Confirm"),
                  [self](const std::string& pin) {
                      if (self) self->Answer({"الرمز: ", "PIN: "}, pin);
                  })
        .OnCancel(Say("إلغاء", "Cancel"), nullptr)
        .Show();
}

void PopupsPage::ShowNotePopup() {
    Engine::Ref<PopupsPage> self(this);
    // Cancelling has no callback, so an earlier answer stays on the label.
    Kelvo::Common::PopupWindow::MultiLinePopUp()
        ->SetTitle(Say("ملاحظة", "Note"))
        .SetPlaceholderText(Shown(Say("اكتب ملاحظة", "Write a note")))
        .SetInputDefaultValue(Say("المستوى الثالث صعب", "Level three is hard"))
        .SetCharacterLimit(120)
        .OnSubmit(Say("إرسال", "Send"),
                  [self](const std::string& note) {
                      if (self) self->Answer({"ملاحظتك: ", "Your note: "}, note);
                  })
        .OnCancel(Say("إلغاء", "Cancel"), nullptr)
        .Show();
}

void PopupsPage::ShowErrorPopup() {
    Engine::Ref<PopupsPage> self(this);
    Kelvo::Common::PopupWindow::ShowErrorMsg("1042", [self] {
        if (self) self->Answer({"أغلقت الخطأ", "Error closed"});
    });
}

void PopupsPage::ShowNotice() {
    Kelvo::Common::NotificationsUI::ShowNotification(Say("حُفظ تقدمك", "Your progress was saved"));
}

void PopupsPage::ShowNoticeMessage() {
    // This call is handed text already shaped, unlike ShowNotification in ShowNotice, which gets
    // it raw.
    Kelvo::Common::NotificationsUI::ShowNotifyMessage(Shown(Say("أهلاً بك!", "Welcome!")));
}

}  // namespace App
