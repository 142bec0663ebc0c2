/*
 * Assembles the boot scene, the loading screen and the game scene as object trees in code, storing
 * the created parts in the components that will animate or use them. BuildBootScene prepares the
 * GameManager while it is switched off and calls BuildLoadingScreen when the options ask for it.
 * BuildGameScene runs the arena builder, then adds the home screen and the tutorial on top of what
 * it returned. It expects the GameManager to exist already, because the home screen is built with
 * it.
 */
#include "shell/Scenes.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/GameManager.h"
#include "shell/HomeScreen.h"
#include "shell/LoadingScreen.h"
#include "shell/SFXManager.h"
#include "shell/TutorialManager.h"
#include "shell/UIManager.h"
#include "shell/UiParts.h"

using namespace engine;
using namespace UiParts;

namespace {

constexpr int LOADING_CANVAS_ORDER = 100;  // above the game scene that is built under it
constexpr Vec2 DEATH_POINT{0, -300};       // where the two little fish meet
constexpr float BAR_W = 620, BAR_H = 52;

LoadingSlider* BuildSlider(GameObject* parent, const char* name, bool fromRight, const char* fish) {
    GameObject* root = CreateUiObject(name, parent);
    // The bars sit side by side around the middle: 620 / 2 + 6 puts their centres at -316 and 316,
    // which leaves a gap of 12 between their inner ends.
    Place(root, CENTRE, {BAR_W, BAR_H}, {(fromRight ? 1.0f : -1.0f) * (BAR_W * 0.5f + 6), 0});
    auto* slider = root->AddComponent<LoadingSlider>();
    slider->_fromRight = fromRight;
    Image* back = AddImage(root, "Back", "Sprites/UI/progress_back", {BAR_W, BAR_H}, {0, 0});
    back->SetPreserveAspect(false);
    Image* fill = AddImage(root, "Fill", "Sprites/UI/progress_fill", {BAR_W, BAR_H}, {0, 0});
    fill->SetPreserveAspect(false);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // Each bar fills from its outer end, so the two grow towards each other.
    fill->SetFillOrigin(fromRight ? Image::ORIGIN_RIGHT : Image::ORIGIN_LEFT);
    fill->SetFillAmount(0);
    slider->_fill = fill;
    // A little fish rides each bar's end, facing the middle.
    Image* handle = AddImage(root, "Handle", fish, {124, 124}, {0, 8});
    if (fromRight) handle->GetTransform().SetLocalScale({-1, 1, 1});
    slider->_handle = handle->GetGameObject();
    // Set last, once the fill and the handle are both assigned.
    slider->SetValue(0);
    return slider;
}

}  // namespace

LoadingScreen* BuildLoadingScreen(GameObject* parent) {
    GameObject* root = CreateCanvas("LoadingScreen", LOADING_CANVAS_ORDER, parent);
    auto* screen = root->AddComponent<LoadingScreen>();
    screen->_canvasGroup = root->AddComponent<AlphaGroup>();

    // The background and everything that slides away with it.
    Image* bg = AddImage(root, "Bg", "Sprites/UI/loading_bg", {1920, 1080}, {0, 0});
    bg->SetPreserveAspect(false);
    // The logo and the bar below are children of this image and move with it; the sushi, blood,
    // bones and big fish hang on the root and stay put.
    bg->SetRaycastTarget(true);  // nothing under the loading screen takes a tap
    screen->_bg = bg->GetGameObject();
    AddImage(bg->GetGameObject(), "Logo", "Sprites/UI/logo", {980, 376}, {0, 220});

    GameObject* barObj = CreateUiObject("LoadingBar", bg->GetGameObject());
    Place(barObj, CENTRE, {1400, 200}, DEATH_POINT);
    screen->_loadingBar = barObj->AddComponent<AlphaGroup>();
    AddLabel(barObj, "LbLoading", "LOADING", 44, WHITE, {600, 60}, {0, 92});
    screen->_sliderLeft = BuildSlider(barObj, "SliderLeft", false, "Sprites/Fishes/01_clownfish");
    screen->_sliderRight = BuildSlider(barObj, "SliderRight", true, "Sprites/Fishes/06_tang");

    // Where the little fish die: their sushi, blood and bones.
    GameObject* sushiNode = CreateUiObject("Sushi", root);
    Place(sushiNode, CENTRE, {10, 10}, DEATH_POINT);
    static const char* SUSHI[] = {"00_salmon_nigiri", "02_maki",  "04_ebi",
                                  "01_tuna_nigiri",   "05_ikura", "03_tamago"};
    constexpr int SUSHI_COUNT = 6;
    for (int i = 0; i < SUSHI_COUNT; ++i) {
        // Spreads the pieces over an arch from 0.12 to 0.88 of a half turn. The minus on the
        // cosine makes it run left to right: piece 0 lands near (-214, 115), piece 5 near (214,
        // 115), and the middle ones rise above 200.
        const float a = 3.14159265f * (0.12f + 0.76f * static_cast<float>(i) / (SUSHI_COUNT - 1));
        const Vec2 at{-230 * std::cos(a), 60 + 150 * std::sin(a)};
        Image* s = AddImage(sushiNode, "Sushi" + std::to_string(i),
                            std::string("Sprites/Food/Sushi/") + SUSHI[i], {110, 110}, at);
        screen->_listSushi.emplace_back(s->GetGameObject());
    }
    Image* blood = AddImage(root, "Blood", "Sprites/Effects/blood", {300, 300}, DEATH_POINT);
    // Blood, bones and the big fish start switched off, while the sushi is visible from the start.
    blood->GetGameObject()->SetActive(false);
    screen->_blood = blood;
    GameObject* bones = CreateUiObject("Bones", root);
    Place(bones, CENTRE, {10, 10}, DEATH_POINT);
    // One picture serves both bones: the left one is added first at -80, the right one at 80 and
    // mirrored, so index 0 of the list is the left bone.
    for (int side = 0; side < 2; ++side) {
        Image* bone = AddImage(bones, side ? "BoneRight" : "BoneLeft", "Sprites/Food/bone", {170, 85},
                               {side ? 80.0f : -80.0f, 0});
        if (side) bone->GetTransform().SetLocalScale({-1, 1, 1});
        bone->GetGameObject()->SetActive(false);
        screen->_listBone.emplace_back(bone);
    }

    // The big fish that comes for the sushi, waiting off screen on the left.
    Image* fish = AddImage(root, "UglyFish", "Sprites/Fishes/19_anglerfish", {400, 400}, {-1180, 200});
    fish->GetTransform().SetLocalRotation(-17);
    fish->GetGameObject()->SetActive(false);
    screen->_uglyMtf = fish->GetGameObject();
    return screen;
}

GameManager* BuildBootScene(Engine& engine, BootOptions options) {
    Scene* boot = engine.CreateScene("Boot");
    engine.SetActiveScene(boot);
    // The loading screen plays sounds before the game scene exists: the audio facade lives on.
    engine.DontDestroyOnLoad(SFXManager::Instance()->GetGameObject());

    // Set up inactive, the way a scene file arrives, then switched on: GameManager's Awake boots.
    GameObject* obj = engine.CreateGameObject("GameManager");
    obj->SetActive(false);
    auto* game = obj->AddComponent<GameManager>();
    // These fields have to be filled before SetActive(true) below, since switching the object on
    // is what starts the boot.
    game->_sceneBuilder = std::move(options.buildGameScene);
    game->_playOnLoad = options.playOnLoad;
    // Without the option _loadingScreen is left unset.
    if (options.loadingScreen) game->_loadingScreen = BuildLoadingScreen();
    obj->SetActive(true);
    return game;
}

ArenaSceneObjects BuildGameScene(Engine& engine, const ArenaSceneOptions& options) {
    // Works on a copy so that the match flag can be forced on whatever the caller passed.
    ArenaSceneOptions match = options;
    match.match = true;
    const ArenaSceneObjects out = BuildArenaScene(engine, match);
    GameManager* game = GameManager::Instance();
    UIManager* ui = UIManager::Find();
    // The arena has been built by now, so its objects are still returned; just the home screen and
    // the tutorial are left out.
    if (!ui) {
        Log::Error("The game scene has no UIManager: no home screen");
        return out;
    }
    HomeScreen::Build(*game, *ui);
    // The tutorial lives on the canvas and borrows the arena's controls, so it is skipped if
    // either is missing.
    if (out._canvas && out._arena) TutorialManager::Build(out._canvas, *out._arena);
    return out;
}
