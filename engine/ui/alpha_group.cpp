/*
 * Folds the settings of the enabled alpha groups on an object and its ancestors into one state,
 * climbing until a group that ignores its parents or a canvas ends the walk.
 */
#include "engine/ui/alpha_group.h"

#include "engine/ui/canvas.h"

namespace engine {

AlphaGroup::State AlphaGroup::Combined(const GameObject* obj) {
    State s;
    for (const GameObject* o = obj; o; o = o->Parent()) {
        bool stop = false;
        if (o->GetComponent<AlphaGroup>())  // most objects have none: no casts over their components
            for (const auto& c : o->Components()) {
                auto* g = dynamic_cast<const AlphaGroup*>(c.get());
                if (!g || !g->Enabled()) continue;
                s.alpha *= g->_alpha;
                s.interactable = s.interactable && g->_interactable;
                s.blocksRaycasts = s.blocksRaycasts && g->_blocksRaycasts;
                // Only noted here, so the object's remaining groups still count before the climb
                // ends.
                stop = stop || g->_ignoreParentGroups;
            }
        if (stop || o->GetComponent<Canvas>()) break;
    }
    return s;
}

}  // namespace engine
