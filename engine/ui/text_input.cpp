/*
 * Edits a string at its end while the field has focus, taking typed characters and key presses
 * from Input once per Update. Gaining and losing focus also switches the event system's selection
 * and the text input mode. Changes made by the user go through Changed, which redraws and then
 * calls listeners, while SetText only redraws.
 */
#include "engine/ui/text_input.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {

void TextInput::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    map.Remap(_textComponent);
    map.Remap(_placeholder);
}

void TextInput::SetText(std::string utf8) {
    // The limit counts code points but resize counts bytes, so the prefix length is converted
    // first.
    if (_characterLimit > 0 && Utf8Length(utf8) > static_cast<size_t>(_characterLimit))
        utf8.resize(Utf8PrefixBytes(utf8, static_cast<size_t>(_characterLimit)));
    _text = std::move(utf8);
    Refresh();
}

void TextInput::SetCharacterLimit(int n) {
    _characterLimit = n > 0 ? n : 0;
    // Passing the current text back through SetText cuts it to the new limit.
    SetText(_text);
}

void TextInput::ActivateInputField() {
    if (_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    _focused = true;
    _caretTime = 0;
    EventSystem::Instance().SetSelected(this);
    Input::Instance().SetTextInputActive(true);
    Refresh();
}

void TextInput::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the selection changes, because OnDeselect calls this method again; the early
    // return then keeps the end-edit listeners from running twice.
    _focused = false;
    if (EventSystem::Instance().Selected() == this) EventSystem::Instance().SetSelected(nullptr);
    Input::Instance().SetTextInputActive(false);
    Refresh();
    // The loop works on copies, so a callback may add listeners or change the text without
    // disturbing it.
    std::vector<Action> listeners = _onEndEdit;
    std::string text = _text;
    for (auto& fn : listeners)
        if (fn) fn(text);
}

void TextInput::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void TextInput::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void TextInput::Submit() {
    if (IsActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

void TextInput::Changed() {
    Refresh();
    std::vector<Action> listeners = _onValueChanged;
    std::string text = _text;
    for (auto& fn : listeners)
        if (fn) fn(text);
}

void TextInput::Update() {
    if (!_focused) return;
    _caretTime += Time::UnscaledDeltaTime();
    const Input& in = Input::Instance();
    bool changed = false;
    if (!in.TextTyped().empty()) {
        std::string typed = in.TextTyped();
        // Control characters never belong in a one-line field.
        std::erase_if(typed, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (_characterLimit > 0) {
            // The min keeps the unsigned subtraction from wrapping: a limit of 5 with 7 code
            // points present leaves a room of 0.
            size_t room = static_cast<size_t>(_characterLimit) -
                          std::min(Utf8Length(_text), static_cast<size_t>(_characterLimit));
            typed.resize(Utf8PrefixBytes(typed, room));
        }
        if (!typed.empty()) {
            _text += typed;
            changed = true;
        }
    }
    if (in.GetKeyRepeat(KeyCode::Backspace) && !_text.empty()) {
        size_t n = Utf8Length(_text);
        // Drops the last code point, which may be several bytes. The text is not empty here, so n
        // - 1 does not wrap.
        _text.resize(Utf8PrefixBytes(_text, n - 1));
        changed = true;
    }
    // Comes before the end keys, so text typed in the same frame as Return reaches the value
    // listeners before the end-edit ones.
    if (changed) Changed();
    if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter) ||
        in.GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        return;
    }
    // Needed even without a change, since the caret's blinking depends on the time added above.
    Refresh();
}

void TextInput::Refresh() {
    if (Text* t = _textComponent.Get()) {
        // A blinking caret while editing (half a second on, half off).
        bool caret = _focused && std::fmod(_caretTime, 1.0f) < 0.5f;
        t->SetText(caret ? _text + "|" : _text);
    }
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

}  // namespace engine
