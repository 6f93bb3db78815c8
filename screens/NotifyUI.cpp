#include "screens/NotifyUI.h"

#include "platform/engine/Transform.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "ui/UITweens.h"

using namespace Engine;

using Kelvo::UI::Tweens::Alpha;
using Kelvo::UI::Tweens::Scale;

void NotifyUI::Reflect(TypeBuilder& t) {
    t.Field("Holder", &NotifyUI::Holder);
    t.Field("Label", &NotifyUI::Label);
}

void NotifyUI::Show(const std::string& text) {
    if (NotifyUI* ui = Instance()) ui->Play(text);
}

void NotifyUI::Play(const std::string& text) {
    Ref<UI::Image> holder = Holder;
    Ref<UI::Text> label = Label;
    if (!holder || !label) {
        Debug::LogWarning("[NotifyUI] The toast has no holder or label; not shown: " + text);
        return;
    }
    label->SetText(text);
    if (seq) seq.Kill();
    holder->color.a = 0;
    label->color.a = 0;
    Ref<Transform> box(holder->transform());
    Scale(box, 1.f, 0.35f);
    seq = Sequence::Create();
    seq.Insert(0, Alpha(holder, 1, 0.2f))
        .Insert(0, Alpha(label, 1, 0.2f))
        .Insert(0.05f, Scale(box, 1.2f, 0.35f))
        .Insert(0.5f, Scale(box, 1.f, 0.35f))
        .Insert(1.5f, Scale(box, 0.8f, 0.2f))
        .Insert(1.5f, Alpha(holder, 0, 0.2f))
        .Insert(1.5f, Alpha(label, 0, 0.2f));
    seq.Play();
}
