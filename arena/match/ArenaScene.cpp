#include "arena/match/ArenaScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/Layers.h"
#include "arena/bots/DangerSensor.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/SensorController.h"
#include "arena/bots/TargetSensor.h"
#include "arena/bots/TerrainDetection.h"
#include "arena/fish/Autopilot.h"
#include "arena/fish/ButtonHoldable.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/hud/CameraFollow.h"
#include "arena/hud/EffectManager.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "arena/hud/TextLeaderBoard.h"
#include "arena/match/ArenaBorder.h"
#include "arena/match/Match.h"
#include "arena/match/Timer.h"
#include "arena/templates/Catalogues.h"
#include "arena/templates/HazardTemplates.h"
#include "arena/templates/Templates.h"
#include "challenge/ChallengeManager.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/GameManager.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/BannerText.h"
#include "shell/Popups/ResumeBlock.h"
#include "shell/UIManager.h"

using engine::GameObject;
using engine::Vec2;
using nlohmann::json;

namespace {

constexpr int LEADERBOARD_ROWS = 5;
constexpr int MATCH_TIME = ArenaManager::MATCH_TIME;
constexpr float INDICATOR_SCREEN_SHARE = 0.06f;  // of the view's height
// The HUD's plates stand for themselves: their art sets how much of the sea shows through.
constexpr engine::Color HUD_PLATE{0.04f, 0.1f, 0.25f, 1.0f};
constexpr float BACKGROUND_BEYOND = 6.0f;  // water drawn past the walls
constexpr float PLAYER_NORMAL_SPEED = 5.0f;
constexpr float PLAYER_BOOST_SPEED = 8.5f;
// How far a fish's drawing reaches from its position at most (world units): measured over whole
// matches, a boss's blade reaches 2.2 and a magnet's rings (radius 4.5, drawn as a square) 6.4; the
// rest is room for longer names and larger rings in the data.
constexpr float BOT_DRAW_REACH = 12.0f;
constexpr float BOSS_DRAW_REACH = 16.0f;

// Without a match session the HUD keeps itself: the player's row, and a fresh clock when it runs out.
class SandboxHud : public engine::Component {
public:
    engine::Ref<Player> _player;
    engine::Ref<Timer> _timer;
    std::vector<engine::Ref<TextLeaderBoard>> _rows;

    void OnEnable() override { EventManager::Instance()->onGameWin.Subscribe(this, &SandboxHud::Restart); }
    void OnDisable() override {
        if (EventManager::Exists())
            EventManager::Instance()->onGameWin.Unsubscribe(this, &SandboxHud::Restart);
    }
    void Update() override {
        if (!_player || !_player->_playerInfo) return;
        for (size_t i = 0; i < _rows.size(); ++i) {
            if (!_rows[i]) continue;
            _rows[i]->GetGameObject()->SetActive(i == 0);
            if (i == 0) {
                _rows[i]->UpdateInfo(_player->_playerInfo->name, _player->_playerInfo->score);
                _player->UpdatePlayerRank(0);
            }
        }
    }
    void Restart() {
        engine::Log::Info("===> Sandbox: the clock starts again");
        if (_timer) _timer->StartTimer(MATCH_TIME);
    }
};

// The first picture that exists, or none (a plain tinted rectangle then).
std::string Art(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates)
        if (engine::Resources::Current().Exists(c)) return c;
    return {};
}

Vec2 ReadVec(const json& v, Vec2 def) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>()};
    return def;
}

float ReadNum(const json& d, const char* key, float def) {
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : def;
}

GameObject* UiNode(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                   Vec2 size) {
    GameObject* o = engine::Engine::Current().CreateGameObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

engine::Text* UiText(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                     Vec2 size, int fontSize, engine::TextAnchor align, const std::string& text = {}) {
    GameObject* o = UiNode(name, parent, anchor, pivot, pos, size);
    auto* t = o->AddComponent<engine::Text>();
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    t->SetBold(true);
    t->SetText(text);
    return t;
}

engine::Image* UiImage(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                       Vec2 size, const std::string& sprite, engine::Color tint = {1, 1, 1, 1}) {
    GameObject* o = UiNode(name, parent, anchor, pivot, pos, size);
    auto* img = o->AddComponent<engine::Image>();
    img->SetSprite(sprite);
    // The tint stands in for missing art; real art keeps its own colours (and the tint's alpha).
    img->SetColor(sprite.empty() ? tint : engine::Color{1, 1, 1, tint.a});
    return img;
}

void ReadArena(const json& map, CameraFollow* follow) {
    const json arena = map.value("arena", json::object());
    follow->_borderHorizon = ReadNum(arena, "halfWidth", 40);
    follow->_borderVertical = ReadNum(arena, "halfHeight", 24);
}

// The map's picture is a tile, repeated over the arena and a little beyond its walls.
GameObject* BuildBackground(GameObject* root, const json& map, const CameraFollow* follow) {
    auto& eng = engine::Engine::Current();
    GameObject* bg = eng.CreateGameObject("Background", root);
    const std::string sprite = map.value("background", std::string());
    const float tile = std::max(1.0f, ReadNum(map, "backgroundTile", 10.24f));
    const float halfW = follow->_borderHorizon + BACKGROUND_BEYOND,
                halfH = follow->_borderVertical + BACKGROUND_BEYOND;
    const int cols = static_cast<int>(std::ceil(2 * halfW / tile)),
              rows = static_cast<int>(std::ceil(2 * halfH / tile));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            GameObject* t = eng.CreateGameObject("Tile", bg);
            t->GetTransform().SetPosition({-halfW + tile * (static_cast<float>(i) + 0.5f),
                                           -halfH + tile * (static_cast<float>(j) + 0.5f), 0});
            auto* sr = t->AddComponent<engine::SpriteRenderer>(sprite);
            // A hair larger than the step, so no seam opens between tiles.
            sr->SetSize({tile + 0.02f, tile + 0.02f});
            sr->SetSortingLayer(engine::SortingLayer::BACKGROUND);
        }
    }
    return bg;
}

// The walls close the arena for good, in and out of a match.
void BuildWalls(GameObject* root, const json& map) {
    auto& eng = engine::Engine::Current();
    for (const json& b : map.value("borders", json::array())) {
        if (!b.is_object()) continue;
        GameObject* o = eng.CreateGameObject("Border_" + b.value("name", std::string("?")), root);
        const Vec2 c = ReadVec(b.value("center", json()), {0, 0});
        o->GetTransform().SetPosition({c.x, c.y, 0});
        o->SetTag(Layers::TAG_TERRAIN);
        o->AddComponent<engine::BoxCollider2D>(ReadVec(b.value("size", json()), {1, 1}));
    }
}

// "#RRGGBB"; anything else gives the fallback.
engine::Color ReadColor(const json& v, engine::Color fallback) {
    unsigned r = 0, g = 0, b = 0;
    if (v.is_string() && v.get<std::string>().size() == 7 &&
        std::sscanf(v.get<std::string>().c_str(), "#%02x%02x%02x", &r, &g, &b) == 3)
        return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
    return fallback;
}

// The scenery of one map, shown only during a match: terrain the fish swim around (in the map's
// light: every map shares the rocks and corals), and decor.
void BuildScenery(GameObject* scenery, const json& map) {
    auto& eng = engine::Engine::Current();
    const engine::Color tint = ReadColor(map.value("terrainTint", json()), {1, 1, 1, 1});
    for (const json& t : map.value("terrain", json::array())) {
        if (!t.is_object()) continue;
        GameObject* o =
            eng.CreateGameObject("Terrain_" + t.value("piece", t.value("sprite", std::string("?"))), scenery);
        const Vec2 p = ReadVec(t.value("position", json()), {0, 0});
        o->GetTransform().SetPosition({p.x, p.y, 0});
        o->SetTag(t.value("tag", std::string(Layers::TAG_TERRAIN)));
        auto* sr = o->AddComponent<engine::SpriteRenderer>(t.value("sprite", std::string()));
        sr->SetSize(ReadVec(t.value("size", json()), {1, 1}));
        sr->SetColor(tint);
        sr->SetSortingOrder(DrawOrder::SCENERY);
        const json c = t.value("collider", json::object());
        engine::Collider2D* col = nullptr;
        if (c.value("shape", std::string("box")) == "circle")
            col = o->AddComponent<engine::CircleCollider2D>(ReadNum(c, "radius", 0.5f));
        else
            col = o->AddComponent<engine::BoxCollider2D>(ReadVec(c.value("size", json()), {1, 1}));
        col->SetOffset(ReadVec(c.value("offset", json()), {0, 0}));
    }
    for (const json& d : map.value("decor", json::array())) {
        if (!d.is_object()) continue;
        GameObject* o = eng.CreateGameObject("Decor", scenery);
        const Vec2 p = ReadVec(d.value("position", json()), {0, 0});
        o->GetTransform().SetPosition({p.x, p.y, 0});
        o->GetTransform().SetLocalRotation(ReadNum(d, "rotation", 0));
        const float s = ReadNum(d, "scale", 1);
        o->GetTransform().SetLocalScale({s, s, 1});
        auto* sr = o->AddComponent<engine::SpriteRenderer>(d.value("sprite", std::string()));
        sr->SetSortingOrder(static_cast<int>(ReadNum(d, "sortingOrder", DrawOrder::DECOR)));
    }
}

// The destination points of one map: spawns, roaming, energy and buffs all use them, in file order.
std::vector<engine::Ref<GameObject>> BuildTargetLocations(GameObject* node, const json& map, size_t index) {
    std::vector<engine::Ref<GameObject>> out;
    const json points = map.value("targetLocations", json::array());
    for (size_t i = 0; i < points.size(); ++i) {
        if (!(points[i].is_array() && points[i].size() == 2 && points[i][0].is_number() &&
              points[i][1].is_number())) {
            GameLog::Warning("Map " + std::to_string(index) + " target location " + std::to_string(i) +
                             " is not a pair of numbers; skipped");
            continue;
        }
        const Vec2 p = ReadVec(points[i], {0, 0});
        GameObject* o = engine::Engine::Current().CreateGameObject("Target_" + std::to_string(i), node);
        o->GetTransform().SetPosition({p.x, p.y, 0});
        out.emplace_back(o);
    }
    if (out.empty())
        GameLog::Warning("Map " + std::to_string(index) + " has no target locations; bots will not spawn");
    return out;
}

GameObject* SensorChild(GameObject* root, const char* name, int layer, float radius) {
    GameObject* o = engine::Engine::Current().CreateGameObject(name, root);
    o->SetLayer(layer);
    auto* circle = o->AddComponent<engine::CircleCollider2D>(radius);
    circle->SetIsTrigger(true);
    return o;
}

}  // namespace

GameObject* BuildBotTemplate(GameObject* parent, bool isBoss) {
    auto& eng = engine::Engine::Current();
    GameObject* root = eng.CreateGameObject(isBoss ? "Boss" : "Bot", parent);
    root->AddComponent<engine::CullingGroup>(isBoss ? BOSS_DRAW_REACH : BOT_DRAW_REACH);
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    auto* sensor = root->AddComponent<SensorController>();
    auto* controller = root->AddComponent<EnemyController>();
    auto* player = root->AddComponent<Player>();
    player->_isBoss = isBoss;
    controller->_rigidbody = body;
    controller->_sensor = sensor;
    controller->_player = player;
    sensor->_controller = controller;
    sensor->_player = player;

    // An empty model the first leaderboard refresh can read; the steering swaps in the real one.
    GameObject* placeholder = eng.CreateGameObject("Model", root);
    controller->_model = placeholder->AddComponent<PlayerModel>();

    player->_itemPlayerInfo = Templates::BuildNameTag(root, isBoss)->GetComponent<ItemPlayerInfo>();

    GameObject* target = SensorChild(root, "TargetSensor", Layers::TARGET_SENSOR, TARGET_SENSOR_RADIUS);
    auto* targetSensor = target->AddComponent<TargetSensor>();
    targetSensor->_sensorController = sensor;
    sensor->_targetSensor = targetSensor;

    GameObject* danger = SensorChild(root, "DangerSensor", Layers::DANGER_SENSOR, DANGER_SENSOR_RADIUS);
    auto* dangerSensor = danger->AddComponent<DangerSensor>();
    dangerSensor->_sensorController = sensor;
    sensor->_dangerSensor = dangerSensor;

    GameObject* probe = SensorChild(root, "TerrainDetection", Layers::TERRAIN_SENSOR, TERRAIN_PROBE_RADIUS);
    probe->AddComponent<TerrainDetection>()->_mainController = controller;
    return root;
}

ArenaSceneObjects BuildArenaScene(engine::Engine& eng) {
    return BuildArenaScene(eng, ArenaSceneOptions{});
}

// ---- the scene, piece by piece ----

namespace {

// Every map's layout, in map order; an empty arena when there is none.
std::vector<json> ReadMapLayouts() {
    std::vector<json> layouts;
    for (const auto& e : engine::Resources::Current().LoadAll("Models/Maps", {".json"})) {
        auto d = Templates::ReadDescriptor(e.resourcePath);
        if (!d)
            GameLog::Warning("Map layout " + e.resourcePath + " is unreadable; that map is an empty arena");
        layouts.push_back(d ? *d : json::object());
    }
    if (layouts.empty()) {
        GameLog::Warning("No map layouts under Models/Maps; an empty arena is used");
        layouts.push_back(json::object());
    }
    return layouts;
}

// The camera that follows the player's fish inside the arena's walls (every map shares one arena
// size: the first map's).
CameraFollow* BuildCamera(const json& firstMap) {
    GameObject* camObj = engine::Engine::Current().CreateGameObject("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(ReadNum(firstMap.value("camera", json::object()), "orthoSize", 7));
    engine::Camera::SetMain(cam);
    auto* follow = camObj->AddComponent<CameraFollow>();
    follow->_camera = cam;
    ReadArena(firstMap, follow);
    return follow;
}

// Every map: its water (shown in and out of a match), its scenery under the match-only
// decorations node, and its destination points; all but the selected map's hidden. The walls are
// the first map's and hold for all.
void BuildMaps(GameObject* world, const std::vector<json>& layouts, ArenaManager* arena,
               const CameraFollow* follow) {
    auto& eng = engine::Engine::Current();
    for (size_t i = 1; i < layouts.size(); ++i) {
        const json a = layouts[i].value("arena", json::object());
        if (ReadNum(a, "halfWidth", 40) != follow->_borderHorizon ||
            ReadNum(a, "halfHeight", 24) != follow->_borderVertical)
            GameLog::Warning("Map " + std::to_string(i) +
                             " asks for an arena size of its own; it is played in the first map's");
    }
    BuildWalls(world, layouts[0]);
    GameObject* backgrounds = eng.CreateGameObject("Backgrounds", world);
    GameObject* elements = eng.CreateGameObject("MapElements", world);
    arena->_mapElement = elements;
    arena->_listBg.clear();
    arena->_listMapElement.clear();
    arena->_listTargetLocations.clear();
    for (size_t i = 0; i < layouts.size(); ++i) {
        const std::string n = std::to_string(i);
        arena->_listBg.emplace_back(BuildBackground(backgrounds, layouts[i], follow));
        GameObject* scenery = eng.CreateGameObject("Map_" + n, elements);
        BuildScenery(scenery, layouts[i]);
        arena->_listMapElement.emplace_back(scenery);
        arena->_listTargetLocations.push_back(
            BuildTargetLocations(eng.CreateGameObject("TargetLocations_" + n, world), layouts[i], i));
    }
    arena->ShowMap(UserData::_selectedMap());
}

// The templates a match copies (bots, boss, the off-screen arrow, food, buffs, followers, hazards),
// the arena events' warning line and eclipse mask, and the blood.
void BuildArenaTemplates(GameObject* world, ArenaManager* arena, const engine::Camera* cam) {
    auto& eng = engine::Engine::Current();
    Catalogues* cat = Catalogues::Instance();
    // Templates never run themselves: they sit under an inactive node and matches copy them.
    GameObject* templates = eng.CreateGameObject("BotTemplates", world);
    templates->SetActive(false);
    arena->_listEnemy = {engine::Ref<GameObject>(BuildBotTemplate(templates, false)),
                         engine::Ref<GameObject>(BuildBotTemplate(templates, true))};
    // The arrows keep a fixed share of the screen whatever the camera: the arena's own copy of the
    // indicator, its picture sized to the view (the spawn announcement scales it up by 2 on top).
    if (cat->_indicator) {
        GameObject* indicator = engine::Instantiate(*cat->_indicator, templates);
        if (auto* sr = indicator->GetComponent<engine::SpriteRenderer>()) {
            const float side =
                INDICATOR_SCREEN_SHARE * 2 * cam->OrthographicSize() / ArenaManager::INDICATOR_SCALE;
            sr->SetSize({side, side});
        }
        arena->_prefIndicator = indicator;
    }
    // Food, buffs, followers and the arena events' hazards, warning line and eclipse mask.
    HazardTemplates::InstallArenaParts(*arena, templates, world);

    auto* effects = eng.CreateGameObject("Effects", world)->AddComponent<EffectManager>();
    effects->_bloodParticle = cat->_bloodParticle;
}

// The player's fish, followed by the camera.
Player* BuildPlayer(GameObject* world, ArenaManager* arena, CameraFollow* follow) {
    GameObject* players = engine::Engine::Current().CreateGameObject("Players", world);
    arena->_parentPlayer = players;
    GameObject* fish = Templates::BuildPlayerFish(players, PLAYER_NORMAL_SPEED, PLAYER_BOOST_SPEED);
    Player* player = fish->GetComponent<Player>();
    player->_camera = follow;
    follow->_target = fish;
    arena->_player = player;
    arena->_playerController = fish->GetComponent<PlayerController>();
    return player;
}

struct Hud {
    Timer* timer = nullptr;
    std::vector<engine::Ref<TextLeaderBoard>> rows;
};

// The match HUD: the clock, the kill counter, the leaderboard rows and the pause button, in one
// group per game mode.
Hud BuildHud(GameObject* canvas, ArenaManager* arena) {
    auto& eng = engine::Engine::Current();
    const auto C = engine::TextAnchor::MiddleCenter;
    Hud hud;
    // Plain groups fill the canvas: the match HUD first, the controls after (they take the pointer).
    GameObject* gameUI = eng.CreateGameObject("GameUI", canvas);
    GameObject* arenaUI = eng.CreateGameObject("ArenaUI", gameUI);
    GameObject* challengeUI = eng.CreateGameObject("ChallengeUI", gameUI);
    challengeUI->SetActive(false);
    arena->_gameUI = gameUI;
    arena->_gameModeUI = {engine::Ref<GameObject>(arenaUI), engine::Ref<GameObject>(challengeUI)};

    // The clock and the kill counter sit on their plates, the number beside the plate's icon.
    GameObject* timerPlate = UiImage("TimerPlate", gameUI, {0.5f, 1}, {0.5f, 1}, {0, -20}, {300, 110},
                                     Art({"Sprites/UI/hud_timer"}), HUD_PLATE)
                                 ->GetGameObject();
    hud.timer = UiText("Timer", timerPlate, {0.5f, 0.5f}, {0.5f, 0.5f}, {34, 0}, {200, 90}, 60, C)
                    ->GetGameObject()
                    ->AddComponent<Timer>();
    hud.timer->_lbTime = hud.timer->GetGameObject()->GetComponent<engine::Text>();
    arena->_matchTimer = hud.timer;

    GameObject* killPlate = UiImage("KillPlate", gameUI, {0, 1}, {0, 1}, {30, -20}, {250, 100},
                                    Art({"Sprites/UI/hud_kills"}), HUD_PLATE)
                                ->GetGameObject();
    arena->_textKill = UiText("Kills", killPlate, {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 0}, {150, 90}, 60, C, "0");

    GameObject* board =
        UiNode("LeaderBoard", arenaUI, {1, 1}, {1, 1}, {-30, -24}, {420, 58.0f * LEADERBOARD_ROWS});
    for (int i = 0; i < LEADERBOARD_ROWS; ++i) {
        GameObject* row =
            UiImage("Row" + std::to_string(i), board, {0, 1}, {0, 1}, {0, -58.0f * static_cast<float>(i)},
                    {420, 52}, Art({i == 0 ? "Sprites/UI/hud_row_self" : "Sprites/UI/hud_row"}), HUD_PLATE)
                ->GetGameObject();
        auto* lb = row->AddComponent<TextLeaderBoard>();
        lb->_lbName = UiText("Name", row, {0, 0.5f}, {0, 0.5f}, {22, 0}, {280, 48}, 28,
                             engine::TextAnchor::MiddleLeft, std::to_string(i + 1) + ".");
        lb->_lbScore = UiText("Score", row, {1, 0.5f}, {1, 0.5f}, {-22, 0}, {120, 48}, 28,
                              engine::TextAnchor::MiddleRight, "0");
        hud.rows.emplace_back(lb);
    }
    arena->_listTextLeaderBoard = hud.rows;

    // A challenge stage shows its objective where the leaderboard would be.
    GameObject* objectivePlate = UiImage("ObjectivePlate", challengeUI, {1, 1}, {1, 1}, {-30, -24},
                                         {520, 110}, Art({"Sprites/UI/hud_row"}), HUD_PLATE)
                                     ->GetGameObject();
    ChallengeManager::Instance()->_textObjective =
        UiText("Objective", objectivePlate, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 96}, 32, C, "");

    // Pause, beside the clock, in every game mode; Escape, P and a pad's Start press it too
    // (GameManager's keys).
    GameObject* pauseObj = UiImage("PauseButton", gameUI, {0.5f, 1}, {0.5f, 1}, {-230, -25}, {100, 100},
                                   Art({"Sprites/UI/button_round_blue"}), {0.25f, 0.55f, 0.95f, 1})
                               ->GetGameObject();
    UiImage("Icon", pauseObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}, Art({"Sprites/UI/icon_pause"}),
            {1, 1, 1, 1})
        ->SetRaycastTarget(false);
    pauseObj->AddComponent<engine::Button>()->AddListener([] { ArenaManager::Instance()->OnClickPause(); });
    return hud;
}

// Stick on the left half, boost button and boost bar on the right.
void BuildControls(GameObject* canvas, ArenaManager* arena, PlayerController* pc) {
    auto& eng = engine::Engine::Current();
    GameObject* controls = eng.CreateGameObject("Controls", canvas);
    arena->_controllerUI = controls;
    GameObject* stickObj = eng.CreateGameObject("Joystick", controls);
    auto* stick = stickObj->AddComponent<GameJoystick>();
    engine::Image* base = UiImage("Base", stickObj, {0, 0}, {0.5f, 0.5f}, {300, 260}, {280, 280},
                                  Art({"Sprites/UI/joystick_base"}), {1, 1, 1, 0.9f});
    engine::Image* handle = UiImage("Handle", base->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                    {130, 130}, Art({"Sprites/UI/joystick_handle"}), {1, 1, 1, 1});
    // The arrow turns about the base's centre and points out from its rim.
    GameObject* arrowPivot =
        UiNode("ArrowPivot", base->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    engine::Image* arrow = UiImage("Arrow", arrowPivot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 185}, {70, 70},
                                   Art({"Sprites/UI/indicator"}), {1, 1, 1, 0.9f});
    arrow->SetRaycastTarget(false);
    arrowPivot->SetActive(false);
    stick->SetBase(base->GetGameObject()->GetComponent<engine::RectTransform>());
    stick->SetHandle(handle->GetGameObject()->GetComponent<engine::RectTransform>());

    GameObject* boostObj = UiNode("BoostButton", controls, {1, 0}, {0.5f, 0.5f}, {-230, 230}, {230, 230});
    auto* boostImg = boostObj->AddComponent<engine::Image>();
    boostImg->SetSprite(Art({"Sprites/UI/boost_button"}));
    if (boostImg->Sprite().empty()) boostImg->SetColor({1.0f, 0.75f, 0.2f, 0.85f});
    auto* boost = boostObj->AddComponent<ButtonHoldable>();
    boost->Bind([pc] { pc->StartBoost(); }, [pc] { pc->EndBoost(); });

    UiImage("BoostBarBack", controls, {1, 0}, {0.5f, 0.5f}, {-230, 390}, {260, 30},
            Art({"Sprites/UI/boost_bar_back", "Sprites/UI/progress_back"}), {0.1f, 0.1f, 0.15f, 0.7f});
    engine::Image* bar =
        UiImage("BoostBar", controls, {1, 0}, {0.5f, 0.5f}, {-230, 390}, {252, 22},
                Art({"Sprites/UI/boost_bar_fill", "Sprites/UI/progress_fill"}), {1.0f, 0.85f, 0.25f, 1});
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);

    pc->_joystick = stick;
    pc->_arrowJoystic = arrowPivot;
    pc->_boostBar = bar;
}

// The off-screen arrows keep clear of the HUD's plates and buttons.
void KeepArrowsClearOfHud(GameObject* canvas) {
    static const std::initializer_list<const char*> names = {
        "TimerPlate", "KillPlate", "LeaderBoard", "PauseButton", "BoostButton", "BoostBar", "Base"};
    std::vector<engine::RectTransform*> rects;
    std::vector<GameObject*> open{canvas};
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        for (const char* n : names)
            if (o->Name() == n)
                if (auto* rt = o->GetComponent<engine::RectTransform>()) rects.push_back(rt);
        for (GameObject* ch : o->Children()) open.push_back(ch);
    }
    SetIndicatorKeepOut(rects);
}

// The banners and the 3-2-1 stay off the player's fish.
void KeepOverlaysOffThePlayer(UIManager* ui, GameObject* resumeBlock) {
    auto player = [] {
        return ArenaManager::Exists() ? CameraFollow::CanvasRectOf(ArenaManager::Instance()->_player.Get())
                                      : std::nullopt;
    };
    if (BannerLayout* lanes = ui ? ui->GetComponent<BannerLayout>() : nullptr) lanes->_keepClear = player;
    if (ResumeBlock* block = resumeBlock ? resumeBlock->GetComponent<ResumeBlock>() : nullptr)
        block->_keepClear = player;
}

// The lone fish: its own leaderboard row, and a clock that starts again when it runs out.
void StartSandbox(GameObject* canvas, ArenaManager* arena, const Hud& hud) {
    auto* keeper = canvas->AddComponent<SandboxHud>();
    keeper->_player = arena->_player;
    keeper->_timer = hud.timer;
    keeper->_rows = hud.rows;
    arena->_player->SetPlayerInfo(PlayerInfoManager::Instance()->GetThisPlayerInfo(), false);
    arena->_playerController->InitControl(false, false);
    hud.timer->StartTimer(MATCH_TIME);
    arena->UpdateKillText();
}

}  // namespace

ArenaSceneObjects BuildArenaScene(engine::Engine& eng, const ArenaSceneOptions& options) {
    if (!eng.ActiveScene()) eng.SetActiveScene(eng.CreateScene("Arena"));
    Layers::Setup(eng.Physics());
    GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
    Catalogues* cat = Catalogues::Instance();
    if (!cat->IsLoaded()) cat->LoadAll();
    EventManager::Instance();

    const std::vector<json> layouts = ReadMapLayouts();
    GameObject* world = eng.CreateGameObject("Arena");
    CameraFollow* follow = BuildCamera(layouts[0]);
    ArenaManager* arena = ArenaManager::Instance();
    arena->_camera = follow;
    ChallengeManager::Instance()->_arenaManager = arena;
    BuildMaps(world, layouts, arena, follow);
    ArenaBorder::Build(world, layouts[0], follow);
    follow->InitCamera();
    BuildArenaTemplates(world, arena, follow->_camera.Get());
    Player* player = BuildPlayer(world, arena, follow);
    ChallengeManager::Instance()->_player = player;

    GameObject* canvas = engine::CreateCanvas("HUD", 0);
    const Hud hud = BuildHud(canvas, arena);
    BuildControls(canvas, arena, arena->_playerController.Get());
    KeepArrowsClearOfHud(canvas);
    // The 3-2-1 after a revive covers the HUD (its dim takes the taps); dialogs, toasts and banners
    // come above everything.
    arena->_resumeBlock = PopupTemplates::BuildResumeBlock(canvas);
    UIManager* ui = PopupTemplates::BuildUIManager(canvas);
    KeepOverlaysOffThePlayer(ui, arena->_resumeBlock.Get());

    if (options.autoplay) player->GetGameObject()->AddComponent<Autopilot>();

    ArenaSceneObjects out;
    out._player = player;
    out._camera = follow->GetGameObject();
    out._canvas = canvas;
    out._arena = arena;
    if (options.match) {
        arena->InitDefaultState();
    } else {
        StartSandbox(canvas, arena, hud);
    }
    return out;
}
