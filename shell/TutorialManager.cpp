/*
 * Runs the tutorial as a chain of steps counted by _currentStep. OnReceiveTouch ends the current
 * step and starts the next; a timer calls it after the intro, the first touch of the stick ends
 * step 1, and a boost ends step 2. Step 3 finishes by itself and leads into the first match, while
 * SkipTutorial leaves for the home screen instead. TutorialIntro loops the opening clip meanwhile,
 * and Build creates the tutorial's own objects and looks up the arena's controls. The static hooks
 * find the running tutorial through the arena.
 */
#include "shell/TutorialManager.h"

#include <cmath>
#include <string>

#include "arena/ArenaManager.h"
#include "arena/fish/PlayerController.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "shell/GameManager.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"
#include "shell/UiParts.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float MASK_ALPHA = 0.62f;
constexpr float FLASH_SIZE = 1.45f;  // of the control it rings
constexpr Vec2 INTRO_Y{0, 70};
constexpr Vec2 HUNTER_SIZE{330, 210}, PREY_SIZE{300, 200}, BLADE_SIZE{190, 76};
constexpr float BLADE_AT = 215;  // the blade's centre ahead of the hunter's centre

// Prefers the arena's own reference and searches for a controller when that is unset. Callers must
// handle null, which is certain when there is no arena.
PlayerController* Controller() {
    ArenaManager* arena = ArenaManager::Find();
    if (!arena) return nullptr;
    if (arena->_playerController) return arena->_playerController.Get();
    return PlayerController::Find();
}

void LogEvent(const std::string& name) {
    FirebaseManager::Instance()->LogEvent(name);
}

engine::RectTransform* RectOf(GameObject* obj) {
    return obj ? obj->GetComponent<engine::RectTransform>() : nullptr;
}

// The highlight breathes a little, on real time, so it moves even while the game waits.
class TutorialFlash : public engine::Component {
public:
    float _phase = 0;
    TutorialFlash() = default;
    TutorialFlash(const TutorialFlash&) = default;
    void Update() override {
        _phase += engine::Time::UnscaledDeltaTime();
        // Swings between 0.93 and 1.07 of full size, about once every 1.26 s (2 pi / 5).
        const float s = 1.0f + 0.07f * std::sin(_phase * 5.0f);
        GetTransform().SetLocalScale({s, s, 1});
    }
};

// A smooth step from 0 to 1 that starts and ends at rest: 0.25 gives about 0.16, 0.5 gives 0.5.
// Input outside 0 to 1 is clamped, so the result holds at 1 after the end.
float EaseInOut(float t) {
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The intro's clip

void TutorialIntro::Play() {
    _time = 0;
    _cut = false;
    _playing = true;
    // Posed at once, so a restart does not show the last frame of the previous run.
    Pose();
}

void TutorialIntro::Update() {
    if (!_playing) return;
    _time += engine::Time::DeltaTime();
    if (_time >= CLIP_TIME) {
        // The overshoot is carried into the next loop to keep its rhythm. Clearing _cut brings the
        // prey back and lets the next cut fire.
        _time = std::fmod(_time, CLIP_TIME);
        _cut = false;
    }
    // _cut makes the slash happen once per loop, although the time stays past CUT_TIME for many
    // frames.
    if (!_cut && _time >= CUT_TIME) {
        _cut = true;
        if (TutorialManager* t = _tutorial.Get()) t->DoneAnimation();
    }
    Pose();
}

void TutorialIntro::Pose() {
    TutorialManager* t = _tutorial.Get();
    if (!t) return;
    // The hunter dashes in and swims on through; the prey drifts towards it until the cut.
    const float k = EaseInOut(_time / CUT_TIME);
    // Runs from 0 at the cut to 1 at the end of the clip.
    const float after = std::fmax(0.0f, _time - CUT_TIME) / (CLIP_TIME - CUT_TIME);
    // Both branches give HUNTER_CUT at the moment of the cut, so the hunter does not jump.
    // Afterwards a quarter sine lets it leave fast and slow down: halfway through the rest it has
    // covered about 0.71 of the way to HUNTER_ON.
    const float hunterX = _time < CUT_TIME
                              ? HUNTER_FROM + (HUNTER_CUT - HUNTER_FROM) * k
                              : HUNTER_CUT + (HUNTER_ON - HUNTER_CUT) * std::sin(after * 1.5708f);
    const float preyX = PREY_FROM + (PREY_CUT - PREY_FROM) * std::fmin(_time / CUT_TIME, 1.0f);
    if (engine::RectTransform* h = RectOf(t->_fishAnim[0].Get()))
        h->SetAnchoredPosition({hunterX, INTRO_Y.y});
    // The prey also bobs 6 units up and down around the shared height.
    if (engine::RectTransform* p = RectOf(t->_fishAnim[1].Get()))
        p->SetAnchoredPosition({preyX, INTRO_Y.y + 6.0f * std::sin(_time * 6.0f)});
    // The prey is gone from the cut until the loop starts again.
    if (GameObject* prey = t->_fishAnim[1].Get()) prey->SetActive(!_cut);
}

// ---------------------------------------------------------------------------------------------
// The steps

void TutorialManager::OnCloned(const engine::CloneMap& map) {
    map.Remap(_joystick);
    map.Remap(_btnBoost);
    for (auto& b : _boostBar) map.Remap(b);
    map.Remap(_bgText);
    map.Remap(_textTutorial);
    map.Remap(_flash);
    map.Remap(_slash);
    for (auto& f : _fishAnim) map.Remap(f);
    map.Remap(_mask);
    map.Remap(_intro);
}

void TutorialManager::Show(const engine::Ref<GameObject>& obj, bool visible) {
    if (obj) obj->SetActive(visible);
}

void TutorialManager::ShowBoost(bool visible) {
    Show(_btnBoost, visible);
    for (const auto& b : _boostBar) Show(b, visible);
}

void TutorialManager::ShowText(int step) {
    // The step is used as an index without a check, so TEXTS needs an entry for each step shown, 0
    // to 3.
    if (engine::Text* text = _textTutorial.Get()) text->SetText(TEXTS[static_cast<size_t>(step)]);
}

void TutorialManager::PutFlashOn(GameObject* target) {
    engine::RectTransform* flash = RectOf(_flash.Get());
    engine::RectTransform* at = RectOf(target);
    if (!flash || !at) {
        GameLog::Warning("Tutorial: no highlight or no control to put it on");
        return;
    }
    const engine::Rect r = at->CanvasRect();
    // The ring is a square based on the longer side, so it surrounds wide and tall controls alike:
    // a control of 200 by 160 gets a ring of 290.
    const float side = std::fmax(r.w, r.h) * FLASH_SIZE;
    flash->SetSizeDelta({side, side});
    flash->SetCanvasPosition({r.x + r.w / 2, r.y + r.h / 2});
}

void TutorialManager::ShowTutorialSequence() {
    // Set before anything is shown, so a replay starts again from the intro whatever step the last
    // run reached.
    _currentStep = 0;
    Show(_slash, false);
    Show(_joystick, false);
    ShowBoost(false);
    Show(_flash, false);
    Show(_bgText, true);
    if (engine::RectTransform* bg = RectOf(_bgText.Get())) bg->SetAnchoredPosition(TEXT_AT_INTRO);
    Show(_mask, false);
    ShowText(0);
    for (auto& f : _fishAnim) Show(f, true);
    if (TutorialIntro* intro = _intro.Get()) intro->Play();
    engine::Log::Info("===> Tutorial: step 0");
    StartCoroutine(ShowTutorialStep0());
}

engine::Routine TutorialManager::ShowTutorialStep0() {
    co_await engine::WaitForSeconds(INTRO_TIME);
    // The intro needs no touch; its timer moves step 0 on through the same call the controls use.
    OnReceiveTouch();
}

void TutorialManager::OnReceiveTouch() {
    // After the profile is marked done, a late call must not start another step or a second match.
    if (IsTutorialDone()) return;
    const int s = _currentStep;
    if (s == 0) {
        ShowTutorialStep1();
    } else if (s == 1) {
        if (PlayerController* pc = Controller()) {
            pc->InitControl(false, true);
            // The finger that touched the stick keeps steering: its arrow stays up.
            if (pc->_joystick && pc->_joystick->IsTouched() && pc->_arrowJoystic)
                pc->_arrowJoystic->SetActive(true);
        } else {
            GameLog::Warning("Tutorial crash. _playerController is null");
        }
        StartCoroutine(ShowTutorialStep2());
    } else if (s == 2) {
        StartCoroutine(ShowTutorialStep3());
    } else {
        DoneTutorial();
    }
    // Moves on at once, although steps 2 and 3 are still waiting inside their routines. A second
    // touch of the stick therefore finds step 2, not 1, and does not start the routine twice.
    _currentStep = s + 1;
    engine::Log::Info("===> Tutorial: step " + std::to_string(_currentStep));
}

void TutorialManager::ShowTutorialStep1() {
    if (TutorialIntro* intro = _intro.Get()) intro->Stop();
    Show(_mask, true);
    if (PlayerController* pc = Controller()) pc->GetGameObject()->SetActive(true);
    if (engine::RectTransform* bg = RectOf(_bgText.Get())) bg->SetAnchoredPosition(TEXT_AT_STEPS);
    Show(_slash, false);
    for (auto& f : _fishAnim) Show(f, false);
    Show(_joystick, true);
    ShowBoost(false);
    Show(_bgText, true);
    Show(_flash, true);
    // A last sibling is drawn over the others under the same parent, so the text, raised after the
    // ring, reads above it.
    if (_joystick) _joystick->SetAsLastSibling();
    if (_flash) _flash->SetAsLastSibling();
    if (_bgText) _bgText->SetAsLastSibling();
    GameObject* stick = _joystick.Get();
    // The ring goes round the stick's first child when there is one, otherwise round the stick
    // object itself.
    PutFlashOn(stick && !stick->Children().empty() ? stick->Children().front() : stick);
    ShowText(1);
    LogEvent("Tutorial_step_1");
}

engine::Routine TutorialManager::ShowTutorialStep2() {
    // The player swims freely for a while first.
    Show(_flash, false);
    Show(_mask, false);
    co_await engine::WaitForSeconds(BOOST_DELAY);
    // Showing the button also arms the next step: OnBoostStart ignores boosts until it is active
    // in the scene.
    ShowBoost(true);
    Show(_mask, true);
    // The mask is raised before the ring and the text; raised after them, it would dim both.
    if (_mask) _mask->SetAsLastSibling();
    if (_btnBoost) _btnBoost->SetAsLastSibling();
    Show(_bgText, true);
    Show(_flash, true);
    if (_flash) _flash->SetAsLastSibling();
    // The text reads above the dimming too.
    if (_bgText) _bgText->SetAsLastSibling();
    PutFlashOn(_btnBoost.Get());
    ShowText(2);
}

engine::Routine TutorialManager::ShowTutorialStep3() {
    // The player keeps control through this first wait, and loses it just before the closing text
    // appears.
    Show(_mask, false);
    co_await engine::WaitForSeconds(STOP_DELAY);
    ShowBoost(false);
    Show(_joystick, false);
    Show(_bgText, true);
    Show(_flash, false);
    if (PlayerController* pc = Controller()) pc->DisableControl();
    ShowText(3);
    co_await engine::WaitForSeconds(END_DELAY);
    DoneTutorial();
}

void TutorialManager::DoneTutorial() {
    Show(_joystick, true);
    ShowBoost(true);
    Show(_bgText, false);
    // From here IsTutorialDone is true, so the control hooks and OnReceiveTouch return at once.
    UserData::_tutorialIndex(1);
    engine::Log::Info("===> Tutorial done: the first match follows");
    // Comes before the play call, so that _isTutorial is already cleared when the real match is
    // started.
    Finish();
    // The first real match, the way the play button starts one.
    if (GameManager* game = GameManager::Find())
        game->OnClickPlay();
    else
        GameLog::Warning("DoneTutorial crash. no GameManager to press play");
    LogEvent("Tutorial_done");
    GetGameObject()->SetActive(false);
}

void TutorialManager::Finish() {
    // 4 lies past the last step, so neither hook, which wait for 1 and 2, can match it.
    _currentStep = 4;
    if (TutorialIntro* intro = _intro.Get()) intro->Stop();
    if (ArenaManager* arena = ArenaManager::Find()) arena->_isTutorial = false;
    AdsManager::Instance()->HoldBanner(false);
}

void TutorialManager::DoneAnimation() {
    // Called by the clip at each cut; the routine started below hides the slash again before the
    // next loop.
    Show(_slash, true);
    SFXManager::Instance()->PlaySFX(Config::SOUND::SLASH, 1.0f);
    StartCoroutine(ReplayAnimation());
}

engine::Routine TutorialManager::ReplayAnimation() {
    co_await engine::WaitForSeconds(SLASH_TIME);
    Show(_slash, false);
}

// ---------------------------------------------------------------------------------------------
// Skipping

void TutorialManager::OfferSkip() {
    // An instance that is finished or switched off must not stop the clock.
    if (Running() != this) return;
    UIManager* ui = UIManager::Find();
    // Checked before time is stopped: with no dialog to answer, nothing here would start the clock
    // again.
    if (!ui || !ui->_tutorialSkipView) {
        GameLog::Warning("OfferSkip crash. no TutorialSkipView");
        return;
    }
    engine::Time::SetTimeScale(0);  // the steps wait behind the offer
    ui->ShowTutorialSkipView();
}

void TutorialManager::SkipTutorial() {
    // Has to be asked before Finish, which clears the flag Running depends on.
    if (Running() != this) return;
    engine::Log::Info("===> Tutorial skipped: it counts as done");
    // A step still waiting would otherwise wake up later and bring its controls and text back, or,
    // from step 3, start a match.
    StopAllCoroutines();
    if (PlayerController* pc = Controller()) pc->DisableControl();
    Show(_joystick, true);
    ShowBoost(true);
    Show(_bgText, false);
    Show(_mask, false);
    Show(_flash, false);
    Show(_slash, false);
    UserData::_tutorialIndex(1);
    // Undoes the stop made by OfferSkip, for callers that have not done so already.
    engine::Time::SetTimeScale(1);
    Finish();
    // Switching the root off also hides the intro's fish, which are not hidden one by one above.
    GetGameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Find())
        ui->ShowMainView(true);  // which puts the arena back to its idle look
    else if (ArenaManager* arena = ArenaManager::Find())
        arena->InitDefaultState();
}

// ---------------------------------------------------------------------------------------------
// The controls' hooks

bool TutorialManager::IsTutorialDone() {
    return UserData::_tutorialIndex() == 1;
}

// Gives the tutorial when the arena is in tutorial mode and the object is active, otherwise null.
// Mode alone is not enough, because the reference stays set after the tutorial has ended.
TutorialManager* TutorialManager::Running() {
    ArenaManager* arena = ArenaManager::Find();
    if (!arena || !arena->_isTutorial) return nullptr;
    TutorialManager* t = arena->_tutorialManager.Get();
    return t && t->GetGameObject()->ActiveInHierarchy() ? t : nullptr;
}

void TutorialManager::OnJoystickTouchDown() {
    if (IsTutorialDone()) return;
    ArenaManager* arena = ArenaManager::Find();
    if (!arena || !arena->_isTutorial) return;
    TutorialManager* t = arena->_tutorialManager.Get();
    if (!t) {
        GameLog::Warning("JoyStick Down crash. _tutorialManager is null");
        return;
    }
    // The stick counts in step 1 alone; later touches are ordinary steering and change nothing
    // here.
    if (t->_currentStep == 1 && Running() == t) t->OnReceiveTouch();
}

void TutorialManager::OnBoostStart() {
    if (IsTutorialDone()) return;
    TutorialManager* t = Running();
    // Only a boost once its button shows ends step 2 (an autopilot's boost before that does not).
    if (t && t->_currentStep == 2 && t->_btnBoost && t->_btnBoost->ActiveInHierarchy()) t->OnReceiveTouch();
}

// ---------------------------------------------------------------------------------------------
// The scene

TutorialManager* TutorialManager::Build(GameObject* canvas, ArenaManager& arena) {
    using namespace UiParts;
    using engine::Image;
    using engine::Text;
    // Inserted at the controls' own place among the canvas children, the root pushes them one
    // further and is drawn before them. That works when both share the canvas as parent.
    GameObject* root = engine::CreateUiObject("Tutorial", canvas);
    Stretch(root);
    // Under the controls: the dimming leaves the stick and the boost button bright.
    if (GameObject* controls = arena._controllerUI.Get(); controls && controls->Parent() == canvas)
        root->SetSiblingIndex(controls->SiblingIndex());
    auto* t = root->AddComponent<TutorialManager>();

    Image* mask = AddImage(root, "Mask", "", {1920, 1080}, {0, 0});
    Stretch(mask->GetGameObject());
    mask->SetColor({MASK_COLOR.r, MASK_COLOR.g, MASK_COLOR.b, MASK_ALPHA});
    t->_mask = mask->GetGameObject();

    GameObject* intro = engine::CreateUiObject("Intro", root);
    Stretch(intro);
    Image* hunter = AddImage(intro, "FishHunter", "Sprites/Fishes/00_bluefin", HUNTER_SIZE,
                             {TutorialIntro::HUNTER_FROM, INTRO_Y.y});
    // A child of the hunter, so the blade travels with it and Pose has one position to set.
    AddImage(hunter->GetGameObject(), "Blade", "Sprites/Weapons/0/1", BLADE_SIZE, {BLADE_AT, -4});
    Image* prey = AddImage(intro, "FishPrey", "Sprites/Fishes/06_tang", PREY_SIZE,
                           {TutorialIntro::PREY_FROM, INTRO_Y.y});
    prey->GetTransform().SetLocalScale({-1, 1, 1});  // facing the hunter
    // Pose relies on this order: 0 is the hunter, 1 the prey that vanishes at the cut.
    t->_fishAnim[0] = hunter->GetGameObject();
    t->_fishAnim[1] = prey->GetGameObject();
    // The cut: a splash of blood under the slash, where the prey was.
    GameObject* slash = engine::CreateUiObject("Slash", intro);
    Place(slash, CENTRE, {360, 300}, {TutorialIntro::PREY_CUT, INTRO_Y.y});
    AddImage(slash, "Blood", "Sprites/Effects/blood", {260, 260}, {10, -10});
    AddImage(slash, "Streak", "Sprites/Effects/slash", {360, 300}, {0, 0});
    t->_slash = slash;
    auto* clip = intro->AddComponent<TutorialIntro>();
    clip->_tutorial = t;
    t->_intro = clip;

    // The panel grows with its text, so it keeps clear of the controls beside it.
    GameObject* bg = engine::CreateUiObject("BgText", root);
    Place(bg, CENTRE, {1000, 136}, TEXT_AT_INTRO);
    // The row reports its text's width plus 64 on each side, and the fitter applies it: a text 500
    // wide makes a panel of 628.
    auto* row = bg->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetPadding({64, 64, 0, 0});
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetControlChildSize(true);
    bg->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    Image* back = AddImage(bg, "Back", "Sprites/UI/hud_toast", {1000, 136}, {0, 0});
    back->SetPreserveAspect(false);
    Stretch(back->GetGameObject());
    // Kept out of the row, or the backdrop would count as a second item beside the text. It is
    // stretched over the panel instead.
    back->GetGameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    Text* text = AddLabel(bg, "TextTutorial", TEXTS[0], 52, WHITE, {900, 100}, {0, 3}, NO_SHADOW);
    t->_bgText = bg;
    t->_textTutorial = text;

    Image* flash = AddImage(root, "Flash", "Sprites/UI/tutorial_ring", {400, 400}, {0, 0});
    flash->GetGameObject()->AddComponent<TutorialFlash>();
    t->_flash = flash->GetGameObject();

    // The controls the steps show and hide.
    if (GameObject* controls = arena._controllerUI.Get()) {
        // These stay where they are in the arena's tree; the tutorial just holds references to
        // switch them on and off.
        t->_joystick = controls->FindChild("Joystick");
        t->_btnBoost = controls->FindChild("BoostButton");
        for (const char* bar : {"BoostBarBack", "BoostBar"})
            if (GameObject* b = controls->FindChild(bar)) t->_boostBar.emplace_back(b);
    }
    if (!t->_joystick || !t->_btnBoost)
        GameLog::Warning("Tutorial: the stick or the boost button is missing");

    // Left switched off, which Running reads as no tutorial, until something activates it.
    root->SetActive(false);
    arena._tutorialManager = t;
    return t;
}
