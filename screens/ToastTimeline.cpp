/*
 * Plays a message by inserting its fades and scalings at fixed times into one sequence, which the
 * caller keeps so that the next call can stop it.
 */
#include "screens/ToastTimeline.h"

#include "platform/engine/Transform.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "ui/UITweens.h"

namespace Kelvo {

using Engine::Ref;
using UI::Tweens::Alpha;
using UI::Tweens::Scale;

bool PlayToast(Engine::Sequence& seq, const Ref<Engine::UI::Image>& holder,
               const Ref<Engine::UI::Text>& label, const std::string& text) {
    if (!holder || !label) return false;
    label->SetText(text);
    // Killed before the alphas are reset: fades left over from the last message would otherwise
    // overwrite them.
    if (seq) seq.Kill();
    holder->color.a = 0;
    label->color.a = 0;
    Ref<Engine::Transform> box(holder->transform());
    Scale(box, 1.f, 0.35f);
    seq = Engine::Sequence::Create();
    // The first argument is the start time in seconds: growing runs from 0.05 to 0.4, settling
    // from 0.5 to 0.85, leaving from 1.5 to 1.7.
    seq.Insert(0, Alpha(holder, 1, 0.2f))
        .Insert(0, Alpha(label, 1, 0.2f))
        .Insert(0.05f, Scale(box, 1.2f, 0.35f))
        .Insert(0.5f, Scale(box, 1.f, 0.35f))
        .Insert(1.5f, Scale(box, 0.8f, 0.2f))
        .Insert(1.5f, Alpha(holder, 0, 0.2f))
        .Insert(1.5f, Alpha(label, 0, 0.2f));
    seq.Play();
    return true;
}

}  // namespace Kelvo
