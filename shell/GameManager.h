#pragma once
// The home-screen controller. For now it holds the current game mode that every arena part reads.
#include "core/Config.h"
#include "core/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    Config::GAME_MODE _gameMode = Config::GAME_MODE::ARENA;

    // Without a GameManager in the scene the mode reads as ARENA.
    static Config::GAME_MODE CurrentGameMode();
    static void SetCurrentGameMode(Config::GAME_MODE mode);
    // Play: the matchmaking dialog opens (it starts the match) and the results are put away.
    void OnClickPlay();
    // The home screen's avatar follows the profile's.
    void CheckAvatar() {}
};
