/*
 * Builds the content of the win, results, shop, unlock and lucky wheel dialogs in code, under a
 * panel the caller passes in. Small helpers create the pictures, texts and buttons; the Build
 * functions combine them and store the parts a view needs later in that view's fields. Later
 * siblings are drawn over earlier ones, so the order of creation decides what covers what.
 * Positions are offsets from the parent's centre unless an anchor is given. Texts, fill amounts
 * and active flags set here are starting values, to be changed through the stored pointers.
 */
#include "progression/ProgressionTemplates.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "arena/fish/FishHead.h"
#include "arena/templates/Templates.h"
#include "engine/render/skeletal_animation.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "progression/DailyRewardView.h"
#include "progression/EndGameView.h"
#include "progression/ItemPictures.h"
#include "progression/ItemShop.h"
#include "progression/PlayerModelInfo.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "shell/SFXManager.h"

using namespace engine;

namespace {

constexpr Color INK{0.10f, 0.11f, 0.23f, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD{1.0f, 0.80f, 0.22f, 1};
constexpr Vec2 MIDDLE{0.5f, 0.5f};

// Both anchors are put on the same point, so the size delta is the object's actual size and the
// position is the distance from that point of the parent to the object's pivot. The object must
// already have a RectTransform, as the result isn't checked.
RectTransform* Place(GameObject* obj, Vec2 anchor, Vec2 size, Vec2 pos, Vec2 pivot = MIDDLE) {
    auto* rt = obj->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// The position leads to the child's centre, since Place falls back to the middle pivot. A caller
// that needs another pivot sets it afterwards, which shifts the rectangle around the same point.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor = MIDDLE) {
    GameObject* obj = CreateUiObject(name, parent);
    Place(obj, anchor, size, pos);
    return obj;
}

// Pictures take no taps by default, so an icon laid over a button lets the tap through to it.
// Aspect is kept too; callers whose art must fill its exact rectangle, such as the bars, turn that
// off on the returned image.
Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
               Vec2 anchor = MIDDLE) {
    auto* img = Node(parent, name, size, pos, anchor)->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

// There is no anchor parameter, so a label is placed from its parent's centre. The alignment works
// inside the given size, which makes the box width matter for left- and right-aligned texts.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            Vec2 size, Vec2 pos, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = Node(parent, name, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(color);
    t->SetAlignment(align);
    return t;
}

// Starts from Picture and reverses two of its defaults: the art fills the whole rectangle, and the
// image takes taps, which the Button on the same object depends on. Children added to the button
// later are drawn over its face.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size,
                   Vec2 pos, Vec2 anchor = MIDDLE) {
    Image* img = Picture(parent, name, sprite, size, pos, anchor);
    img->SetPreserveAspect(false);
    img->SetRaycastTarget(true);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(img);
    b->SetPressedScale(0.92f);
    return b;
}

// A round button with an icon: home, map, fast-forward.
Button* RoundButton(GameObject* parent, const std::string& name, const std::string& back,
                    const std::string& icon, float size, Vec2 pos) {
    Button* b = MakeButton(parent, name, back, {size, size}, pos);
    // The icon grows with the button, so a 130 button gets a 71.5 icon, while the lift of 4 above
    // the centre stays fixed.
    Picture(b->GetGameObject(), "Icon", icon, {size * 0.55f, size * 0.55f}, {0, 4});
    return b;
}

// The size delta equals the panel's size only while its anchors coincide; with stretched anchors
// the same call would add to the parent's size instead.
void ResizePanel(GameObject* panel, Vec2 size) {
    panel->GetComponent<RectTransform>()->SetSizeDelta(size);
}

}  // namespace

namespace ProgressionTemplates {

// ---- the victory picture ----

void BuildWinView(WinView* view, GameObject* panel) {
    // No picture is created here: the channels below name their target "Picture", so the panel
    // needs an object of that name for the clip to move anything.
    auto* anim = panel->AddComponent<SkeletalAnimation>();
    // The picture bursts in and settles, with a little swing.
    AnimationClip clip;
    clip.name = WinView::ANIMATION;
    clip.duration = 1.2f;
    // X and Y share these keys, so the picture keeps its proportions. The last key sits at the
    // clip's duration, 1.2 s, with scale 1 and, in the rotation channel, angle 0, so the clip ends
    // on the rest pose. When the duration changes, the last keys have to move with it.
    const std::vector<AnimKey> scale = {
        {0, 0.3f}, {0.35f, 1.12f}, {0.6f, 0.96f}, {0.85f, 1.03f}, {1.2f, 1.0f}};
    clip.channels.push_back({"Picture", AnimProperty::ScaleX, scale});
    clip.channels.push_back({"Picture", AnimProperty::ScaleY, scale});
    clip.channels.push_back(
        {"Picture", AnimProperty::Rotation, {{0, -8}, {0.35f, 4}, {0.6f, -2}, {0.85f, 1}, {1.2f, 0}}});
    // The clip is moved away here, so its name, duration and channels must be complete before this
    // call.
    anim->AddClip(std::move(clip));
    view->_animation = anim;
}

// ---- the results ----

namespace {

// Takes the head pictures from a descriptor and keeps them as a list on the FishHead. When the
// descriptor can't be read, or its "sprites" isn't an array, the list stays empty and the template
// comes back without a sprite.
GameObject* BuildHeadTemplate(GameObject* parent) {
    GameObject* root = Node(parent, "FishHeadUI", {60, 40}, {0, 0});
    root->SetActive(false);  // a template: copies are made active
    auto* head = root->AddComponent<FishHead>();
    std::optional<nlohmann::json> d = Templates::ReadDescriptor("Models/Effects/fish_head");
    // An entry that isn't a string still takes a slot, so the entries after it keep the index they
    // have in the descriptor.
    if (d && d->contains("sprites") && (*d)["sprites"].is_array())
        for (const auto& s : (*d)["sprites"])
            head->_listHead.push_back(s.is_string() ? s.get<std::string>() : std::string());
    auto* img = root->AddComponent<Image>();
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    if (!head->_listHead.empty()) img->SetSprite(head->_listHead.front());
    head->_uiHead = img;
    return root;
}

PlayerModelInfo* BuildPreview(GameObject* parent, Vec2 pos, float scale) {
    GameObject* root = Node(parent, "PlayerModel", {200, 200}, pos);
    root->GetTransform().SetLocalScale({scale, scale, 1});
    auto* info = root->AddComponent<PlayerModelInfo>();
    info->_listAnim = ItemPictures::FishSkeletons();
    // One weapon slot per skeleton, in the same order, so one index serves both lists. A change to
    // _listAnim has to be carried over here.
    for (const ItemPictures::FishSkeleton& s : info->_listAnim) info->_listPosWeapon.push_back(s.weaponSlot);
    Image* weapon = Picture(root, "Weapon", "", {140, 56}, {90, 0});
    weapon->SetPreserveAspect(false);
    info->_imgWeapon = weapon;
    // The heads run along the blade from where it meets the snout.
    GameObject* layout = Node(root, "Heads", {640, 100}, {90, 0});
    // Moving the pivot to the left edge makes x = 90 the row's left end instead of its middle. The
    // scale below then shrinks the row towards that end, so its 640 units cover 352 to the right
    // of it.
    layout->GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    layout->GetTransform().SetLocalScale({0.55f, 0.55f, 1});  // the heads' pictures are drawn large
    auto* row = layout->AddComponent<HorizontalLayoutGroup>();
    // The negative spacing lets neighbouring heads overlap by 22 units, about 12 once the row's
    // scale is applied.
    row->SetSpacing(-22);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    info->_layout = layout;
    return info;
}

}  // namespace

void BuildEndGameView(EndGameView* view, GameObject* panel, Text* title) {
    ResizePanel(panel, {1500, 900});
    (void)title;
    // The way out is one of the buttons below.
    if (Button* close = view->_btnClose.Get()) close->GetGameObject()->SetActive(false);

    // Left: how the match went, and the fish with what it carried.
    view->_lbRank = Label(panel, "LbRank", "Highest Rank: 1", 50, INK, {620, 70}, {-380, 270});
    view->_lbKill = Label(panel, "LbKill", "Total Kills: 0", 50, INK, {620, 70}, {-380, 195});
    Picture(panel, "PreviewBack", "Sprites/UI/panel_small", {640, 330}, {-380, -20})
        ->SetColor({1, 1, 1, 0.35f});
    // The preview sits left of the middle of its back, which spans -700 to -60, so that the weapon
    // and the row of heads have room on its right.
    view->_playerModel = BuildPreview(panel, {-500, -20}, 1.1f);

    // Right: what comes next and how far the level has got.
    GameObject* unlock = Node(panel, "PanelUnlock", {700, 640}, {340, 10});
    view->_panelUnlock = unlock;
    Label(unlock, "LbNext", "Next unlock", 40, INK, {600, 60}, {0, 260});
    Picture(unlock, "UnlockGlow", "Sprites/Effects/particle_soft", {300, 300}, {0, 120})
        ->SetColor({1, 0.9f, 0.5f, 0.7f});
    // The holder carries the enlargement, so the image inside is sized in its own units: 200 wide
    // shows as 360. Code that resizes the image must reckon with this factor of 1.8.
    GameObject* holder = Node(unlock, "Picture", {10, 10}, {0, 120});
    holder->GetTransform().SetLocalScale({1.8f, 1.8f, 1});
    Image* next = Picture(holder, "ImgFishUnlock", "", {200, 200}, {0, 0});
    next->SetPreserveAspect(false);
    view->_imgFishUnlock = next;
    view->_lbFishName = Label(unlock, "LbFishName", "", 44, INK, {600, 60}, {0, -10});
    Image* badge = Picture(unlock, "LevelBadge", "Sprites/UI/hud_level_badge", {110, 110}, {230, 190});
    view->_lbNextLevel = Label(badge->GetGameObject(), "LbNextLevel", "1", 44, WHITE, {100, 70}, {0, 2});
    Label(unlock, "LbLv", "Lv.", 28, INK, {80, 40}, {230, 260});

    // The level bar, with the fish icon the heads fly to at its left end.
    Image* barBack = Picture(unlock, "BarBack", "Sprites/UI/progress_back", {560, 56}, {30, -110});
    barBack->SetPreserveAspect(false);
    Image* fill = Picture(barBack->GetGameObject(), "BarFill", "Sprites/UI/progress_fill", {560, 56}, {0, 0});
    fill->SetPreserveAspect(false);
    // Progress is shown by revealing part of the fill, not by resizing it: a fill amount of 0.4
    // shows 224 of the 560 units.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    view->_imgProgression = fill;
    // Added after the fill, under the same parent, so the numbers stay on top as the bar fills.
    view->_lbProgression =
        Label(barBack->GetGameObject(), "LbProgression", "0/5", 36, WHITE, {300, 56}, {0, 0});
    // The bar is 560 wide around x = 30, which puts its left end at -250; the icon centred at -270
    // overlaps that end.
    Image* icon = Picture(unlock, "IcFish", "Sprites/UI/icon_fishhead", {100, 100}, {-270, -110});
    view->_icFish = icon->GetGameObject();

    // Fast-forward beside the bar; the bonus offer under it.
    Button* skip = RoundButton(unlock, "BtnSkip", "Sprites/UI/button_round_orange", "Sprites/UI/icon_play",
                               96, {-40, -225});
    Label(skip->GetGameObject(), "LbSkip", "x5", 30, INK, {90, 40}, {0, -62});
    // Starts hidden together with its label. ResultsPilot presses this button only while it is
    // active and the results are counting.
    skip->GetGameObject()->SetActive(false);
    view->_btnSkip = skip->GetGameObject();
    Button* ads = MakeButton(unlock, "BtnAds", "Sprites/UI/button_green", {300, 110}, {180, -235});
    Picture(ads->GetGameObject(), "IconAds", "Sprites/UI/icon_ads", {70, 70}, {-95, 4});
    // Entry 0 is the amount on the button itself, entry 1 the small one over the bonus head. Both
    // hang below the button, so they disappear with it.
    view->_textAdsReward.emplace_back(
        Label(ads->GetGameObject(), "LbReward", "+0", 46, WHITE, {150, 80}, {30, 4}));
    Image* bonus = Picture(ads->GetGameObject(), "BonusHead", "Sprites/UI/icon_fishhead", {64, 64}, {110, 4});
    view->_textAdsReward.emplace_back(
        Label(bonus->GetGameObject(), "LbRewardBadge", "+0", 26, GOLD, {90, 40}, {0, 48}));
    ads->GetGameObject()->SetActive(false);
    view->_btnAds = ads->GetGameObject();

    // The ways on, in a row that stays centred when the map button is hidden.
    GameObject* row = Node(panel, "Buttons", {900, 150}, {0, -355});
    auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
    rowLayout->SetSpacing(40);
    rowLayout->SetChildAlignment(TextAnchor::MiddleCenter);
    // The zero positions in this row don't matter: the layout group arranges the children in the
    // order they are created, home, replay, map.
    view->_btnHome =
        RoundButton(row, "BtnHome", "Sprites/UI/button_round_blue", "Sprites/UI/icon_home", 130, {0, 0})
            ->GetGameObject();
    Button* replay = MakeButton(row, "BtnReplay", "Sprites/UI/button_green", {380, 140}, {0, 0});
    Picture(replay->GetGameObject(), "Icon", "Sprites/UI/icon_replay", {70, 70}, {-120, 6});
    Label(replay->GetGameObject(), "LbReplay", "Replay", 52, WHITE, {240, 90}, {35, 6});
    view->_btnReplay = replay->GetGameObject();
    view->_btnMap =
        RoundButton(row, "BtnMap", "Sprites/UI/button_round_blue", "Sprites/UI/icon_map", 130, {0, 0})
            ->GetGameObject();

    // Kept under the panel, so the template lives as long as the dialog; being inactive, it isn't
    // drawn there.
    view->_prefFishHeadUI = BuildHeadTemplate(panel);
}

// ---- the shop ----

namespace {

constexpr Vec2 CARD{330, 460};

// The layers go from back to front: gold back, item picture, lock, then pills and texts. The
// selected, locked, ad and trying layers are all left switched on, so a copy shows every state at
// once until those that don't apply are turned off.
GameObject* BuildCard(GameObject* parent) {
    Button* button = MakeButton(parent, "ItemShop", "Sprites/UI/card_normal", CARD, {0, 0});
    GameObject* root = button->GetGameObject();
    root->SetActive(false);  // the template; the shop makes active copies
    auto* card = root->AddComponent<ItemShop>();

    // Selected: the gold card behind everything, its check in the corner.
    GameObject* selected = Node(root, "IcSelected", CARD, {0, 0});
    selected->GetComponent<RectTransform>()->StretchToParent();
    Picture(selected, "Back", "Sprites/UI/card_selected", CARD, {0, 0})
        ->GetGameObject()
        ->GetComponent<RectTransform>()
        ->StretchToParent();
    // Anchored to the card's top right corner: the centre of the check lies 14 units in from both
    // edges, so at 84 across it sticks out by 28.
    Picture(selected, "Check", "Sprites/UI/icon_selected", {84, 84}, {-14, -14}, {1, 1});
    card->_icSelected = selected;

    GameObject* holder = Node(root, "Picture", {10, 10}, {0, 55});
    Image* pic = Picture(holder, "ImgItem", "", {200, 200}, {0, 0});
    pic->SetPreserveAspect(false);
    card->_imgItem = pic;

    // The lock dims the picture; the name and the texts below stay readable over it.
    GameObject* lock = Picture(root, "LockedMask", "Sprites/UI/card_locked", CARD, {0, 0})->GetGameObject();
    lock->GetComponent<RectTransform>()->StretchToParent();
    Picture(lock, "IconLock", "Sprites/UI/icon_lock", {96, 96}, {0, 55});
    card->_lockedMask = lock;

    Image* namePill = Picture(root, "NamePill", "Sprites/UI/hud_toast", {250, 54}, {0, 186});
    namePill->SetPreserveAspect(false);
    card->_lbName = Label(namePill->GetGameObject(), "LbName", "", 30, WHITE, {240, 50}, {0, 2});
    Image* lvPill = Picture(root, "LevelPill", "Sprites/UI/hud_toast", {100, 44}, {-100, -45});
    lvPill->SetPreserveAspect(false);
    card->_lbRequire = Label(lvPill->GetGameObject(), "LbRequire", "Lv.0", 24, GOLD, {96, 40}, {0, 1});

    Text* info = Label(root, "LbInfo", "", 25, INK, {290, 120}, {0, -150});
    info->SetWrap(true);
    card->_lbInfo = info;
    // Lies on nearly the same spot as the info text and covers it when both are shown. It only
    // looks like a button: Picture leaves it out of tap detection, so a tap here goes to the
    // card's own Button.
    Image* action = Picture(root, "IcAds", "Sprites/UI/button_orange", {270, 92}, {0, -155});
    action->SetPreserveAspect(false);
    Picture(action->GetGameObject(), "Icon", "Sprites/UI/icon_ads", {60, 60}, {-92, 3});
    card->_lbUnlock = Label(action->GetGameObject(), "LbUnlock", "Unlock", 27, WHITE, {190, 60}, {30, 3});
    card->_icAds = action->GetGameObject();

    Image* trying = Picture(root, "LbTry", "Sprites/UI/hud_toast", {180, 50}, {0, 128});
    trying->SetPreserveAspect(false);
    Label(trying->GetGameObject(), "Text", "Trying", 30, GOLD, {190, 50}, {0, 2});
    card->_lbTry = trying->GetGameObject();
    return root;
}

}  // namespace

void BuildShopView(ShopView* view, GameObject* panel, Text* title) {
    ResizePanel(panel, {1720, 960});
    (void)title;

    // The names must keep step with SHOP_SECTION_COUNT: a count above three would leave null
    // entries, which the string joins below can't take.
    static const char* const TABS[SHOP_SECTION_COUNT] = {"Fish", "Weapons", "Trails"};
    for (int i = 0; i < SHOP_SECTION_COUNT; ++i) {
        // Subtracting 1 centres three tabs, at x = -360, 0 and 360. Another number of sections
        // needs another offset.
        const Vec2 at{(static_cast<float>(i) - 1) * 360.0f, 300};
        Button* tab =
            MakeButton(panel, std::string("Tab") + TABS[i], "Sprites/UI/tab_selected", {320, 116}, at);
        // The plain tab covers the selected look of every tab but the one shown.
        Image* mask = Picture(tab->GetGameObject(), "Mask", "Sprites/UI/tab", {320, 116}, {0, 0});
        mask->SetPreserveAspect(false);
        // Created after the mask, so the name shows whether the mask is on or off.
        Label(tab->GetGameObject(), "Label", TABS[i], 44, WHITE, {300, 100}, {0, 4});
        // Tabs, masks and the scroll lists below are stored by section number, so one index picks
        // all three.
        view->_listTabButton[static_cast<size_t>(i)] = tab->GetGameObject();
        view->_listMaskButton[static_cast<size_t>(i)] = mask->GetGameObject();
    }

    for (int i = 0; i < SHOP_SECTION_COUNT; ++i) {
        // The lists lie on the same spot and are all left active here, so one of them has to be
        // picked before they make sense on screen.
        GameObject* viewport = Node(panel, std::string("Scroll") + TABS[i], {1480, 520}, {0, -95});
        auto* back = viewport->AddComponent<Image>();  // catches the drags between the cards
        back->SetColor({INK.r, INK.g, INK.b, 0.05f});
        auto* list = viewport->AddComponent<ScrollList>();
        GameObject* content = CreateUiObject("Content", viewport);
        auto* crt = content->GetComponent<RectTransform>();
        // The content hangs on the viewport's left edge: the anchors stretch it to the full
        // height, while the width starts at 0 and comes from the fitter below. The left pivot
        // makes it grow to the right only.
        crt->SetAnchors({0, 0}, {0, 1});
        crt->SetPivot({0, 0.5f});
        crt->SetSizeDelta({0, 0});
        auto* row = content->AddComponent<HorizontalLayoutGroup>();
        row->SetSpacing(28);
        row->SetPadding({20, 20, 20, 20});
        row->SetChildAlignment(TextAnchor::MiddleLeft);
        // The fitter takes the width the layout group asks for. Four cards need 4 * 330 + 3 * 28 +
        // 2 * 20 = 1444 and fit the 1480 wide viewport; a fifth makes it 1802, and the row has to
        // scroll.
        content->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        list->SetContent(crt);
        view->_scrollViews[static_cast<size_t>(i)] = list;
    }

    // The viewport ends at x = -740 and 740. A 104 wide button centred at 800 begins at 748, so
    // the arrows stay clear of the cards.
    view->_btnPrev = RoundButton(panel, "BtnPrev", "Sprites/UI/button_round_blue",
                                 "Sprites/UI/icon_arrow_left", 104, {-800, -70})
                         ->GetGameObject();
    view->_btnNext = RoundButton(panel, "BtnNext", "Sprites/UI/button_round_blue",
                                 "Sprites/UI/icon_arrow_right", 104, {800, -70})
                         ->GetGameObject();
    // The template hangs on the panel and not in a list's content, where it would sit among the
    // copies.
    view->_prefItemShop = BuildCard(panel);
}

// ---- the unlock dialog ----

void BuildUnlockView(UnlockView* view, GameObject* panel, Text* title) {
    ResizePanel(panel, {1000, 720});
    // A null title is allowed; _lbTitle then keeps the value it had.
    if (title) {
        title->SetFontSize(36);
        title->GetComponent<RectTransform>()->SetSizeDelta({640, 100});
        view->_lbTitle = title;
        // The title changes with every announcement: a drop shadow would keep the first one.
        if (GameObject* ribbon = title->GetGameObject()->Parent())
            if (GameObject* shadow = ribbon->FindChild("TitleShadow")) shadow->SetActive(false);
    }
    Picture(panel, "Glow", "Sprites/Effects/particle_soft", {440, 440}, {0, 80})
        ->SetColor({1, 0.9f, 0.5f, 0.8f});
    // At 2.2 the 200 wide picture shows at 440, the size of the glow behind it.
    GameObject* holder = Node(panel, "Picture", {10, 10}, {0, 80});
    holder->GetTransform().SetLocalScale({2.2f, 2.2f, 1});
    Image* pic = Picture(holder, "ImgItem", "", {200, 200}, {0, 0});
    pic->SetPreserveAspect(false);
    view->_imgItem = pic;
    Text* info = Label(panel, "LbDescription", "", 40, INK, {820, 110}, {0, -150});
    info->SetWrap(true);
    view->_lbDecription = info;

    // Claim and Confirm share one spot, and Confirm, created later, would cover Claim, so only one
    // of them may be shown at a time. ResultsPilot tells the two cases apart by whether Claim is
    // active.
    Button* claim = MakeButton(panel, "BtnClaim", "Sprites/UI/button_green", {400, 140}, {0, -275});
    Picture(claim->GetGameObject(), "IconAds", "Sprites/UI/icon_ads", {76, 76}, {-120, 6});
    Label(claim->GetGameObject(), "LbClaim", "Claim", 54, WHITE, {240, 90}, {40, 6});
    view->_btnClaim = claim->GetGameObject();
    Button* confirm = MakeButton(panel, "BtnConfirm", "Sprites/UI/button_green", {400, 140}, {0, -275});
    Label(confirm->GetGameObject(), "LbConfirm", "Confirm", 54, WHITE, {340, 90}, {0, 6});
    view->_btnConfirm = confirm->GetGameObject();
}

// ---- the lucky wheel ----

void BuildDailyRewardView(DailyRewardView* view, GameObject* panel, Text* title) {
    ResizePanel(panel, {1720, 940});
    (void)title;

    // The wheel in the middle: gift sectors at the top and bottom, 10 heads left and right.
    constexpr float WHEEL = 560;
    constexpr Vec2 WHEEL_POS{0, 70};
    // Frame, hub and pointer are children of the panel, not of the rotor, so they stand still
    // while the rotor turns. The rotor is created between them, which puts it over the frame and
    // under the hub and pointer.
    Picture(panel, "WheelFrame", "Sprites/UI/Wheel/wheel_frame", {WHEEL * 1.1f, WHEEL * 1.1f}, WHEEL_POS);
    GameObject* rotor = Node(panel, "Rotor", {WHEEL, WHEEL}, WHEEL_POS);
    view->_rotor = rotor;
    Picture(rotor, "Wheel", "Sprites/UI/Wheel/wheel", {WHEEL, WHEEL}, {0, 0});
    for (int i = 0; i < 2; ++i) {
        // Sector 0 at the top, sector 2 at the bottom; each picture faces out from the hub.
        GameObject* slot = Node(rotor, "GiftSector" + std::to_string(i * 2), {10, 10}, {0, 0});
        // The slot sits on the hub and carries the rotation, while its pictures are offset by 560
        // * 0.31 = 173.6 along its own up axis. At 0 degrees that is above the hub; at 180 it is
        // below, with the picture upside down.
        slot->GetTransform().SetLocalRotation(i * 180.0f);
        Image* gift = Picture(slot, "Gift", "Sprites/UI/Wheel/gift", {130, 130}, {0, WHEEL * 0.31f});
        // Index i in both lists means sector 2 * i. The gift and the heads picture share one
        // place, so showing one calls for hiding the other; the gift is the one visible at first.
        view->_listGift.emplace_back(gift->GetGameObject());
        Image* heads =
            Picture(slot, "FishHead15", "Sprites/UI/Wheel/heads_15", {130, 130}, {0, WHEEL * 0.31f});
        heads->GetGameObject()->SetActive(false);
        view->_list15FishHead.emplace_back(heads->GetGameObject());
    }
    Picture(panel, "WheelHub", "Sprites/UI/Wheel/wheel_hub", {150, 150}, WHEEL_POS);
    // The wheel's top is at 70 + 280 = 350. The pointer's centre lies 10 above that, and at 102
    // high it reaches down to 309, over the rim.
    Picture(panel, "WheelPointer", "Sprites/UI/Wheel/wheel_pointer", {78, 102},
            {WHEEL_POS.x, WHEEL_POS.y + WHEEL * 0.5f + 10});

    // The spin buttons under the wheel, the free one and, while it cools down, the ad one.
    Button* daily = MakeButton(panel, "BtnSpinDaily", "Sprites/UI/button_green", {340, 110}, {-200, -310});
    Label(daily->GetGameObject(), "LbSpin", "Spin", 54, WHITE, {300, 90}, {0, 6});
    view->_btnSpinDaily = daily;
    GameObject* timeDaily = Node(panel, "TimeDaily", {360, 60}, {-200, -390});
    // The right-aligned caption ends at x = -20 and the left-aligned time begins at -10, so a time
    // of another width leaves the caption and the gap as they are.
    Label(timeDaily, "LbFree", "Free in", 30, INK, {150, 50}, {-95, 0}, TextAnchor::MiddleRight);
    view->_textTimeFree =
        Label(timeDaily, "TextTimeFree", "24:00:00", 34, INK, {190, 50}, {85, 0}, TextAnchor::MiddleLeft);
    timeDaily->SetActive(false);
    view->_timeDaily = timeDaily;
    Button* ads = MakeButton(panel, "BtnSpinAds", "Sprites/UI/button_orange", {340, 110}, {200, -310});
    Image* icAds = Picture(ads->GetGameObject(), "IcAds", "Sprites/UI/icon_ads", {66, 66}, {-120, 6});
    view->_icAds = icAds->GetGameObject();
    // Entry 0 is the text on the button, entry 1 the caption above it. Both hide with the button,
    // whereas TextTimeAds is a child of the panel and has to be switched separately.
    view->_listBtnText.emplace_back(
        Label(ads->GetGameObject(), "LbSpinAds", DailyRewardView::TEXT_SPIN, 44, WHITE, {230, 70}, {40, 6}));
    view->_textTimeAds = Label(panel, "TextTimeAds", "04:00:00", 34, INK, {360, 50}, {200, -390});
    view->_listBtnText.emplace_back(Label(ads->GetGameObject(), "LbSpinAdsCaption",
                                          DailyRewardView::TEXT_SPIN, 28, INK, {340, 40}, {0, 80}));
    view->_textTimeAds->GetGameObject()->SetActive(false);
    // The dialog starts with the free spin alone; the ad button and both time displays stay off
    // until something switches them on.
    ads->GetGameObject()->SetActive(false);
    view->_btnSpinAds = ads;

    // Left: the trails still to win, one at a time.
    GameObject* left = Node(panel, "LeftPanel", {440, 620}, {-620, 40});
    Image* leftBack = Picture(left, "Back", "Sprites/UI/panel_small", {440, 620}, {0, 0});
    leftBack->SetPreserveAspect(false);
    leftBack->SetColor({1, 1, 1, 0.45f});
    Label(left, "LbWin", "Win a trail!", 38, INK, {400, 56}, {0, 250});
    GameObject* holder = Node(left, "Picture", {10, 10}, {0, 80});
    Image* item = Picture(holder, "Item", "", {200, 200}, {0, 0});
    item->SetPreserveAspect(false);
    view->_item = item;
    view->_itemName = Label(left, "ItemName", "", 36, INK, {400, 56}, {0, -80});
    Text* info = Label(left, "Description", "", 26, INK, {380, 120}, {0, -170});
    info->SetWrap(true);
    view->_descriptionTxt = info;
    Button* next = MakeButton(left, "BtnNext", "Sprites/UI/icon_arrow_right", {70, 70}, {180, 80});
    Button* previous = MakeButton(left, "BtnPrevious", "Sprites/UI/icon_arrow_left", {70, 70}, {-180, 80});
    // The order counts for code that indexes this list: next comes first, then previous.
    view->_listBtnItemShop.emplace_back(next->GetGameObject());
    view->_listBtnItemShop.emplace_back(previous->GetGameObject());
    view->_leftPanel = left;

    // Right: how far the level has got and what it unlocks.
    GameObject* right = Node(panel, "RightPanel", {440, 620}, {620, 40});
    Image* rightBack = Picture(right, "Back", "Sprites/UI/panel_small", {440, 620}, {0, 0});
    rightBack->SetPreserveAspect(false);
    rightBack->SetColor({1, 1, 1, 0.45f});
    // Shifted left by 30 to make room for the level badge, whose left edge is at x = 117.
    Label(right, "LbNext", "Next unlock", 38, INK, {400, 56}, {-30, 250});
    Image* badge = Picture(right, "LevelBadge", "Sprites/UI/hud_level_badge", {96, 96}, {165, 250});
    view->_lbNextLevel = Label(badge->GetGameObject(), "LbNextLevel", "1", 38, WHITE, {90, 60}, {0, 2});
    GameObject* unlockHolder = Node(right, "Picture", {10, 10}, {0, 90});
    unlockHolder->GetTransform().SetLocalScale({2.2f, 2.2f, 1});
    Image* unlock = Picture(unlockHolder, "ImgItemUnlock", "", {200, 200}, {0, 0});
    unlock->SetPreserveAspect(false);
    view->_imgItemUnlock = unlock;
    view->_lbItemName = Label(right, "LbItemName", "", 36, INK, {400, 56}, {0, -60});
    // The bar begins at 40 - 160 = -120 and the fish icon ends at -165 + 40 = -125, so here the
    // icon stands beside the bar, while in the results it overlaps the bar's end.
    Image* barBack = Picture(right, "BarBack", "Sprites/UI/progress_back", {320, 50}, {40, -170});
    barBack->SetPreserveAspect(false);
    Image* fill = Picture(barBack->GetGameObject(), "BarFill", "Sprites/UI/progress_fill", {320, 50}, {0, 0});
    fill->SetPreserveAspect(false);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    view->_imgProgression = fill;
    view->_lbProgression =
        Label(barBack->GetGameObject(), "LbProgression", "0/5", 32, WHITE, {300, 50}, {0, 0});
    Image* icFish = Picture(right, "IcFish", "Sprites/UI/icon_fishhead", {80, 80}, {-165, -170});
    view->_icFish = icFish->GetGameObject();
    view->_rightPanel = right;
}

}  // namespace ProgressionTemplates
