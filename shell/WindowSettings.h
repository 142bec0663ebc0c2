#pragma once
// The window as the player left it, kept in the profile: fullscreen or windowed, and the windowed
// size and place on the desktop. The next run opens that way unless the command line says
// otherwise; a kept size or place no display can show is dropped by the window (with a log line)
// for the default.
#include "engine/platform/app.h"

namespace WindowSettings {

constexpr const char* P_FULLSCREEN = "WindowFullscreen";
constexpr const char* P_WIDTH = "WindowWidth";
constexpr const char* P_HEIGHT = "WindowHeight";
constexpr const char* P_X = "WindowX";
constexpr const char* P_Y = "WindowY";

// What the command line set itself.
struct Given {
    bool size = false;
    bool fullscreen = false;
};

// The kept choice and placement into the window's options, where the command line left them open.
void ApplyTo(engine::AppOptions& options, Given given);
void SaveFullscreen(bool fullscreen);
void SavePlacement(const engine::WindowPlacement& placement);

}  // namespace WindowSettings
