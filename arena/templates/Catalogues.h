#pragma once
// The template catalogues, by item number: fish skins, bosses, weapon families (three levels each),
// trails, followers, and the single templates of a head, a blood splash and an indicator. The
// templates sit under an inactive holder so they never run; matches copy them.
#include <string>
#include <vector>

#include "core/Singleton.h"

class Catalogues : public Singleton<Catalogues> {
public:
    using TemplateList = std::vector<engine::Ref<engine::GameObject>>;

    TemplateList _playerModels;
    TemplateList _bossModels;
    std::vector<TemplateList> _weapons;  // family -> level 0, 1, 2
    TemplateList _trailModels;
    TemplateList _fishSmalls;
    engine::Ref<engine::GameObject> _prefFishHead;
    engine::Ref<engine::GameObject> _bloodParticle;
    engine::Ref<engine::GameObject> _indicator;
    std::vector<std::vector<std::string>> _weaponSprites;  // family -> its pictures, by level
    std::vector<std::string> _fishSprites;                 // one picture per skin (shop, results)
    std::vector<std::string> _trailThumbnail;              // one picture per trail

    // The inactive object the templates live under (made on first use).
    engine::GameObject* Holder();

    // Builds every catalogue from the descriptors under "Models/" and the pictures under
    // "Sprites/" of the current resources, replacing what was loaded, in the boot's order (weapon
    // pictures, weapon models, skin pictures, skins, followers, bosses, trails, trail pictures), a
    // log line each. Missing or broken descriptors are logged and skipped (an unreadable weapon
    // level leaves its slot empty so the numbering stays).
    void LoadAll();
    bool IsLoaded() const { return _loaded; }
    void Clear();

private:
    engine::Ref<engine::GameObject> _holder;
    bool _loaded = false;
};
