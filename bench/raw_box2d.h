#pragma once
// A plain Box2D world holding what the engine's physics holds at one moment, for the benchmarks
// that set our frame against the physics library alone.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace bench {

constexpr float BOX2D_STEP = 0.02f;           // the arena's fixed step
constexpr int BOX2D_VELOCITY_ITERATIONS = 8;  // as the engine steps its world
constexpr int BOX2D_POSITION_ITERATIONS = 3;
constexpr int BOX2D_TURN_STEPS = 50;  // raw bodies swim back and forth so the crowd stays put

// A plain Box2D world holding what the engine's physics holds at one moment: a body per rigid
// body (same position, angle, velocity and kind), a fixture per collider in the same place and
// shape (triggers as sensors, static colliders on static bodies of their own), and the layer matrix
// as a contact filter. A contact listener counts the touches that begin.
class RawBox2D : public b2ContactFilter, public b2ContactListener {
public:
    explicit RawBox2D(engine::Engine& eng) : _world(b2Vec2(0, 0)) {
        _world.SetContactFilter(this);
        _world.SetContactListener(this);
        _world.SetAllowSleeping(false);
        engine::PhysicsWorld& physics = eng.Physics();
        for (int a = 0; a < engine::PhysicsWorld::LAYER_COUNT; ++a)
            for (int b = 0; b < engine::PhysicsWorld::LAYER_COUNT; ++b)
                if (physics.GetLayerCollision(a, b)) _matrix[static_cast<size_t>(a)] |= 1u << b;

        std::unordered_map<const engine::Rigidbody2D*, b2Body*> bodies;
        for (engine::Rigidbody2D* rb : eng.FindObjectsOfType<engine::Rigidbody2D>(false)) {
            b2BodyDef def;
            def.type = rb->IsKinematic() ? b2_kinematicBody : b2_dynamicBody;
            const engine::Vec2 p = rb->Position();
            def.position.Set(p.x, p.y);
            def.angle = rb->Rotation() * engine::DEG2RAD;
            def.fixedRotation = rb->FreezeRotation();
            def.allowSleep = false;
            def.gravityScale = 0;
            const engine::Vec2 v = rb->Velocity();
            def.linearVelocity.Set(v.x, v.y);
            b2Body* body = _world.CreateBody(&def);
            bodies[rb] = body;
            _bodies.push_back(body);
            _velocities.push_back(def.linearVelocity);
        }
        for (engine::Collider2D* c : eng.FindObjectsOfType<engine::Collider2D>(false)) {
            b2Body* body = nullptr;
            if (const engine::Rigidbody2D* rb = c->AttachedRigidbody()) {
                auto it = bodies.find(rb);
                if (it == bodies.end()) continue;
                body = it->second;
            } else {
                b2BodyDef def;
                body = _world.CreateBody(&def);
            }
            AddFixture(body, *c);
        }
    }

    void Step() {
        if (++_steps % BOX2D_TURN_STEPS == 0) {
            for (size_t i = 0; i < _bodies.size(); ++i) {
                _velocities[i] = -_velocities[i];
                _bodies[i]->SetLinearVelocity(_velocities[i]);
            }
        }
        _world.Step(BOX2D_STEP, BOX2D_VELOCITY_ITERATIONS, BOX2D_POSITION_ITERATIONS);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (_matrix[a->GetUserData().pointer] >> b->GetUserData().pointer) & 1u;
    }
    void BeginContact(b2Contact*) override { ++_begins; }

    int64_t Steps() const { return _steps; }
    int64_t Begins() const { return _begins; }
    size_t Bodies() const { return _bodies.size(); }
    int Fixtures() const { return _fixtures; }
    int Sensors() const { return _sensors; }
    int Contacts() const { return _world.GetContactCount(); }

private:
    void AddFixture(b2Body* body, const engine::Collider2D& c) {
        const engine::Shape2D s = c.WorldShape();
        const b2Transform& xf = body->GetTransform();
        b2FixtureDef def;
        def.isSensor = c.IsTrigger();
        def.friction = 0;
        def.restitution = 0;
        def.density = 1;
        const int layer = c.GetGameObject()->Layer();
        def.userData.pointer =
            static_cast<uintptr_t>(layer >= 0 && layer < engine::PhysicsWorld::LAYER_COUNT ? layer : 0);
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (s.isCircle) {
            circle.m_p = b2MulT(xf, b2Vec2(s.center.x, s.center.y));
            circle.m_radius = s.radius;
            def.shape = &circle;
        } else {
            b2Vec2 v[4];
            for (int i = 0; i < 4; ++i) v[i] = b2MulT(xf, b2Vec2(s.points[i].x, s.points[i].y));
            polygon.Set(v, 4);
            def.shape = &polygon;
        }
        body->CreateFixture(&def);
        ++_fixtures;
        if (def.isSensor) ++_sensors;
    }

    b2World _world;
    std::array<uint32_t, engine::PhysicsWorld::LAYER_COUNT> _matrix{};
    std::vector<b2Body*> _bodies;
    std::vector<b2Vec2> _velocities;
    int64_t _steps = 0;
    int64_t _begins = 0;
    int _fixtures = 0;
    int _sensors = 0;
};

}  // namespace bench
