/*
 * Offers each newly pressed key to KeyBindings::Bind for the action and slot given to Open, until
 * one is accepted. An accepted key sets _answered, refreshes the labels of the settings and fades
 * the prompt out; a refused one only rewrites the hint. Open has to run before each showing,
 * because it clears the last answer and stamps the frame.
 */
#include "shell/Popups/KeyPromptView.h"

#include "core/KeyBindings.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "shell/Popups/SettingView.h"
#include "shell/UIManager.h"

using engine::KeyCode;
using engine::KeyMap;

namespace {
std::string Name(KeyCode key) {
    return std::string(engine::KeyName(key));
}
}  // namespace

void KeyPromptView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_lbAction);
    map.Remap(_lbHint);
}

void KeyPromptView::Open(int action, int slot) {
    _action = action;
    _slot = slot;
    _answered = false;
    // Update reads keys only in later frames: opened in frame 100, the prompt takes its first key
    // in frame 101 at the earliest.
    _openedFrame = engine::Time::FrameCount();
    if (engine::Text* t = _lbAction.Get()) {
        // The lookup throws for an action outside the label table, so the caller must pass a valid
        // one.
        std::string line = KeyBindings::LABELS.at(static_cast<size_t>(action));
        line += slot == 0 ? ": main key" : ": spare key";
        t->SetText(line);
    }
    if (engine::Text* t = _lbHint.Get()) t->SetText(TEXT_HINT);
}

void KeyPromptView::OnClickHide() {
    if (!_isAllowClick) return;
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}

void KeyPromptView::Update() {
    if (_answered || IsClosing() || engine::Time::FrameCount() <= _openedFrame) return;
    for (int code : engine::Input::Instance().KeysDown()) {
        const auto key = static_cast<KeyCode>(code);
        if (key == KeyCode::Escape) return;  // the close button's, through the game's Escape
        OnKey(key);
        // Several keys can go down in one frame: after a refusal the next one is tried, after an
        // accepted one the rest are left alone.
        if (_answered) return;
    }
}

void KeyPromptView::OnKey(KeyCode key) {
    if (_answered || key == KeyCode::Escape) return;
    const KeyMap::Binding b = KeyBindings::Bind(_action, _slot, key);
    if (!b.Accepted()) {
        if (engine::Text* t = _lbHint.Get()) t->SetText(RefusalText(b, key));
        return;
    }
    // Set before the fade, so that no further key is bound while the prompt is on its way out.
    _answered = true;
    UIManager* ui = UIManager::Find();
    if (ui && ui->_settingView) ui->_settingView->RefreshKeys();
    // When the main and the spare key of one action trade places, no other action has changed and
    // no toast is shown.
    if (b.result == KeyMap::BindResult::Swapped && b.otherAction != _action && ui)
        ui->ShowToast(SwapText(_action, b, key));
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}

std::string KeyPromptView::RefusalText(const KeyMap::Binding& b, KeyCode key) {
    std::string text;
    switch (b.result) {
        case KeyMap::BindResult::Reserved:
            text = Name(key);
            text += " is the game's own key: pick another";
            break;
        case KeyMap::BindResult::LastKey:
            text = Name(key);
            text += " is the only key of ";
            text += KeyBindings::LABELS.at(static_cast<size_t>(b.otherAction));
            text += ": pick another";
            break;
        default:
            text = "That key cannot be used: pick another";
            break;
    }
    return text;
}

std::string KeyPromptView::SwapText(int action, const KeyMap::Binding& b, KeyCode key) {
    const std::string other = KeyBindings::LABELS.at(static_cast<size_t>(b.otherAction));
    std::string text = Name(key);
    text += " moved from ";
    text += other;
    text += " to ";
    text += KeyBindings::LABELS.at(static_cast<size_t>(action));
    // Read after Bind, so this is the key the other action holds now. If it is Unknown, the text
    // ends early, as in "W moved from Down to Up".
    const KeyCode given = KeyBindings::Map().KeysOf(b.otherAction)[b.otherSlot];
    if (given != KeyCode::Unknown) {
        text += "; ";
        text += other;
        text += " takes ";
        text += Name(given);
    }
    return text;
}
