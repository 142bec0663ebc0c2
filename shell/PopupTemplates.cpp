/*
 * Builds the dialogs, the toast, the two banners, the resume countdown and the UI manager's root
 * in code. A dialog is a row of data: BuildDialog makes the shared frame from it, adds the row's
 * component and lets the row's wire function fill the panel and the view's fields. Load builds a
 * template on its first request, under an inactive holder, and returns the same object from then
 * on. The end-game view, the banners and the resume block are built straight under the caller's
 * parent instead, switched off until shown.
 */
#include "shell/PopupTemplates.h"

#include <string>
#include <unordered_map>

#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/ChallengeTemplates.h"
#include "challenge/SelectChallengeView.h"
#include "challenge/StageCompleteView.h"
#include "core/KeyBindings.h"
#include "engine/core/log.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_fit.h"
#include "progression/DailyRewardView.h"
#include "progression/EndGameView.h"
#include "progression/MatchMakingView.h"
#include "progression/PreMatchTemplates.h"
#include "progression/ProgressionTemplates.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/Popups/ConnectionView.h"
#include "shell/Popups/KeyPromptView.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/RatingView.h"
#include "shell/Popups/ResumeBlock.h"
#include "shell/Popups/ReviveView.h"
#include "shell/Popups/SettingView.h"
#include "shell/Popups/SwitchesView.h"
#include "shell/Popups/TextCombo.h"
#include "shell/Popups/TextEvent.h"
#include "shell/Popups/Toast.h"
#include "shell/Popups/TutorialSkipView.h"
#include "shell/UIManager.h"
#include "shell/UiParts.h"

using namespace engine;

namespace {

// The look every dialog shares, and the pieces it is built from.
using UiParts::AddImage;
using UiParts::AddLabel;
using UiParts::INK;
using UiParts::LABEL_SHADOW;
using UiParts::MASK_COLOR;
using UiParts::Place;
using UiParts::Stretch;
using UiParts::TITLE_SHADOW;

// The image serves as face, tap area and press target at once, so it has to take raycasts.
// Position is relative to the given anchor, which lets the close button hang on the panel's corner
// while others sit around its middle.
Button* AddIconButton(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size,
                      Vec2 pos, Vec2 anchor) {
    Image* img = AddImage(parent, name, sprite, size, pos, anchor);
    img->SetRaycastTarget(true);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(img);
    b->SetPressedScale(0.9f);
    return b;
}

// ---- dialog frames ----

enum class Frame { Large, Small, Wide, Art };

struct FrameLook {
    const char* sprite;
    Vec2 size;
    Vec2 ribbon;  // title ribbon across the top edge
    int titleSize;
    float iconSize;
    float iconY;
    float lineY;
    int lineSize;
};

// Art has no look of its own and falls through to large. That does no harm, because BuildDialog
// takes an Art frame's size from the row and draws neither back nor ribbon for it. The looks are
// static, so the pointer kept in Parts stays valid.
const FrameLook& LookOf(Frame f) {
    static const FrameLook large{"Sprites/UI/panel", {1000, 680}, {680, 130}, 60, 250, 40, -185, 40};
    static const FrameLook small{"Sprites/UI/panel_small", {720, 480}, {580, 112}, 50, 160, 36, -120, 34};
    static const FrameLook wide{"Sprites/UI/panel", {1440, 920}, {680, 130}, 62, 250, 40, -185, 40};
    if (f == Frame::Wide) return wide;
    return f == Frame::Small ? small : large;
}

// What a dialog's own wiring gets to work with.
struct Parts {
    Popup* popup = nullptr;
    GameObject* panel = nullptr;
    // Title stays null for Art frames, and line stays null when the row gives no text, so wiring
    // that uses them must allow for that. Parts itself lives only as long as the BuildDialog call.
    Text* title = nullptr;
    Text* line = nullptr;
    const FrameLook* look = nullptr;
};

struct DialogLook {
    const char* path;
    const char* title;  // none for picture dialogs
    Frame frame;
    const char* picture;  // the icon in the middle, or the whole picture of an Art frame
    bool medallion;       // a white icon sits on a round blue badge
    const char* line;     // one line under the icon
    Vec2 artSize;         // Art frames: the picture's own size
    // The wire function casts the popup to its view type with static_cast, which checks nothing at
    // run time. The type given to add must therefore be the type that wire expects; change the two
    // together.
    Popup* (*add)(GameObject*);
    void (*wire)(Parts&);
};

template <class T>
Popup* AddDialog(GameObject* obj) {
    // One plain function per view type, so that a table row can hold it as a pointer. T must
    // derive from Popup for the return to compile.
    return obj->AddComponent<T>();
}

// A text that is itself the button (the decline link under the big button).
Button* AddTextButton(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                      Color color, Vec2 size, Vec2 pos) {
    // The text's own box is the tap area, so the size passed in decides how easy the link is to
    // hit, not the length of the words. It has no drop shadow.
    Text* t = AddLabel(parent, name, text, fontSize, color, size, pos, {0, 0, 0, 0});
    t->SetRaycastTarget(true);
    auto* b = t->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(t);
    b->SetPressedScale(0.92f);
    return b;
}

constexpr Color KILLER_INK{0.78f, 0.13f, 0.12f, 1};

void WireRevive(Parts& p) {
    auto* view = static_cast<ReviveView*>(p.popup);
    // The offer ends only through revive or decline: a close button would leave the match hanging.
    if (Button* close = p.popup->_btnClose.Get()) close->GetGameObject()->SetActive(false);

    // "Slain by [flag] Name", centred however long the name is.
    GameObject* slayer = CreateUiObject("Slayer", p.panel);
    Place(slayer, {0.5f, 0.5f}, {860, 72}, {0, 212});
    view->_textSlayer = slayer;
    GameObject* row = CreateUiObject("Row", slayer);
    Place(row, {0.5f, 0.5f}, {600, 72}, {0, 0});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(18);
    // The fitter makes the row as wide as its content and the row hangs from the middle of its
    // parent, so a longer name pushes out evenly on both sides.
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    layout->SetControlChildSize(true);
    row->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    view->_layout = row;
    AddLabel(row, "LbSlainBy", "Slain by", 40, INK, {220, 72}, {0, 0}, {0, 0, 0, 0});
    Image* flag = AddImage(row, "ImgFlag", "Sprites/Flags/DEF", {84, 56}, {0, 0});
    // The layout group sizes its children by what they prefer, so the flag states 84 by 56 itself
    // instead of relying on the size passed to AddImage.
    auto* flagSize = flag->GetGameObject()->AddComponent<LayoutElement>();
    flagSize->SetPreferredWidth(84);
    flagSize->SetPreferredHeight(56);
    view->_imgFlag = flag;
    view->_lbKiller = AddLabel(row, "LbKiller", "", 46, KILLER_INK, {300, 72}, {0, 0}, {0, 0, 0, 0});

    // The seconds in the middle of a ring that empties and reddens.
    constexpr float RING_Y = 38;
    // Three discs on one centre make the ring: a faint full track, the fill that is cut by angle,
    // and a badge on top that hides the middle. With 270 and 192 across, a band of 39 stays
    // visible. They must be created in this order, since later siblings draw over earlier ones.
    Image* track = AddImage(p.panel, "RingTrack", "Sprites/UI/joystick_handle", {270, 270}, {0, RING_Y});
    track->SetColor({INK.r, INK.g, INK.b, 0.3f});
    Image* fill = AddImage(p.panel, "RingFill", "Sprites/UI/joystick_handle", {270, 270}, {0, RING_Y});
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    fill->SetFillOrigin(Image::RADIAL_TOP);
    fill->SetFillClockwise(false);
    fill->SetColor(view->_startColor);
    view->_rectFill = fill;
    AddImage(p.panel, "TimeBadge", "Sprites/UI/button_round_blue", {192, 192}, {0, RING_Y});
    // Labels that change carry no drop shadow: a shadow copy would keep the first text.
    view->_lbTime =
        AddLabel(p.panel, "LbTime", "5", 110, {1, 1, 1, 1}, {200, 160}, {0, RING_Y + 4}, {0, 0, 0, 0});

    // The big revive button: watch an ad, come back.
    Button* revive =
        AddIconButton(p.panel, "BtnRevive", "Sprites/UI/button_green", {500, 132}, {0, -168}, {0.5f, 0.5f});
    // The face has to fill the whole 500 by 132 box, whatever the proportions of its sprite.
    revive->GetComponent<Image>()->SetPreserveAspect(false);
    GameObject* btn = revive->GetGameObject();
    AddImage(btn, "IconAds", "Sprites/UI/icon_ads", {84, 84}, {-170, 6});
    // The label is 330 wide around x 45, so it runs from -120 to 210. The icon before it ends at
    // -170 + 42 = -128, which leaves 8 between them.
    view->_lbBtnRevive = AddLabel(btn, "LbBtnRevive", ReviveView::TEXT_REVENGE, 54, {1, 1, 1, 1}, {330, 100},
                                  {45, 8}, {0, 0, 0, 0});
    view->_btnRevive = revive;

    // Declining is offered only for the last seconds.
    Button* noThanks = AddTextButton(p.panel, "BtnNoThanks", "No thanks", 36, INK, {320, 56}, {0, -270});
    noThanks->GetGameObject()->SetActive(false);
    view->_btnNoThanks = noThanks->GetGameObject();
}

void WireRating(Parts& p) {
    auto* view = static_cast<RatingView*>(p.popup);
    for (int i = 0; i < RatingView::STAR_COUNT; ++i) {
        // The offset counts from index 2, so the row is centred for five stars: x runs -248, -124,
        // 0, 124, 248, with gaps of 12 between stars 112 wide. Another STAR_COUNT would need
        // another middle index.
        Button* star = AddIconButton(p.panel, "Star" + std::to_string(i + 1), "Sprites/UI/icon_star",
                                     {112, 112}, {(i - 2) * 124.0f, p.look->iconY + 10}, {0.5f, 0.5f});
        Image* img = star->GetComponent<Image>();
        img->SetColor(RatingView::STAR_DARK);
        // Images and buttons are added in the same pass, so one index means the same star in both
        // lists.
        view->_listStars.emplace_back(img);
        view->_starButtons.emplace_back(star);
    }
    AddLabel(p.panel, "Hint", "Tap a star to rate us", 28, {INK.r, INK.g, INK.b, 0.75f}, {600, 44}, {0, -176},
             {0, 0, 0, 0});
}

// A wide coloured button with a label, and an icon on its left when given.
Button* AddWideButton(GameObject* parent, const std::string& name, const char* colour,
                      const std::string& label, Vec2 size, Vec2 pos, int fontSize, const char* icon) {
    // The colour word completes the sprite name: "green" gives Sprites/UI/button_green.
    Button* b =
        AddIconButton(parent, name, std::string("Sprites/UI/button_") + colour, size, pos, {0.5f, 0.5f});
    b->GetComponent<Image>()->SetPreserveAspect(false);
    GameObject* obj = b->GetGameObject();
    const float iconSize = size.y * 0.56f;
    if (icon)
        AddImage(obj, "Icon", icon, {iconSize, iconSize}, {-size.x * 0.5f + size.y * 0.55f, size.y * 0.05f});
    // The label is centred in what the icon leaves of the face, so the two never touch.
    const float left = icon ? size.y * 0.83f + 8 : 20;
    const float width = size.x - left - 20;
    AddLabel(obj, "Label", label, fontSize, {1, 1, 1, 1}, {width, size.y * 0.8f},
             {-size.x * 0.5f + left + width * 0.5f, size.y * 0.06f}, LABEL_SHADOW);
    return b;
}

// One mute switch: a round button whose face and icon follow its toggle, with its caption under it.
Toggle* AddSwitch(GameObject* panel, const std::string& name, const char* icon, const std::string& caption,
                  Vec2 pos, int captionSize = 30) {
    constexpr float SIZE = 136;
    Image* face = AddImage(panel, name, "Sprites/UI/button_round_blue", {SIZE, SIZE}, pos);
    face->SetRaycastTarget(true);
    GameObject* obj = face->GetGameObject();
    auto* toggle = obj->AddComponent<Toggle>();
    // The face is the press target and the glyph is its child, so the two shrink together under a
    // press.
    toggle->SetTargetGraphic(face);
    toggle->SetPressedScale(0.9f);
    Image* glyph =
        AddImage(obj, "Icon", std::string("Sprites/UI/") + icon, {SIZE * 0.62f, SIZE * 0.62f}, {0, 4});
    auto* look = obj->AddComponent<SwitchLook>();
    look->_toggle = toggle;
    look->_face = face;
    look->_icon = glyph;
    // Both names come from the one icon argument, so an icon passed here needs a second sprite
    // with the same name plus "_off", unless the caller replaces _iconMuted as the fullscreen
    // switch does.
    look->_iconOn = std::string("Sprites/UI/") + icon;
    look->_iconMuted = std::string("Sprites/UI/") + icon + "_off";
    // The caption hangs on the panel, not on the switch, so a press does not scale it. At size 30
    // it is 44 high and centred 96 down, so its top is 74 below the centre, 6 clear of the face's
    // radius of 68.
    AddLabel(panel, name + "Caption", caption, captionSize, INK, {240, captionSize + 14.0f},
             {pos.x, pos.y - 96}, {0, 0, 0, 0});
    return toggle;
}

void AddSwitches(Parts& p, float y, float spacing = 200, float x = 0, int captionSize = 30) {
    // Pause and settings share these three fields through SwitchesView, so only a dialog whose
    // view derives from it may call this. The x given is that of the middle switch; with the
    // defaults the three stand at -200, 0 and 200.
    auto* view = static_cast<SwitchesView*>(p.popup);
    view->_tgMusic = AddSwitch(p.panel, "TgMusic", "icon_music", "Music", {x - spacing, y}, captionSize);
    view->_tgSound = AddSwitch(p.panel, "TgSound", "icon_sound", "Sound", {x, y}, captionSize);
    view->_tgVibrate =
        AddSwitch(p.panel, "TgVibrate", "icon_vibration", "Vibration", {x + spacing, y}, captionSize);
}

void WirePause(Parts& p) {
    auto* view = static_cast<PauseView*>(p.popup);
    AddSwitches(p, 66);
    view->_btnHome = AddWideButton(p.panel, "BtnHome", "orange", "Home", {310, 112}, {-163, -150}, 40,
                                   "Sprites/UI/icon_home");
    view->_btnResume = AddWideButton(p.panel, "BtnResume", "green", "Resume", {310, 112}, {163, -150}, 40,
                                     "Sprites/UI/icon_play");
}

// A key button: a blue plate whose label is the key's name (no shadow: the label changes).
Button* AddKeyButton(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Text*& label) {
    Button* b = AddIconButton(parent, name, "Sprites/UI/button_blue", size, pos, {0.5f, 0.5f});
    b->GetComponent<Image>()->SetPreserveAspect(false);
    // The label goes back through the reference parameter, because the caller has to keep it to
    // change the key's name later. Until then it shows a dash.
    label = AddLabel(b->GetGameObject(), "Label", "-", 36, {1, 1, 1, 1}, {size.x - 28, size.y * 0.8f},
                     {0, size.y * 0.05f}, {0, 0, 0, 0});
    // Key names differ in length while the plate does not; the limit of 0.6 stands for a font size
    // of 21.6 out of 36.
    label->GetGameObject()->AddComponent<TextFit>()->SetMinScale(0.6f);
    return b;
}

void WireSetting(Parts& p) {
    auto* view = static_cast<SettingView*>(p.popup);
    // The switches: three mutes and the window's fullscreen.
    constexpr float SWITCH_Y = 236;
    constexpr float SPACING = 230;
    // Moving the three switches left by half a step makes room for a fourth in an even row: they
    // stand at -345, -115 and 115, and fullscreen follows at 345.
    AddSwitches(p, SWITCH_Y, SPACING, -SPACING * 0.5f, 36);
    Toggle* full =
        AddSwitch(p.panel, "TgFullscreen", "icon_windowed", "Fullscreen", {SPACING * 1.5f, SWITCH_Y}, 36);
    if (auto* look = full->GetComponent<SwitchLook>()) {
        // AddSwitch has put "icon_windowed_off" here; fullscreen shows a different icon instead of
        // a crossed-out one, and a green face as well.
        look->_iconMuted = "Sprites/UI/icon_fullscreen";  // the toggle on: fullscreen
        look->_faceMuted = "Sprites/UI/button_round_green";
    }
    view->_tgFullscreen = full;

    // The keys of a match, two columns of three actions, a main key and a spare each.
    AddLabel(p.panel, "KeysTitle", "Keyboard", 44, INK, {600, 60}, {0, 50}, {0, 0, 0, 0});
    constexpr float ROW_Y = -40;
    constexpr float ROW_STEP = 96;
    constexpr float COLUMN_X = 340;
    constexpr Vec2 KEY_SIZE{210, 80};
    for (int a = 0; a < KeyBindings::COUNT; ++a) {
        // Actions 0 to 2 fill the left column and 3 to 5 the right, at y -40, -136 and -232;
        // action 4 is the right column's middle row. The grid holds six: an action 6 would also
        // get the right column's top row and cover action 3.
        const float cx = a < 3 ? -COLUMN_X : COLUMN_X;
        const float y = ROW_Y - static_cast<float>(a % 3) * ROW_STEP;
        const std::string id = KeyBindings::PROFILE_KEYS[static_cast<size_t>(a)];
        Text* caption = AddLabel(p.panel, id + "Caption", KeyBindings::LABELS[static_cast<size_t>(a)], 38,
                                 INK, {160, 60}, {cx - 210, y}, {0, 0, 0, 0});
        caption->SetAlignment(TextAnchor::MiddleRight);
        for (int slot = 0; slot < KeyBindings::SLOTS; ++slot) {
            Text* label = nullptr;
            // Main keys sit at cx - 20 and spares at cx + 205, which leaves 15 between plates 210
            // wide. In the left column the main key starts at -465, just after the caption's right
            // edge at -470.
            const float x = cx + (slot == 0 ? 10.0f : 235.0f) - 30;
            view->_btnKeys[a][slot] =
                AddKeyButton(p.panel, id + (slot == 0 ? "Main" : "Spare"), KEY_SIZE, {x, y}, label);
            // The label is stored under the same action and slot as its button, so a click on a
            // key and the text to change share one pair of indices.
            view->_lbKeys[a][slot] = label;
        }
    }
    view->_btnResetKeys = AddWideButton(p.panel, "BtnResetKeys", "orange", "Reset keys", {380, 100},
                                        {-COLUMN_X + 60, -365}, 40, nullptr);
    AddLabel(p.panel, "Hint", "Click a key, then press the new one", 34, {INK.r, INK.g, INK.b, 0.75f},
             {640, 56}, {COLUMN_X - 60, -365}, {0, 0, 0, 0});
}

void WireKeyPrompt(Parts& p) {
    auto* view = static_cast<KeyPromptView*>(p.popup);
    AddImage(p.panel, "Badge", "Sprites/UI/button_round_blue", {150, 150}, {0, 70});
    AddLabel(p.panel, "Icon", "?", 90, {1, 1, 1, 1}, {150, 150}, {0, 76}, {0, 0, 0, 0});
    // Left empty here, since the action differs from one prompt to the next. Like the hint below,
    // it has no drop shadow.
    view->_lbAction = AddLabel(p.panel, "LbAction", "", 44, INK, {620, 64}, {0, -44}, {0, 0, 0, 0});
    Text* hint = AddLabel(p.panel, "LbHint", KeyPromptView::TEXT_HINT, 34, {INK.r, INK.g, INK.b, 0.8f},
                          {620, 100}, {0, -140}, {0, 0, 0, 0});
    hint->SetWrap(true);
    view->_lbHint = hint;
}

void WireCheckInternet(Parts& p) {
    auto* view = static_cast<ConnectionView*>(p.popup);
    AddImage(p.panel, "Badge", "Sprites/UI/button_round_blue", {150, 150}, {0, 62});
    AddImage(p.panel, "Icon", "Sprites/UI/icon_wifi_off", {100, 100}, {0, 68});
    // The sentence is wider than the row's single-line frame text allows for, so this dialog
    // builds its own label and turns wrapping on.
    Text* line = AddLabel(p.panel, "Line", "Check your connection and try again", 34, INK, {600, 90},
                          {0, -52}, {0, 0, 0, 0});
    line->SetWrap(true);
    view->_btnRetry =
        AddWideButton(p.panel, "BtnRetry", "green", "Try again", {340, 108}, {0, -160}, 44, nullptr);
}

void WireConnectGGS(Parts& p) {
    auto* view = static_cast<ConnectGGSView*>(p.popup);
    // The light turns behind everything the panel holds.
    Image* light = AddImage(p.panel, "Light", "Sprites/UI/light_rays", {420, 420}, {0, 40});
    // The ribbon and the close button exist before the wiring runs, so a light left as the last
    // child would be drawn over them.
    light->GetGameObject()->SetSiblingIndex(1);  // right above the panel's back
    view->_light = light->GetGameObject();

    // Two contents fill the same panel and one of them is active at a time. The dialog is built
    // with the normal one showing, so whoever switches must turn one off as the other goes on.
    GameObject* normal = CreateUiObject("ContentNormal", p.panel);
    Stretch(normal);
    AddImage(normal, "Icon", "Sprites/UI/icon_leaderboard", {170, 170}, {0, 60});
    Text* line = AddLabel(normal, "Line", "Sign in to join the leaderboard", 32, INK, {600, 80}, {0, -56},
                          {0, 0, 0, 0});
    line->SetWrap(true);
    view->_btnConnect = AddWideButton(normal, "BtnConnect", "green", "Connect", {340, 108}, {0, -160}, 46,
                                      "Sprites/UI/icon_play");
    view->_contentNormal = normal;

    GameObject* connecting = CreateUiObject("ContentConnecting", p.panel);
    Stretch(connecting);
    Image* spinner = AddImage(connecting, "Spinner", "Sprites/UI/icon_spinner", {150, 150}, {0, 50});
    view->_spinner = spinner->GetGameObject();
    AddLabel(connecting, "Line", "Connecting...", 40, INK, {600, 70}, {0, -90}, {0, 0, 0, 0});
    connecting->SetActive(false);
    view->_contentConnecting = connecting;
}

void WireTutorialSkip(Parts& p) {
    auto* view = static_cast<TutorialSkipView*>(p.popup);
    view->_btnContinue = AddWideButton(p.panel, "BtnContinue", "green", "Keep learning", {300, 112},
                                       {-165, -150}, 40, nullptr);
    view->_btnSkip = AddWideButton(p.panel, "BtnSkip", "orange", "Skip", {300, 112}, {165, -150}, 46,
                                   "Sprites/UI/icon_play");
}

void WireWin(Parts& p) {
    // This and most wire functions below only cast the popup to the type its row adds and pass the
    // panel on to a builder elsewhere. An Art frame such as this one has no title to pass.
    ProgressionTemplates::BuildWinView(static_cast<WinView*>(p.popup), p.panel);
}

void WireEndGame(Parts& p) {
    ProgressionTemplates::BuildEndGameView(static_cast<EndGameView*>(p.popup), p.panel, p.title);
}

void WireShop(Parts& p) {
    ProgressionTemplates::BuildShopView(static_cast<ShopView*>(p.popup), p.panel, p.title);
}

void WireUnlock(Parts& p) {
    ProgressionTemplates::BuildUnlockView(static_cast<UnlockView*>(p.popup), p.panel, p.title);
}

void WireSelectMap(Parts& p) {
    PreMatchTemplates::BuildSelectMapView(static_cast<SelectMapView*>(p.popup), p.panel);
}

void WireSelectAvatar(Parts& p) {
    PreMatchTemplates::BuildSelectAvatarView(static_cast<SelectAvatarView*>(p.popup), p.panel);
}

void WireMatchMaking(Parts& p) {
    PreMatchTemplates::BuildMatchMakingView(static_cast<MatchMakingView*>(p.popup), p.panel);
}

void WireSelectChallenge(Parts& p) {
    ChallengeTemplates::BuildSelectChallengeView(static_cast<SelectChallengeView*>(p.popup), p.panel);
}

void WireStageComplete(Parts& p) {
    ChallengeTemplates::BuildStageCompleteView(static_cast<StageCompleteView*>(p.popup), p.panel);
}

void WireDailyReward(Parts& p) {
    ProgressionTemplates::BuildDailyRewardView(static_cast<DailyRewardView*>(p.popup), p.panel, p.title);
}

void WireChallengeResult(Parts& p) {
    ChallengeTemplates::BuildChallengeResultView(static_cast<ChallengeResultView*>(p.popup), p.panel,
                                                 p.title);
}

void WireChallengeInfo(Parts& p) {
    // The line comes from the row's own text, "Complete the objective", and serves as the label
    // for the description. If the row lost that text, no label would be made and the view's field
    // would stay null.
    if (p.line) p.line->SetFontSize(48);  // the stage's goal, the one thing this dialog says
    static_cast<ChallengeInfoView*>(p.popup)->_textDescription = p.line;
}

// In the order the UI manager creates them.
const std::vector<DialogLook>& Dialogs() {
    // Fields follow the order of DialogLook. To add a dialog, add a row with its own path, view
    // type and wire function; Paths and Load pick it up from here. The list is built once and
    // never changed, so references to its rows stay valid.
    static const std::vector<DialogLook> dialogs = {
        {"Popups/ReviveView",
         "Revive?",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<ReviveView>,
         WireRevive},
        {"Popups/ShopView", "Shop", Frame::Large, nullptr, false, nullptr, {}, AddDialog<ShopView>, WireShop},
        {"Popups/MatchMakingView",
         "Matchmaking",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<MatchMakingView>,
         WireMatchMaking},
        {"Popups/PauseView",
         "Paused",
         Frame::Small,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<PauseView>,
         WirePause},
        {"Popups/SettingView",
         "Settings",
         Frame::Wide,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<SettingView>,
         WireSetting},
        {"Popups/WinView",
         nullptr,
         Frame::Art,
         "Sprites/UI/victory",
         false,
         nullptr,
         {1200, 640},
         AddDialog<WinView>,
         WireWin},
        {"Popups/UnlockView",
         "Unlocked!",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<UnlockView>,
         WireUnlock},
        {"Popups/SelectMapView",
         "Select Map",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<SelectMapView>,
         WireSelectMap},
        {"Popups/SelectAvatarView",
         "Select Avatar",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<SelectAvatarView>,
         WireSelectAvatar},
        {"Popups/RatingView",
         "Rate Bladefin",
         Frame::Small,
         nullptr,
         false,
         "Enjoying the game?",
         {},
         AddDialog<RatingView>,
         WireRating},
        {"Popups/SelectChallengeView",
         "Challenges",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<SelectChallengeView>,
         WireSelectChallenge},
        {"Popups/StageCompleteView",
         nullptr,
         Frame::Art,
         "Sprites/UI/stage_complete",
         false,
         nullptr,
         {1200, 520},
         AddDialog<StageCompleteView>,
         WireStageComplete},
        {"Popups/ChallengeResultView",
         "Stage Result",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<ChallengeResultView>,
         WireChallengeResult},
        {"Popups/ChallengeInfoView",
         "Objective",
         Frame::Small,
         "Sprites/UI/icon_challenge",
         false,
         "Complete the objective",
         {},
         AddDialog<ChallengeInfoView>,
         WireChallengeInfo},
        {"Popups/CheckInternetView",
         "No Connection",
         Frame::Small,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<ConnectionView>,
         WireCheckInternet},
        {"Popups/DailyRewardView",
         "Lucky Wheel",
         Frame::Large,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<DailyRewardView>,
         WireDailyReward},
        {"Popups/ConnectGGSView",
         "Leaderboard",
         Frame::Small,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<ConnectGGSView>,
         WireConnectGGS},
        {"Popups/TutorialSkipView",
         "Skip Tutorial?",
         Frame::Small,
         "Sprites/UI/joystick_handle",
         false,
         "You can learn to steer and boost in your first match",
         {},
         AddDialog<TutorialSkipView>,
         WireTutorialSkip},
        {"Popups/KeyPromptView",
         "Press a key",
         Frame::Small,
         nullptr,
         false,
         nullptr,
         {},
         AddDialog<KeyPromptView>,
         WireKeyPrompt},
    };
    return dialogs;
}

const DialogLook& EndGameLook() {
    // Has no path because it is never loaded by name. It must stay out of Dialogs for that reason:
    // Paths makes a string of every row's path, which a null pointer cannot give.
    static const DialogLook look{nullptr, "Results", Frame::Large,           nullptr,    false,
                                 nullptr, {},        AddDialog<EndGameView>, WireEndGame};
    return look;
}

// Root (stretched, the dialog component), mask, panel with its picture, title ribbon, content and
// close button.
GameObject* BuildDialog(const DialogLook& d, const std::string& name, GameObject* parent, bool hidden) {
    GameObject* root = CreateUiObject(name, parent);
    // Load passes false, since its holder is inactive already and keeps the hooks from running.
    // The template's own active flag thus stays on.
    if (hidden) root->SetActive(false);  // its hooks wait for the first showing
    RectTransform* rootRt = Stretch(root);
    Popup* popup = d.add(root);
    popup->_rectTransform = rootRt;

    // The mask is created before the panel so that it draws beneath it. It is also outside the
    // panel's alpha group, which lets Popup fade the dimming apart from the content.
    GameObject* maskObj = CreateUiObject("Mask", root);
    Stretch(maskObj);
    auto* mask = maskObj->AddComponent<Image>();
    mask->SetColor(MASK_COLOR);  // clicks stop here: the dialog is modal
    popup->_mask = mask;

    const FrameLook& look = LookOf(d.frame);
    const bool art = d.frame == Frame::Art;
    // Only an Art frame takes its size from the row; an artSize given to another frame has no
    // effect.
    const Vec2 size = art ? d.artSize : look.size;
    GameObject* panel = CreateUiObject("Panel", root);
    Place(panel, {0.5f, 0.5f}, size, {0, 0});
    popup->_panel = panel->AddComponent<AlphaGroup>();

    Parts parts{popup, panel, nullptr, nullptr, &look};
    if (art) {
        Image* pic = AddImage(panel, "Picture", d.picture, size, {0, 0});
        pic->SetRaycastTarget(true);
        Stretch(pic->GetGameObject());
    } else {
        Image* back = AddImage(panel, "Back", look.sprite, size, {0, 0});
        back->SetRaycastTarget(true);
        // The large and the wide frame stretch the same sprite to 1000 by 680 and 1440 by 920,
        // which differ in proportion, so the aspect cannot be kept.
        back->SetPreserveAspect(false);
        Stretch(back->GetGameObject());
        // Anchored to the middle of the panel's top edge and 6 below it, so the ribbon straddles
        // the edge at any panel height.
        Image* ribbon = AddImage(panel, "Header", "Sprites/UI/panel_header", look.ribbon, {0, -6}, {0.5f, 1});
        parts.title = AddLabel(ribbon->GetGameObject(), "Title", d.title ? d.title : "", look.titleSize,
                               {1, 1, 1, 1}, {look.ribbon.x - 120, look.ribbon.y}, {0, 8}, TITLE_SHADOW);
        if (d.picture) {
            const float s = look.iconSize;
            if (d.medallion) {
                AddImage(panel, "Badge", "Sprites/UI/button_round_blue", {s, s}, {0, look.iconY});
                // The icon takes 0.66 of the badge: on a Small frame a badge of 160 holds an icon
                // of about 106.
                AddImage(panel, "Icon", d.picture, {s * 0.66f, s * 0.66f}, {0, look.iconY + 6});
            } else {
                AddImage(panel, "Icon", d.picture, {s, s}, {0, look.iconY});
            }
        }
        if (d.line) {
            // Leaves 70 free on each side, so a Small frame gives the text 580 of its 720 before
            // it wraps.
            parts.line = AddLabel(panel, "Line", d.line, look.lineSize, INK, {size.x - 140, 110},
                                  {0, look.lineY}, {0, 0, 0, 0});
            parts.line->SetWrap(true);
        }
    }
    // Picture dialogs close themselves when their animation is over.
    if (!art)
        popup->_btnClose =
            AddIconButton(panel, "BtnClose", "Sprites/UI/icon_close", {104, 104}, {-34, -34}, {1, 1});
    // Comes last because wiring relies on everything above: the title and line in parts, the close
    // button that the revive dialog switches off, and the order of the panel's children.
    if (d.wire) d.wire(parts);
    return root;
}

GameObject* BuildToast(GameObject* parent) {
    GameObject* root = CreateUiObject("Toast", parent);
    Place(root, {0.5f, 0.5f}, {720, 110}, {0, 0});
    auto* toast = root->AddComponent<Toast>();
    toast->_canvasGroup = root->AddComponent<AlphaGroup>();
    toast->_canvasGroup->SetBlocksRaycasts(false);  // a message never takes a tap
    // The pill grows with the message.
    auto* row = root->AddComponent<HorizontalLayoutGroup>();
    // The padding is added to the text's width on both sides: a message 400 wide gives a pill of
    // 512. The width of 720 set above is only a starting value.
    row->SetPadding({56, 56, 0, 0});
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    row->SetControlChildSize(true);
    auto* fit = root->AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Image* back = AddImage(root, "Back", "Sprites/UI/hud_toast", {720, 110}, {0, 0});
    back->SetPreserveAspect(false);
    Stretch(back->GetGameObject());
    // Without this the group would set the background beside the text as a second item; ignored,
    // it stays stretched over the whole pill. It is made before the label, so the text draws on
    // top.
    back->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    GameObject* label = CreateUiObject("Text", root);
    Place(label, {0.5f, 0.5f}, {600, 60}, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(38);
    text->SetBold(true);
    toast->_text = text;
    return root;
}

constexpr float BANNER_SCALE = 0.6f;

GameObject* BuildBanner(GameObject* parent, const char* name, const char* spritePrefix, int count, Vec2 size,
                        float y, BannerText* (*add)(GameObject*)) {
    GameObject* root = CreateUiObject(name, parent);
    root->SetActive(false);  // shown by the UI manager
    Place(root, {0.5f, 0.5f}, size, {0, y});
    // The event banner under the clock, the combo above the controls, either moving when the
    // player's fish or the other banner is in the way (BannerLayout).
    root->GetTransform().SetLocalScale({BANNER_SCALE, BANNER_SCALE, 1});
    BannerText* banner = add(root);
    banner->_preferredY = y;
    // Sprites are numbered from 0, so a count of 5 with "Sprites/UI/combo_" names combo_0 to
    // combo_4. The count must be at least 1, because the image below starts with the first entry.
    for (int i = 0; i < count; ++i) banner->_listTextCombo.push_back(spritePrefix + std::to_string(i));
    Image* img = AddImage(root, "Image", banner->_listTextCombo.front(), size, {0, 0});
    img->SetPreserveAspect(false);
    banner->_imgCombo = img;
    return root;
}

template <class T>
BannerText* AddBanner(GameObject* obj) {
    // Does for banners what AddDialog does for dialogs: the type is fixed in a function pointer
    // that BuildBanner can call.
    return obj->AddComponent<T>();
}

// ---- the template store: one inactive holder per engine ----

struct Store {
    // Kept only to be compared with the current engine, never followed, so it may outlive the
    // engine it names.
    Engine* engine = nullptr;
    Ref<GameObject> holder;
    std::unordered_map<std::string, Ref<GameObject>> built;
};

Store& TheStore() {
    // Made on the first call and shared by Holder and Load; it lasts for the whole process, longer
    // than a single engine may.
    static Store store;
    return store;
}

GameObject* Holder() {
    Store& s = TheStore();
    Engine& e = Engine::Current();
    if (s.engine != &e || !s.holder) {
        // A new engine, or a holder that is gone, makes the stored templates useless, so the whole
        // store is dropped and Load builds each again when asked.
        s = Store{};
        s.engine = &e;
        GameObject* h = e.CreateGameObject("PopupTemplates");
        h->SetActive(false);     // templates never run; their copies do
        e.DontDestroyOnLoad(h);  // the toast is copied long after the scene that built it
        s.holder = h;
    }
    return s.holder.Get();
}

std::string NameOf(std::string_view path) {
    // "Popups/ShopView" gives "ShopView"; a path without a slash is used whole.
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

namespace PopupTemplates {

const std::vector<std::string>& Paths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        // Keeps the table's order and puts the toast last. The banners, the end-game view and the
        // resume block are left out, as they have builders of their own and Load does not know
        // them.
        for (const DialogLook& d : Dialogs()) out.emplace_back(d.path);
        out.emplace_back(TOAST_PATH);
        return out;
    }();
    return paths;
}

GameObject* Load(std::string_view resourcePath) {
    const DialogLook* look = nullptr;
    for (const DialogLook& d : Dialogs())
        if (resourcePath == d.path) look = &d;
    // An unknown path is turned away before the holder is touched, so it leaves neither an object
    // nor an empty slot behind. The toast is the one valid path without a row.
    if (!look && resourcePath != TOAST_PATH) {
        Log::Warning("PopupTemplates: no template at \"" + std::string(resourcePath) + "\"");
        return nullptr;
    }
    // Must come before the slot is taken: Holder may replace the whole store, and a reference into
    // the old map would then dangle.
    GameObject* holder = Holder();
    Ref<GameObject>& slot = TheStore().built[std::string(resourcePath)];
    // The slot is empty on the first request and also when the template has since been destroyed;
    // both cases build it anew. Callers share the returned object, so they should copy it rather
    // than change it.
    if (GameObject* ready = slot.Get()) return ready;
    GameObject* made = look ? BuildDialog(*look, NameOf(resourcePath), holder, false) : BuildToast(holder);
    slot = made;
    return made;
}

GameObject* BuildTextCombo(GameObject* parent) {
    // The combo's y is below the middle and the event banner's above it, so their preferred places
    // do not overlap: the combo's top is at -201, the event's bottom at 206.
    return BuildBanner(parent, "TextCombo", "Sprites/UI/combo_", 5, {1000, 280}, -285, AddBanner<TextCombo>);
}

GameObject* BuildTextEvent(GameObject* parent) {
    return BuildBanner(parent, "TextEvent", "Sprites/UI/event_", 4, {1100, 280}, 290, AddBanner<TextEvent>);
}

GameObject* BuildEndGameView(GameObject* parent) {
    // The parent here is not the inactive holder, so the view has to be switched off before its
    // component is added.
    return BuildDialog(EndGameLook(), "EndGameView", parent, true);
}

GameObject* BuildResumeBlock(GameObject* parent) {
    GameObject* root = CreateUiObject("ResumeBlock", parent);
    root->SetActive(false);  // the countdown starts when the arena shows it
    Stretch(root);
    auto* block = root->AddComponent<ResumeBlock>();
    // The dim takes every tap, so nothing (the pause button above all) runs the clock early.
    auto* dim = root->AddComponent<Image>();
    // Takes the shared mask colour but a lighter alpha of 0.45, so the arena stays visible during
    // the countdown.
    dim->SetColor({MASK_COLOR.r, MASK_COLOR.g, MASK_COLOR.b, 0.45f});
    // The words and the number stand beside the revived fish, not over it (ResumeBlock picks the side).
    GameObject* content = CreateUiObject("Content", root);
    // Starts on the left of the middle; this is only the first position.
    Place(content, {0.5f, 0.5f}, {640, 560}, {-ResumeBlock::SIDE_X, 0});
    block->_content = content;
    AddLabel(content, "LbGetReady", "Get ready!", 64, {1, 1, 1, 1}, {640, 100}, {0, 190}, LABEL_SHADOW);
    block->_textTime =
        AddLabel(content, "TextTime", "3", 300, {1, 1, 1, 1}, {500, 360}, {0, -50}, {0, 0, 0, 0});
    return root;
}

UIManager* BuildUIManager(GameObject* parent) {
    GameObject* root = CreateUiObject("UIManager", parent);
    Stretch(root);
    auto* ui = root->AddComponent<UIManager>();
    // The event banner keeps its lane; the combo banner gives way.
    auto* lanes = root->AddComponent<BannerLayout>();
    // The order in the list counts: the event banner comes first and so has priority. Both are
    // read from the UI manager here, so they have to exist by the time AddComponent returns.
    lanes->_banners = {Ref<BannerText>(ui->_textEvent.Get()), Ref<BannerText>(ui->_textCombo.Get())};
    return ui;
}

}  // namespace PopupTemplates
