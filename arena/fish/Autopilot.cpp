/*
 * Each frame in play, Update either takes a random walk from Wander or runs the hunter: Think
 * refreshes the threat and prey on a timer, Course turns them into a direction, and SetBoost
 * switches the boost. The direction goes into the controller's _lastDirection, which
 * PlayerController::UpdatePlayerMovement uses when the stick gives none. Threat and prey outlive
 * the Think that chose them, so Course and Update test them again with IsAlive or IsWeaker before
 * use. Both kinds of course pass through KeepOffWalls.
 */
#include "arena/fish/Autopilot.h"

#include "arena/ArenaManager.h"
#include "arena/bots/EnemyController.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/hud/CameraFollow.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"

using engine::Vec2;

namespace {

Vec2 PositionOf(const engine::Component& c) {
    return c.GetTransform().Position().xy();
}

// Null counts as not alive, so callers can pass a Ref's Get() straight in. An ordinary fish fails
// this as soon as Player::Kill runs, although its object is destroyed only after a delay.
bool IsAlive(const Player* fish) {
    return fish && fish->_isSet && !fish->IsKilled() && fish->GetGameObject()->ActiveInHierarchy();
}

}  // namespace

void Autopilot::Awake() {
    if (!_controller) _controller = GetComponent<PlayerController>();
    if (!_player) _player = GetComponent<Player>();
}

void Autopilot::OnCloned(const engine::CloneMap& map) {
    map.Remap(_controller);
    map.Remap(_player);
    // The copied prey, threat and destination are the template's choices, so the copy drops them
    // and makes its own.
    _prey.Reset();
    _threat.Reset();
    _destination.Reset();
    _wanderTime = 0;
    _wanderCourse = {};
}

// An equal level counts as weaker: at level 3, a level 3 fish passes and a level 4 one fails.
// Missing info reads as level 0 on either side.
bool Autopilot::IsWeaker(const Player& fish) const {
    if (!IsAlive(&fish) || &fish == _player.Get()) return false;
    if (fish._isBoss || fish._isMonster || fish._isExplosion) return false;
    if (fish._playerState != Config::PLAYER_STATE::ACTIVE) return false;
    const int mine = _player && _player->_playerInfo ? _player->_playerInfo->level : 0;
    const int theirs = fish._playerInfo ? fish._playerInfo->level : 0;
    return theirs <= mine;
}

void Autopilot::Think() {
    if (!ArenaManager::Exists()) return;
    ArenaManager* arena = ArenaManager::Instance();
    const Vec2 me = PositionOf(*this);
    Player* threat = nullptr;
    Player* prey = nullptr;
    // Both radii double as the start value of a nearest-fish search. The tests are strict, so a
    // boss at exactly 9.0 is ignored, and each hit shrinks the distance the next fish has to beat.
    float threatDistance = BOSS_FLEE_RADIUS;
    float preyDistance = CHASE_RADIUS;
    for (const auto& ref : arena->_listBotPlayer) {
        Player* fish = ref.Get();
        if (!IsAlive(fish)) continue;
        const float d = Vec2::Distance(me, PositionOf(*fish));
        if (fish->_isBoss) {
            if (d < threatDistance) threat = fish, threatDistance = d;
        } else if (IsWeaker(*fish) && d < preyDistance) {
            prey = fish, preyDistance = d;
        }
    }
    // Written even when null, so a boss that has left the radius is forgotten at the next Think.
    _threat = threat;
    // Stay on a chase that is still good rather than switch to whatever came a little closer.
    if (_prey && IsWeaker(*_prey) && Vec2::Distance(me, PositionOf(*_prey)) < CHASE_RADIUS) return;
    _prey = prey;
}

Player* Autopilot::BladeDanger() const {
    if (!_player || _player->_playerState == Config::PLAYER_STATE::PROTECTED) return nullptr;
    const Vec2 me = PositionOf(*this);
    Player* nearest = nullptr;
    float best = DODGE_RADIUS;
    for (const auto& ref : ArenaManager::Instance()->_listBotPlayer) {
        Player* fish = ref.Get();
        if (!IsAlive(fish) || !fish->_controller) continue;
        const Vec2 towardsMe = me - PositionOf(*fish);
        const float d = towardsMe.Length();
        if (d >= best) continue;
        // The angle lies between the fish's heading and the line from it to us, 0 meaning straight
        // at us. For a fish heading (1,0), an offset of (2,1) gives about 27 degrees and counts;
        // (2,2) gives 45 and does not.
        if (Vec2::Angle(fish->_controller->_lastDirection, towardsMe) < DODGE_ANGLE) nearest = fish, best = d;
    }
    return nearest;
}

Vec2 Autopilot::Course() {
    ArenaManager* arena = ArenaManager::Instance();
    const Vec2 me = PositionOf(*this);
    Vec2 want;
    // The order of the branches is the priority: flee a boss, dodge a blade, chase prey, then
    // cruise. The first that applies decides the whole course.
    if (Player* threat = _threat.Get(); IsAlive(threat)) {
        want = (me - PositionOf(*threat)).Normalized();
    } else if (Player* danger = BladeDanger()) {
        // Step out of the blade's line, on the side the fish is already on, and a little away.
        const Vec2 heading = danger->_controller->_lastDirection.Normalized();
        const Vec2 away = (me - PositionOf(*danger)).Normalized();
        // A positive cross product puts us on the left of the heading, and +90 steps further left.
        // With heading (1,0) and us slightly above its line, the step is (0,1) plus half of the
        // away vector.
        const float side = Vec2::Cross(heading, away) >= 0 ? 90.0f : -90.0f;
        want = engine::Rotate(heading, side) + away * 0.5f;
    } else if (Player* prey = _prey.Get(); prey && IsWeaker(*prey)) {
        // Come at it from behind: its own blade points ahead of it. In front of it, swing round its
        // flank first.
        const Vec2 at = PositionOf(*prey);
        const Vec2 heading = prey->_controller ? prey->_controller->_lastDirection.Normalized() : Vec2{};
        const Vec2 fromPrey = me - at;
        // A positive dot product means we are ahead of the prey. With the prey at (0,0) heading
        // (1,0) and us at (3,1), the aim is (-1.2,1.2), beside and behind it. A prey without a
        // controller has a zero heading, so the other branch aims at its centre.
        if (Vec2::Dot(fromPrey, heading) > 0) {
            const float side = Vec2::Cross(heading, fromPrey) >= 0 ? 90.0f : -90.0f;
            want = (at + engine::Rotate(heading, side) * FLANK_DISTANCE - heading * FLANK_DISTANCE - me)
                       .Normalized();
        } else {
            want = (at - heading * BEHIND_DISTANCE - me).Normalized();
        }
    } else {
        // Nothing to chase: cruise between destination points, where the bots come and go.
        _cruiseTime += engine::Time::DeltaTime();
        engine::GameObject* dest = _destination.Get();
        if (!dest || _cruiseTime > CRUISE_TIME ||
            Vec2::Distance(me, dest->GetTransform().Position().xy()) < 2.0f) {
            dest = arena->GetNewTargetLocation(dest);
            _destination = dest;
            _cruiseTime = 0;
        }
        if (dest) want = (dest->GetTransform().Position().xy() - me).Normalized();
    }
    return KeepOffWalls(me, want).Normalized();
}

// Flips only the component that points outwards. With a border of 50 the limit is 47: at x = 48 a
// course of (0.8,0.6) becomes (-0.8,0.6), and the next frame leaves that alone because it already
// points inwards.
Vec2 Autopilot::KeepOffWalls(Vec2 me, Vec2 want) const {
    const CameraFollow* cam = ArenaManager::Instance()->_camera.Get();
    if (!cam) return want;
    const float w = cam->_borderHorizon - WALL_MARGIN, h = cam->_borderVertical - WALL_MARGIN;
    if ((me.x > w && want.x > 0) || (me.x < -w && want.x < 0)) want.x = -want.x;
    if ((me.y > h && want.y > 0) || (me.y < -h && want.y < 0)) want.y = -want.y;
    return want;
}

Vec2 Autopilot::Wander(float dt) {
    _wanderTime -= dt;
    if (_wanderTime <= 0 || _wanderCourse == Vec2{}) {
        // Heading, duration and boost are drawn in this order from the shared generator. Adding,
        // dropping or swapping a draw changes the walk a seed replays.
        _wanderCourse = engine::Rotate(Vec2{0, 1}, engine::Random::Range(0.0f, 360.0f));
        _wanderTime = engine::Random::Range(WANDER_MIN_TIME, WANDER_MAX_TIME);
        _wanderBoost = engine::Random::Value() < WANDER_BOOST_CHANCE;
    }
    // Turned back at a wall, the walk keeps the new heading rather than bouncing every frame.
    _wanderCourse = KeepOffWalls(PositionOf(*this), _wanderCourse);
    return _wanderCourse;
}

// Acts only on a change, so StartBoost does not repeat its sound and trail every frame. The energy
// threshold applies to starting alone: a running boost may drain the bar to empty, and then has to
// wait for it to refill past 0.35. The caller must have checked _controller.
void Autopilot::SetBoost(bool boost) {
    PlayerController* pc = _controller.Get();
    if (boost && !pc->_isBoost && pc->_boostValue > BOOST_MIN_ENERGY)
        pc->StartBoost();
    else if (!boost && pc->_isBoost)
        pc->EndBoost();
}

void Autopilot::Update() {
    PlayerController* pc = _controller.Get();
    // Course and BladeDanger use the arena's Instance() without asking, so they rely on the
    // Exists() test here.
    if (!pc || !pc->_isInit || !IsAlive(_player.Get()) || !ArenaManager::Exists()) return;
    // The tutorial is the player's own: the stick and the boost teach there.
    if (ArenaManager::Instance()->_isTutorial) return;
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0) return;
    if (_randomSteer) {
        pc->_lastDirection = Wander(dt);
        SetBoost(_wanderBoost);
        return;
    }
    _thinkTime -= dt;
    if (_thinkTime <= 0) {
        Think();
        _thinkTime = THINK_INTERVAL;
    }
    const Vec2 course = Course();
    // A zero course, as when there is no destination, must not be stored: with the stick idle it
    // would become a zero velocity and stop the fish.
    if (course != Vec2{}) pc->_lastDirection = course;

    const Vec2 me = PositionOf(*this);
    bool boost = false;
    if (Player* threat = _threat.Get(); IsAlive(threat)) {
        boost = Vec2::Distance(me, PositionOf(*threat)) < 5.0f;
    } else if (Player* prey = _prey.Get(); prey && IsWeaker(*prey)) {
        const float d = Vec2::Distance(me, PositionOf(*prey));
        auto* body = GetComponent<engine::Rigidbody2D>();
        const Vec2 heading = body ? body->Velocity() : course;
        // Boosts only in the middle distance, and only once the fish swims within 20 degrees of
        // the wanted course, so energy is not spent in the wrong direction. Without a body the
        // angle is 0 and distance alone decides.
        boost = d > 1.5f && d < 6.0f && Vec2::Angle(course, heading) < 20.0f;
    }
    SetBoost(boost);
}
