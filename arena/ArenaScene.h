#pragma once
// The arena as a scene of its own: map 0's water, borders and scenery, the camera, the match HUD
// (clock, kill counter, boost bar, leaderboard rows), the stick and the boost button, and the
// player's fish swimming in it. Bots and events arrive with the match session.
#include "engine/core/engine.h"

class Player;

struct ArenaSceneObjects {
    Player* _player = nullptr;
    engine::GameObject* _camera = nullptr;
    engine::GameObject* _canvas = nullptr;
};

// Builds the scene into the engine's active scene (making one if there is none) and starts the
// player's fish and a 90 s clock. Catalogues are loaded first when they are not yet.
ArenaSceneObjects BuildArenaScene(engine::Engine& engine);
