#pragma once
// Fades, disables and hides from the pointer a whole branch of the UI at once: the alpha multiplies
// into every graphic below; a non-interactable group turns the buttons below off (they still catch
// the pointer); a group that does not block raycasts lets the pointer through to what lies beneath.
#include "engine/scene/scene.h"
#include "engine/tween/fadeable.h"

namespace engine {

class AlphaGroup : public Component, public IFadeable {
public:
    float GetAlpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    // Stops the groups above from applying here.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    // What the groups from obj up to its canvas (or root) add up to.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject* obj);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
