// The notification bar's timeline and queue, and the icon registry it takes its icons from.
#include <gtest/gtest.h>

#include <string>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/Gui.h"
#include "screens/CommonIcons.h"
#include "screens/NotificationsUI.h"

namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Kelvo::Common::CommonIcons;
using Kelvo::Common::NotificationsUI;

// One frame's length in seconds. The timeline test looks one such step before or after a phase's
// edge, so a longer step would blur what it checks.
constexpr float kStep = 0.05f;

// Builds the icon registry and the notification bar by hand. Objects are made inactive, given
// their components and fields, and only then switched on, so that the components wake with
// everything in place.
class Notifications : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::RegisterGuiTypes();
        // Two entries share the key "!": the registry keeps the first.
        GameObject* registry = Inactive("Icons");
        icons = registry->AddComponent<CommonIcons>();
        icons->Icons = {{"!", Sprite("UI/Exclamation")},
                        {"error", Sprite("UI/Error")},
                        {"!", Sprite("UI/Star")}};
        GameObject* root = Inactive("Notifications");
        ui = root->AddComponent<NotificationsUI>();
        // With these two values a bar's run lasts 1.5 + 0.5 + 1.5 = 3.5 s: in place by 0.5 s, at
        // full width by 1.5 s, held until 2.0 s, then narrowed and gone by 3.5 s.
        ui->InOutDuration = 1.5f;
        ui->WaitTime = 0.5f;
        GameObject* bar = Inactive("Bar", root);
        // The cast is unchecked: it relies on Inactive creating its objects with a RectTransform.
        ui->Notification = static_cast<Engine::RectTransform*>(bar->transform());
        // Only the height lasts. Once awake, the bar replaces the width of 400 with its own narrow
        // 85.
        ui->Notification->sizeDelta = {400, 90};
        ui->NotificationIcon = Inactive("Icon", bar)->AddComponent<Engine::UI::Image>();
        ui->NotificationText = Inactive("Text", bar)->AddComponent<Engine::UI::Text>();
        // Capturing has to begin before the objects are switched on, since the registry reports a
        // duplicate key as it wakes.
        LogCapture cap;
        // Each object was switched off by itself, so each has to be switched on by itself;
        // activating the root alone would leave the bar, icon and text off.
        for (GameObject* go : {registry, root, bar, ui->NotificationIcon->gameObject(),
                               ui->NotificationText->gameObject()})
            go->SetActive(true);
        // Kept in a field because the capture ends with SetUp, while a test checks the count
        // later.
        duplicateLines = cap.Count("[CommonIcons]: Duplicate key `!`; the first icon under it is kept.");
    }

    static GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, true);
        // Switched off before the caller adds components, so that none of them wakes with its
        // fields still unset.
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static std::shared_ptr<Engine::Sprite> Sprite(const std::string& name) {
        return Engine::Resources::Load<Engine::Sprite>(name);
    }
    // Adding a half rounds to the nearest whole frame, where plain truncation could lose one to
    // float error: 0.45 s is 9 frames even if the division yields 8.9999.
    void Advance(float seconds) { rt.StepFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    float Y() const { return ui->Notification->anchoredPosition.y; }
    float Width() const { return ui->Notification->sizeDelta.x; }

    // Runs the frames for the objects made in SetUp. The pointers below don't own their
    // components.
    App::HeadlessRuntime rt;
    CommonIcons* icons = nullptr;
    NotificationsUI* ui = nullptr;
    int duplicateLines = 0;
};

TEST_F(Notifications, TheBarSlidesInWidensHoldsAndLeavesOnTime) {
    EXPECT_FLOAT_EQ(Y(), -100);
    EXPECT_FLOAT_EQ(Width(), 85);
    EXPECT_FLOAT_EQ(ui->Notification->sizeDelta.y, 90) << "the height is kept";

    NotificationsUI::ShowNotification("Saved");
    EXPECT_TRUE(ui->IsAnimating());
    // A request without a key gets the icon under "!".
    EXPECT_EQ(ui->NotificationIcon->sprite, CommonIcons::GetIcon("!"));
    Advance(0.45f);
    EXPECT_LT(Y(), 200);
    Advance(0.1f);  // 0.55 s
    EXPECT_FLOAT_EQ(Y(), 200);
    EXPECT_LT(Width(), 200) << "widening has just begun";
    Advance(0.9f);  // 1.45 s
    EXPECT_LT(Width(), 650);
    Advance(0.1f);  // 1.55 s
    EXPECT_FLOAT_EQ(Width(), 650);
    Advance(0.4f);  // 1.95 s
    EXPECT_FLOAT_EQ(Width(), 650);
    Advance(0.1f);  // 2.05 s
    EXPECT_LT(Width(), 650);
    // Here the bar has had almost a second to narrow, yet it hasn't moved down: leaving mirrors
    // arriving, with the slide last.
    Advance(0.9f);  // 2.95 s
    EXPECT_FLOAT_EQ(Y(), 200);
    Advance(0.5f);  // 3.45 s
    EXPECT_GT(Y(), -100);
    EXPECT_TRUE(ui->IsAnimating());
    Advance(0.1f);  // 3.55 s
    EXPECT_FLOAT_EQ(Y(), -100);
    EXPECT_FLOAT_EQ(Width(), 85);
    EXPECT_FALSE(ui->IsAnimating());
}

// Text and icon belong to the one bar and change with the request, while the animation waits its
// turn. The first bar therefore finishes its run under the second one's text.
TEST_F(Notifications, ASecondRequestChangesTheTextAtOnceAndPlaysAfterTheFirst) {
    NotificationsUI::ShowNotification("first", false);
    NotificationsUI::ShowNotification("error", "second", false);
    EXPECT_EQ(ui->NotificationText->text, "second");
    EXPECT_EQ(ui->NotificationIcon->sprite, CommonIcons::GetIcon("error"));
    Advance(3.5f);
    EXPECT_FLOAT_EQ(Y(), -100) << "the first bar is gone";
    // The second run began at about 3.5 s, so its half second of sliding in is over by now.
    Advance(0.6f);
    EXPECT_FLOAT_EQ(Y(), 200) << "and the second one has come in";
    // That makes 3.6 s since the second run began, just past its full 3.5 s.
    Advance(3.0f);
    EXPECT_FLOAT_EQ(Y(), -100);
    EXPECT_FALSE(ui->IsAnimating());
}

TEST_F(Notifications, TheRegistryKeepsTheFirstOfTwoKeysAndAnswersNoneForAnUnknownOne) {
    EXPECT_EQ(duplicateLines, 1);
    EXPECT_EQ(CommonIcons::GetIcon("!")->GetName(), "UI/Exclamation");
    EXPECT_EQ((*icons)["error"]->GetName(), "UI/Error");
    EXPECT_TRUE(icons->Icons.empty()) << "the list is dropped once read";

    LogCapture cap;
    // The std::string matters: a bare literal would rather convert to bool, and the call would
    // then take "nope" as the text instead of the key.
    NotificationsUI::ShowNotification("nope", std::string("hidden icon"));
    EXPECT_EQ(cap.Count("[CommonIcons]: Invalid key `nope`."), 1);
    EXPECT_EQ(ui->NotificationIcon->sprite, nullptr) << "the bar shows no icon";
    EXPECT_TRUE(ui->IsAnimating());
}

// The label starts transparent, is opaque within 0.5 s, and by 2 s the holder has faded out and
// shrunk to 0.8 of its size.
TEST_F(Notifications, TheMessageWidgetPopsItsTextAndFadesAway) {
    GameObject* holder = Inactive("Holder");
    ui->NotifyMessage.Holder = holder->AddComponent<Engine::UI::Image>();
    ui->NotifyMessage.Label = Inactive("Label", holder)->AddComponent<Engine::UI::Text>();
    holder->SetActive(true);
    ui->NotifyMessage.Label->gameObject()->SetActive(true);
    ui->TestNotifyMessage();
    EXPECT_EQ(ui->NotifyMessage.Label->text, "Test Test");
    EXPECT_FLOAT_EQ(ui->NotifyMessage.Label->color.a, 0);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(ui->NotifyMessage.Label->color.a, 1);
    Advance(1.5f);
    EXPECT_FLOAT_EQ(ui->NotifyMessage.Holder->color.a, 0);
    EXPECT_NEAR(holder->transform()->localScale.value().x, 0.8f, 1e-4f);
}

}  // namespace
