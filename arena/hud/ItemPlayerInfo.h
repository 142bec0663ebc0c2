#pragma once
// The name tag above a fish: its name and flag, lifted as the fish grows.
#include <string>

#include "arena/Layers.h"
#include "engine/core/engine.h"
#include "engine/render/renderable.h"

namespace engine {
class SpriteRenderer;
}

// A line of text drawn in the world, on the sprite pass (name tags live with their fish, not on the
// screen canvas). Its height is in world units of its object's frame.
class TagText : public engine::Renderable {
public:
    enum class Align { Left, Center };

    std::string _text;
    engine::Color _color{1, 1, 1, 1};
    engine::Color _shadow{0, 0, 0, 0.6f};
    engine::Color _outline{0, 0, 0, 0};  // drawn all round the letters when it shows
    float _height = 1.0f;
    Align _align = Align::Center;

    void Draw(engine::RenderDevice& device, const engine::Camera& camera) override;
};

class ItemPlayerInfo : public engine::Component {
public:
    static constexpr float FLAG_X_SHORT = -4.5f;  // names of fewer than 8 characters
    static constexpr float FLAG_X_LONG = -5.15f;
    static constexpr float TEXT_GAP = 1.6f;  // from the flag's centre to where the name starts
    // The player's own tag draws above every other tag (and the fish's own blade and heads), in
    // gold with a dark outline; the eclipse still darkens it.
    static constexpr int OWN_TAG_ORDER = DrawOrder::OWN_TAG;
    static constexpr engine::Color OWN_COLOR{1.0f, 0.84f, 0.25f, 1};
    static constexpr engine::Color OWN_OUTLINE{0.1f, 0.11f, 0.23f, 1};

    engine::Ref<TagText> _textName;
    engine::Ref<engine::SpriteRenderer> _imgFlag;
    engine::Ref<engine::GameObject> _layout;
    float _baseDistance = 9;
    float _distance = 7;
    bool _isBoss = false;

    ItemPlayerInfo() = default;
    ItemPlayerInfo(const ItemPlayerInfo&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void SetPlayerInfo(const std::string& name, const std::string& path);
    void UpdateDistance(float scale);
    // Makes this the player's own tag (see OWN_TAG_ORDER).
    void MarkAsOwn();
};
