/*
 * Builds a playable arena in one pass: shared services and catalogues first, then the map and
 * camera, the player's fish, the HUD with its stick and boost button, and last the calls that
 * start play. Parts are wired by storing pointers in each other's fields, so every object is
 * created before the lines that link it, and the start calls come after the linking. Map data
 * passes through readers that fall back to defaults, so a sparse layout still gives an arena.
 * Afterwards SandboxHud works by itself, refreshing the player's row each frame and restarting the
 * clock on onGameWin.
 */
#include "arena/ArenaScene.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/ButtonHoldable.h"
#include "arena/CameraFollow.h"
#include "arena/Catalogues.h"
#include "arena/EffectManager.h"
#include "arena/Layers.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/Templates.h"
#include "arena/TextLeaderBoard.h"
#include "arena/Timer.h"
#include "core/EventManager.h"
#include "core/PlayerInfoManager.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/GameManager.h"

using engine::GameObject;
using engine::Vec2;
using nlohmann::json;

namespace {

constexpr int LEADERBOARD_ROWS = 5;
constexpr int MATCH_TIME = 90;
constexpr float PLAYER_NORMAL_SPEED = 5.0f;
constexpr float PLAYER_BOOST_SPEED = 8.5f;

// Without a match session the HUD keeps itself: the player's row, and a fresh clock when it runs out.
class SandboxHud : public engine::Component {
public:
    // These fields are filled in after AddComponent, which works because OnEnable does not read
    // them and Update and Restart test them first.
    engine::Ref<Player> _player;
    engine::Ref<Timer> _timer;
    std::vector<engine::Ref<TextLeaderBoard>> _rows;

    void OnEnable() override { EventManager::Instance()->onGameWin.Subscribe(this, &SandboxHud::Restart); }
    void OnDisable() override {
        // The manager may already be gone when the scene is torn down, so it is asked for only if
        // it still exists.
        if (EventManager::Exists())
            EventManager::Instance()->onGameWin.Unsubscribe(this, &SandboxHud::Restart);
    }
    void Update() override {
        // Until the player has its info the rows keep the text and the visibility they were built
        // with.
        if (!_player || !_player->_playerInfo) return;
        for (size_t i = 0; i < _rows.size(); ++i) {
            if (!_rows[i]) continue;
            // Only row 0 stays visible, because the player is the sole entry here; the matching
            // rank passed below is 0 as well, counted from zero.
            _rows[i]->GetGameObject()->SetActive(i == 0);
            if (i == 0) {
                _rows[i]->UpdateInfo(_player->_playerInfo->name, _player->_playerInfo->score);
                _player->UpdatePlayerRank(0);
            }
        }
    }
    // Only the clock is reset: the score, the fish and its position carry on as they were.
    void Restart() {
        engine::Log::Info("===> Sandbox: the clock starts again");
        if (_timer) _timer->StartTimer(MATCH_TIME);
    }
};

// The first picture that exists, or none (a plain tinted rectangle then).
std::string Art(std::initializer_list<const char*> candidates) {
    // The order is the preference: when both boost_bar_fill and progress_fill exist, the one
    // listed first wins.
    for (const char* c : candidates)
        if (engine::Resources::Current().Exists(c)) return c;
    return {};
}

Vec2 ReadVec(const json& v, Vec2 def) {
    // The pair is taken whole or not at all: [3, 4] gives {3, 4}, while [3], [3, 4, 5] and [3,
    // "a"] all give def.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>()};
    return def;
}

float ReadNum(const json& d, const char* key, float def) {
    // On a json value that is not an object, find returns end(), so a wrong type falls back to def
    // just as a missing key does.
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : def;
}

GameObject* UiNode(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                   Vec2 size) {
    GameObject* o = engine::Engine::Current().CreateGameObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the node keeps its fixed size when the parent is
    // resized, and pos is the offset of its pivot from that point. With anchor and pivot {1, 1}
    // and pos {-30, -24}, the node's top right corner sits 30 left of and 24 below the parent's.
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

void BuildMap(GameObject* root, const json& map, CameraFollow* follow) {
    // The map must be a JSON object, since value() throws on other types. An empty object is fine
    // and gives an arena with half-sizes 40 and 24.
    const json arena = map.value("arena", json::object());
    follow->_borderHorizon = ReadNum(arena, "halfWidth", 40);
    follow->_borderVertical = ReadNum(arena, "halfHeight", 24);

    auto& eng = engine::Engine::Current();
    GameObject* bg = eng.CreateGameObject("Background", root);
    auto* bgSr = bg->AddComponent<engine::SpriteRenderer>(map.value("background", std::string()));
    // The water is 12 units larger than the bordered area in each direction, so the default arena
    // of 80 by 48 gets a background of 92 by 60.
    bgSr->SetSize({2 * follow->_borderHorizon + 12, 2 * follow->_borderVertical + 12});
    bgSr->SetSortingLayer(engine::SortingLayer::BACKGROUND);

    for (const json& b : map.value("borders", json::array())) {
        // Skipping these entries keeps one malformed item from ending the whole build, as value()
        // would throw on it.
        if (!b.is_object()) continue;
        GameObject* o = eng.CreateGameObject("Border_" + b.value("name", std::string("?")), root);
        const Vec2 c = ReadVec(b.value("center", json()), {0, 0});
        o->GetTransform().SetPosition({c.x, c.y, 0});
        o->SetTag(Layers::TAG_TERRAIN);
        // A border has a collider but no sprite, so it is an unseen wall.
        o->AddComponent<engine::BoxCollider2D>(ReadVec(b.value("size", json()), {1, 1}));
    }
    for (const json& t : map.value("terrain", json::array())) {
        if (!t.is_object()) continue;
        GameObject* o =
            eng.CreateGameObject("Terrain_" + t.value("piece", t.value("sprite", std::string("?"))), root);
        const Vec2 p = ReadVec(t.value("position", json()), {0, 0});
        o->GetTransform().SetPosition({p.x, p.y, 0});
        o->SetTag(t.value("tag", std::string(Layers::TAG_TERRAIN)));
        auto* sr = o->AddComponent<engine::SpriteRenderer>(t.value("sprite", std::string()));
        sr->SetSize(ReadVec(t.value("size", json()), {1, 1}));
        sr->SetSortingOrder(-3);
        // A piece without a collider entry still blocks: the empty object leads to a box of 1 by
        // 1, whatever the size of its sprite. Any shape name other than "circle" also gives a box.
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
        // Decor gets no collider, so fish swim straight across it. Its default order of -5 puts it
        // beneath the terrain at -3.
        GameObject* o = eng.CreateGameObject("Decor", root);
        const Vec2 p = ReadVec(d.value("position", json()), {0, 0});
        o->GetTransform().SetPosition({p.x, p.y, 0});
        const float s = ReadNum(d, "scale", 1);
        o->GetTransform().SetLocalScale({s, s, 1});
        auto* sr = o->AddComponent<engine::SpriteRenderer>(d.value("sprite", std::string()));
        sr->SetSortingOrder(static_cast<int>(ReadNum(d, "sortingOrder", -5)));
    }
}

}  // namespace

ArenaSceneObjects BuildArenaScene(engine::Engine& eng) {
    ArenaSceneObjects out;
    if (!eng.ActiveScene()) eng.SetActiveScene(eng.CreateScene("Arena"));
    Layers::Setup(eng.Physics());
    GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
    Catalogues* cat = Catalogues::Instance();
    // The catalogues have to be in place before _bloodParticle is read from them further down.
    if (!cat->IsLoaded()) cat->LoadAll();
    EventManager::Instance();

    const auto maps = engine::Resources::Current().LoadAll("Models/Maps", {".json"});
    // Starting from an empty object means that a descriptor that cannot be read ends in the same
    // empty arena as having no layouts at all.
    json map = json::object();
    if (maps.empty()) {
        engine::Log::Warning("Velquor => No map layouts under Models/Maps; an empty arena is used");
    } else if (auto d = Templates::ReadDescriptor(maps[0].resourcePath)) {
        map = *d;
    }

    // ---- world ----
    GameObject* world = eng.CreateGameObject("Arena");
    GameObject* camObj = eng.CreateGameObject("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(ReadNum(map.value("camera", json::object()), "orthoSize", 7));
    engine::Camera::SetMain(cam);
    auto* follow = camObj->AddComponent<CameraFollow>();
    follow->_camera = cam;
    BuildMap(world, map, follow);
    // This waits until BuildMap has stored the border sizes in follow and _camera has been set.
    follow->InitCamera();

    ArenaManager* arena = ArenaManager::Instance();
    arena->_camera = follow;
    auto* effects = eng.CreateGameObject("Effects", world)->AddComponent<EffectManager>();
    effects->_bloodParticle = cat->_bloodParticle;

    GameObject* fish = Templates::BuildPlayerFish(world, PLAYER_NORMAL_SPEED, PLAYER_BOOST_SPEED);
    Player* player = fish->GetComponent<Player>();
    PlayerController* pc = fish->GetComponent<PlayerController>();
    player->_camera = follow;
    // The links run both ways: the camera follows the fish, and the player holds the camera.
    follow->_target = fish;
    arena->_player = player;

    // ---- HUD ----
    GameObject* canvas = engine::CreateCanvas("HUD", 0);
    const auto C = engine::TextAnchor::MiddleCenter;
    // The clock and the kill counter sit on their plates, the number beside the plate's icon.
    GameObject* timerPlate = UiImage("TimerPlate", canvas, {0.5f, 1}, {0.5f, 1}, {0, -20}, {300, 110},
                                     Art({"Sprites/UI/hud_timer"}), {0, 0, 0, 0.4f})
                                 ->GetGameObject();
    auto* timer = UiText("Timer", timerPlate, {0.5f, 0.5f}, {0.5f, 0.5f}, {34, 0}, {200, 90}, 60, C)
                      ->GetGameObject()
                      ->AddComponent<Timer>();
    // The Timer sits on the same object as its Text, so the label is fetched from there.
    timer->_lbTime = timer->GetGameObject()->GetComponent<engine::Text>();
    arena->_timer = timer;

    GameObject* killPlate = UiImage("KillPlate", canvas, {0, 1}, {0, 1}, {30, -20}, {250, 100},
                                    Art({"Sprites/UI/hud_kills"}), {0, 0, 0, 0.4f})
                                ->GetGameObject();
    arena->_lbKill = UiText("Kills", killPlate, {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 0}, {150, 90}, 60, C, "0");

    std::vector<engine::Ref<TextLeaderBoard>> rows;
    GameObject* board =
        UiNode("LeaderBoard", canvas, {1, 1}, {1, 1}, {-30, -24}, {420, 58.0f * LEADERBOARD_ROWS});
    for (int i = 0; i < LEADERBOARD_ROWS; ++i) {
        GameObject* row =
            UiImage("Row" + std::to_string(i), board, {0, 1}, {0, 1}, {0, -58.0f * static_cast<float>(i)},
                    {420, 52}, Art({i == 0 ? "Sprites/UI/row_self" : "Sprites/UI/row"}), {0, 0, 0, 0.35f})
                ->GetGameObject();
        auto* lb = row->AddComponent<TextLeaderBoard>();
        lb->_lbName = UiText("Name", row, {0, 0.5f}, {0, 0.5f}, {22, 0}, {280, 48}, 28,
                             engine::TextAnchor::MiddleLeft, std::to_string(i + 1) + ".");
        lb->_lbScore = UiText("Score", row, {1, 0.5f}, {1, 0.5f}, {-22, 0}, {120, 48}, 28,
                              engine::TextAnchor::MiddleRight, "0");
        rows.emplace_back(lb);
    }

    // Stick on the left half, boost on the right.
    GameObject* stickObj = engine::Engine::Current().CreateGameObject("Joystick", canvas);
    auto* stick = stickObj->AddComponent<GameJoystick>();
    engine::Image* base = UiImage("Base", stickObj, {0, 0}, {0.5f, 0.5f}, {300, 260}, {280, 280},
                                  Art({"Sprites/UI/joystick_base"}), {1, 1, 1, 0.9f});
    engine::Image* handle = UiImage("Handle", base->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                    {130, 130}, Art({"Sprites/UI/joystick_handle"}), {1, 1, 1, 1});
    // The arrow turns about the base's centre and points out from its rim.
    GameObject* arrowPivot =
        UiNode("ArrowPivot", base->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The base has a radius of 140 and the arrow is 70 high, so a centre at 185 leaves its inner
    // edge 10 outside the rim. Turning the pivot carries the arrow round at that distance.
    engine::Image* arrow = UiImage("Arrow", arrowPivot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 185}, {70, 70},
                                   Art({"Sprites/UI/indicator"}), {1, 1, 1, 0.9f});
    // The arrow must not catch touches meant for the stick.
    arrow->SetRaycastTarget(false);
    arrowPivot->SetActive(false);
    stick->SetBase(base->GetGameObject()->GetComponent<engine::RectTransform>());
    stick->SetHandle(handle->GetGameObject()->GetComponent<engine::RectTransform>());

    GameObject* boostObj = UiNode("BoostButton", canvas, {1, 0}, {0.5f, 0.5f}, {-230, 230}, {230, 230});
    auto* boostImg = boostObj->AddComponent<engine::Image>();
    boostImg->SetSprite(Art({"Sprites/UI/boost_button"}));
    if (boostImg->Sprite().empty()) boostImg->SetColor({1.0f, 0.75f, 0.2f, 0.85f});
    auto* boost = boostObj->AddComponent<ButtonHoldable>();
    // Both lambdas hold pc as a plain pointer, so the controller has to outlive the button's
    // presses.
    boost->Bind([pc] { pc->StartBoost(); }, [pc] { pc->EndBoost(); });

    UiImage("BoostBarBack", canvas, {1, 0}, {0.5f, 0.5f}, {-230, 390}, {260, 30},
            Art({"Sprites/UI/boost_bar_back", "Sprites/UI/progress_back"}), {0.1f, 0.1f, 0.15f, 0.7f});
    engine::Image* bar =
        UiImage("BoostBar", canvas, {1, 0}, {0.5f, 0.5f}, {-230, 390}, {252, 22},
                Art({"Sprites/UI/boost_bar_fill", "Sprites/UI/progress_fill"}), {1.0f, 0.85f, 0.25f, 1});
    // A filled image can be shown in part, which lets the bar shrink and grow without changing its
    // rectangle.
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);

    pc->_joystick = stick;
    pc->_arrowJoystic = arrowPivot;
    pc->_boostBar = bar;

    auto* hud = canvas->AddComponent<SandboxHud>();
    hud->_player = player;
    hud->_timer = timer;
    hud->_rows = rows;

    // ---- start ----
    player->SetPlayerInfo(PlayerInfoManager::Instance()->GetThisPlayerInfo(), false);
    // Control starts once the stick, arrow and bar are linked and the player has its info.
    pc->InitControl(false, false);
    timer->StartTimer(MATCH_TIME);
    arena->UpdateKillText();

    out._player = player;
    out._camera = camObj;
    out._canvas = canvas;
    return out;
}
