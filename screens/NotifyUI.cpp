/*
 * Passes a text from the static Show to the live instance, which plays it through the shared toast
 * animation with its own sequence, holder and label; without an instance the text is dropped
 * silently.
 */
#include "screens/NotifyUI.h"

#include "platform/engine/Debug.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "screens/ToastTimeline.h"

using namespace Engine;

void NotifyUI::Reflect(TypeBuilder& t) {
    t.Field("Holder", &NotifyUI::Holder);
    t.Field("Label", &NotifyUI::Label);
}

void NotifyUI::Show(const std::string& text) {
    if (NotifyUI* ui = Instance()) ui->Play(text);
}

void NotifyUI::Play(const std::string& text) {
    if (!Kelvo::PlayToast(seq, Holder, Label, text))
        Debug::LogWarning("[NotifyUI] The toast has no holder or label; not shown: " + text);
}
