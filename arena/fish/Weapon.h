#pragma once
// The blade on a fish's snout: its trigger is the kill rule, and it carries the column of heads
// collected since the blade was mounted.
#include "engine/core/engine.h"

class Player;
class FishHead;
namespace engine {
class Collider2D;
}

class Weapon : public engine::Component {
public:
    engine::Ref<Player> _thisPlayer;
    float _maxLayoutY = 1;
    int _maxChild = 3;
    engine::Ref<engine::GameObject> _headLayout;  // empty: the blade's own object holds the heads

    Weapon() = default;
    Weapon(const Weapon&) = default;

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void SortHeadLayout();
    void AddNewHead(FishHead* fisHead);
    void DisposeOldHead();

    // Heads on this blade, including one whose disposal is still pending this frame.
    int HeadCount() const;
    // The spacing the column uses: (max - min + 1) / slots, rounded down, then kept in [0.45, 1].
    float HeadSpacing() const;
    float MinLayoutY() const { return _minLayoutY; }
    void SetMinLayoutY(float y) { _minLayoutY = y; }
    void SetDefDistance(float d) { _defDistance = d; }
    bool IsFlipped() const { return _isFlipped; }
    void SetFlipped(bool flipped) { _isFlipped = flipped; }

private:
    engine::GameObject* Layout();
    float _minLayoutY = 0.15f;
    float _defDistance = 1;
    bool _isFlipped = false;  // the half turn about y that goes with the mirrored scale
};
