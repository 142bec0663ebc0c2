#pragma once
// A one-line text field: a click focuses it, typed text (SDL text input events) goes in, Backspace
// deletes, Return, Escape or a click elsewhere ends the edit and tells the end-edit listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace engine {

class TextInput : public Selectable {
public:
    using Action = std::function<void(const std::string&)>;

    TextInput() { _pressedScale = 1.0f; }

    void OnCloned(const CloneMap& map) override;
    void OnDisable() override;
    void Update() override;

    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the limit) without calling any listener.
    void SetText(std::string utf8);
    // Code points; 0 for no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int n);
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* t) { _textComponent.Reset(t); }
    // Shown while the field is empty and not being edited.
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* g) { _placeholder.Reset(g); }

    void AddOnEndEdit(Action fn) { _onEndEdit.push_back(std::move(fn)); }
    void AddOnValueChanged(Action fn) { _onValueChanged.push_back(std::move(fn)); }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData&) override;
    void OnDeselect() override { DeactivateInputField(); }
    void Submit() override;

private:
    void Refresh();
    void Changed();

    std::string _text;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    std::vector<Action> _onEndEdit;
    std::vector<Action> _onValueChanged;
    bool _focused = false;
    float _caretTime = 0;
};

}  // namespace engine
