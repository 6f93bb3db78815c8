/*
 * Plays the notification bar as one tween sequence per request and hands the centred message to
 * the shared toast animation. The static overloads narrow down to the one that takes a sprite,
 * which passes the request to the live instance or drops it when there is none. Each request
 * starts its own coroutine; the coroutines queue on isAnimating, which one sets before it plays
 * and the sequence clears on completion. Both sequences are kept in members so that OnDestroy can
 * stop them.
 */
#include "screens/NotificationsUI.h"

#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Image.h"
#include "platform/gui/Sprites.h"
#include "platform/gui/Text.h"
#include "screens/CommonIcons.h"
#include "screens/ToastTimeline.h"

namespace Kelvo::Common {

namespace {

using Engine::Ref;
using Engine::RectTransform;
using Engine::Tween;

// The closures hold a Ref rather than a raw pointer, and the alive check tells the tween whether
// the bar still exists before they are used on it.
Tween MoveY(Ref<RectTransform> bar, float to, float duration) {
    return Tween::To([bar] { return bar->anchoredPosition.y; },
                     [bar](float y) { bar->anchoredPosition.y = y; }, to, duration)
        .SetAliveCheck([bar] { return bool(bar); });
}

// The width is read from the resulting rect but written through the anchors, since with stretched
// anchors the stored size is not the width itself.
Tween Width(Ref<RectTransform> bar, float to, float duration) {
    return Tween::To([bar] { return bar->rect().width; },
                     [bar](float w) { bar->SetSizeWithCurrentAnchors(true, w); }, to, duration)
        .SetAliveCheck([bar] { return bool(bar); });
}

}  // namespace

void NotificationsUI::NotifyMessageUI::Reflect(Engine::TypeBuilder& t) {
    t.Field("Holder", &NotifyMessageUI::Holder);
    t.Field("Label", &NotifyMessageUI::Label);
}

void NotificationsUI::NotifyMessageUI::Show(const std::string& text) {
    if (!PlayToast(seq, Holder, Label, text))
        Engine::Debug::LogWarning("[NotificationsUI] The message has no holder or label; not "
                                  "shown: " +
                                  text);
}

void NotificationsUI::Reflect(Engine::TypeBuilder& t) {
    t.Field("Notification", &NotificationsUI::Notification);
    t.Field("NotificationText", &NotificationsUI::NotificationText);
    t.Field("NotificationIcon", &NotificationsUI::NotificationIcon);
    t.Field("OffscreenYPosition", &NotificationsUI::OffscreenYPosition);
    t.Field("InYPosition", &NotificationsUI::InYPosition);
    t.Field("TargetWidth", &NotificationsUI::TargetWidth);
    t.Field("CloseWidth", &NotificationsUI::CloseWidth);
    t.Field("InOutDuration", &NotificationsUI::InOutDuration);
    t.Field("WaitTime", &NotificationsUI::WaitTime);
    t.Field("NotifyMessage", &NotificationsUI::NotifyMessage);
    t.Method("TestNotification", &NotificationsUI::TestNotification);
    t.Method("TestNotifyMessage", &NotificationsUI::TestNotifyMessage);
}

void NotificationsUI::Awake() {
    Singleton::Awake();
    // Only the accepted instance prepares its bar; a duplicate stops here.
    if (Instance() != this) return;
    if (RectTransform* bar = Notification.Get()) {
        // This resting pose, off screen and closed, is also where the sequence ends, so the first
        // bar starts out like the later ones.
        bar->anchoredPosition.y = OffscreenYPosition;
        bar->SetSizeWithCurrentAnchors(true, CloseWidth);
    }
}

void NotificationsUI::OnDestroy() {
    // Stopped before the base class lets go of the instance, so neither sequence goes on playing
    // for a component that is being destroyed.
    bar_.Kill();
    NotifyMessage.seq.Kill();
    Singleton::OnDestroy();
}

void NotificationsUI::ShowNotification(const std::string& text, bool fixLetters) {
    ShowNotification(std::string("!"), text, fixLetters);
}

void NotificationsUI::ShowNotification(const std::string& iconKey, const std::string& text,
                                       bool fixLetters) {
    ShowNotification(CommonIcons::GetIcon(iconKey), text, fixLetters);
}

void NotificationsUI::ShowNotification(std::shared_ptr<Engine::Sprite> icon,
                                       const std::string& text, bool fixLetters) {
    if (NotificationsUI* ui = Instance()) ui->Show(std::move(icon), text, fixLetters);
}

void NotificationsUI::ShowNotifyMessage(const std::string& msg) {
    if (NotificationsUI* ui = Instance()) ui->NotifyMessage.Show(msg);
}

void NotificationsUI::TestNotification() {
    ShowNotification("Test Notification");
}

void NotificationsUI::TestNotifyMessage() {
    ShowNotifyMessage("Test Test");
}

void NotificationsUI::Show(std::shared_ptr<Engine::Sprite> icon, const std::string& text,
                           bool fixLetters) {
    if (Engine::UI::Image* image = NotificationIcon.Get()) image->SetSprite(std::move(icon));
    if (Engine::UI::Text* label = NotificationText.Get())
        label->SetText(fixLetters ? StringExtension::FixRtlLetters(text) : text);
    StartCoroutine(ShowNotificationCo(), "ShowNotificationCo");
}

Engine::Routine NotificationsUI::ShowNotificationCo() {
    // The routine ends with its component, so it may read the component directly. (GCC 12
    // destroys the captures of a lambda made inside a co_await expression twice: capture nothing
    // with a destructor there.)
    co_await Engine::WaitUntil([this] { return !isAnimating; });
    Ref<NotificationsUI> self(this);
    Ref<RectTransform> bar = Notification;
    // Leaves before the flag is set: without a bar no sequence would run to clear it, and later
    // requests would wait forever.
    if (!bar) co_return;
    // Nothing suspends between the end of the wait and this line, so when several requests are
    // waiting, the first to resume claims the bar and the others find the flag set and keep
    // waiting.
    isAnimating = true;
    // The way in and the way out each take InOutDuration, one third for the slide and two thirds
    // for the width. With both durations at 1, the bar slides in from 0 to 0.33 s, widens until 1
    // s, holds until 2 s, narrows until 2.67 s and is off screen at 3 s.
    const float d = InOutDuration / 3;
    const float closeAt = InOutDuration + WaitTime;
    bar_ = Engine::Sequence::Create();
    bar_.Insert(0, MoveY(bar, InYPosition, d))
        .Insert(d, Width(bar, TargetWidth, 2 * d))
        .Insert(closeAt, Width(bar, CloseWidth, 2 * d))
        .Insert(closeAt + 2 * d, MoveY(bar, OffscreenYPosition, d))
        .OnComplete([self] {
            // Lets the next waiting request go on; the Ref is tested because the component may be
            // gone by then.
            if (self) self->isAnimating = false;
        });
    bar_.Play();
}

}  // namespace Kelvo::Common
