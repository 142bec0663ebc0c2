#pragma once
// A small scene that shows the window works before the game's own scenes exist: fish swimming with
// the swim animation, a bubble trail behind each, and a caption.
#include "engine/core/engine.h"

// Builds the scene into the engine's active scene (a camera included).
void BuildDemoScene(engine::Engine& engine);
