#pragma once
// Menus on a game controller: the d-pad and the left stick move a focus between the controls
// (buttons, toggles, fields) under one root object, the scope, which the game sets each frame (the
// dialog on top, a screen); the south button presses the focused control and the east button runs
// the game's back action.
//
// The focus shows as a frame around the control while the controller drives it; a pointer (mouse
// or finger) hides the frame until the controller is used again, so pointer play looks as it did.
// The focus moves to the nearest control in the pushed direction by the controls' canvas
// rectangles; a new scope starts on its preferred control, or the one nearest its centre. In a
// scroll list the focus walks the list's items in order and the list scrolls to show the focused
// one whole, frame and all; a control clipped out of sight for good never takes the focus.
//
// Holding a direction repeats the move after REPEAT_DELAY, every REPEAT_INTERVAL of real time (the
// menus of a paused game still move).
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"

namespace engine {

class FocusNavigator : public Component {
public:
    static constexpr float STICK_THRESHOLD = 0.5f;
    static constexpr float REPEAT_DELAY = 0.4f;
    static constexpr float REPEAT_INTERVAL = 0.15f;
    static constexpr float FRAME_WIDTH = 8.0f;  // reference pixels
    static constexpr float FRAME_GAP = 6.0f;    // between the control and its frame
    static constexpr Color FRAME_COLOR{1.0f, 0.85f, 0.2f, 1.0f};

    enum class Move { None, Up, Down, Left, Right };

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The root whose controls take the focus; null: none (the game plays on, nothing is focused).
    void SetScope(GameObject* scope, Selectable* preferred = nullptr);
    GameObject* Scope() const { return _scope.Get(); }
    void SetBackAction(std::function<void()> back) { _back = std::move(back); }

    Selectable* Focused() const;
    // Focuses the control and scrolls the lists it is in to show it.
    void Focus(Selectable* control);
    // Whether the frame is shown (the controller drove the focus last).
    bool HighlightVisible() const { return _padDriving && Focused(); }
    GameObject* Highlight() const { return _highlight.Get(); }

    // The controls that can take the focus in the scope now.
    std::vector<Selectable*> Candidates() const;
    // The control a move from `from` lands on (null: none that way).
    static Selectable* Neighbour(const std::vector<Selectable*>& candidates, const Selectable* from,
                                 Move move);

private:
    Move ReadMove();
    void Apply(Move move);
    void PlaceHighlight();
    static void Reveal(Selectable* control);
    Selectable* DefaultFocus(const std::vector<Selectable*>& candidates) const;

    Ref<GameObject> _scope;
    Ref<Selectable> _preferred;
    Ref<Selectable> _focused;
    Ref<GameObject> _highlight;
    std::function<void()> _back;
    bool _padDriving = false;
    Move _held = Move::None;
    double _nextRepeat = 0;
};

}  // namespace engine
