/*
 * Follows a stored language number to what is on screen, where 0 is Arabic and 1 is English.
 * SetSelectedLanguage writes the number to the preferences and then announces it, and subscribed
 * selectors redraw their text, anchor, font size, sprite or switched objects. Reading goes to the
 * store each time, so a direct write changes the language without redrawing anything. The
 * fixture's changes counter tells the two apart. The second half puts the settings buttons and
 * toggles on top and checks which presses lead to a store.
 */
#include <vector>

#include "localisation/LanguageSettingsController.h"
#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "tests/localisation/LocalisationFixture.h"

namespace LocalisationTest {
namespace {

using Kelvo::Common::StringExtension;
using Type = LanguageSelector::LanguageSelectionType;

class Language : public LocalisationFixture {
  protected:
    // A text object with a selector set up by `setup`, created once activated.
    LanguageSelector* MakeSelector(const std::function<void(LanguageSelector&)>& setup,
                                   bool withText = true) {
        // Created inactive because a selector draws itself when activated, and by then the setup
        // function must have run.
        GameObject* go = MakeInactive("Label");
        if (withText) {
            text = go->AddComponent<Text>();
            // These starting values differ from what a selector would write, so a property that
            // was left alone can be recognised afterwards.
            text->text = "before";
            text->alignment = TextAnchor::UpperCenter;
            text->fontSize = 11;
        }
        auto* s = go->AddComponent<LanguageSelector>();
        // The position in the array is the language number. The setup function runs after this
        // line and may replace the strings.
        s->Text = {"عربي", "English"};
        setup(*s);
        go->SetActive(true);
        return s;
    }
    // Points at the Text of the latest MakeSelector call that made one. A second such call
    // overwrites it, so a test that needs the earlier Text keeps its own copy.
    Text* text = nullptr;
};

TEST_F(Language, StoredValueIsReadEachTimeAndEveryStoreIsAnnounced) {
    // Nothing has been stored yet, and a missing value reads as 0, Arabic.
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 0);
    std::vector<int> order;
    auto a = LanguageSelector::OnLanguageChange.Add([&] { order.push_back(1); });
    // The second listener reads the language while it is being announced. It adds 1 * 10 + 2 = 12
    // for English and 2 for Arabic, which shows that the value is stored before listeners run and
    // that they run in the order they were added.
    auto b = LanguageSelector::OnLanguageChange.Add(
        [&] { order.push_back(LanguageSelector::SelectedLanguage() * 10 + 2); });

    LanguageSelector::SetSelectedLanguage(1);
    LanguageSelector::SetSelectedLanguage(1);  // the same value: stored and announced again
    LanguageSelector::SetSelectedLanguage(0);
    EXPECT_EQ(order, (std::vector<int>{1, 12, 1, 12, 1, 2}));
    EXPECT_EQ(changes, 3);
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(PlayerPrefs::GetInt("Language", -1), 0);

    // A direct write to the store is seen at once, without any event.
    PlayerPrefs::SetInt("Language", 1);
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 1);
    EXPECT_EQ(changes, 3);
    // The event is static and outlives the test, while both listeners refer to the local vector.
    // Left in place, they would write to a destroyed object at the next change.
    LanguageSelector::OnLanguageChange.Remove(a);
    LanguageSelector::OnLanguageChange.Remove(b);
}

TEST_F(Language, SubscribedTextIsRedrawnAtEveryChange) {
    auto* s = MakeSelector([](LanguageSelector& s) {
        s.ChangeAlignment = true;
        s.ChangeFontSize = true;
        s.ArabicSize = 30;
        // Text sizes are whole numbers, so 24.4 comes out as 24.
        s.EnglishSize = 24.4f;
    });
    EXPECT_EQ(text->text, "عربي");
    EXPECT_EQ(text->alignment, TextAnchor::MidlineRight);
    EXPECT_EQ(text->fontSize, 30);

    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(text->text, "English");
    EXPECT_EQ(text->alignment, TextAnchor::MidlineLeft);
    EXPECT_EQ(text->fontSize, 24);

    // A value outside the enumeration leaves the object as it is.
    LanguageSelector::SetSelectedLanguage(2);
    EXPECT_EQ(text->text, "English");
    EXPECT_EQ(text->alignment, TextAnchor::MidlineLeft);

    LanguageSelector::SetSelectedLanguage(0);
    EXPECT_EQ(text->text, "عربي");

    // Once destroyed it no longer listens.
    Object::Destroy(s->gameObject());
    rt.Step(1.f / 60);
    LanguageSelector::SetSelectedLanguage(1);
    // The four stores were 1, 2, 0 and 1. Only the counter is read here, because the Text was
    // destroyed with its object.
    EXPECT_EQ(changes, 4);
}

TEST_F(Language, TextIsSetOnceWithoutSubscriptionAndLaterObjectsStartRight) {
    MakeSelector([](LanguageSelector& s) { s.SubscribeToLanguageChange = false; });
    // A copy is kept because the second MakeSelector call below points the member at another Text.
    Text* once = text;
    EXPECT_EQ(once->text, "عربي");
    EXPECT_EQ(once->alignment, TextAnchor::UpperCenter);  // ChangeAlignment is off
    EXPECT_EQ(once->fontSize, 11);                        // ChangeFontSize is off
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(once->text, "عربي");

    // Made while English is already selected, this object starts in English without any
    // announcement.
    MakeSelector([](LanguageSelector&) {});
    EXPECT_EQ(text->text, "English");
}

TEST_F(Language, AlignmentOnlyLeavesTheStringAndIgnoresTheFlag) {
    // ChangeAlignment keeps its default, off, yet the anchor still follows the language: in this
    // mode aligning is the whole job.
    MakeSelector([](LanguageSelector& s) { s.Type = Type::TextAlignmentOnly; });
    EXPECT_EQ(text->text, "before");
    EXPECT_EQ(text->alignment, TextAnchor::MidlineRight);
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(text->alignment, TextAnchor::MidlineLeft);
}

TEST_F(Language, ObjectsAndSpritesSwitchAndStillTakeTheFontSize) {
    GameObject* arabic = GameObject::Create("ArabicFlag", true);
    GameObject* english = GameObject::Create("EnglishFlag", true);
    auto* objects = MakeSelector([&](LanguageSelector& s) {
        s.Type = Type::Objects;
        // The position is again the language number: the object at that position is switched on
        // and the other one off.
        s.SwitchObjects = {Ref<GameObject>(arabic), Ref<GameObject>(english)};
        // The font size is handled apart from the type, so a Text on the same object is resized
        // even though its string is not touched.
        s.ChangeFontSize = true;
        s.ArabicSize = 18;
        s.EnglishSize = 26;
    });
    Text* label = text;
    EXPECT_TRUE(arabic->ActiveSelf());
    EXPECT_FALSE(english->ActiveSelf());
    EXPECT_EQ(label->text, "before");
    EXPECT_EQ(label->fontSize, 18);

    auto sa = SpriteLibrary::Create("Flags-Shiny-64/SA");
    auto gb = SpriteLibrary::Create("Flags-Shiny-64/GB");
    GameObject* go = MakeInactive("Flag");
    auto* image = go->AddComponent<Image>();
    auto* sprites = go->AddComponent<LanguageSelector>();
    sprites->Type = Type::Sprites;
    // Sprites are indexed by language in the same way and go to the Image on the selector's own
    // object.
    sprites->Sprites = {sa, gb};
    go->SetActive(true);
    EXPECT_EQ(image->sprite, sa);

    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_FALSE(arabic->ActiveSelf());
    EXPECT_TRUE(english->ActiveSelf());
    EXPECT_EQ(label->fontSize, 26);
    EXPECT_EQ(image->sprite, gb);
    (void)objects;
}

TEST_F(Language, WorldTextAndMissingComponents) {
    GameObject* go = MakeInactive("Sign");
    auto* world = go->AddComponent<WorldText>();
    auto* s = go->AddComponent<LanguageSelector>();
    s->Type = Type::WorldText;
    s->Text = {"خروج", "EXIT"};
    s->ChangeAlignment = true;
    go->SetActive(true);
    EXPECT_EQ(world->text, "خروج");
    EXPECT_EQ(world->alignment, TextAnchor::MidlineRight);

    // Short arrays and absent components change nothing and never fail.
    LogCapture cap;
    for (Type type :
         {Type::Text, Type::TextAlignmentOnly, Type::WorldText, Type::Sprites, Type::Objects}) {
        MakeSelector(
            [&](LanguageSelector& sel) {
                sel.Type = type;
                // One string covers Arabic only, so the change to English below asks for an entry
                // that does not exist. The sprite and object arrays stay empty, so those types
                // have nothing to pick even at the start.
                sel.Text = {"only"};
                sel.ChangeFontSize = true;
            },
            false);
    }
    LanguageSelector::SetSelectedLanguage(1);
    EXPECT_EQ(world->text, "EXIT");
    EXPECT_TRUE(cap.Messages(LogType::Error).empty());
}

TEST_F(Language, EditingHelpers) {
    auto* s = MakeSelector([](LanguageSelector& s) {
        // Without the subscription only the helper calls can change the text, and the stored
        // language stays Arabic throughout.
        s.SubscribeToLanguageChange = false;
        s.ChangeFontSize = true;
        s.ArabicSize = 30;
        s.EnglishSize = 20;
    });
    // Neither stored string is shown: the Arabic one is set.
    text->text = "something else";
    s->SwapTextValue();
    EXPECT_EQ(text->text, "عربي");
    EXPECT_EQ(text->fontSize, 30);
    // Swapping goes by the string on display and not by the stored language: with the Arabic one
    // showing, it turns to English and takes the English size along.
    s->SwapTextValue();
    EXPECT_EQ(text->text, "English");
    EXPECT_EQ(text->fontSize, 20);

    text->text = "Typed in";
    // The displayed text is copied back into the English entry, although the stored language is
    // Arabic. The Arabic entry keeps its string, as the check after the next call relies on.
    s->GetTextValue();
    EXPECT_EQ(s->Text[1], "Typed in");
    s->FixArabicText();
    EXPECT_EQ(s->Text[0], StringExtension::FixRtlLetters("عربي"));

    s->Text.clear();  // an empty array: all three do nothing
    s->GetTextValue();
    s->FixArabicText();
    s->SwapTextValue();
    EXPECT_TRUE(s->Text.empty());
    EXPECT_EQ(text->text, "Typed in");
}

// ---- the settings screen's controls ----

class SettingsControls : public LocalisationFixture {
  protected:
    // Builds a settings screen with the controls asked for. What is not asked for stays unset on
    // the controller, and the toggles share a group only if grouped is true.
    LanguageSettingsController* MakeController(bool buttons, bool toggles, bool grouped) {
        GameObject* root = MakeInactive("Settings");
        auto* controller = root->AddComponent<LanguageSettingsController>();
        if (buttons) {
            controller->ArabicBttn = MakeInactive("ArabicBttn", root)->AddComponent<Button>();
            controller->EnglishBttn = MakeInactive("EnglishBttn", root)->AddComponent<Button>();
        }
        if (toggles) {
            ToggleGroup* group = grouped ? root->AddComponent<ToggleGroup>() : nullptr;
            // Looping over the addresses of the two members fills both with the same code, Arabic
            // first.
            for (auto* slot : {&controller->ArabicToggle, &controller->EnglishToggle}) {
                auto* toggle = MakeInactive("Toggle", root)->AddComponent<Toggle>();
                // Both toggles start off and without an event, so one found on afterwards was
                // switched on by the controller.
                toggle->SetIsOnWithoutNotify(false);
                if (group) toggle->SetGroup(group);
                *slot = toggle;
            }
        }
        // Under an inactive root the children do not wake yet. They wake together with the
        // controller when the root is activated, after everything is connected.
        for (int i = 0; i < root->transform()->childCount(); ++i)
            root->transform()->GetChild(i)->gameObject()->SetActive(true);
        root->SetActive(true);
        rt.Step(1.f / 60);
        return controller;
    }
};

TEST_F(SettingsControls, ButtonsStoreOnlyAnotherLanguage) {
    auto* c = MakeController(true, false, false);
    c->EnglishBttn->Press();
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 1);
    c->EnglishBttn->Press();  // already shown: nothing is stored, mirrored layouts stay
    EXPECT_EQ(changes, 1);
    c->ArabicBttn->Press();
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 0);
    EXPECT_EQ(changes, 2);
    // A stored value outside the enumeration shows Arabic, and the Arabic button stores 0.
    PlayerPrefs::SetInt("Language", 2);
    c->ArabicBttn->Press();
    EXPECT_EQ(PlayerPrefs::GetInt("Language"), 0);
    EXPECT_EQ(changes, 3);
}

TEST_F(SettingsControls, GroupedTogglesShowAndChangeTheLanguage) {
    // The language is stored directly before the screen exists, so a count above zero later could
    // only come from the controller itself.
    PlayerPrefs::SetInt("Language", 1);
    auto* c = MakeController(false, true, true);
    // Showing the stored language stores nothing.
    EXPECT_FALSE(c->ArabicToggle->isOn());
    EXPECT_TRUE(c->EnglishToggle->isOn());
    EXPECT_EQ(changes, 0);

    c->ArabicToggle->SetIsOn(true);  // the group turns English off
    EXPECT_FALSE(c->EnglishToggle->isOn());
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 0);
    // Two toggles flip here but one change is announced: the group turning English off does not
    // store a second time.
    EXPECT_EQ(changes, 1);

    c->EnglishToggle->SetIsOn(true);  // heard through Arabic turning off
    EXPECT_FALSE(c->ArabicToggle->isOn());
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(SettingsControls, UngroupedEnglishToggleChangesNothing) {
    auto* c = MakeController(false, true, false);
    EXPECT_TRUE(c->ArabicToggle->isOn());
    EXPECT_FALSE(c->EnglishToggle->isOn());
    // Only the Arabic toggle drives the language. Without a group it stays on when English is
    // switched on, so nothing is heard.
    c->EnglishToggle->SetIsOn(true);
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 0);
    EXPECT_EQ(changes, 0);
    // Arabic turning off on its own does switch.
    c->ArabicToggle->SetIsOn(false);
    EXPECT_EQ(LanguageSelector::SelectedLanguage(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(SettingsControls, MissingHalfOfAPairWiresNothing) {
    GameObject* root = MakeInactive("Settings");
    auto* c = root->AddComponent<LanguageSettingsController>();
    auto* english = MakeInactive("EnglishBttn", root)->AddComponent<Button>();
    english->gameObject()->SetActive(true);
    // Only the English half is connected. The controller attaches its listeners only when both
    // buttons are present, so this one ends up with none and a press does nothing.
    c->EnglishBttn = english;
    root->SetActive(true);
    english->Press();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(english->onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace LocalisationTest
