#include "shell/GameManager.h"

#include "shell/UIManager.h"

Config::GAME_MODE GameManager::CurrentGameMode() {
    if (!engine::Engine::HasCurrent()) return Config::GAME_MODE::ARENA;
    return Instance()->_gameMode;
}

void GameManager::SetCurrentGameMode(Config::GAME_MODE mode) {
    Instance()->_gameMode = mode;
}

void GameManager::OnClickPlay() {
    UIManager* ui = UIManager::Instance();
    ui->ShowMatchMaking();
    ui->ShowReplayView(false);
}
