#pragma once
// The arena as a scene of its own: every map's water, scenery and destination points (the selected
// map's shown), the walls, the camera, the match HUD (clock, kill counter, boost bar, leaderboard rows), the
// stick and the boost button, the player's fish, the bot and boss templates, and the match orchestrator wired
// to all of it.
#include "engine/core/engine.h"

class ArenaManager;
class Player;

struct ArenaSceneOptions {
    // false: the lone-fish sandbox (the player's fish swims, the clock starts again when it runs
    // out). true: the arena waits, idle, for a match to be started on its ArenaManager.
    bool match = false;
    // The player's fish steers itself (Autopilot).
    bool autoplay = false;
};

struct ArenaSceneObjects {
    Player* _player = nullptr;
    engine::GameObject* _camera = nullptr;
    engine::GameObject* _canvas = nullptr;
    ArenaManager* _arena = nullptr;
};

// Builds the scene into the engine's active scene (making one if there is none). Catalogues are
// loaded first when they are not yet. The first form is the sandbox.
ArenaSceneObjects BuildArenaScene(engine::Engine& engine);
ArenaSceneObjects BuildArenaScene(engine::Engine& engine, const ArenaSceneOptions& options);

// The bot template (or the boss template): body, sensors, steering, fish entity, name tag and a
// placeholder model that the steering replaces with a real one when the bot starts.
engine::GameObject* BuildBotTemplate(engine::GameObject* parent, bool isBoss);

// Scene values of the bots' senses, in world units.
constexpr float TARGET_SENSOR_RADIUS = 3.2f;
constexpr float DANGER_SENSOR_RADIUS = 2.4f;
constexpr float TERRAIN_PROBE_RADIUS = 0.6f;
