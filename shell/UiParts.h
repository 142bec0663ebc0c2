#pragma once
// The pieces the game's screens are built from, in the look every dialog shares: placed rects,
// pictures that never take the pointer, bold labels with a soft drop shadow, picture buttons and
// round icon buttons.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace UiParts {

inline constexpr engine::Color MASK_COLOR{0.02f, 0.05f, 0.14f, 1};  // deep-sea navy behind dialogs
inline constexpr engine::Color INK{0.10f, 0.11f, 0.23f, 1};         // text on the light panels
inline constexpr engine::Color WHITE{1, 1, 1, 1};
inline constexpr engine::Color NO_SHADOW{0, 0, 0, 0};
inline constexpr engine::Color TITLE_SHADOW{0.50f, 0.24f, 0.02f, 0.65f};  // on the orange ribbon
inline constexpr engine::Color LABEL_SHADOW{0.02f, 0.05f, 0.14f, 0.55f};
inline constexpr engine::Vec2 CENTRE{0.5f, 0.5f};

engine::RectTransform* Place(engine::GameObject* obj, engine::Vec2 anchor, engine::Vec2 size,
                             engine::Vec2 pos, engine::Vec2 pivot = CENTRE);
engine::RectTransform* Stretch(engine::GameObject* obj);

// A picture that keeps its aspect and never catches the pointer.
engine::Image* AddImage(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                        engine::Vec2 size, engine::Vec2 pos, engine::Vec2 anchor = CENTRE);
// A bold label; a shadow copy is drawn under it unless shadow is transparent. Labels whose text
// changes take no shadow (the copy would keep the first text).
engine::Text* AddLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                       int fontSize, engine::Color color, engine::Vec2 size, engine::Vec2 pos,
                       engine::Color shadow = LABEL_SHADOW, engine::Vec2 anchor = CENTRE);
// A picture that is a button, pressed in a little when held.
engine::Button* AddPictureButton(engine::GameObject* parent, const std::string& name,
                                 const std::string& sprite, engine::Vec2 size, engine::Vec2 pos,
                                 engine::Vec2 anchor = CENTRE);
// A round coloured button ("blue", "green", "orange", "red") carrying a white icon.
engine::Button* AddRoundButton(engine::GameObject* parent, const std::string& name, const char* colour,
                               const std::string& icon, float size, engine::Vec2 pos,
                               engine::Vec2 anchor = CENTRE);
// A wide coloured button with a big label (and an icon on its left when given).
engine::Button* AddWideButton(engine::GameObject* parent, const std::string& name, const char* colour,
                              const std::string& label, engine::Vec2 size, engine::Vec2 pos, int fontSize,
                              const std::string& icon = {}, engine::Vec2 anchor = CENTRE);

}  // namespace UiParts
