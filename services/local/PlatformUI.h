#pragma once
// Screens that belong to the platform rather than to the game (house advertisements, the games
// service's leaderboard) draw on a canvas of their own above every game canvas, and take the
// pointer before them.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace PlatformUI {

inline constexpr int SORT_ORDER = 900;

// The platform canvas of the active scene, made on first use.
engine::GameObject* Canvas();

// The full-screen platform screen drawn on top (a house ad's card, the leaderboard) and its close
// button (null while it offers none); both null while none is open. The game's menus wait under it.
struct Screen {
    engine::GameObject* root = nullptr;
    engine::Button* close = nullptr;
};
Screen TopmostScreen();

// Small builders shared by the platform screens. Positions are canvas units from the anchor.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                         engine::Vec2 size, engine::Vec2 pos);
engine::Image* Picture(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                       engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 pos);
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text,
                    int fontSize, engine::Color color, engine::Vec2 anchor, engine::Vec2 size,
                    engine::Vec2 pos);

}  // namespace PlatformUI
