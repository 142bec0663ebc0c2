/*
 * Turns JSON descriptors into trees of game objects for fish, weapons, trails, heads, blood and
 * indicators, and builds the name tag and the player's fish from plain arguments. ReadDescriptor
 * loads and checks the text. Each descriptor builder wraps the resulting object in a Reader, takes
 * every field with a fallback, creates its nodes through Make and stores pointers to them in the
 * component that will drive them. The builders keep nothing between calls; what lasts is
 * ReadDescriptor's table of parsed files. A builder returns the root of its tree, already placed
 * under the given parent.
 */
#include "arena/templates/Templates.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "arena/Layers.h"
#include "arena/fish/FishHead.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/fish/Trail.h"
#include "arena/fish/Weapon.h"
#include "arena/hud/EffectManager.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "arena/templates/DescriptorReader.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skeletal_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using nlohmann::json;

namespace Templates {

using DescriptorReading::Reader;

namespace {

// Position and rotation are relative to the parent, in units and degrees, with z fixed at 0. Draw
// order therefore comes from the sorting orders the builders set, not from depth.
GameObject* Make(const std::string& name, GameObject* parent, Vec2 pos = {}, float rotation = 0) {
    GameObject* o = engine::Engine::Current().CreateGameObject(name, parent);
    o->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
    o->GetTransform().SetLocalRotation(rotation);
    return o;
}

// Lets a builder choose a fallback before it creates a renderer: BuildFishModel leaves the part
// out, the emitters switch to the dot texture.
bool HasArt(const std::string& path) {
    return !path.empty() && engine::Resources::Current().Exists(path);
}

// "#RRGGBB" or "#RRGGBBAA"; anything else gives the fallback.
engine::Color ParseColor(const std::string& s, engine::Color fallback) {
    // Alpha starts at 255 for the six-digit form. "#FF8000" gives 1, 0.502, 0 and alpha 1.
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is tested first because the three-field pattern would also match the start of a
    // nine-character colour and lose its alpha. It also refuses text with extra characters at the
    // end.
    if (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3)
        return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    if (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4)
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return fallback;
}

// Any shape other than "circle" becomes a box. The default size applies to the box alone; a circle
// without a radius gets 0.5.
engine::Collider2D* AddCollider(GameObject* obj, const Reader& c, Vec2 shift, Vec2 defaultSize) {
    engine::Collider2D* col = nullptr;
    if (c.Str("shape", "box") == "circle") {
        col = obj->AddComponent<engine::CircleCollider2D>(c.Num("radius", 0.5f));
    } else {
        col = obj->AddComponent<engine::BoxCollider2D>(c.Vec("size", defaultSize));
    }
    // The shift is added to the descriptor's offset, so a weapon's collider moves with its mount
    // while the descriptor keeps offsets relative to the blade.
    col->SetOffset(c.Vec("offset", {0, 0}) + shift);
    return col;
}

// "size" holds the start and end sizes of a particle, while "speed" is a range reduced to its
// mean: the default 0.3 to 0.8 becomes 0.55.
void FillEmitter(engine::ParticleEmitter* e, const Reader& r) {
    const Vec2 size = r.Vec("size", {0.15f, 0.3f});
    const Vec2 speed = r.Vec("speed", {0.3f, 0.8f});
    const std::vector<std::string> colors = r.Strings("colors");
    e->_rate = r.Num("emissionRate", 12);
    e->_lifetime = r.Num("lifetime", 0.8f);
    e->_startSize = size.x;
    e->_endSize = size.y;
    e->_speed = (speed.x + speed.y) * 0.5f;
    e->_spread = r.Num("spread", 40);
    e->_gravity = {0, r.Num("gravity", 0)};
    // The emitter's current colour is the fallback, so a missing or unreadable entry leaves it as
    // it was. With one colour listed, the end colour stays untouched.
    if (!colors.empty()) e->_startColor = ParseColor(colors[0], e->_startColor);
    if (colors.size() > 1) e->_endColor = ParseColor(colors[1], e->_endColor);
    const std::string sprite = r.Str("sprite");
    e->_sprite = HasArt(sprite) ? sprite : std::string(engine::DOT_TEXTURE);
    e->_worldSpace = true;
    e->SetSortingOrder(DrawOrder::TRAIL);
}

// Channels are tied to nodes by name, so the names in present must be those BuildFishModel gave
// its part nodes. An empty list gives a clip without channels. The cycle must be above zero, which
// the caller ensures.
engine::AnimationClip SwimClip(const Reader& parts, float cycle, const std::vector<std::string>& present) {
    engine::AnimationClip clip;
    clip.name = "swim";
    clip.duration = cycle;
    // One sine per part, sampled at quarter cycles: the fin a quarter cycle behind the tail, the
    // body's sway half a cycle behind.
    auto sine = [cycle](float amp, int lagQuarters) {
        static const float shape[4] = {0, 1, 0, -1};
        std::vector<engine::AnimKey> keys;
        // Five keys, so the last repeats the first and the cycle closes. A tail with swing 18 and
        // cycle 1.8 gets 0, 18, 0, -18, 0 at 0, 0.45, 0.9, 1.35 and 1.8. Adding 8 keeps the index
        // from going negative: for the fin, lag 1, q = 0 gives 7 % 4 = 3, so it starts at -1.
        for (int q = 0; q <= 4; ++q)
            keys.push_back({cycle * 0.25f * static_cast<float>(q), amp * shape[(q - lagQuarters + 8) % 4]});
        return keys;
    };
    for (const std::string& name : present) {
        const Reader p = parts.Sub(name.c_str());
        const int lag = name == "fin" ? 1 : name == "body" ? 2 : 0;
        const float swing = p.Num("swingDegrees", name == "tail" ? 18.0f : name == "fin" ? 16.0f : 2.0f);
        clip.channels.push_back({name, engine::AnimProperty::Rotation, sine(swing, lag)});
        const float bob = p.Num("bob", 0);
        // Without a bob there is no position channel, and the clip leaves the part's height alone.
        if (bob != 0) clip.channels.push_back({name, engine::AnimProperty::PositionY, sine(bob, lag)});
    }
    return clip;
}

}  // namespace

// Returns a copy of the parsed object, or nullopt with a logged warning when the file is missing
// or does not hold a JSON object.
std::optional<json> ReadDescriptor(std::string_view resourcePath) {
    engine::Resources& res = engine::Resources::Current();
    if (!res.Exists(resourcePath)) {
        GameLog::Warning("Descriptor " + std::string(resourcePath) + " is missing; defaults are used");
        return std::nullopt;
    }
    // Every launch of a process reads the same files again (headless runs start one after
    // another): a text read before is parsed once, and the same text gives the same object.
    struct Parsed {
        std::string text;
        json value;
    };
    // Keyed by path and kept for the life of the process. The file's text is still read on every
    // call and compared, so a changed file is parsed again; a match saves just the parsing.
    static std::unordered_map<std::string, Parsed> parsed;
    std::string text = res.ReadText(resourcePath);
    const std::string key(resourcePath);
    if (auto it = parsed.find(key); it != parsed.end() && it->second.text == text) return it->second.value;
    // Descriptors are a few levels deep: deeper values are dropped while parsing, so the copies the
    // catalogue makes never recurse through a hostile file.
    constexpr int MAX_DEPTH = 32;
    // Returning false drops that value and keeps the rest: something reported at depth 33
    // disappears, while its shallower neighbours stay.
    auto shallow = [](int depth, json::parse_event_t, json&) { return depth <= MAX_DEPTH; };
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the test below.
    json d = json::parse(text, shallow, false);
    // Valid JSON that is an array or a bare number is refused too, since the builders look fields
    // up by name.
    if (d.is_discarded() || !d.is_object()) {
        // Forgets the object parsed from an earlier text of this path, so the table does not hold
        // a result the file no longer matches.
        parsed.erase(key);
        GameLog::Warning("Descriptor " + std::string(resourcePath) +
                         " is not a JSON object; defaults are used");
        return std::nullopt;
    }
    parsed[key] = Parsed{std::move(text), d};
    return d;
}

// Everything hangs below Body, which carries the quarter turn, so offsets in the descriptor are in
// the art's frame: x towards the nose, y towards the back. A point at (0.72, 0) there lies at (0,
// 0.72) in the root's frame.
GameObject* BuildFishModel(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make(r.Str("name", "fish"), parent);
    auto* model = root->AddComponent<PlayerModel>();
    auto* anim = root->AddComponent<engine::SkeletalAnimation>();
    model->_animation = anim;

    // The model's frame faces up; the art faces right: a quarter turn between them.
    GameObject* body = Make("Body", root, {}, 90);
    const Vec2 size = r.Vec("size", {1.5f, 0.8f});

    const Reader parts = r.Sub("parts");
    std::vector<std::string> present;
    const std::pair<const char*, int> order[] = {
        {"tail", DrawOrder::TAIL}, {"body", DrawOrder::BODY}, {"fin", DrawOrder::FIN}};
    // A part without art gets no node and is not added to present, so the swim clip has no channel
    // for it.
    for (auto [name, sorting] : order) {
        const Reader p = parts.Sub(name);
        const std::string sprite = p.Str("sprite");
        if (!HasArt(sprite)) continue;
        // The part turns about its pivot; its picture sits where the offset says.
        const Vec2 pivot = p.Vec("pivot", {0, 0});
        GameObject* node = Make(name, body, pivot);
        // The pivot is subtracted because the picture is a child of the node placed there. With
        // offset -0.5 and pivot -0.3 the picture sits at -0.2 under the node, which is -0.5 in
        // Body, and swings about -0.3.
        GameObject* pic = Make(std::string(name) + "_sprite", node, p.Vec("offset", {0, 0}) - pivot);
        auto* sr = pic->AddComponent<engine::SpriteRenderer>(sprite);
        sr->SetSortingOrder(sorting);
        if (std::string_view(name) == "body") model->_image = sr;
        present.emplace_back(name);
    }
    // Since present is empty here, the clip added below has no channels and this single picture
    // does not sway, although its node is called "body".
    if (present.empty()) {
        // No parts drawn: the whole picture, sized by the descriptor.
        GameObject* pic = Make("body", body);
        auto* sr = pic->AddComponent<engine::SpriteRenderer>(r.Str("sprite"));
        sr->SetSize(size);
        sr->SetSortingOrder(DrawOrder::BODY);
        model->_image = sr;
    }
    // The floor of 0.1 keeps a zero or negative cycle from putting the keys on one instant or in
    // reverse order.
    anim->AddClip(SwimClip(parts, std::max(0.1f, r.Num("swimCycle", 1.8f)), present));

    // The collider has its own node so that the model tag and layer mark the hit shape alone. The
    // default box is 80% of the picture: 1.2 by 0.64 for a 1.5 by 0.8 fish.
    GameObject* colObj = Make("Collider", body);
    colObj->SetTag(Layers::TAG_MODEL);
    colObj->SetLayer(Layers::MODEL);
    model->_collider = AddCollider(colObj, r.Sub("collider"), {0, 0}, size * 0.8f);

    const Reader slots = r.Sub("slots");
    // Slots left out of the descriptor follow the size. At 1.5 by 0.8 the weapon sits 0.72 ahead,
    // the trail 0.75 behind and the crown 0.72 above the centre.
    model->_weaponSlot = Make("WeaponSlot", body, slots.Vec("weapon", {size.x * 0.48f, 0}));
    model->_trailSlot = Make("TrailSlot", body, slots.Vec("trail", {-size.x * 0.5f, 0}));
    // Particles leave backwards.
    model->_trailSlot->GetTransform().SetLocalRotation(180);

    GameObject* crown = Make("Crown", body, slots.Vec("crown", {0, size.y * 0.9f}));
    auto* crownSr = crown->AddComponent<engine::SpriteRenderer>();
    crownSr->SetSortingOrder(DrawOrder::CROWN);
    crown->SetActive(false);
    model->_crowSlot = crownSr;
    const std::vector<std::string> crowns = r.Strings("crownSprites");
    // Fills three entries whatever the list's length: one listed sprite takes index 0 and the
    // others become crown_1 and crown_2, while a fourth is ignored.
    for (size_t i = 0; i < 3; ++i)
        model->_listSpriteCrow[i] = i < crowns.size() ? crowns[i] : "Sprites/UI/crown_" + std::to_string(i);

    const Reader shield = r.Sub("shield");
    GameObject* bubble = Make("Shield", body, shield.Vec("offset", {0, 0}));
    auto* bubbleSr =
        bubble->AddComponent<engine::SpriteRenderer>(shield.Str("sprite", "Sprites/Effects/shield_bubble"));
    // The default radius is 0.6 of the longer side, 0.9 for a 1.5 long fish, giving a bubble 1.8
    // across.
    const float radius = shield.Num("radius", std::max(size.x, size.y) * 0.6f);
    bubbleSr->SetSize({radius * 2, radius * 2});
    bubbleSr->SetSortingOrder(DrawOrder::SHIELD);
    bubble->SetActive(false);
    model->_shield = bubble;

    const Reader t = r.Sub("tuning");
    // Each tuning value falls back to what the component already holds, so the defaults live in
    // PlayerModel and a descriptor lists just what it changes.
    model->_killCoolDownDuration = t.Num("killCoolDownDuration", model->_killCoolDownDuration);
    model->_maxTimeToKillDuration = t.Num("maxTimeToKillDuration", model->_maxTimeToKillDuration);
    model->_maxShieldTime = t.Num("maxShieldTime", model->_maxShieldTime);
    model->_respawnTime = t.Num("respawnTime", model->_respawnTime);
    model->_directionDampling = t.Num("directionDampling", model->_directionDampling);
    model->_rotateDampling = t.Num("rotateDampling", model->_rotateDampling);
    model->_normalSpeed = t.Num("normalSpeed", model->_normalSpeed);
    model->_boostSpeed = t.Num("boostSpeed", model->_boostSpeed);
    model->_accuracyError = t.Num("accuracyError", model->_accuracyError);
    model->_correctionTime = t.Num("correctionTime", model->_correctionTime);
    model->_moveCorectionTime = t.Num("moveCorectionTime", model->_moveCorectionTime);
    model->_growthSpeed = t.Num("growthSpeed", model->_growthSpeed);
    model->_enegyGain = t.Num("enegyGain", model->_enegyGain);
    model->_animScale = t.Num("animScale", model->_animScale);
    model->_favorWeapon = t.Int("favorWeapon", model->_favorWeapon);
    model->_fishHeadStart = std::max(0, t.Int("fishHeadStart", model->_fishHeadStart));
    model->_life = std::max(0, t.Int("life", model->_life));
    // Records that the section exists; the skill component itself is added by
    // HazardTemplates::AddShieldGain.
    model->_hasSpecialSkill = r.Has("shieldGain");
    return root;
}

// The mount shifts the collider, picture and head column together, so it must be added to each of
// them. Without explicit offsets the blade starts at the mount and extends along +x.
GameObject* BuildWeapon(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    const std::string name =
        "Weapon_" + std::to_string(r.Int("family", 0)) + "_" + std::to_string(r.Int("level", 0));
    GameObject* root = Make(name, parent);
    root->SetLayer(Layers::WEAPON);
    auto* weapon = root->AddComponent<Weapon>();
    const Vec2 mount = r.Vec("mount", {0, 0});
    const Vec2 size = r.Vec("size", {1.5f, 0.25f});

    const Reader c = r.Sub("collider");
    engine::Collider2D* col = AddCollider(root, c, mount, {size.x * 0.8f, size.y * 0.7f});
    col->SetIsTrigger(true);
    // AddCollider falls back to an offset of zero, which would centre the box on the grip. A
    // descriptor without an offset gets the middle of the blade instead: at size 1.5 by 0.25 the
    // box is 1.2 long, centred at 0.75, and covers 0.15 to 1.35.
    if (!c.Has("offset")) col->SetOffset(Vec2{size.x * 0.5f, 0} + mount);

    GameObject* pic = Make("Sprite", root, r.Vec("spriteOffset", {size.x * 0.5f, 0}) + mount);
    auto* sr = pic->AddComponent<engine::SpriteRenderer>(r.Str("sprite"));
    sr->SetSize(size);
    sr->SetSortingOrder(DrawOrder::BLADE);

    // The column runs along the blade: the layout's own +y points down the blade's +x.
    GameObject* layout = Make("HeadLayout", root, r.Vec("headLayout", {size.x * 0.2f, 0}) + mount, -90);
    weapon->_headLayout = layout;
    weapon->_maxLayoutY = r.Num("maxLayoutY", weapon->_maxLayoutY);
    // At least one child, even when the descriptor gives zero or a negative number.
    weapon->_maxChild = std::max(1, r.Int("maxChild", weapon->_maxChild));
    weapon->SetMinLayoutY(r.Num("minLayoutY", weapon->MinLayoutY()));
    weapon->SetDefDistance(r.Num("defDistance", 1));
    return root;
}

GameObject* BuildTrail(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Trail_" + r.Str("name", "trail"), parent);
    auto* trail = root->AddComponent<Trail>();
    // An explicit isParticle wins over kind. With neither given the trail is made of particles;
    // kind "ribbon" alone gives a ribbon.
    trail->_isParticle = r.Bool("isParticle", r.Str("kind", "particles") == "particles");
    if (trail->_isParticle) {
        auto* normal = Make("Normal", root)->AddComponent<engine::ParticleEmitter>();
        FillEmitter(normal, r.Sub("normal"));
        auto* boost = Make("Boost", root)->AddComponent<engine::ParticleEmitter>();
        FillEmitter(boost, r.Sub("boost"));
        // The boost emitter must not start by itself, or both streams would run from the moment
        // the trail appears.
        boost->_playOnAwake = false;
        trail->_trailNormal = normal;
        trail->_trailBoost = boost;
    } else {
        // A ribbon: a dense stream that shrinks from its width to its tip.
        const Reader rb = r.Sub("ribbon");
        auto* ribbon = Make("Normal", root)->AddComponent<engine::ParticleEmitter>();
        const Vec2 width = rb.Vec("width", {0.3f, 0.04f});
        const std::vector<std::string> colors = rb.Strings("colors");
        // At 60 a second and a lifetime of 0.45 about 27 dots are alive at once. Each drifts some
        // 0.02 units in that time, so they stay close to where they were dropped and read as one
        // band.
        ribbon->_rate = 60;
        ribbon->_lifetime = rb.Num("lifetime", 0.45f);
        ribbon->_startSize = width.x;
        ribbon->_endSize = width.y;
        ribbon->_speed = 0.05f;
        ribbon->_spread = 0;
        if (!colors.empty()) ribbon->_startColor = ParseColor(colors[0], ribbon->_startColor);
        if (colors.size() > 1) ribbon->_endColor = ParseColor(colors[1], ribbon->_endColor);
        ribbon->SetSortingOrder(DrawOrder::TRAIL);
        trail->_trailNormal = ribbon;
    }
    return root;
}

// The whole sprite list stays on the head, and the picture starts with its first entry.
GameObject* BuildFishHead(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("FishHead", parent);
    auto* head = root->AddComponent<FishHead>();
    head->_listHead = r.Strings("sprites");
    // Heads face the way the fish does: forward along the blade.
    GameObject* pic = Make("Image", root, {}, 90);
    auto* sr = pic->AddComponent<engine::SpriteRenderer>(head->_listHead.empty() ? std::string()
                                                                                 : head->_listHead[0]);
    sr->SetSortingOrder(DrawOrder::HEAD);
    head->_imgHead = sr;
    return root;
}

// Two independent effects under one root: a stain that BloodStain fades over the lifetime, and
// drops with a lifetime of their own under "particles".
GameObject* BuildBlood(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Blood", parent);
    const float lifetime = r.Num("lifetime", 1.2f);

    GameObject* stainObj = Make("Stain", root);
    auto* stain = stainObj->AddComponent<engine::SpriteRenderer>(r.Str("sprite", "Sprites/Effects/blood"));
    const Vec2 splash = r.Vec("splashScale", {0.6f, 1.0f});
    stainObj->GetTransform().SetLocalScale({splash.y, splash.y, 1});
    stain->SetSortingOrder(DrawOrder::DECOR);  // under the fish
    auto* fade = root->AddComponent<BloodStain>();
    fade->_stain = stain;
    fade->_fadeTime = lifetime;

    const Reader p = r.Sub("particles");
    auto* drops = Make("Drops", root)->AddComponent<engine::ParticleEmitter>();
    const Vec2 size = p.Vec("size", {0.18f, 0.05f});
    const Vec2 speed = p.Vec("speed", {1.5f, 4});
    const std::vector<std::string> colors = p.Strings("colors");
    const std::vector<std::string> sprites = p.Strings("sprites");
    // No steady stream: the drops leave in one burst, in all directions, within the very short
    // duration set below. A negative count becomes zero, and the default speeds 1.5 and 4 average
    // to 2.75.
    drops->_rate = 0;
    drops->_burst = std::max(0, p.Int("count", 10));
    drops->_lifetime = p.Num("lifetime", 0.6f);
    drops->_startSize = size.x;
    drops->_endSize = size.y;
    drops->_speed = (speed.x + speed.y) * 0.5f;
    drops->_spread = 360;
    if (!colors.empty()) drops->_startColor = ParseColor(colors[0], drops->_startColor);
    if (colors.size() > 1) drops->_endColor = ParseColor(colors[1], drops->_endColor);
    drops->_sprite = (!sprites.empty() && HasArt(sprites[0])) ? sprites[0] : std::string(engine::DOT_TEXTURE);
    drops->_duration = 0.01f;
    drops->SetSortingOrder(DrawOrder::EXPLOSION);
    return root;
}

GameObject* BuildIndicator(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Indicator", parent);
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->SetSortingLayer(engine::SortingLayer::FOREGROUND);
    auto* ind = root->AddComponent<Indicator>();
    const std::vector<std::string> sprites = r.Strings("sprites");
    // Each entry falls back separately, so a descriptor with one sprite replaces the normal
    // picture and keeps the default danger one.
    ind->_listSprite[0] = sprites.size() > 0 ? sprites[0] : "Sprites/UI/indicator";
    ind->_listSprite[1] = sprites.size() > 1 ? sprites[1] : "Sprites/UI/indicator_danger";
    ind->_img = sr;
    // Called last, when both sprites and the renderer are in place.
    ind->SetInfoIndicator(0);
    return root;
}

// Works in the tag's scaled units: on an unscaled fish a height of 9 is 0.9 world units and the
// 2.7 by 1.8 flag is 0.27 by 0.18.
GameObject* BuildNameTag(GameObject* fish, bool isBoss) {
    // Tag units: a tenth of a world unit, so the heights read as the tag's own numbers (9 above a
    // fish at base size, 7 more at full growth).
    GameObject* tag = Make("NameTag", fish);
    tag->GetTransform().SetLocalScale({0.1f, 0.1f, 1});
    auto* info = tag->AddComponent<ItemPlayerInfo>();
    info->_isBoss = isBoss;
    info->_baseDistance = isBoss ? 12.0f : 9.0f;
    GameObject* layout = Make("Layout", tag, {0, info->_baseDistance});
    info->_layout = layout;

    GameObject* flag = Make("Flag", layout, {ItemPlayerInfo::FLAG_X_SHORT, 0});
    auto* flagSr = flag->AddComponent<engine::SpriteRenderer>();
    flagSr->SetSize({2.7f, 1.8f});
    flagSr->SetSortingLayer(engine::SortingLayer::FOREGROUND);
    info->_imgFlag = flagSr;

    // A boss's name is centred over the fish; any other name is left-aligned and begins one gap
    // past the flag's position.
    GameObject* name =
        Make("Name", layout, {isBoss ? 0.0f : ItemPlayerInfo::FLAG_X_SHORT + ItemPlayerInfo::TEXT_GAP, 0});
    auto* text = name->AddComponent<TagText>();
    text->_height = 2.6f;
    text->_align = isBoss ? TagText::Align::Center : TagText::Align::Left;
    if (isBoss) text->_color = {1.0f, 0.45f, 0.35f, 1};
    text->SetSortingLayer(engine::SortingLayer::FOREGROUND);
    info->_textName = text;
    flag->SetActive(false);  // until the fish has its owner's flag
    return tag;
}

// Builds the body, controls and name tag but no fish model. The speeds come from the caller and go
// to the controller.
GameObject* BuildPlayerFish(GameObject* parent, float normalSpeed, float boostSpeed) {
    GameObject* root = Make("Player", parent);
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    auto* player = root->AddComponent<Player>();
    player->_isPlayer = true;
    auto* pc = root->AddComponent<PlayerController>();
    pc->_normalSpeed = normalSpeed;
    pc->_boostSpeed = boostSpeed;
    pc->_rigidbody = body;
    pc->_player = player;
    // Player and controller point at each other, so both components must exist before either link
    // is set.
    player->_pController = pc;
    GameObject* tag = BuildNameTag(root, false);
    player->_itemPlayerInfo = tag->GetComponent<ItemPlayerInfo>();
    player->_itemPlayerInfo->MarkAsOwn();
    return root;
}

}  // namespace Templates
