#pragma once
// The pop-up message timeline shared by the toasts: the text pops in the middle of its holder,
// grows a little, settles, and after 1.5 s shrinks and fades away. The holder ends invisible at
// alpha 0 and scale 0.8; it is never switched off.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Kelvo {

// Sets `label` to `text` and plays the timeline as `seq`, killing the sequence `seq` held first
// (without completing it), so a new message restarts from alpha 0. False, and nothing done,
// when the holder or the label is missing.
bool PlayToast(Engine::Sequence& seq, const Engine::Ref<Engine::UI::Image>& holder,
               const Engine::Ref<Engine::UI::Text>& label, const std::string& text);

}  // namespace Kelvo
