#pragma once
// The game's two scenes. The boot scene holds the GameManager and the loading screen; the
// GameManager builds the game scene (the arena, its HUD and dialogs, and the home screen) behind the
// loading screen and switches to it.
#include <functional>

#include "arena/match/ArenaScene.h"
#include "engine/core/engine.h"

class GameManager;
class LoadingScreen;

struct BootOptions {
    // false: no loading animation; the game scene's readiness hands over at once (the shortcuts).
    bool loadingScreen = true;
    // The first time the home screen shows, play is pressed (--arena).
    bool playOnLoad = false;
    // Builds the game scene into the active scene; called once a frame until it returns true (a
    // builder may spread its work over several frames).
    std::function<bool()> buildGameScene;
};

// The boot scene as the active scene: the audio facade and the GameManager (both kept across the
// switch) and the loading screen. The GameManager loads every catalogue at once, before this
// returns, and starts building the game scene on the next frame.
GameManager* BuildBootScene(engine::Engine& engine, BootOptions options);

// The loading screen on a canvas of its own above everything (under parent, or a root).
LoadingScreen* BuildLoadingScreen(engine::GameObject* parent = nullptr);

// The game scene: the arena waiting for a match (see ArenaScene.h) and the home screen, hidden
// until the loading screen hands over.
ArenaSceneObjects BuildGameScene(engine::Engine& engine, const ArenaSceneOptions& options);
