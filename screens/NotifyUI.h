#pragma once
// The toast: a short message that pops up in the middle of the screen, stays about 1.5 s and
// fades away. It is placed in a scene with its references set and then survives scene loads.
#include <string>

#include "core/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

class NotifyUI : public Kelvo::Generics::Singleton<NotifyUI> {
  public:
    Engine::Ref<Engine::UI::Image> Holder;
    Engine::Ref<Engine::UI::Text> Label;

    // `text` arrives translated and shaped (Translation.GetFixed). A new toast during an old one
    // restarts from alpha 0 with the new text.
    static void Show(const std::string& text);
    static void Test() { Show("Hello"); }

    static void Reflect(Engine::TypeBuilder& t);

  private:
    void Play(const std::string& text);
    Engine::Sequence seq;
};
