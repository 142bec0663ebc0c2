#pragma once
// The menus on a game controller: the focus moves through the buttons of the full-screen ad or
// leaderboard when one is up, else of the dialog on top, or of the home screen when no dialog is
// open (it starts on play there); the east button goes back the way Escape does. In a match with no dialog
// open nothing takes the focus: the pad steers.
#include "engine/ui/focus_navigator.h"

class MenuFocus : public engine::FocusNavigator {
public:
    void Awake() override;
    void Update() override;

private:
    void PickScope();
};
