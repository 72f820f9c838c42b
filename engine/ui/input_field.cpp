/*
 * Edits one line of UTF-8 text and reports it through events. Typing, Backspace, cancelling and
 * the setters all end in Assign, which cuts, stores and shows the text before a listener hears of
 * it. Focus is held here and registered with the current EventSystem; ending an edit drops both
 * before onEndEdit runs, so deactivating again from a listener does nothing.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/event_system.h"

namespace hb {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int Utf8Length(std::string_view s) {
    int n = 0;
    for (char c : s) n += IsContinuationByte(c) ? 0 : 1;
    return n;
}

size_t Utf8PrefixBytes(std::string_view s, int count) {
    size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        // Stops only at the start of a character, so a cut never splits one: for "aé" (3 bytes)
        // and count 1 it stops at byte 1.
        if (!IsContinuationByte(s[i]) && seen++ == count) break;
    }
    return i;
}

void InputField::Assign(std::string_view value, bool notify) {
    if (characterLimit > 0) value = value.substr(0, Utf8PrefixBytes(value, characterLimit));
    // Typing into a full field ends here, without an event.
    if (value == text_) return;
    text_.assign(value);
    RefreshDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) {
    Assign(value, true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Assign(value, false);
}

void InputField::SetTextAndEndEdit(std::string_view value) {
    SetText(value);
    if (focused_) {
        DeactivateInputField();
    } else {
        onEndEdit.Invoke(text_);
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    textAtFocus_ = text_;
    // Registering may end another field's edit, whose listeners run before ours.
    if (EventSystem* es = EventSystem::current()) es->SetFocusedField(this);
    onSelect.Invoke();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (EventSystem* es = EventSystem::current()) es->ClearFocusedField(this);
    onEndEdit.Invoke(text_);
    onDeselect.Invoke();
}

void InputField::CancelEdit() {
    if (!focused_) return;
    SetText(textAtFocus_);
    DeactivateInputField();
}

void InputField::AppendText(std::string_view utf8) {
    if (!focused_) return;
    std::string value = text_;
    for (char c : utf8) {
        // Bytes of multi-byte characters are 0x80 and up; as signed chars they would be negative
        // and dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) value.push_back(c);
    }
    SetText(value);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // For "aé", end goes from 2 back to the lead byte at 1, leaving "a".
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuationByte(text_[end])) --end;
    std::string shorter = text_.substr(0, end);
    SetText(shorter);
}

void InputField::OnPointerDown() {
    Selectable::OnPointerDown();
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshDisplay();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::RefreshDisplay() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace hb
