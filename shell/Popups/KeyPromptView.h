#pragma once
// "Press a key": opened by a key button of the settings for one slot of one action, it binds the
// next key pressed and closes. A key another action holds is swapped over (that action takes this
// slot's old key, and a toast says so); a key the game keeps for itself, a key without a name, or
// the only key of another action is refused in the prompt, which waits for another. Escape closes
// the prompt like its close button (Escape is never bound), and so does a pad's east button.
#include <cstdint>
#include <string>

#include "engine/input/key_map.h"
#include "shell/Popup.h"

namespace engine {
class Text;
}

class KeyPromptView : public Popup {
public:
    static constexpr const char* TEXT_HINT = "Escape (or B on a pad) cancels";

    engine::Ref<engine::Text> _lbAction;  // which action and slot
    engine::Ref<engine::Text> _lbHint;    // the cancel hint, or why a key was refused
    int _action = 0;
    int _slot = 0;

    void OnClickHide() override;

    // Sets the prompt up for one slot; the UI manager's show opens it.
    void Open(int action, int slot);
    // One key pressed while the prompt waits: bound (and the prompt closes) or refused.
    void OnKey(engine::KeyCode key);
    // What the prompt says to a refused binding.
    static std::string RefusalText(const engine::KeyMap::Binding& b, engine::KeyCode key);
    // The toast of a swap: "W moved from Down to Up; Down takes Up Arrow".
    static std::string SwapText(int action, const engine::KeyMap::Binding& b, engine::KeyCode key);

    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    int64_t _openedFrame = -1;  // the press that opened the prompt is not its answer
    bool _answered = false;
};
