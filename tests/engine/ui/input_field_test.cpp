/*
 * Feeds simulated taps, typed text and key presses to a text field, then checks its text, focus
 * and callbacks. The listeners set up by the fixture write every callback to the shared log j, so
 * a test can compare a whole event sequence in order. Typed text and keys are queued and show
 * their effect only after Frames has run.
 */
#include "engine/ui/input_field.h"

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace hb::test {
namespace {

// A name entry as the match screen has it: a field with a text and a placeholder child.
class InputFieldTest : public UiTest {
protected:
    // The initializer list binds field first because MakeText parents its objects under it. The
    // panel is centred on (270, 480), the point the tests tap to focus it.
    InputFieldTest()
        : field(Panel("nameInput", {0, 0}, {600, 100}).gameObject().AddComponent<InputField>()) {
        Text& shown = MakeText("text");
        Text& hint = MakeText("placeholder");
        hint.text = "Enter name...";
        field.textComponent = &shown;
        field.placeholder = &hint;
        field.onValueChanged.AddListener([this](const std::string& t) { j.Add("changed " + t); });
        field.onEndEdit.AddListener([this](const std::string& t) { j.Add("end " + t); });
        field.onSelect.AddListener([this] { j.Add("select"); });
        field.onDeselect.AddListener([this] { j.Add("deselect"); });
    }
    Text& MakeText(const std::string& name) {
        Text& t = scene->CreateObject(name, &field.transform()).AddComponent<Text>();
        t.GetComponent<RectTransform>()->StretchToParent();
        return t;
    }
    // The release stays queued until a later frame runs.
    void Key(KeyCode key) {
        Input::QueueKeyDown(key);
        Frames(1);
        Input::QueueKeyUp(key);
    }
    Text& shown() { return *field.textComponent; }
    Graphic& hint() { return *field.placeholder; }

    InputField& field;
};

TEST_F(InputFieldTest, TypingIntoTheFocusedFieldUntilReturn) {
    EventSystem::TextInput("ignored");  // nothing has the focus yet
    Frames(1);
    EXPECT_EQ(field.text(), "");
    Tap({270, 480});
    EXPECT_TRUE(field.isFocused());
    EventSystem::TextInput("Bob");
    Frames(1);
    EXPECT_EQ(shown().text, "Bob");
    EXPECT_FALSE(hint().enabled());
    Key(KeyCode::Backspace);
    Key(KeyCode::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"select", "changed Bob", "changed Bo", "end Bo",
                                                 "deselect"}));
    Key(KeyCode::Backspace);  // no longer focused: keys do nothing
    EXPECT_EQ(field.text(), "Bo");
}

TEST_F(InputFieldTest, PressingElsewhereOrEscapeEndsTheEdit) {
    Tap({270, 480});
    EventSystem::TextInput("Al");
    Frames(1);
    Tap({20, 20});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(j.lines.back(), "deselect");
    EXPECT_EQ(j.lines[j.lines.size() - 2], "end Al");

    Tap({270, 480});
    EventSystem::TextInput("ice");
    Frames(1);
    Key(KeyCode::Escape);
    // Escape drops only what was typed since this focus began: "Al" came from the earlier finished
    // edit, so "ice" goes.
    EXPECT_EQ(field.text(), "Al");
    EXPECT_EQ(j.lines[j.lines.size() - 2], "end Al");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field.characterLimit = 3;
    field.SetText("h\xC3\xA9llo");  // "héllo"
    EXPECT_EQ(field.text(), "h\xC3\xA9l");
    Tap({270, 480});
    field.SetText("\xC3\xA9\xC3\xA9");
    Key(KeyCode::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(field.text(), "\xC3\xA9");
    EventSystem::TextInput("ab\ncd");  // control characters dropped, then cut to the limit
    Frames(1);
    // One é plus a and b reach the limit of three, so c and d are cut. The literal is split
    // because a and b are hex digits and would be read into the \xA9 escape.
    EXPECT_EQ(field.text(),
              "\xC3\xA9"
              "ab");
}

TEST_F(InputFieldTest, SetTextAndEndEditEndsOnceAndShowsThePlaceholderWhenEmpty) {
    field.SetTextAndEndEdit("Zed");
    EXPECT_EQ(j.lines, (std::vector<std::string>{"changed Zed", "end Zed"}));
    j.lines.clear();
    Tap({270, 480});
    field.SetTextAndEndEdit("");
    // Ending a focused edit also gives up the focus, yet "end" is logged once, before "deselect".
    EXPECT_EQ(j.lines, (std::vector<std::string>{"select", "changed ", "end ", "deselect"}));
    EXPECT_TRUE(hint().enabled());
    field.SetInteractable(false);
    Tap({270, 480});
    EXPECT_FALSE(field.isFocused());
}

}  // namespace
}  // namespace hb::test
