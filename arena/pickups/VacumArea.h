#pragma once
// The pull area of an attached magnet: a sushi entering it that no magnet pulls yet flies to it.
#include "engine/core/engine.h"

namespace engine {
class Collider2D;
}

class VacumArea : public engine::Component {
public:
    VacumArea() = default;
    VacumArea(const VacumArea&) = default;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
