#pragma once

#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace hb {

// A single-line text entry. A press on it gives it the focus; while focused it takes the
// text the app feeds to EventSystem::TextInput, Backspace deletes the last character, Return
// ends the edit and Escape ends it with the text it had when it took the focus. A press
// anywhere else also ends the edit.
//
// The field keeps its text itself and shows it in textComponent; the placeholder graphic is
// enabled exactly while the text is empty.
class InputField final : public Selectable {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<> onSelect;    // took the focus
    UiEvent<> onDeselect;  // lost it, after onEndEdit
    // The longest text in characters (UTF-8 code points); 0 for no limit.
    int characterLimit = 0;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged runs when the text changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // Sets the text and ends the edit (onEndEdit runs once, focused or not), as a player
    // typing the whole text and pressing Return would.
    void SetTextAndEndEdit(std::string_view value);

    bool isFocused() const { return focused_; }
    // Takes the focus when interactable; the previously focused field ends its edit.
    void ActivateInputField();
    // Ends the edit when focused: onEndEdit, then onDeselect.
    void DeactivateInputField();
    // Restores the text from when the focus was taken, then ends the edit.
    void CancelEdit();
    // Typed text, appended at the end; control characters are dropped.
    void AppendText(std::string_view utf8);
    void Backspace();

    void OnPointerDown() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Assign(std::string_view value, bool notify);
    void RefreshDisplay();

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
};

// Code points in a UTF-8 string, and the byte length of its first `count` code points.
int Utf8Length(std::string_view s);
size_t Utf8PrefixBytes(std::string_view s, int count);

}  // namespace hb
