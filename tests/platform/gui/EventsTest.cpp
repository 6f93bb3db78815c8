/*
 * Feeds pointer, text and key input into the runtime and checks which callbacks run and what state
 * the widgets end up in. The helpers queue their input and then step one frame of 1/60 s, so its
 * effects can be checked as soon as they return. Down, Move and Up split a gesture over several
 * frames for drags, while Tap presses and releases in one. The Field fixture builds on Events,
 * adding an input field and logs of its callbacks. Positions are screen pixels with y upwards.
 */
#include "platform/engine/Debug.h"
#include "tests/platform/gui/GuiFixture.h"

namespace GuiTest {
namespace {

// Buttons from MakeButton add to one shared counter, so the tests compare running totals: an
// unchanged number means that the last tap was swallowed.
class Events : public GuiFixture {
  protected:
    // A 200 x 80 button in the middle of the screen (x 170..370, y 440..520).
    Button* MakeButton(Component* parent, const std::string& name = "Button") {
        GameObject* go = MakeRect(name, parent, {0, 0}, {200, 80});
        // The image gives the pointer something to hit; the button only reacts to hits on it.
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
    void Move(Vector2 p) {
        rt.inputSource.PointerMove(p);
        rt.Step(1.f / 60);
    }
    // Leaves the pointer pressed, so a Move after it is a drag until Up is called.
    void Down(Vector2 p) {
        rt.inputSource.PointerDown(p);
        rt.Step(1.f / 60);
    }
    void Up(Vector2 p) {
        rt.inputSource.PointerUp(p);
        rt.Step(1.f / 60);
    }
    int clicks = 0;
    const Vector2 centre{270, 480};
};

TEST_F(Events, AFullScreenImageOverAButtonSwallowsTheTap) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // Outside x 170..370, so the total stays at 1.
    Tap({100, 100});  // beside the button
    EXPECT_EQ(clicks, 1);

    // A later sibling draws, and is hit, on top.
    auto* blocker = MakeFull("Blocker", canvas)->AddComponent<Image>();
    blocker->color = {0, 0, 0, 0};  // invisible still blocks
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // The image still covers the button but no longer takes part in hit tests, so the tap falls
    // through to the button.
    blocker->raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(clicks, 2);

    // The fade overlay: its own canvas far above everything, with a raycaster.
    Canvas* overlay = MakeCanvas("[Black-Fade]", 9999);
    // MakeCanvas adds a raycaster by default, which is why this image can catch the tap. Order
    // 9999 puts it above the first canvas.
    auto* black = MakeFull("Black-Image", overlay)->AddComponent<Image>();
    black->color = {0, 0, 0, 1};
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    // The pointer still rests where the last tap was, over the black image.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    black->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(clicks, 3);
    // A canvas without a raycaster is seen but not hit.
    black->SetEnabled(true);
    // With the raycaster off, even an enabled opaque image on this canvas lets the tap reach the
    // canvas below.
    overlay->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(clicks, 4);

    button->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 4);
}

TEST_F(Events, CanvasGroupsStopRaycastsAndInteraction) {
    Canvas* canvas = MakeCanvas();
    // The panel has no graphic, so it is never hit itself; its group matters only through the
    // button inside.
    GameObject* panel = MakeFull("Panel", canvas);
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    MakeButton(Rt(panel));
    GameObject* cover = MakeFull("Cover", canvas);
    cover->AddComponent<Image>();
    auto* coverGroup = cover->AddComponent<CanvasGroup>();

    // Cover is the later sibling and lies on top, so its image takes this tap.
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    coverGroup->blocksRaycasts = false;  // a faded-out cover lets taps through
    coverGroup->alpha = 0;
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    panelGroup->interactable = false;  // seen, hit, but not usable
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // The button is still the topmost hit, which proves that the click was refused by interactable
    // and not lost in the hit test.
    auto hits = EventSystem::RaycastAll(centre);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->GetName(), "Button");

    panelGroup->interactable = true;
    // Takes the panel's whole subtree out of the hit test. Cover does not block either at this
    // point, so nothing at all is left to hit.
    panelGroup->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::RaycastAll(centre).empty());
}

TEST_F(Events, RightToLeftSliderMapsThePointerFromTheRight) {
    Canvas* canvas = MakeCanvas();
    GameObject* root = MakeRect("Slider", canvas, {0, 0}, {200, 20});  // x 170..370
    root->AddComponent<Image>();
    GameObject* fillArea = MakeFull("Fill Area", Rt(root));
    GameObject* fill = MakeFull("Fill", Rt(fillArea));
    fill->AddComponent<Image>();
    GameObject* handleArea = MakeFull("Handle Slide Area", Rt(root));
    // Zero width between the anchors plus a size of 20 gives a narrow handle. The slider places it
    // by moving its anchors along the handle area.
    GameObject* handle =
        MakeRect("Handle", Rt(handleArea), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    handle->AddComponent<Image>();
    auto* slider = root->AddComponent<Slider>();
    slider->fillRect = Rt(fill);
    slider->handleRect = Rt(handle);
    slider->SetDirection(Slider::Direction::RightToLeft);
    slider->SetMaxValue(10);
    std::vector<float> seen;
    // Added after the direction and maximum are set, so that seen holds only the changes made from
    // here on.
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    Down({220, 480});  // a quarter from the left is three quarters of the way
    // (220 - 170) / 200 = 0.25 from the left, so 1 - 0.25 = 0.75 from the right, times the maximum
    // of 10.
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // The fill grows from the right: its right anchor stays at 1 and its left one sits at 1 -
    // 0.75. The handle sits at the same 0.25.
    EXPECT_FLOAT_EQ(Rt(fill)->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(Rt(fill)->anchorMax.x, 1.f);
    EXPECT_FLOAT_EQ(Rt(handle)->anchorMin.x, 0.25f);
    Move({370, 480});  // dragging to the right end goes to the minimum
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    Up({370, 480});
    // The release happens where the last move ended, so it changes nothing and adds no third
    // event.
    EXPECT_EQ(seen, (std::vector<float>{7.5f, 0.f}));

    slider->SetWholeNumbers(true);
    Tap({217, 480});  // 0.765 of the way
    // 7.65 rounds to 8. Left to right, the same point is 0.235 of the way, and 2.35 rounds to 2.
    EXPECT_FLOAT_EQ(slider->value(), 8.f);
    slider->SetDirection(Slider::Direction::LeftToRight);
    Tap({217, 480});
    EXPECT_FLOAT_EQ(slider->value(), 2.f);
    slider->SetValue(42);  // clamped to the range
    EXPECT_FLOAT_EQ(slider->value(), 10.f);
    slider->SetMaxValue(5);  // the value follows a range that shrank past it
    EXPECT_FLOAT_EQ(slider->value(), 5.f);
    // Shrinking the range past the value also reports the new value to listeners.
    EXPECT_EQ(seen.back(), 5.f);
}

TEST_F(Events, ToggleGroupKeepsExactlyOneToggleOn) {
    Canvas* canvas = MakeCanvas();
    // The toggles are not children of the group; SetGroup alone makes them members.
    auto* group = MakeRect("Group", canvas, {0, 0}, {10, 10})->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x 120, 270 and 420, the points that the at() lambda below returns.
        GameObject* go = MakeRect(names[i], canvas, {-150.f + 150 * i, 0}, {100, 100});
        go->AddComponent<Image>();
        auto* mark = MakeFull("Checkmark", Rt(go))->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        // Without a fade the checkmark's alpha switches at once, so it can be compared with
        // exactly 0 and 1 after a single frame.
        t->toggleTransition = Toggle::ToggleTransition::None;
        t->graphic = mark;
        // Sets the starting state, A on, before the toggle joins the group and before its listener
        // is added, so events starts empty.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener([&events, n = std::string(names[i])](bool on) {
            events.push_back(n + (on ? "1" : "0"));
        });
        toggles.push_back(t);
    }
    auto at = [](int i) { return Vector2(120 + 150 * i, 480); };

    Tap(at(1));
    // The toggle that goes off reports before the one that goes on.
    EXPECT_EQ(events, (std::vector<std::string>{"A0", "B1"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(toggles[0]->graphic->canvasRendererColor().a, 0);
    EXPECT_EQ(toggles[1]->graphic->canvasRendererColor().a, 1);

    events.clear();
    Tap(at(1));  // the one that is on stays on, and nothing is reported
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(events.empty());

    // Only with this flag may a tap turn off the last toggle that is on.
    group->allowSwitchOff = true;
    Tap(at(1));
    EXPECT_FALSE(group->AnyTogglesOn());
    // Unlike SetIsOnWithoutNotify, this reports the change, hence the "C1" below.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    EXPECT_EQ(events, (std::vector<std::string>{"B0", "C1"}));
}

TEST_F(Events, ToggleGroupTurnsTheFirstOnWhenNoneIs) {
    Canvas* canvas = MakeCanvas();
    auto* group = MakeRect("Group", canvas, {0, 0}, {10, 10})->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        auto* t = MakeRect("T", canvas, {0, 0}, {10, 10})->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    // Nothing is on after joining; the group makes its choice during this step and takes the
    // toggle that joined first.
    rt.Step(1.f / 60);  // the group's first frame
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
}

// Holds one input field in the middle of the screen and records what it reports: values gets the
// text after each change, ends the text when an edit finishes.
class Field : public Events {
  protected:
    void SetUp() override {
        // Has to run first, because it registers the gui types and sets the screen size that the
        // widgets below depend on.
        Events::SetUp();
        Canvas* canvas = MakeCanvas();
        GameObject* go = MakeRect("Input", canvas, {0, 0}, {300, 40});  // x 120..420, y 460..500
        go->AddComponent<Image>();
        label = MakeFull("Text", Rt(go))->AddComponent<Text>();
        hint = MakeFull("Placeholder", Rt(go))->AddComponent<Text>();
        hint->text = "Enter PIN";
        field = go->AddComponent<InputField>();
        // The field writes what it shows into label and turns hint on or off depending on whether
        // there is text.
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& t) { values.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    // The whole string arrives in one frame; the field still takes and reports it character by
    // character.
    void Type(const std::string& utf8) {
        rt.inputSource.Text(utf8);
        rt.Step(1.f / 60);
    }
    // Press and release are both queued before the step, so the field must notice a key that is
    // already up again by the end of the frame.
    void Key(KeyCode k) {
        rt.inputSource.KeyDown(k);
        rt.inputSource.KeyUp(k);
        rt.Step(1.f / 60);
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> values, ends;
};

TEST_F(Field, ValidationReplacesAndRejectsCharactersWithinTheLimit) {
    field->characterLimit = 4;
    // Arabic-Indic digits become Western ones; anything else is refused.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        if (c >= U'0' && c <= U'9') return c;
        // 0x660 - 0x630 is 0x30, the code of '0', so U+0662 becomes 0x32, which is '2'. Returning
        // 0 refuses the character.
        if (c >= 0x660 && c <= 0x669) return c - 0x630;
        return 0;
    };
    Type("12");  // not focused yet: ignored
    EXPECT_EQ(field->text(), "");
    Tap({270, 480});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), field->gameObject());
    Type("1\u0662a3\u06645");
    EXPECT_EQ(field->text(), "1234");
    // One report for each accepted character; the refused ones cause none.
    EXPECT_EQ(values, (std::vector<std::string>{"1", "12", "123", "1234"}));
    EXPECT_EQ(label->text, "1234");
    EXPECT_FALSE(hint->Enabled());

    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "123");
    Key(KeyCode::Return);  // ends the edit of a single-line field
    EXPECT_FALSE(field->isFocused());
    // The listener gets the final text, and once the focus is gone further typing is ignored.
    EXPECT_EQ(ends, (std::vector<std::string>{"123"}));
    Type("9");
    EXPECT_EQ(field->text(), "123");

    field->SetText("98765");  // code is held to the limit too
    EXPECT_EQ(field->text(), "9876");
    field->SetText("");
    EXPECT_TRUE(hint->Enabled());
}

TEST_F(Field, ContentTypesValidateAndPressingElsewhereEndsTheEdit) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    EXPECT_EQ(field->characterValidation(), InputField::CharacterValidation::Integer);
    EXPECT_EQ(field->lineType(), InputField::LineType::SingleLine);
    Tap({270, 480});
    // A minus is accepted only at the start, so the second one is dropped along with the letter.
    Type("-1a2-3");
    EXPECT_EQ(field->text(), "-123");
    Tap({270, 100});  // nothing there: the selection goes, the edit ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"-123"}));

    field->SetLineType(InputField::LineType::MultiLineNewline);
    // Changing one setting by hand means that the field no longer matches a preset, so the content
    // type turns to Custom.
    EXPECT_EQ(field->contentType(), InputField::ContentType::Custom);
    // The integer check is still in force from the earlier content type and would refuse the
    // letters typed below.
    field->SetCharacterValidation(InputField::CharacterValidation::None);
    field->SetText("");
    Tap({270, 480});
    Type("ab");
    Key(KeyCode::Return);      // a new line, the edit goes on
    Type("\xF0\x9F\x99\x82");  // one character, two UTF-16 units
    EXPECT_EQ(field->text(), "ab\n\xF0\x9F\x99\x82");
    // The caret counts UTF-16 units: three for "ab" and the line break, two for the emoji.
    EXPECT_EQ(field->caretPosition(), 5);
    Key(KeyCode::Backspace);  // removes the whole character
    EXPECT_EQ(field->text(), "ab\n");

    field->SetContentType(InputField::ContentType::Password);
    field->SetText("abc");
    // The label shows one star for each character in place of the text.
    EXPECT_EQ(label->text, "***");
}

TEST_F(Events, DraggingAScrollViewDoesNotClickTheButtonUnderThePointer) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = MakeRect("View", canvas, {0, 0}, {200, 200});  // y 380..580
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stops where the drag leaves it, so its position can be checked
    // exactly.
    scroll->inertia = false;
    scroll->horizontal = false;
    // Hangs from the view's top edge and is 600 high, so it spans y -20..580 and can scroll by
    // 400.
    GameObject* content =
        MakeRect("Content", Rt(view), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
    scroll->content = Rt(content);
    MakeButton(Rt(content));  // at the content's middle: hidden below the view
    // Spans y 520..580 at the top of the content, so it is the button under the pointer in the
    // taps and the drag below.
    GameObject* top =
        MakeRect("Top", Rt(content), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 60});
    top->AddComponent<Image>();
    top->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });

    Tap({270, 550});
    EXPECT_EQ(clicks, 1);
    Down({270, 550});
    Move({270, 580});  // past the threshold: the drag begins here
    Move({270, 630});
    Up({270, 630});
    EXPECT_EQ(clicks, 1);
    // Counted from where the drag began, not from the press: 630 - 580 = 50. The press had already
    // turned into a drag, so the release did not click.
    EXPECT_NEAR(Rt(content)->anchoredPosition.y, 50, 0.01f);
    // The button in the middle of the content is below the view: masked, not hit.
    Tap({270, 330});
    // After scrolling by 50 the middle button spans y 290..370, so the tap at 330 is right on it,
    // but the view's mask ends at 380.
    EXPECT_EQ(clicks, 1);
}

// Counts enter and exit calls. It sits on a row without a graphic, so the calls can only come up
// from the row's children.
struct HoverProbe : Behaviour, IPointerEnterHandler, IPointerExitHandler {
    int enters = 0, exits = 0;
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerExit(PointerEventData&) override { ++exits; }
};

TEST_F(Events, EnterAndExitReachGameComponentsUpTheHierarchy) {
    Canvas* canvas = MakeCanvas();
    GameObject* row = MakeRect("Row", canvas, {0, 0}, {300, 100});  // x 120..420
    auto* probe = row->AddComponent<HoverProbe>();
    MakeRect("Left", Rt(row), {-75, 0}, {150, 100})->AddComponent<Image>();
    MakeRect("Right", Rt(row), {75, 0}, {150, 100})->AddComponent<Image>();
    // Starts outside the row, so that the next move is a real crossing of its edge.
    Move({50, 480});
    Move({150, 480});
    EXPECT_EQ(probe->enters, 1);
    Move({350, 480});  // from one child to the other: still inside the row
    // The pointer went from Left (x 120..270) to Right (x 270..420). The row is an ancestor of
    // both and must not get an exit and a second enter.
    EXPECT_EQ(probe->enters, 1);
    EXPECT_EQ(probe->exits, 0);
    Move({500, 480});
    EXPECT_EQ(probe->exits, 1);
}

}  // namespace
}  // namespace GuiTest
