#include "arena/pickups/VacumArea.h"

#include "arena/pickups/Sushi.h"
#include "engine/physics/physics.h"

void VacumArea::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    Sushi* sushi = other->GetGameObject()->GetComponent<Sushi>();
    // One magnet per sushi: the first keeps it. Only the target is set, so a sushi still in its
    // drop keeps dropping and becomes edible when it lands.
    if (sushi && !sushi->_target) sushi->_target = GetGameObject();
}
