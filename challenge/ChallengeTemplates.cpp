/*
 * Builds the widgets of the challenge list, the stage banner and the result dialog in code, and
 * stores them in the views' fields. Small helpers stack on each other: Node places an object,
 * Picture and Label add a graphic, and the button and bar helpers combine those. Positions are
 * offsets from the parent's centre, and later children are drawn over earlier ones, so the order
 * of creation matters. The builders set first texts and pictures only; the views fill in the real
 * state later. Each builder expects to run once per view.
 */
#include "challenge/ChallengeTemplates.h"

#include <string>

#include "challenge/ChallengeResultView.h"
#include "challenge/ItemChallenge.h"
#include "challenge/SelectChallengeView.h"
#include "challenge/StageCompleteView.h"
#include "core/Config.h"
#include "engine/render/skeletal_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_fit.h"
#include "progression/ItemPictures.h"

using namespace engine;

namespace {

constexpr Color INK{0.10f, 0.11f, 0.23f, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD{1.0f, 0.80f, 0.22f, 1};
constexpr Vec2 MIDDLE{0.5f, 0.5f};

// Anchors and pivot all sit in the middle, so pos is the distance between the two centres and size
// is the full width and height. Positive y is up: a card's name at 225 stands above its bar at
// -110.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
    GameObject* obj = CreateUiObject(name, parent);
    auto* rt = obj->GetComponent<RectTransform>();
    rt->SetAnchors(MIDDLE, MIDDLE);
    rt->SetPivot(MIDDLE);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return obj;
}

Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
               bool keepAspect = true) {
    auto* img = Node(parent, name, size, pos)->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(keepAspect);
    // Pictures let taps through, so an icon or overlay does not block the button beneath it.
    // MakeButton turns this back on for its own background.
    img->SetRaycastTarget(false);
    return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            Vec2 size, Vec2 pos) {
    auto* t = Node(parent, name, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size,
                   Vec2 pos) {
    // The background is stretched to the given size instead of keeping its proportions, so that
    // the whole area of the button is covered.
    Image* img = Picture(parent, name, sprite, size, pos, false);
    img->SetRaycastTarget(true);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(img);
    b->SetPressedScale(0.92f);
    return b;
}

// A wide button with an icon and a word.
Button* WordButton(GameObject* parent, const std::string& name, const std::string& sprite,
                   const std::string& icon, const std::string& word, Vec2 pos) {
    // The icon spans -144 to -80 and the word box -79 to 151, inside a half width of 165. A wider
    // icon or word box would make them overlap.
    Button* b = MakeButton(parent, name, sprite, {330, 120}, pos);
    GameObject* obj = b->GetGameObject();
    Picture(obj, "Icon", icon, {64, 64}, {-112, 6});
    Label(obj, "Word", word, 40, WHITE, {230, 80}, {36, 6});
    return b;
}

// A round button with an icon.
Button* RoundButton(GameObject* parent, const std::string& name, const std::string& back,
                    const std::string& icon, Vec2 pos) {
    // The icon's 72 units leave 29 free on the left and right of the 130 wide button.
    Button* b = MakeButton(parent, name, back, {130, 130}, pos);
    Picture(b->GetGameObject(), "Icon", icon, {72, 72}, {0, 4});
    return b;
}

// A bar of the progress pictures: the back, the fill the caller drives and a label over both.
Image* Bar(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Text** label, int fontSize) {
    // The back is the parent of both fill and label, so moving or hiding it takes the whole bar
    // along. The label pointer is written without a test and must not be null.
    Image* back = Picture(parent, name, "Sprites/UI/progress_back", size, pos, false);
    Image* fill = Picture(back->GetGameObject(), "Fill", "Sprites/UI/progress_fill", size, {0, 0}, false);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // Starts empty; the owner of the returned image sets a share from 0 to 1.
    fill->SetFillAmount(0);
    *label = Label(back->GetGameObject(), "Label", "", fontSize, WHITE, size, {0, 2});
    return fill;
}

void ResizePanel(GameObject* panel, Vec2 size) {
    panel->GetComponent<RectTransform>()->SetSizeDelta(size);
}

// The index is not checked here, so callers must pass a challenge that has an entry in the reward
// table.
std::string RewardPicture(int challenge) {
    return ItemPictures::WeaponPicture(Config::CHALLENGE_REWARD[static_cast<size_t>(challenge)], 2);
}

}  // namespace

namespace ChallengeTemplates {

void BuildSelectChallengeView(SelectChallengeView* view, GameObject* panel) {
    ResizePanel(panel, {1560, 820});
    constexpr float CARD_GAP = 490;
    // The row is centred on card 1: cards 0, 1 and 2 stand at -490, 0 and 490. At 440 wide they
    // leave gaps of 50, and the outer edges at 710 stay within the panel's half width of 780. A
    // fourth card would stand at 980, outside the panel.
    for (int c = 0; c < static_cast<int>(Config::CHALLENGE_REWARD.size()); ++c) {
        Button* button = MakeButton(panel, "ItemChallenge" + std::to_string(c), "Sprites/UI/card_normal",
                                    {440, 600}, {(c - 1) * CARD_GAP, -30});
        GameObject* card = button->GetGameObject();
        auto* item = card->AddComponent<ItemChallenge>();
        // The id ties the card to its challenge from here on, and the headless run also finds its
        // card by it.
        item->_challengeId = c;
        item->_selectChallengeView = view;
        item->_button = button;

        // Ids count from 0 but the player sees them from 1, so card 0 reads "Challenge 1".
        Label(card, "LbName", "Challenge " + std::to_string(c + 1), 50, INK, {400, 70}, {0, 225});
        Label(card, "LbReward", "Legendary weapon", 30, INK, {400, 44}, {0, 160});
        Image* weapon = Picture(card, "ImgReward", RewardPicture(c), {340, 180}, {0, 45});
        (void)weapon;
        Text* percent = nullptr;
        // Bar returns the fill and hands the label back through percent, which must be stored
        // after the call.
        item->_progressBar = Bar(card, "ProgressBar", {360, 58}, {0, -110}, &percent, 36);
        item->_textProgressBar = percent;
        Label(card, "LbStages", std::to_string(Config::MAX_CHALLENGE_STAGE) + " stages", 32, INK, {400, 50},
              {0, -190});

        // Over the card: a dark lock while the previous challenge is open, a gold check once done.
        Image* lock = Picture(card, "IcLock", "Sprites/UI/card_locked", {440, 600}, {0, 0}, false);
        Picture(lock->GetGameObject(), "Padlock", "Sprites/UI/icon_lock", {150, 150}, {0, 40});
        // Its word sits on a plate of its own over the progress bar, which would show through.
        Picture(lock->GetGameObject(), "LockedPlate", "Sprites/UI/progress_back", {380, 66}, {0, -110},
                false);
        // The plain index is right here, since it equals the shown number of the previous
        // challenge: card 1 is titled "Challenge 2" and asks for challenge 1.
        Label(lock->GetGameObject(), "LbLocked", "Finish challenge " + std::to_string(c), 34, WHITE,
              {400, 50}, {0, -110});
        // Hiding the lock hides its padlock, plate and word too, as they are its children. Lock
        // and check both start hidden until the card's state is known.
        lock->GetGameObject()->SetActive(false);
        item->_icLock = lock->GetGameObject();
        // The check sits in the top right corner: its right edge at 220 meets the card's edge, and
        // its top at 310 stands 10 above the card.
        Image* done = Picture(card, "IcCompleted", "Sprites/UI/icon_check", {120, 120}, {160, 250});
        done->SetColor(GOLD);
        done->GetGameObject()->SetActive(false);
        item->_icCompleted = done->GetGameObject();

        // Appends to the list, so a second build on the same view would leave two cards for each
        // challenge.
        view->_listChallenge.emplace_back(item);
    }
}

void BuildStageCompleteView(StageCompleteView* view, GameObject* panel) {
    auto* anim = panel->AddComponent<SkeletalAnimation>();
    // The banner slams in, overshoots and settles.
    AnimationClip clip;
    // The name is the view's own constant, so the clip is found under the name the view uses.
    clip.name = StageCompleteView::ANIMATION;
    clip.duration = 1.0f;
    // Each pair is a time in seconds and a scale. The picture starts at 1.8, dips to 0.9 at a
    // quarter second, swings to 1.06 and 0.98 and ends at exactly 1. Width and height share these
    // keys, so its proportions hold throughout.
    const std::vector<AnimKey> scale = {
        {0, 1.8f}, {0.25f, 0.9f}, {0.45f, 1.06f}, {0.7f, 0.98f}, {1.0f, 1.0f}};
    // The channels find their target by name: the panel needs a child called Picture for the
    // banner to move.
    clip.channels.push_back({"Picture", AnimProperty::ScaleX, scale});
    clip.channels.push_back({"Picture", AnimProperty::ScaleY, scale});
    // The tilt goes from 6 through -3 and 1 to 0 at 0.7, so the picture is level before the scale
    // has settled.
    clip.channels.push_back(
        {"Picture", AnimProperty::Rotation, {{0, 6}, {0.25f, -3}, {0.45f, 1}, {0.7f, 0}}});
    anim->AddClip(std::move(clip));
    view->_animation = anim;
}

void BuildChallengeResultView(ChallengeResultView* view, GameObject* panel, Text* title) {
    ResizePanel(panel, {1400, 860});
    // May be null; the view tests the title before it writes the result's text.
    view->_textResult = title;
    if (title) {
        // The title is "Stage Completed" or "Stage Failed": kept inside its ribbon, and without the
        // drop shadow, which would keep the first text.
        title->GetGameObject()->AddComponent<TextFit>()->SetMinScale(0.6f);
        if (GameObject* ribbon = title->GetGameObject()->Parent())
            if (GameObject* shadow = ribbon->FindChild("TitleShadow")) shadow->SetActive(false);
    }
    // A failure shows the reward on a plain card, a win on the gold one.
    view->_listFrameResult = {"Sprites/UI/card_normal", "Sprites/UI/card_selected"};

    // Left: the reward weapon in the frame of the result.
    Image* frame = Picture(panel, "IcResult", view->_listFrameResult[1], {430, 520}, {-410, 40}, false);
    view->_icResult = frame;
    Label(frame->GetGameObject(), "LbReward", "Reward", 40, INK, {400, 60}, {0, 200});
    view->_imgReward = Picture(frame->GetGameObject(), "ImgReward", RewardPicture(0), {380, 220}, {0, 10});
    Label(frame->GetGameObject(), "LbLegendary", "Legendary weapon", 30, INK, {400, 50}, {0, -190});

    // Right: the objective and the challenge's progress.
    Label(panel, "LbObjectiveTitle", "Objective", 38, INK, {700, 56}, {230, 230});
    view->_textObjective = Label(panel, "TextObjective", "", 48, INK, {760, 130}, {230, 160});
    // A long objective breaks into lines within its 760 by 130 box instead of running on in one
    // line.
    view->_textObjective->SetWrap(true);
    Label(panel, "LbProgressTitle", "Challenge progress", 38, INK, {700, 56}, {230, 50});
    Text* progress = nullptr;
    view->_progressBar = Bar(panel, "ProgressBar", {640, 70}, {230, -20}, &progress, 44);
    view->_textProgress = progress;

    // The next stage or a replay, the skip for an ad; then the challenge list, the shop and home.
    view->_btnNextStage = WordButton(panel, "BtnNextStage", "Sprites/UI/button_green", "Sprites/UI/icon_play",
                                     "Next", {60, -170});
    view->_btnReplay = WordButton(panel, "BtnReplay", "Sprites/UI/button_green", "Sprites/UI/icon_replay",
                                  "Replay", {60, -170});
    // Next to them with a gap of 20: the shared place ends at 225 and this button starts at 245.
    view->_btnSkip =
        WordButton(panel, "BtnSkip", "Sprites/UI/button_orange", "Sprites/UI/icon_ads", "Skip", {410, -170});
    // The lower row stands at 40, 230 and 420, so the 130 wide buttons keep gaps of 60. Their
    // lower edge at -395 stays inside the panel's -430.
    view->_btnChallengeSelect = RoundButton(panel, "BtnChallengeSelect", "Sprites/UI/button_round_blue",
                                            "Sprites/UI/icon_challenge", {40, -330});
    view->_btnShop =
        RoundButton(panel, "BtnShop", "Sprites/UI/button_round_orange", "Sprites/UI/icon_shop", {230, -330});
    view->_btnHome =
        RoundButton(panel, "BtnHome", "Sprites/UI/button_round_blue", "Sprites/UI/icon_home", {420, -330});
}

}  // namespace ChallengeTemplates
