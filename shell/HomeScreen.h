#pragma once
// The home screen, built in code: the player's avatar, name field and level at the top left, the
// leaderboard and settings buttons at the top right, the logo and the player's fish in the middle,
// the play button at the bottom with shop and challenge on its left, map and lucky wheel on its
// right. It lies over the idle arena on a canvas of its own, under every dialog, hidden until shown.
#include "engine/core/engine.h"

class GameManager;
class UIManager;

namespace HomeScreen {

// Draws under the match canvas, whose dialogs, toasts and banners must come above the home screen.
inline constexpr int CANVAS_ORDER = -1;
inline constexpr float NAME_FONT = 46;

// Builds the home screen into the active scene and wires it to the game manager (its fields and
// buttons) and to the UI manager (_mainView and the buttons it knows). Returns the screen's root.
engine::GameObject* Build(GameManager& game, UIManager& ui);

}  // namespace HomeScreen
