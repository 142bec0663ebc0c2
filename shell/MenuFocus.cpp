/*
 * Decides each frame where the pad's focus may move, before the base navigator does its own update
 * on that scope. PickScope tests the layers from the topmost down and returns at the first that is
 * up, so its order of tests must follow the stacking order.
 */
#include "shell/MenuFocus.h"

#include "engine/ui/button.h"
#include "services/local/PlatformUI.h"
#include "shell/GameManager.h"
#include "shell/Popup.h"
#include "shell/UIManager.h"

void MenuFocus::Awake() {
    // The manager is looked up at each press, so the action does nothing while none exists.
    SetBackAction([] {
        if (GameManager* game = GameManager::Find()) game->OnEscape();
    });
}

void MenuFocus::Update() {
    PickScope();
    engine::FocusNavigator::Update();
}

void MenuFocus::PickScope() {
    // A full-screen ad (or the leaderboard) covers everything: only its own buttons take the focus.
    if (const PlatformUI::Screen screen = PlatformUI::TopmostScreen(); screen.root) {
        SetScope(screen.root, screen.close);
        return;
    }
    UIManager* ui = UIManager::Find();
    if (!ui) {
        SetScope(nullptr);
        return;
    }
    if (Popup* top = ui->TopmostDialog()) {
        SetScope(top->GetGameObject());
        return;
    }
    engine::GameObject* home = ui->_mainView.Get();
    if (home && home->ActiveInHierarchy()) {
        engine::GameObject* play = ui->_btnPlay.Get();
        SetScope(home, play ? play->GetComponent<engine::Button>() : nullptr);
        return;
    }
    SetScope(nullptr);
}
