/*
 * Builds the home screen once as a hidden tree under its own canvas and hands the parts that
 * change later to GameManager and UIManager. Clicks go the other way: each listener looks up the
 * GameManager when it fires and calls the matching handler. Name, level and avatar start as
 * placeholders that GameManager fills in, while the fish picks its own picture whenever it is
 * enabled.
 */
#include "shell/HomeScreen.h"

#include <cmath>
#include <string>

#include "arena/templates/Catalogues.h"
#include "core/UserData.h"
#include "engine/core/time.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/text_input.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "shell/UiParts.h"

using namespace engine;
using namespace UiParts;

namespace {

// Anchors are fractions of the parent with y pointing up, so from a top corner a negative y offset
// goes down, and from the right edge a negative x goes inwards.
constexpr Vec2 TOP_LEFT{0, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
// Height of the menu buttons' centres above the bottom edge: their captions end above the banner
// advertisement's strip (130 units high).
constexpr float BOTTOM_ROW = 320;

// The player's fish in the middle of the home screen: the selected skin, bobbing gently (real
// time, so it moves while anything else waits).
class HomeFish : public Component {
public:
    Ref<Image> _image;
    float _phase = 0;
    Vec2 _rest{};

    HomeFish() = default;
    HomeFish(const HomeFish&) = default;
    // A cloned fish must point at its own image, not at the one it was copied from.
    void OnCloned(const CloneMap& map) override { map.Remap(_image); }

    void OnEnable() override {
        Refresh();
        if (auto* rt = GetComponent<RectTransform>()) _rest = rt->AnchoredPosition();
    }
    void Update() override {
        _phase += Time::UnscaledDeltaTime();
        // The offset is added to _rest, not to the current position, so it does not build up from
        // frame to frame. The bob is 14 units either way and takes 2π / 1.6, about 3.9 s; the tilt
        // runs at half that rate, so the whole motion repeats every two bobs.
        if (auto* rt = GetComponent<RectTransform>())
            rt->SetAnchoredPosition({_rest.x, _rest.y + 14.0f * std::sin(_phase * 1.6f)});
        GetTransform().SetLocalRotation(3.0f * std::sin(_phase * 0.8f));
    }
    // The skin may have changed in the shop since the screen last showed.
    void Refresh() {
        Image* img = _image.Get();
        // Without catalogues the image keeps what it shows.
        if (!img || !Catalogues::Exists()) return;
        const auto& sprites = Catalogues::Instance()->_fishSprites;
        const int fish = UserData::_selectedFish();
        // The index comes from the profile and may not fit the catalogue: with 5 sprites, -1 and 5
        // are both refused and the old picture stays.
        if (fish >= 0 && static_cast<size_t>(fish) < sprites.size() && !sprites[fish].empty())
            img->SetSprite(sprites[static_cast<size_t>(fish)]);
    }
};

// A round button with its caption under it.
Button* AddMenuButton(GameObject* parent, const std::string& name, const char* colour, const char* icon,
                      const std::string& caption, Vec2 pos, Vec2 anchor) {
    Button* b = AddRoundButton(parent, name, colour, std::string("Sprites/UI/") + icon, 170, pos, anchor);
    // The caption's centre is 112 below the button's and its box is 56 high, so it ends 140 below.
    // From BOTTOM_ROW that is 320 - 140 = 180, which leaves 50 units above the banner strip.
    AddLabel(b->GetGameObject(), "Caption", caption, 36, WHITE, {260, 56}, {0, -112});
    return b;
}

}  // namespace

namespace HomeScreen {

// Fills the references in game and ui before it returns, so both must outlive only this call; the
// listeners keep neither. The returned root is still inactive.
GameObject* Build(GameManager& game, UIManager& ui) {
    GameObject* canvas = CreateCanvas("HomeCanvas", CANVAS_ORDER);
    GameObject* root = CreateUiObject("MainView", canvas);
    // The corner and edge anchors below are relative to root, so it has to cover the whole canvas.
    Stretch(root);
    root->SetActive(false);  // the loading screen's hand-over shows it

    // Darker sea at the top and the bottom, so the buttons and captions read over any map.
    Image* top = AddImage(root, "ShadeTop", "Sprites/UI/home_shade", {1920, 300}, {0, -150}, {0.5f, 1});
    top->SetPreserveAspect(false);
    // The centre sits at half the height, 220 of 440, which puts the lower edge on the screen's
    // bottom.
    Image* bottom = AddImage(root, "ShadeBottom", "Sprites/UI/home_shade", {1920, 440}, {0, 220}, BOTTOM);
    bottom->SetPreserveAspect(false);
    // The same picture serves both shades; a y scale of -1 turns it upside down.
    bottom->GetTransform().SetLocalScale({1, -1, 1});

    // ---- the player: avatar, name, level ----
    Button* avatar =
        AddPictureButton(root, "BtnAvatar", "Sprites/UI/hud_avatar_frame", {170, 170}, {130, -130}, TOP_LEFT);
    // Nothing is captured: a click with no GameManager in the scene does nothing.
    avatar->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->SelectChangeAvatar();
    });
    // This picture stands until CheckAvatar, called when the scene has loaded, sets the chosen
    // one.
    game._imgAvatar = AddImage(avatar->GetGameObject(), "ImgAvatar", "Sprites/Flags/DEF", {120, 80}, {0, 0});
    Image* badge =
        AddImage(avatar->GetGameObject(), "LevelBadge", "Sprites/UI/hud_level_badge", {84, 84}, {62, -60});
    game._lbLevel = AddLabel(badge->GetGameObject(), "LbLevel", "0", 40, WHITE, {84, 60}, {0, 2}, NO_SHADOW);
    // Placed from root, not from the badge, so its x repeats the sum: avatar 130 + badge 62 = 192.
    AddLabel(root, "LbLevelCaption", "LEVEL", 26, WHITE, {120, 36}, {192, -232}, LABEL_SHADOW, TOP_LEFT);

    Image* pill = AddImage(root, "NameField", "Sprites/UI/hud_toast", {520, 96}, {500, -100}, TOP_LEFT);
    pill->SetPreserveAspect(false);
    // The pill is the input's touch area, so it has to receive taps.
    pill->SetRaycastTarget(true);
    auto* field = pill->GetGameObject()->AddComponent<TextInput>();
    field->SetTargetGraphic(pill);
    Text* name = AddLabel(pill->GetGameObject(), "Text", "", static_cast<int>(NAME_FONT), WHITE, {440, 80},
                          {0, 2}, NO_SHADOW);
    // A long name is scaled down to fit the 440 units, but not below 0.45 of its size.
    name->GetGameObject()->AddComponent<TextFit>()->SetMinScale(0.45f);
    Text* hint = AddLabel(pill->GetGameObject(), "Placeholder", "Your name", static_cast<int>(NAME_FONT),
                          {1, 1, 1, 0.45f}, {440, 80}, {0, 2}, NO_SHADOW);
    field->SetTextComponent(name);
    field->SetPlaceholder(hint);
    // CleanName cuts to the same constant, so field and profile share one limit.
    field->SetCharacterLimit(GameManager::NAME_MAX_LENGTH);
    // The text passed in is ignored: CheckInput reads the field through _inputName, stores the
    // cleaned name and writes it back.
    field->AddOnEndEdit([](const std::string&) {
        if (GameManager* gm = GameManager::Find()) gm->OnEndInput();
    });
    game._inputName = field;
    AddLabel(root, "NameCaption", "Tap to change your name", 26, {1, 1, 1, 0.8f}, {520, 36}, {500, -170},
             LABEL_SHADOW, TOP_LEFT);

    // ---- top right ----
    Button* settings =
        AddRoundButton(root, "BtnSetting", "blue", "Sprites/UI/icon_settings", 130, {-100, -100}, TOP_RIGHT);
    settings->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickSetting();
    });
    Button* board = AddRoundButton(root, "BtnLeaderBoard", "blue", "Sprites/UI/icon_leaderboard", 130,
                                   {-250, -100}, TOP_RIGHT);
    // Opens the leaderboard when the player is connected, otherwise the connect dialog.
    board->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickConnectGGS();
    });
    game._btnLeaderBoard = board->GetGameObject();

    // ---- middle: logo and fish ----
    AddImage(root, "Logo", "Sprites/UI/logo", {860, 330}, {0, 300});
    GameObject* fishObj = CreateUiObject("HomeFish", root);
    Place(fishObj, CENTRE, {360, 360}, {0, 10});
    auto* fishImg = fishObj->AddComponent<Image>();
    fishImg->SetPreserveAspect(true);
    // The fish is decoration and must not catch taps.
    fishImg->SetRaycastTarget(false);
    // Refresh gives up without an image, so _image is set here, while root is still hidden.
    fishObj->AddComponent<HomeFish>()->_image = fishImg;

    // ---- bottom: play in the middle, two menu buttons on each side, all clear of the banner
    // advertisement along the bottom edge ----
    Button* play = AddWideButton(root, "BtnPlay", "green", "PLAY", {520, 200}, {0, BOTTOM_ROW - 55}, 92,
                                 "Sprites/UI/icon_play", BOTTOM);
    play->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickPlay();
    });
    // The inner buttons sit at 470 and are 170 wide, so they begin at 385, clear of the play
    // button's edge at 260.
    Button* shop = AddMenuButton(root, "BtnShop", "orange", "icon_shop", "Shop", {-720, BOTTOM_ROW}, BOTTOM);
    shop->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickShop();
    });
    Button* challenge =
        AddMenuButton(root, "BtnChallenge", "red", "icon_challenge", "Challenge", {-470, BOTTOM_ROW}, BOTTOM);
    challenge->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickChallenge();
    });
    Button* map = AddMenuButton(root, "BtnMap", "green", "icon_map", "Map", {470, BOTTOM_ROW}, BOTTOM);
    map->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickSelectMap();
    });
    Button* wheel = AddMenuButton(root, "BtnDailyReward", "orange", "icon_wheel", "Lucky Wheel",
                                  {720, BOTTOM_ROW}, BOTTOM);
    wheel->AddListener([] {
        if (GameManager* gm = GameManager::Find()) gm->OnClickDailyReward();
    });
    game._btnDailyReward = wheel->GetGameObject();

    // UIManager gets objects, not Button components; FlowPilot, for one, fetches the Button from
    // _btnPlay itself and reads _mainView to see whether home is showing.
    ui._mainView = root;
    ui._btnPlay = play->GetGameObject();
    ui._btnShop = shop->GetGameObject();
    ui._btnMap = map->GetGameObject();
    ui._btnChallenge = challenge->GetGameObject();
    return root;
}

}  // namespace HomeScreen
