#pragma once
// The notification bar: it slides in from below the screen edge, widens from a narrow closed
// shape to show an icon and a text, holds, narrows and slides out. Requests made while a bar is
// animating wait for it, one after the other. The same component carries a toast-like message
// that pops a text in the middle of the screen. It is placed in a scene with its references set
// and then survives scene loads.
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Kelvo::Common {

class NotificationsUI : public Generics::Singleton<NotificationsUI> {
  public:
    struct NotifyMessageUI {
        Engine::Ref<Engine::UI::Image> Holder;
        Engine::Ref<Engine::UI::Text> Label;
        Engine::Sequence seq;

        // A new message during an old one restarts from alpha 0 with the new text.
        void Show(const std::string& text);
        static void Reflect(Engine::TypeBuilder& t);
    };

    Engine::Ref<Engine::RectTransform> Notification;
    Engine::Ref<Engine::UI::Text> NotificationText;
    Engine::Ref<Engine::UI::Image> NotificationIcon;
    float OffscreenYPosition = -100;
    float InYPosition = 200;
    float TargetWidth = 650;
    float CloseWidth = 85;
    float InOutDuration = 1;  // the way in (slide, then widen), and the way out
    float WaitTime = 1;       // extra hold time
    NotifyMessageUI NotifyMessage;

    // Icon and text change at once, even while an earlier bar is still animating; the bar
    // then plays when the earlier ones are done. The text is shaped for display unless
    // `fixLetters` is false. The first form uses the icon registered under "!".
    static void ShowNotification(const std::string& text, bool fixLetters = true);
    static void ShowNotification(const std::string& iconKey, const std::string& text,
                                 bool fixLetters = true);
    // Keeps ShowNotification("error", "text") from reading the text as the bool.
    static void ShowNotification(const std::string& iconKey, const char* text,
                                 bool fixLetters = true) {
        ShowNotification(iconKey, std::string(text), fixLetters);
    }
    static void ShowNotification(std::shared_ptr<Engine::Sprite> icon, const std::string& text,
                                 bool fixLetters = true);
    static void ShowNotifyMessage(const std::string& msg);

    // The test buttons: a sample notification, and the message "Test Test".
    void TestNotification();
    void TestNotifyMessage();

    bool IsAnimating() const { return isAnimating; }

    // Puts the bar off screen, closed.
    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void Show(std::shared_ptr<Engine::Sprite> icon, const std::string& text, bool fixLetters);
    Engine::Routine ShowNotificationCo();

    bool isAnimating = false;
    Engine::Sequence bar_;
};

}  // namespace Kelvo::Common
