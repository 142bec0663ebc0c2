/*
 * Turns JSON descriptors into inactive-by-parent templates for food, buffs, hazards and followers,
 * and hands them to the arena. Each builder makes a root object, adds its components and pictures,
 * and wires the references between them, with Reader supplying a default where a field is absent
 * or wrong. InstallArenaParts is the entry for a match: it finds or adds the arena's components,
 * fills their template fields, and builds the warning line and eclipse mask as live objects. It
 * finishes by completing the shared catalogues.
 */
#include "arena/templates/HazardTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "arena/ArenaManager.h"
#include "arena/Layers.h"
#include "arena/bots/SensorController.h"
#include "arena/events/ArenaEvents.h"
#include "arena/events/Bomb.h"
#include "arena/events/Explosion.h"
#include "arena/events/Monster.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "arena/fish/ShieldGain.h"
#include "arena/hud/CameraFollow.h"
#include "arena/pickups/ArenaBuffs.h"
#include "arena/pickups/ArenaFood.h"
#include "arena/pickups/BuffShield.h"
#include "arena/pickups/BuffSpeed.h"
#include "arena/pickups/BuffVacum.h"
#include "arena/pickups/Energy.h"
#include "arena/pickups/FishSlices.h"
#include "arena/pickups/FishSmall.h"
#include "arena/pickups/Sushi.h"
#include "arena/pickups/VacumArea.h"
#include "arena/templates/Catalogues.h"
#include "arena/templates/DescriptorReader.h"
#include "arena/templates/Templates.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using nlohmann::json;

namespace HazardTemplates {

namespace {

// The arena camera is close in (a young fish is about a tenth of the screen's height): a buff at the
// art's own size would dwarf the fish that takes it, so the pick-up is drawn and touched at this
// share of it. The magnet's reach is gameplay and keeps its radius.
constexpr float BUFF_LOOK_SCALE = 0.55f;

using DescriptorReading::Reader;

// Position and rotation are local, so a part keeps its place when the parent is moved, turned or
// copied. The rotation is in degrees.
GameObject* Make(const std::string& name, GameObject* parent, Vec2 pos = {}, float rotation = 0) {
    GameObject* o = engine::Engine::Current().CreateGameObject(name, parent);
    o->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
    o->GetTransform().SetLocalRotation(rotation);
    return o;
}

engine::SpriteRenderer* Picture(const std::string& name, GameObject* parent, const std::string& sprite,
                                Vec2 size, int order, float rotation = 0) {
    GameObject* o = Make(name, parent, {}, rotation);
    auto* sr = o->AddComponent<engine::SpriteRenderer>(sprite);
    // A size that is zero or negative on either axis is not applied, and the renderer keeps the
    // size it had.
    if (size.x > 0 && size.y > 0) sr->SetSize(size);
    sr->SetSortingOrder(order);
    return sr;
}

// "#RRGGBB" or "#RRGGBBAA"; anything else gives the fallback.
engine::Color ParseColor(const std::string& s, engine::Color fallback) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is checked first because sscanf ignores what follows the last match: "#FF80001"
    // would otherwise pass as a six-digit colour. "#FF8000" gives 1, 0.502 and 0 with full alpha;
    // "#FF800080" gives the same with alpha 0.502.
    if (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3)
        return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    if (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4)
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return fallback;
}

engine::CircleCollider2D* Trigger(GameObject* obj, const Reader& c, float defaultRadius) {
    // A negative radius from the descriptor becomes zero. The collider is returned so that the
    // caller can store it or adjust its radius.
    auto* col = obj->AddComponent<engine::CircleCollider2D>(std::max(0.0f, c.Num("radius", defaultRadius)));
    col->SetOffset(c.Vec("offset", {0, 0}));
    col->SetIsTrigger(true);
    return col;
}

// An unreadable file becomes an empty object, so the builder still returns a complete template
// made of defaults.
json Descriptor(const char* path) {
    std::optional<json> d = Templates::ReadDescriptor(path);
    return d ? *d : json::object();
}

}  // namespace

GameObject* BuildEnergy(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Energy", parent);
    root->SetLayer(Layers::ITEM);
    Trigger(root, r.Sub("collider"), 0.54f);
    auto* energy = root->AddComponent<Energy>();
    // The picture on the pick-up itself: one object per pick-up, and there are two per point.
    auto* sr = root->AddComponent<engine::SpriteRenderer>(r.Str("sprite", "Sprites/Food/energy"));
    sr->SetSize(r.Vec("size", {1.2f, 1.2f}));
    sr->SetSortingOrder(DrawOrder::PICKUP);
    energy->_picture = sr;
    const Reader pulse = r.Sub("pulse");
    // The component's own initial value is passed as the default, so a descriptor without a pulse
    // leaves it as it was.
    energy->_pulseScale = pulse.Num("scale", energy->_pulseScale);
    energy->_pulseCycle = pulse.Num("cycle", energy->_pulseCycle);
    return root;
}

GameObject* BuildSushi(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Sushi_" + r.Str("name", "sushi"), parent);
    root->SetLayer(Layers::SUSHI);
    auto* col = Trigger(root, r.Sub("collider"), 0.42f);
    auto* sushi = root->AddComponent<Sushi>();
    // Wired here so that copies get their own collider through Sushi::OnCloned; Sushi::Start looks
    // it up only when this is unset.
    sushi->_colider = col;
    Picture("Sprite", root, r.Str("sprite"), r.Vec("size", {1, 1}), DrawOrder::PICKUP);
    return root;
}

GameObject* BuildFishSlices(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("FishSlices", parent);
    auto* slices = root->AddComponent<FishSlices>();
    // About a young fish's length: the art is drawn at twice that.
    const Vec2 size = r.Vec("size", {1.0f, 0.5f});
    // Both pictures start at the root's origin. The tweens in FishSlices go to fixed local
    // heights, -0.5 for the skeleton and 0.5 for the ghost, so a different start would change how
    // far they drift.
    slices->_bone = Picture("Bone", root, r.Str("bone", "Sprites/Food/bone"), size, DrawOrder::PICKUP);
    slices->_boneFade =
        Picture("BoneFade", root, r.Str("boneFade", "Sprites/Food/bone_fade"), size, DrawOrder::PICKUP);
    // Hidden until ShowBone switches them on after its delay. The root itself stays active,
    // because the coroutine runs on it.
    slices->_bone->GetGameObject()->SetActive(false);
    slices->_boneFade->GetGameObject()->SetActive(false);
    return root;
}

GameObject* BuildFishSmall(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("FishSmall_" + r.Str("name", "follower"), parent);
    auto* follower = root->AddComponent<FishSmall>();
    // Its frame faces up like a fish model's; the art faces right.
    GameObject* anim = Make("Animation", root);
    follower->_animation = anim;
    engine::SpriteRenderer* sr =
        Picture("Sprite", anim, r.Str("sprite"), r.Vec("size", {1, 1}), DrawOrder::FOLLOWER, 90);
    // Stored as the object, not the renderer, because the wiggle tween is later killed through it.
    follower->_sprite = sr->GetGameObject();
    const Reader swim = r.Sub("swim");
    follower->_wiggleDegrees = swim.Num("wiggleDegrees", follower->_wiggleDegrees);
    follower->_wiggleCycle = swim.Num("cycle", follower->_wiggleCycle);
    return root;
}

GameObject* BuildBuff(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    int type = r.Int("buffType", Config::BUFF_TYPE::SHIELD);
    // The test relies on SHIELD being the lowest and MAGNET the highest of the buff constants. A
    // new type outside that span would be built as a shield until the bounds are changed.
    if (type < Config::BUFF_TYPE::SHIELD || type > Config::BUFF_TYPE::MAGNET) {
        GameLog::Warning("Descriptor " + std::string(source) + ": buffType " + std::to_string(type) +
                         " is no buff; a shield is built");
        type = Config::BUFF_TYPE::SHIELD;
    }
    GameObject* root = Make("Buff_" + r.Str("name", "buff"), parent);
    root->SetLayer(Layers::ITEM);
    auto* col = Trigger(root, r.Sub("collider"), 0.7f);
    // Scaled after reading, so descriptors state the radius at the art's full size: the default
    // 0.7 becomes 0.385 in the arena.
    col->SetRadius(col->Radius() * BUFF_LOOK_SCALE);
    // The icon is the first child: it goes when the buff is attached.
    const float look = BUFF_LOOK_SCALE;
    // Must be made before the bubble to remain the first child. Its order is one higher, so it is
    // drawn over the bubble: 0.528 units wide inside 0.88.
    engine::SpriteRenderer* icon =
        Picture("Icon", root, r.Str("icon"), {0.96f * look, 0.96f * look}, DrawOrder::PICKUP + 1);
    engine::SpriteRenderer* bubble =
        Picture("Bubble", root, r.Str("bubble"), {1.6f * look, 1.6f * look}, DrawOrder::PICKUP);
    Buff* buff = nullptr;
    if (type == Config::BUFF_TYPE::SPEED) {
        auto* speed = root->AddComponent<BuffSpeed>();
        speed->_bubble = bubble->GetGameObject();
        // Wind streaks behind the fish: the model's frame faces up, the art right.
        engine::SpriteRenderer* anim =
            Picture("Anim", root, r.Str("effect"), {2.6f, 2.6f}, DrawOrder::PICKUP, 90);
        // Built hidden, since a pick-up lying in the arena has no fish to trail behind.
        anim->GetGameObject()->SetActive(false);
        speed->_anim = anim->GetGameObject();
        buff = speed;
    } else if (type == Config::BUFF_TYPE::MAGNET) {
        auto* magnet = root->AddComponent<BuffVacum>();
        magnet->_bubble = bubble->GetGameObject();
        // The pull area is a child with its own layer and collider, apart from the small pick-up
        // trigger on the root. VacumArea sits on the same object as that collider because Sushi
        // looks for it there to tell a magnet's area from a mouth.
        GameObject* area = Make("VacumArea", root);
        area->SetLayer(Layers::MAGNET);
        // The floor of 0.1 keeps a zero or negative value from making an empty area. The rings are
        // drawn at twice the radius, so the default 4.5 gives a picture 9 units across that
        // matches the reach.
        const float radius = std::max(0.1f, r.Num("magnetRadius", 4.5f));
        area->AddComponent<engine::CircleCollider2D>(radius)->SetIsTrigger(true);
        area->AddComponent<VacumArea>();
        engine::SpriteRenderer* rings =
            Picture("Effect", area, r.Str("effect"), {radius * 2, radius * 2}, DrawOrder::PICKUP - 1);
        rings->SetAlpha(0.35f);  // it reaches past the edges of the view: a hint, not a wall
        area->SetActive(false);
        magnet->_vacumArea = area;
        buff = magnet;
    } else {
        buff = root->AddComponent<BuffShield>();
    }
    // Common wiring for the three kinds, done once the branch has chosen the component.
    buff->_collider = col;
    buff->_icon = icon->GetGameObject();
    return root;
}

GameObject* BuildMonster(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Monster", parent);
    root->SetLayer(Layers::MONSTER);
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    // Kinematic, so that forces and gravity do not move the body and its path is left to code.
    body->SetKinematic(true);
    // The hazard carries a Player so that it can stand as the sender of a kill. Listeners tell it
    // from a fish by the flag: FishSmall::PlayerKillListener removes the follower instead of
    // giving it to a monster.
    auto* carrier = root->AddComponent<Player>();
    carrier->_isMonster = true;
    auto* monster = root->AddComponent<Monster>();
    monster->_rb = body;
    monster->_monsterInfo = carrier;
    // One bad number in the list rejects the whole list, and the component's own values stay.
    monster->_startX = r.Nums("startX", monster->_startX);
    // At least 0.1 seconds, so the crossing cannot have a zero or negative duration.
    monster->_duration = std::max(0.1f, r.Num("duration", monster->_duration));
    monster->_name = r.Str("name", Monster::NAME);
    const Reader c = r.Sub("collider");
    auto* box = root->AddComponent<engine::BoxCollider2D>(c.Vec("size", {8.5f, 3.08f}));
    box->SetOffset(c.Vec("offset", {0, 0}));
    box->SetIsTrigger(true);
    monster->_collider = box;
    Picture("Sprite", root, r.Str("sprite", "Sprites/Hazards/monster"), r.Vec("size", {10, 4.4f}),
            DrawOrder::MONSTER);
    return root;
}

GameObject* BuildBomb(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("SeaMine", parent);
    root->SetLayer(Layers::MINE);
    auto* carrier = root->AddComponent<Player>();
    // Marks kills by this carrier as a hazard's, as _isMonster does for the monster.
    carrier->_isExplosion = true;
    auto* bomb = root->AddComponent<Bomb>();
    bomb->_player = carrier;
    bomb->_collider = Trigger(root, r.Sub("collider"), 0.5f);
    // Set before the picture is made, because the picture is built from this field.
    bomb->_spriteNormal = r.Str("sprite", "Sprites/Hazards/mine");
    bomb->_spriteRed = r.Str("spriteRed");
    bomb->_imgBomb =
        Picture("Image", root, bomb->_spriteNormal, r.Vec("size", {1.2f, 1.2f}), DrawOrder::MINE);
    bomb->_xRange = r.Nums("xRange", bomb->_xRange);
    // The sign is dropped, so -3 and 3 describe the same range.
    bomb->_yRange = std::fabs(r.Num("yRange", bomb->_yRange));
    bomb->_timeColorChange = r.Num("timeColorChange", bomb->_timeColorChange);
    // Entries that are not text are left out and the later ones move up; a text that is no colour
    // keeps its place and falls back to the existing value. The two ends are replaced separately,
    // so a list of one changes only the first.
    const std::vector<std::string> colors = r.Strings("colorRange", false);
    if (colors.size() > 0) bomb->_colorRange[0] = ParseColor(colors[0], bomb->_colorRange[0]);
    if (colors.size() > 1) bomb->_colorRange[1] = ParseColor(colors[1], bomb->_colorRange[1]);
    bomb->_name = r.Str("name", Bomb::NAME);
    return root;
}

GameObject* BuildExplosion(const json& d, GameObject* parent, std::string_view source) {
    const Reader r(d, source);
    GameObject* root = Make("Explosion", parent);
    auto* carrier = root->AddComponent<Player>();
    carrier->_isExplosion = true;
    auto* blast = root->AddComponent<Explosion>();
    blast->_radius = std::max(0.0f, r.Num("radius", blast->_radius));
    blast->_frames = r.Strings("frames", false);
    blast->_frameTime = r.Num("frameTime", blast->_frameTime);
    blast->_lifetime = r.Num("lifetime", blast->_lifetime);
    blast->_name = r.Str("name", Explosion::NAME);
    // The picture starts on the first frame. The emptiness test is needed because front on an
    // empty vector is undefined.
    blast->_image = Picture("Image", root, blast->_frames.empty() ? std::string() : blast->_frames.front(),
                            r.Vec("size", {10, 10}), DrawOrder::EXPLOSION);
    return root;
}

GameObject* BuildWarningLine(const json& monster, GameObject* parent) {
    // Sub returns a Reader that refers into the monster's JSON, or to a static empty object, and
    // not into the temporary Reader. The JSON passed in must therefore outlive r, which a
    // reference held by the caller ensures.
    const Reader r(Reader(monster, "Models/Hazards/monster").Sub("warningLine"));
    GameObject* line = Make("WarningLine", parent);
    auto* sr = line->AddComponent<engine::SpriteRenderer>(r.Str("sprite", "Sprites/Hazards/warning_line"));
    sr->SetSize({r.Num("width", 88), r.Num("height", 0.6f)});
    sr->SetSortingOrder(DrawOrder::WARNING);
    // Starts hidden; unlike the templates, this object is used itself and not copied.
    line->SetActive(false);
    return line;
}

GameObject* BuildEclipseMask(const json& d, GameObject* camera) {
    const Reader r(d, "Models/Effects/eclipse");
    // A child of the camera, so the mask moves with the view.
    GameObject* mask = Make("EclipseMask", camera);
    auto* sr = mask->AddComponent<engine::SpriteRenderer>(r.Str("sprite", "Sprites/Effects/eclipse_mask"));
    sr->SetSortingLayer(engine::SortingLayer::FOREGROUND);
    sr->SetSortingOrder(DrawOrder::ECLIPSE);
    // 2.2 half-extents are 1.1 times the full view: a half width of 16 gives 35.2 against a view
    // of 32, leaving a margin at the edges. The size is taken once, here; without a camera the
    // renderer's own size stays.
    if (const engine::Camera* cam = camera ? camera->GetComponent<engine::Camera>() : nullptr)
        sr->SetSize({cam->HalfWidth() * 2.2f, cam->HalfHeight() * 2.2f});
    sr->SetAlpha(0);
    mask->SetActive(false);
    return mask;
}

void AddShieldGain(GameObject* model, const json& d, std::string_view source) {
    // Only skins whose descriptor has the key receive the component. If its value is not an
    // object, the component is still added, with zero for the three numbers.
    if (!model || !d.is_object() || !d.contains("shieldGain")) return;
    const Reader r = Reader(d, source).Sub("shieldGain");
    auto* skill = model->AddComponent<ShieldGain>();
    skill->_playerModel = model->GetComponent<PlayerModel>();
    // Negative values are raised to zero, so the requirements cannot fall below nothing.
    skill->_comboType = std::max(0, r.Int("comboType", 0));
    skill->_sushiRequire = std::max(0, r.Int("sushiRequire", 0));
    skill->_bossRequire = std::max(0, r.Int("bossRequire", 0));
}

void LoadFishSmalls(Catalogues& cat) {
    // Both Catalogues::LoadAll and InstallArenaParts call this; the check stops the second call
    // from appending the followers again and doubling the numbering.
    if (!cat._fishSmalls.empty()) return;
    for (const engine::ResourceEntry& e :
         engine::Resources::Current().LoadAll("Models/FishSmalls", {".json"})) {
        std::optional<json> d = Templates::ReadDescriptor(e.resourcePath);
        cat._fishSmalls.emplace_back(BuildFishSmall(d ? *d : json::object(), cat.Holder(), e.resourcePath));
    }
    Log::Info("Load fish small model done");
}

void AddShieldGains(Catalogues& cat) {
    const auto entries = engine::Resources::Current().LoadAll("Models/Fishes", {".json"});
    // Descriptor i belongs to model i because the catalogue was filled from the same folder in the
    // same order. The smaller count guards the indexing if the two differ, and gives no work at
    // all while the catalogue is empty.
    const size_t n = std::min(entries.size(), cat._playerModels.size());
    for (size_t i = 0; i < n; ++i) {
        GameObject* model = cat._playerModels[i].Get();
        // Skips models that already have the component, so repeated installs do not stack it.
        if (!model || model->GetComponent<ShieldGain>()) continue;
        std::optional<json> d = Templates::ReadDescriptor(entries[i].resourcePath);
        if (d) AddShieldGain(model, *d, entries[i].resourcePath);
    }
}

void InstallArenaParts(ArenaManager& arena, GameObject* templateParent, GameObject* world) {
    engine::Engine& eng = engine::Engine::Current();
    GameObject* self = arena.GetGameObject();
    // Existing components are reused, so a repeated call refills them instead of adding a second
    // set to the arena.
    ArenaFood* food = self->GetComponent<ArenaFood>();
    if (!food) food = self->AddComponent<ArenaFood>();
    ArenaBuffs* buffs = self->GetComponent<ArenaBuffs>();
    if (!buffs) buffs = self->AddComponent<ArenaBuffs>();
    ArenaEvents* events = self->GetComponent<ArenaEvents>();
    if (!events) events = self->AddComponent<ArenaEvents>();

    // Templates never run themselves: copies of them do.
    GameObject* holder = eng.CreateGameObject("ArenaPartTemplates", templateParent);
    holder->SetActive(false);
    engine::Resources& res = engine::Resources::Current();

    food->_prefEnergy = BuildEnergy(Descriptor("Models/Food/energy"), holder, "Models/Food/energy");
    food->_prefFishSlices = BuildFishSlices(Descriptor("Models/Food/bones"), holder, "Models/Food/bones");
    // Emptied first, because the loop appends and old templates would otherwise stay in the list.
    food->_prefShushi.clear();
    for (const engine::ResourceEntry& e : res.LoadAll("Models/Food/Sushi", {".json"})) {
        std::optional<json> d = Templates::ReadDescriptor(e.resourcePath);
        food->_prefShushi.emplace_back(BuildSushi(d ? *d : json::object(), holder, e.resourcePath));
    }
    buffs->_listBuff.clear();
    for (const engine::ResourceEntry& e : res.LoadAll("Models/Buffs", {".json"})) {
        std::optional<json> d = Templates::ReadDescriptor(e.resourcePath);
        buffs->_listBuff.emplace_back(BuildBuff(d ? *d : json::object(), holder, e.resourcePath));
    }
    // Read once and used twice: for the monster and, through its warningLine part, for the line
    // that announces it.
    const json monster = Descriptor("Models/Hazards/monster");
    events->_prefMonster = BuildMonster(monster, holder, "Models/Hazards/monster");
    events->_prefBomb = BuildBomb(Descriptor("Models/Hazards/mine"), holder, "Models/Hazards/mine");
    events->_prefExplosion =
        BuildExplosion(Descriptor("Models/Hazards/explosion"), holder, "Models/Hazards/explosion");

    // Placed under the world, not the inactive holder, so that switching it on makes it visible.
    // The events component and the arena share this one object.
    GameObject* line = BuildWarningLine(monster, world);
    events->_warningLine = line;
    arena._warningLine = line;
    // The arena's own camera comes first, then the main one. With neither, the mask is built
    // without a parent or a fitted size.
    GameObject* camera = arena._camera ? arena._camera->GetGameObject() : nullptr;
    if (!camera)
        if (engine::Camera* main = engine::Camera::Main()) camera = main->GetGameObject();
    GameObject* mask = BuildEclipseMask(Descriptor("Models/Effects/eclipse"), camera);
    // The events component gets the renderer while the arena gets the object; both refer to the
    // same mask.
    events->_eclipseMask = mask->GetComponent<engine::SpriteRenderer>();
    arena._eclipseMask = mask;

    Catalogues* cat = Catalogues::Instance();
    // Fills the followers if the catalogue has none yet. The shield step below works on the skins
    // already loaded, so Catalogues::LoadAll has to run before this for them to receive it.
    LoadFishSmalls(*cat);
    AddShieldGains(*cat);
    Log::Info("===> Arena parts ready: " + std::to_string(food->_prefShushi.size()) + " sushi kinds, " +
              std::to_string(buffs->_listBuff.size()) + " buffs");
}

}  // namespace HazardTemplates
