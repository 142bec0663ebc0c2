#pragma once
// Steers the player's fish without a hand on the stick, for headless matches and demos: it flees
// any boss close by, sidesteps a blade pointed at it, chases the nearest weaker fish (one it can
// kill: not shielded, not a boss, not grown past the player's fish), and otherwise cruises between
// destination points, keeping off the walls. It writes the course the steering keeps when the stick
// is idle, so a real stick still wins whenever it is touched.
//
// With _randomSteer it wanders instead: a new heading drawn at random every few game seconds, and
// a boost at random with it, from the engine's seeded generator, so a seed replays the same walk.
// Soak runs use it to reach corners of a match the hunter never sees.
#include "engine/core/engine.h"

class Player;
class PlayerController;

class Autopilot : public engine::Component {
public:
    static constexpr float THINK_INTERVAL = 0.2f;  // game seconds between choices of prey
    static constexpr float BOSS_FLEE_RADIUS = 9.0f;
    static constexpr float CHASE_RADIUS = 16.0f;
    static constexpr float WALL_MARGIN = 3.0f;      // turn inwards this close to a border
    static constexpr float CRUISE_TIME = 4.0f;      // game seconds towards one destination at most
    static constexpr float FLANK_DISTANCE = 1.2f;   // round a prey's side this far out
    static constexpr float BEHIND_DISTANCE = 0.2f;  // then aim this far behind its centre
    static constexpr float BOOST_MIN_ENERGY = 0.35f;
    static constexpr float DODGE_RADIUS = 3.5f;          // a blade this close and pointed at the fish...
    static constexpr float DODGE_ANGLE = 40.0f;          // ...within this many degrees is sidestepped
    static constexpr float WANDER_MIN_TIME = 0.3f;       // game seconds on one random heading...
    static constexpr float WANDER_MAX_TIME = 2.5f;       // ...at most
    static constexpr float WANDER_BOOST_CHANCE = 0.35f;  // of a new heading coming with a boost

    engine::Ref<PlayerController> _controller;
    engine::Ref<Player> _player;
    engine::Ref<Player> _prey;
    engine::Ref<Player> _threat;
    engine::Ref<engine::GameObject> _destination;
    float _thinkTime = 0;
    float _cruiseTime = 0;
    bool _randomSteer = false;
    float _wanderTime = 0;  // left on the current random heading
    engine::Vec2 _wanderCourse{};
    bool _wanderBoost = false;

    Autopilot() = default;
    Autopilot(const Autopilot&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
    void Update() override;

    // Picks the threat and the prey for where the fish is now.
    void Think();
    // The course for this frame (unit length), from the current threat, prey or destination.
    engine::Vec2 Course();
    // Whether fish is one the player's fish can and should go for.
    bool IsWeaker(const Player& fish) const;
    // The nearest fish whose blade points at the player's fish from close by, or none. A shielded
    // player's fish fears nothing.
    Player* BladeDanger() const;
    // The random walk: keeps the current heading until its time is up, then draws the next heading,
    // its duration and whether to boost on it. Returns the course for this frame.
    engine::Vec2 Wander(float dt);
    // A course into a wall this close to it is turned back inwards.
    engine::Vec2 KeepOffWalls(engine::Vec2 position, engine::Vec2 course) const;

private:
    void SetBoost(bool boost);
};
