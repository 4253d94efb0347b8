/*
 * Drives toggles, a toggle group, a dropdown and a text field through injected taps, text and
 * keys, as a player would. Each test builds its widgets on a canvas, lets frames pass so the input
 * is handled, then compares the widget's state with the values its callbacks collected. Positions
 * are offsets from the screen's middle, (540, 960), so a widget at Pos(0, 300) is tapped at (540,
 * 1260).
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;  // not the pixel buffer of the same name

class WidgetTest : public ui_testing::UiTest {};

TEST_F(WidgetTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    std::vector<bool> seen;
    Element& root = Canvas("Screen");
    auto b = Build(root, "Agree").Size(100, 100).Image().Toggle(false, [&](bool on) { seen.push_back(on); });
    Toggle& toggle = b.Get<Toggle>();
    toggle.graphic = Ref<Graphic>(&b.Child("Check").Stretch().Image().Get<Graphic>());
    Frames(1);
    EXPECT_FALSE(toggle.graphic->enabled());
    Tap({540, 960});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(toggle.graphic->enabled());
    Tap({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The second tap left the toggle off, so this is a real change of state, and the count staying
    // at two shows that the callback was skipped.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetTest, AToggleGroupKeepsOneOn) {
    Element& root = Canvas("Screen");
    auto& group = root.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The centres come out at x 340, 540 and 740, and at 100 wide the toggles do not overlap.
        // A tap at 740 therefore hits only the third.
        Toggle& t = Build(root, "T" + std::to_string(i)).Size(100, 100).Pos(-200.f + 200.f * i, 0).Image().Toggle(i == 0).Get<Toggle>();
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    Tap({540 + 200, 960});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    Tap({540 + 200, 960});
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on cannot be switched off";
    group.allowSwitchOff = true;
    Tap({540 + 200, 960});
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}

TEST_F(WidgetTest, ADropdownOpensAListAboveEverythingAndPicksAValue) {
    std::vector<int> seen;
    Element& root = Canvas("Screen");
    auto b = Build(root, "Language").Size(400, 80).Pos(0, 300).Image();
    Dropdown& dropdown = b.Add<Dropdown>().Get<Dropdown>();
    dropdown.captionText = Ref<Text>(&b.Child("Caption").Stretch().Text("", 36).Get<Text>());
    dropdown.AddOptions({"English", "Español", "Français"});
    auto sub = dropdown.onValueChanged.Subscribe([&](int v) { seen.push_back(v); });
    // Something on a higher canvas where the list will open: the list still wins.
    int covered = 0;
    // The bar's centre is 300 - 160 = 140 above the middle, the same point as item 1 of the open
    // list, so the tap at y 1100 could hit either one.
    Build(Canvas("Hud", 50), "Bar").Size(400, 100).Pos(0, 300 - 40 - 80 - 40).Image().Button([&] { ++covered; });
    Frames(1);
    EXPECT_EQ(dropdown.captionText->text(), "English");

    Tap({540, 960 + 300});
    ASSERT_TRUE(dropdown.isOpen());
    // Items hang below the dropdown, 80 each: item 1 is centred 120 below its bottom edge.
    Tap({540, 960 + 300 - 40 - 120});
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(dropdown.captionText->text(), "Español");
    Frames(1);
    EXPECT_FALSE(dropdown.isOpen());
    EXPECT_EQ(root.Find("Dropdown List"), nullptr);

    Tap({540, 960 + 300});
    Tap({100, 100});  // outside the list: it closes, nothing chosen
    EXPECT_FALSE(dropdown.isOpen());
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(covered, 0) << "the tap that closed the list reached nothing else";
}

class InputFieldTest : public ui_testing::UiTest {
protected:
    InputFieldTest() {
        auto b = Build(Canvas("Screen"), "Level").Size(400, 80).Image();
        field = &b.Add<InputField>().Get<InputField>();
        field->textComponent = Ref<Text>(&b.Child("Text").Stretch().Text("", 40, Color::Black(), TextAnchor::MiddleLeft).Get<Text>());
        field->placeholder = Ref<Text>(&b.Child("Hint").Stretch().Text("Level...", 40).Get<Text>());
        // Both labels stretch over the whole field. With their raycasts off, a tap there goes to
        // the field's own image.
        field->placeholder->raycastTarget = field->textComponent->raycastTarget = false;
        subs.push_back(field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); }));
        subs.push_back(field->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); }));
        Frames(1);
    }
    void Type(const std::string& text) {
        input.InjectText(text);
        Frames(1);
    }
    void Press(Key key) {
        input.InjectKeyPress(key);
        Frames(2);
    }
    InputField* field;
    std::vector<std::string> changes, ended;
    // Declared last and so destroyed first, while the vectors the callbacks write to still exist.
    std::vector<Subscription> subs;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndBackspaceErases) {
    Type("12");
    EXPECT_EQ(field->text(), "");
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    // The whole string arrives as one change, so the list holds "héllo" and then "héll", not one
    // entry per letter.
    Type("héllo");
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "héll");
    EXPECT_EQ(field->textComponent->text(), "héll");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "héll"}));
    Press(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"héll"});
}

TEST_F(InputFieldTest, IntegerFieldsTakeDigitsUpToTheLimit) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    Tap({540, 960});
    // The letter and the point are dropped without using up the limit, but the minus sign counts:
    // "-", "1", "2" and "3" make four, and "456" finds no room.
    Type("-1a2.3456");
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(InputFieldTest, TheCaretMovesWithTheArrowsAndTypingGoesThere) {
    Tap({540, 960});
    Type("ac");
    // The caret goes from 2 back to 1, "b" lands between the two letters, and the caret follows it
    // to 2, which puts it at x 380.
    Press(Key::Left);
    Type("b");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->caretPosition(), 2u);
    // Fixed measures: 20 units a character from the text's left edge at 340.
    const auto caret = field->CaretRect();
    ASSERT_TRUE(caret);
    EXPECT_FLOAT_EQ(caret->x, 340 + 2 * 20);
}

TEST_F(InputFieldTest, ATapElsewhereEndsTheEdit) {
    Tap({540, 960});
    Type("7");
    // The field covers x 340 to 740 and y 920 to 1000, so this tap misses it. The edit ends once
    // with "7", and the "8" typed later has no focused field to go to.
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"7"});
    Type("8");
    EXPECT_EQ(field->text(), "7");
}

}  // namespace
