/*
 * Plays a scripted run through the game with injected mouse and key input and saves pictures along
 * the way. RunTour sets up a throwaway profile, attaches a Tour component and runs frames until it
 * finishes. Tour's script coroutine walks from screen to screen, waiting on the state of the game
 * before it taps, while Steer runs every frame and turns the script's _aim into stick movement.
 * The script leaves picture requests in _shot, which the frame loop collects. A step that fails
 * records its message and never returns, so the loop sees Finished and ends the run.
 */
#include "app/Tour.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ServiceFlags.h"
#include "arena/ArenaManager.h"
#include "arena/bots/EnemyController.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/hud/CameraFollow.h"
#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/ItemChallenge.h"
#include "challenge/SelectChallengeView.h"
#include "challenge/StageCompleteView.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/DailyRewardView.h"
#include "progression/EndGameView.h"
#include "progression/ItemShop.h"
#include "progression/MatchMakingView.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "services/ServicesScene.h"
#include "services/local/HouseAdView.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/GameManager.h"
#include "shell/Popup.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/RatingView.h"
#include "shell/Popups/ReviveView.h"
#include "shell/Popups/SettingView.h"
#include "shell/Scenes.h"
#include "shell/TutorialManager.h"
#include "shell/UIManager.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

// Waits are counted in frames of this length, so it has to match the fixed step RunTour asks of
// the app. As a float it lies a hair above 1/60, and the casts below truncate: a wait of 1.0 s
// comes to 59 frames.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int KILLS_WANTED = 5;  // a fresh profile's first level takes five heads

bool Shown(const GameObject* obj) {
    return obj && obj->ActiveInHierarchy();
}

// A dialog fully open and taking taps.
bool AtRest(const Popup* dialog) {
    return dialog && Shown(dialog->GetGameObject()) && dialog->_isAllowClick && !dialog->IsClosing();
}

// Not the opposite of AtRest: a dialog that is still opening or fading out is neither. A dialog
// that does not exist counts as closed.
bool Closed(const Popup* dialog) {
    return !dialog || !Shown(dialog->GetGameObject());
}

Vec2 PositionOf(const engine::Component& c) {
    return c.GetTransform().Position().xy();
}

// Accepts null, so callers can pass a reference's pointer straight in. A killed fish fails the
// test even while its object is still shown.
bool Alive(const Player* fish) {
    return fish && fish->_isSet && !fish->IsKilled() && Shown(fish->GetGameObject());
}

// Returns the ad view only while it is open, so a null result covers a missing host, a missing
// view and a closed ad alike.
HouseAdView* HouseAd() {
    LocalServices* host = LocalServices::Find();
    HouseAdView* ad = host ? host->Ads().View() : nullptr;
    return ad && ad->IsOpen() ? ad : nullptr;
}

// The hands: they tap, steer and take pictures, one step after another.
class Tour : public engine::Component {
public:
    // What the steering hand goes for in a match.
    enum class Aim { NONE, SWIM, HUNT, DIE };

    struct Shot {
        std::string file;
        std::string caption;
    };

    Tour() = default;
    Tour(const Tour&) = default;

    // The script and the steering hand share one mouse. The script sets _aim to NONE before it
    // taps through dialogs, so the two do not press at once.
    void Start() override { StartCoroutine(Script()); }
    void Update() override { Steer(); }

    // True on success and on failure; the caller tells them apart by whether Failure() is empty.
    bool Finished() const { return _done || !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    // The picture the script asked for this frame, taken by the loop once the frame is drawn.
    std::optional<Shot> TakeShot() { return std::exchange(_shot, std::nullopt); }

private:
    // ---- the script ----
    engine::Routine Script();
    engine::Routine Home();
    engine::Routine Tutorial();
    engine::Routine FirstMatch(bool pressPlay);
    engine::Routine Results();
    engine::Routine Shop();
    engine::Routine Challenge();
    engine::Routine Wheel();
    engine::Routine Settings();
    engine::Routine Leaderboard();

    // ---- steps ----
    // Waits, a frame at a time, until cond holds; gives up (the tour fails) after `seconds`.
    engine::Routine Until(std::function<bool()> cond, double seconds, std::string what);
    engine::Routine Wait(double seconds);
    // A tap (press and lift) in the middle of obj, or wherever `at` says (fractions of its rect).
    engine::Routine Tap(Ref<GameObject> obj, std::string what, Vec2 at = {0.5f, 0.5f});
    // A null button is passed on as a null object, so Tap reports it by name instead of this line
    // dereferencing it.
    engine::Routine TapButton(const Ref<engine::Button>& button, std::string what) {
        return Tap(button ? Ref<GameObject>(button->GetGameObject()) : Ref<GameObject>(), std::move(what));
    }
    // Watches a house ad to its end and closes it.
    engine::Routine SitThroughAd(std::string what);
    engine::Routine Picture(std::string name, std::string caption);
    void Fail(const std::string& why);

    // ---- the steering hand (every frame) ----
    void Steer();
    Vec2 Course(const Player& me);
    Vec2 HuntCourse(const Player& me);
    Vec2 DieCourse(const Player& me);
    void Release();
    engine::Routine AnswerPause();

    // Written by the script and by Fail, read by Steer each frame. Setting it to NONE makes the
    // next Steer lift the stick and the boost key.
    Aim _aim = Aim::NONE;
    bool _holding = false;  // the mouse is down on the stick
    bool _boosting = false;
    int _heldFrames = 0;
    // True from the moment Steer sees the pause dialog until AnswerPause has seen it close, so
    // that one pause starts one coroutine and not one per frame.
    bool _answering = false;
    bool _boostHeld =
        false;  // the script holds the boost key itself  // a tap on the pause dialog's resume is on its way
    Vec2 _press{};  // where the stick was touched, window pixels
    // Kept from frame to frame so that the chase stays with one fish; HuntCourse checks it again
    // before each use.
    Ref<Player> _prey;

    int _shots = 0;
    std::optional<Shot> _shot;
    std::string _failure;
    bool _done = false;
};

// ---------------------------------------------------------------------------------------------
// Steps

void Tour::Fail(const std::string& why) {
    // The first reason is kept, since the steering side can run its own coroutine and fail after
    // the script has.
    if (_failure.empty()) _failure = why;
    _aim = Aim::NONE;
}

// The condition is tested before the first frame is given up, so one that already holds costs no
// time. When this returns, the condition held at that moment; on a timeout it does not return at
// all, and callers need no error check.
engine::Routine Tour::Until(std::function<bool()> cond, double seconds, std::string what) {
    // The limit is in frames of game time, not real time, so a slow machine does not run into it
    // sooner. Five seconds come to 299 frames.
    const int limit = static_cast<int>(seconds / FRAME);
    for (int frame = 0; !cond(); ++frame) {
        if (frame >= limit) {
            std::string why = "waited ";
            // The pieces make a message such as "waited 5 s for the shop".
            why += std::to_string(static_cast<int>(seconds));
            why += " s for ";
            why += what;
            Fail(why);
            while (true) co_await engine::NextFrame{};  // the loop stops the tour here
        }
        co_await engine::NextFrame{};
    }
}

// A time shorter than one frame gives zero turns of the loop and returns without yielding.
engine::Routine Tour::Wait(double seconds) {
    for (int frame = static_cast<int>(seconds / FRAME); frame > 0; --frame) co_await engine::NextFrame{};
}

// The target must be shown and have a RectTransform; otherwise the tour fails here with the name
// given in what. The position is worked out once, before the press, so the lift goes to the same
// point even if the object moves or vanishes in between.
engine::Routine Tour::Tap(Ref<GameObject> obj, std::string what, Vec2 at) {
    GameObject* o = obj.Get();
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!Shown(o) || !rt) {
        std::string why = "no ";
        why += what;
        why += " on screen to tap";
        Fail(why);
        while (true) co_await engine::NextFrame{};
    }
    const engine::Rect r = rt->CanvasRect();
    engine::Input& input = engine::Input::Instance();
    // The rect is in canvas units while input is injected in window pixels. A rect at x 100 with
    // width 200 and the default 0.5 is tapped at canvas x 200, which is then converted.
    const Vec2 p = input.CanvasToWindow({r.x + r.w * at.x, r.y + r.h * at.y});
    // The pointer is moved first and the press gets a frame of its own before the lift. Two more
    // frames pass after the lift, so the caller goes on with the tap already handled by the
    // running game.
    input.InjectMouseMove(p);
    input.InjectMouseButton(engine::MouseButton::Left, true, p);
    co_await engine::NextFrame{};
    input.InjectMouseButton(engine::MouseButton::Left, false, p);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

engine::Routine Tour::SitThroughAd(std::string what) {
    // The names are built by appending: g++ 12 warns falsely on a literal plus a string at -O3.
    const auto named = [&what](const char* before, const char* after) {
        std::string s = before;
        s += what;
        s += after;
        return s;
    };
    // Three waits in a row: the ad opens, it has been watched and shows its close button, it is
    // gone. The middle one allows 60 seconds for the ad to play.
    co_await Until([] { return HouseAd() != nullptr; }, 10, named("the ", ""));
    co_await Until(
        [] {
            // An ad that has vanished by itself also ends this wait, which is why the tap below
            // looks the ad up again and is skipped when there is none.
            HouseAdView* ad = HouseAd();
            return !ad || (ad->Watched() && ad->_btnClose && Shown(ad->_btnClose->GetGameObject()));
        },
        60, named("the end of the ", ""));
    if (HouseAdView* ad = HouseAd()) co_await TapButton(ad->_btnClose, named("close button of the ", ""));
    co_await Until([] { return HouseAd() == nullptr; }, 5, named("the ", " to close"));
}

// Only places a request; the loop in RunTour takes it after the frame in which it was made. The
// yield at the end is needed because _shot holds one request, and a second Picture in the same
// frame would overwrite the first.
engine::Routine Tour::Picture(std::string name, std::string caption) {
    ++_shots;
    // Pads the number to two digits so that the files sort in the order taken: the ninth picture
    // starts with "09-", the tenth with "10-".
    std::string file = _shots < 10 ? "0" : "";
    file += std::to_string(_shots);
    file += "-";
    file += name;
    file += ".png";
    _shot = Shot{std::move(file), std::move(caption)};
    co_await engine::NextFrame{};
}

// ---------------------------------------------------------------------------------------------
// The script

engine::Routine Tour::Script() {
    co_await Wait(1.2);
    co_await Picture("loading", "the loading screen");
    // A fresh profile lands in the tutorial, which ends by starting the first match itself.
    co_await Until(
        [] {
            GameManager* game = GameManager::Find();
            UIManager* ui = UIManager::Find();
            return game && game->IsLoadingDone() && ui &&
                   (TutorialManager::Running() || Shown(ui->_mainView.Get()));
        },
        30, "the end of the loading screen");
    // Remembered now because the tutorial will be over when the later steps need to know which way
    // the run began.
    const bool tutorial = TutorialManager::Running() != nullptr;
    if (tutorial)
        co_await Tutorial();
    else
        co_await Home();
    // After a tutorial the match starts by itself, so the play button is pressed only on the other
    // path.
    co_await FirstMatch(!tutorial);
    co_await Results();
    // On the tutorial path the home screen first appears after the match, so its picture is taken
    // here. The other path already has it.
    if (tutorial) co_await Home();
    co_await Shop();
    co_await Challenge();
    co_await Wheel();
    co_await Settings();
    co_await Leaderboard();
    // Reached only if every step above returned, since a failed step never does.
    _done = true;
}

engine::Routine Tour::Home() {
    co_await Until(
        [] {
            GameManager* game = GameManager::Find();
            UIManager* ui = UIManager::Find();
            return game && game->IsLoadingDone() && ui && Shown(ui->_mainView.Get());
        },
        30, "the home screen");
    co_await Wait(1.0);
    co_await Picture("home", "the home screen: play, the shop, the challenges, the map and the lucky wheel");
}

engine::Routine Tour::Tutorial() {
    // Gives -1 when no tutorial is running, so a test for "not step 2" also holds once the
    // tutorial is gone.
    const auto step = [] {
        TutorialManager* t = TutorialManager::Running();
        return t ? t->_currentStep : -1;
    };
    co_await Wait(2.0);
    co_await Picture("tutorial", "the tutorial's intro: a blade cuts a fish");
    co_await Until([step] { return step() == 1; }, 10, "the tutorial's stick step");
    co_await Wait(0.6);
    co_await Picture("tutorial-stick", "the tutorial: steer with the stick");
    // From here on Steer moves the fish in a circle, which is what should carry the tutorial from
    // step 1 to step 2.
    _aim = Aim::SWIM;
    co_await Until([step] { return step() == 2; }, 5, "the tutorial's swim");
    co_await Until(
        [] {
            TutorialManager* t = TutorialManager::Running();
            return t && Shown(t->_btnBoost.Get());
        },
        10, "the tutorial's boost button");
    co_await Wait(0.6);
    co_await Picture("tutorial-boost", "the tutorial: hold the boost button (or space) to go faster");
    // Steer reads this and holds the space key. It stays set for another half second after the
    // step changes, then the key is let go.
    _boostHeld = true;
    co_await Until([step] { return step() != 2; }, 5, "the tutorial's boost");
    co_await Wait(0.5);
    _boostHeld = false;
    co_await Until(
        [] {
            TutorialManager* t = TutorialManager::Running();
            // The closing word is recognised by the text on screen, not by the step number.
            return t && t->_textTutorial && t->_textTutorial->GetText() == TutorialManager::TEXTS[3];
        },
        5, "the tutorial's closing word");
    co_await Wait(0.5);
    co_await Picture("tutorial-done", "the tutorial's closing word");
    // The hand is lifted before matchmaking opens over the scene.
    _aim = Aim::NONE;
}

engine::Routine Tour::FirstMatch(bool pressPlay) {
    UIManager* ui = UIManager::Find();
    if (pressPlay) co_await Tap(ui->_btnPlay, "play button");
    co_await Until([] { return AtRest(UIManager::Instance()->_matchMakingView.Get()); }, 5, "matchmaking");
    co_await Wait(0.8);
    co_await Picture("matchmaking", "matchmaking draws the twelve rivals");
    co_await Until(
        [] {
            ArenaManager* arena = ArenaManager::Find();
            const MatchMakingView* mm = UIManager::Instance()->_matchMakingView.Get();
            PlayerController* pc = PlayerController::Find();
            // Playing alone is not enough: the matchmaking dialog must have finished handing over
            // and the stick must be visible, as Steer presses on the stick.
            return arena && arena->_isPlaying && !(mm && mm->IsHandingOver()) && pc && pc->_joystick &&
                   Shown(pc->_joystick->GetGameObject());
        },
        15, "the match to start");
    _aim = Aim::HUNT;
    co_await Wait(3.0);
    co_await Picture("match", "the first match: the stick steers the fish");

    // Reads the player's own counter, and gives 0 while there is no arena or player, so the waits
    // below simply go on.
    const auto kills = [] {
        ArenaManager* arena = ArenaManager::Find();
        Player* me = arena ? arena->_player.Get() : nullptr;
        return me ? me->_totalKill : 0;
    };
    co_await Until([kills] { return kills() >= 1; }, 70, "the first kill");
    co_await Wait(0.4);
    co_await Picture("kill", "a kill: the head goes onto the blade");
    // The same running total as above, so the first kill is one of the five.
    co_await Until([kills] { return kills() >= KILLS_WANTED; }, 75, "five kills");
    // With enough heads taken, the hand now steers into a blade, as the revive offer and the
    // results come only after a death.
    _aim = Aim::DIE;
    co_await Until(
        [] {
            ArenaManager* arena = ArenaManager::Find();
            Player* me = arena ? arena->_player.Get() : nullptr;
            // Both tests are needed to catch the kill-cam: the fish is dead and time is running at
            // less than half speed.
            return me && me->IsKilled() && engine::Time::TimeScale() < 0.5f;
        },
        60, "a blade to meet the fish");
    _aim = Aim::NONE;
    // Counted in frames, so the slow time scale does not lengthen it.
    co_await Wait(0.5);
    co_await Picture("killcam", "the kill-cam: slow motion on the fish's death");
    co_await Until([] { return AtRest(UIManager::Instance()->_reviveView.Get()); }, 10, "the revive offer");
    co_await Wait(0.5);
    co_await Picture("revive", "the revive offer names the killer");
    // The decline button is waited for separately, because a dialog at rest does not yet mean that
    // this button is shown.
    co_await Until(
        [] {
            ReviveView* revive = UIManager::Instance()->_reviveView.Get();
            return revive && Shown(revive->_btnNoThanks.Get());
        },
        10, "the revive offer's decline button");
    co_await Tap(UIManager::Instance()->_reviveView->_btnNoThanks, "decline button");
}

engine::Routine Tour::Results() {
    co_await SitThroughAd("interstitial after the match");
    co_await Until([] { return AtRest(UIManager::Instance()->_endGameView.Get()); }, 10, "the results");
    co_await Wait(2.0);
    co_await Picture("results", "the results: the heads fly into the level bar");
    // Depends on the kills of the match: without enough heads for a level-up no unlock dialog
    // appears and the tour stops here after 30 seconds.
    co_await Until([] { return AtRest(UIManager::Instance()->_unlockView.Get()); }, 30,
                   "the level-up's unlock");
    co_await Wait(0.8);
    co_await Picture("unlock", "level 1: a new item unlocked");
    co_await Tap(UIManager::Instance()->_unlockView->_btnClaim, "claim button");
    co_await SitThroughAd("rewarded ad for the new item");
    co_await Until([] { return Closed(UIManager::Instance()->_unlockView.Get()); }, 5, "the unlock to close");
    // Then home; the rating offer that may come up on the way is turned down.
    for (int frame = 0; !Shown(UIManager::Instance()->_mainView.Get()); ++frame) {
        UIManager* ui = UIManager::Instance();
        EndGameView* results = ui->_endGameView.Get();
        // Looked at before the results' home button, so an offer that has come up is closed first
        // and the loop then carries on.
        if (RatingView* rating = ui->_ratingView.Get(); AtRest(rating)) {
            co_await Wait(0.3);
            co_await Picture("rating", "the rating offer");
            co_await TapButton(rating->_btnClose, "rating offer's close button");
        } else if (AtRest(results) && !results->IsCounting() && frame % 60 == 30) {
            // Tapped only after the heads have been counted, and on passes 30, 90, 150 and so on,
            // so a tap without effect is repeated about once a second and not every frame.
            co_await Tap(results->_btnHome, "results' home button");
        } else if (frame > 60 * 20) {
            // Reached after more than 1200 passes, about 20 seconds without the home screen.
            Fail("the results never led home");
            while (true) co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
    }
    co_await Until([] { return Shown(UIManager::Instance()->_mainView.Get()); }, 10, "the home screen");
    co_await Wait(1.0);
}

engine::Routine Tour::Shop() {
    co_await Tap(UIManager::Instance()->_btnShop, "shop button");
    co_await Until([] { return AtRest(UIManager::Instance()->_shopView.Get()); }, 5, "the shop");
    co_await Wait(0.5);
    co_await Picture("shop", "the shop: fish, weapons and trails");
    co_await Tap(UIManager::Instance()->_shopView->_listTabButton[Config::ITEM_SHOP_TYPE::WEAPON],
                 "weapons tab");
    co_await Wait(0.5);
    // The first locked weapon in sight: a trial for an ad.
    Ref<GameObject> card;
    ShopView* shop = UIManager::Instance()->_shopView.Get();
    // Guards the index below: the list must be long enough to hold a weapons entry.
    if (shop && shop->_listItemShop.size() > Config::ITEM_SHOP_TYPE::WEAPON)
        for (const Ref<ItemShop>& ref : shop->_listItemShop[Config::ITEM_SHOP_TYPE::WEAPON]) {
            ItemShop* item = ref.Get();
            if (!item || item->_itemState != Config::ITEM_SHOP_STATE::LOCKED || !Shown(item->GetGameObject()))
                continue;
            const engine::Rect r = item->GetComponent<engine::RectTransform>()->CanvasRect();
            // A card cut off by the left or right edge is passed over, so the tap in its middle is
            // sure to fall inside the screen's width.
            if (r.x < 0 || r.x + r.w > engine::Input::REFERENCE_WIDTH) continue;
            card = item->GetGameObject();
            break;
        }
    co_await Picture("shop-weapons", "the weapons: locked ones can be tried for a match");
    // If no card matched, this is a null reference and Tap fails with "no locked weapon card on
    // screen to tap". The picture above is still saved, as it was requested first.
    co_await Tap(card, "locked weapon card");
    co_await SitThroughAd("rewarded ad for the weapon trial");
    co_await Until([] { return Shown(UIManager::Instance()->_mainView.Get()); }, 5, "the home screen");
    co_await Until([] { return Closed(UIManager::Instance()->_shopView.Get()); }, 5, "the shop to close");
    co_await Wait(0.8);
    co_await Picture("home-trial", "home again: the next match is played with the weapon on trial");
}

engine::Routine Tour::Challenge() {
    co_await Tap(UIManager::Instance()->_btnChallenge, "challenge button");
    co_await Until([] { return AtRest(UIManager::Instance()->_selectChallengeView.Get()); }, 5,
                   "the challenge list");
    co_await Wait(0.5);
    co_await Picture("challenges", "three challenges of ten stages each");
    SelectChallengeView* list = UIManager::Instance()->_selectChallengeView.Get();
    // Both an empty list and a null first entry stop the tour here with a clear message, before
    // the line below dereferences the card.
    if (list->_listChallenge.empty() || !list->_listChallenge.front()) {
        Fail("the challenge list has no cards");
        while (true) co_await engine::NextFrame{};
    }
    co_await TapButton(list->_listChallenge.front()->_button, "first challenge card");
    co_await Until([] { return AtRest(UIManager::Instance()->_challengeInfoView.Get()); }, 10,
                   "the stage's objective");
    co_await Wait(0.3);
    co_await Picture("objective", "the first stage's objective");
    co_await TapButton(UIManager::Instance()->_challengeInfoView->_btnClose, "objective's close button");
    co_await Until(
        [] {
            ArenaManager* arena = ArenaManager::Find();
            PlayerController* pc = PlayerController::Find();
            return arena && arena->_isPlaying && pc && pc->_joystick && Shown(pc->_joystick->GetGameObject());
        },
        10, "the stage to start");
    _aim = Aim::HUNT;
    co_await Wait(1.0);
    co_await Picture("stage", "a challenge stage: kill three fish");
    co_await Until(
        [] {
            UIManager* ui = UIManager::Instance();
            // Either screen ends the wait, so a stage that goes straight to its result without the
            // win screen does not use up the 90 seconds.
            return Shown(ui->_stageCompleteView->GetGameObject()) || AtRest(ui->_challengeResultView.Get());
        },
        90, "the stage's end");
    // The stick is let go before the result's buttons are tapped with the same mouse.
    _aim = Aim::NONE;
    if (Shown(UIManager::Instance()->_stageCompleteView->GetGameObject())) {
        co_await Wait(1.5);
        co_await Picture("stage-complete", "the stage is won");
    }
    co_await Until([] { return AtRest(UIManager::Instance()->_challengeResultView.Get()); }, 15,
                   "the stage's result");
    co_await Wait(0.6);
    co_await Picture("stage-result", "the challenge's progress and its reward");
    co_await TapButton(UIManager::Instance()->_challengeResultView->_btnHome, "result's home button");
    co_await Until([] { return Shown(UIManager::Instance()->_mainView.Get()); }, 10, "the home screen");
    co_await Wait(1.0);
}

engine::Routine Tour::Wheel() {
    co_await Tap(GameManager::Instance()->_btnDailyReward, "lucky wheel button");
    co_await Until([] { return AtRest(UIManager::Instance()->_dailyRewardView.Get()); }, 5,
                   "the lucky wheel");
    co_await Wait(0.4);
    co_await Picture("wheel", "the lucky wheel: a free spin a day");
    co_await TapButton(UIManager::Instance()->_dailyRewardView->_btnSpinDaily, "free spin button");
    // The start of the spin is waited for first. Without this the next wait would hold at once,
    // before the wheel had begun to turn.
    co_await Until([] { return UIManager::Instance()->_dailyRewardView->_isSpining; }, 3,
                   "the wheel to turn");
    co_await Until([] { return !UIManager::Instance()->_dailyRewardView->_isSpining; }, 10,
                   "the wheel to stop");
    co_await Wait(1.0);
    co_await Picture("wheel-prize", "the wheel's prize");
    // A prize may open the unlock dialog over the wheel.
    if (UnlockView* unlock = UIManager::Instance()->_unlockView.Get(); Shown(unlock->GetGameObject())) {
        // The dialog may be shown but still opening, and a tap is only worth making once it takes
        // clicks.
        co_await Until([] { return AtRest(UIManager::Instance()->_unlockView.Get()); }, 5, "the unlock");
        UnlockView* u = UIManager::Instance()->_unlockView.Get();
        // Named, not a temporary of the co_await: g++ 12 destroys a conditional's temporary twice there.
        Ref<GameObject> close = u->_btnConfirm;
        // The confirm button is preferred; when it is hidden the close button takes its place.
        if (!Shown(close.Get()) && u->_btnClose) close = u->_btnClose->GetGameObject();
        co_await Tap(close, "unlock's close button");
        co_await Until([] { return Closed(UIManager::Instance()->_unlockView.Get()); }, 5,
                       "the unlock to close");
    }
    // The wheel must take clicks again, since the unlock dialog may have been open over it.
    co_await Until([] { return AtRest(UIManager::Instance()->_dailyRewardView.Get()); }, 5,
                   "the wheel at rest");
    co_await TapButton(UIManager::Instance()->_dailyRewardView->_btnClose, "wheel's close button");
    co_await Until([] { return Closed(UIManager::Instance()->_dailyRewardView.Get()); }, 5,
                   "the wheel to close");
}

engine::Routine Tour::Settings() {
    Ref<GameObject> button;
    // A missing home screen leaves the reference null, and Tap then reports the settings button as
    // not on screen.
    if (GameObject* home = UIManager::Instance()->_mainView.Get()) button = home->FindChild("BtnSetting");
    co_await Tap(button, "settings button");
    co_await Until([] { return AtRest(UIManager::Instance()->_settingView.Get()); }, 5, "the settings");
    co_await Wait(0.3);
    co_await Picture("settings", "the settings: sound, vibration, the window and the keys");
    co_await TapButton(UIManager::Instance()->_settingView->_btnClose, "settings' close button");
    co_await Until([] { return Closed(UIManager::Instance()->_settingView.Get()); }, 5,
                   "the settings to close");
}

engine::Routine Tour::Leaderboard() {
    const auto board = [] {
        LocalServices* host = LocalServices::Find();
        LeaderboardView* view = host ? host->Games().View() : nullptr;
        return view && view->IsOpen() ? view : nullptr;
    };
    co_await Tap(GameManager::Instance()->_btnLeaderBoard, "leaderboard button");
    // Either outcome is accepted: the board opens directly, or the sign-in offer comes first and
    // is handled below.
    co_await Until([board] { return board() || AtRest(UIManager::Instance()->_connectGGSView.Get()); }, 5,
                   "the sign-in offer");
    if (!board()) {
        co_await Wait(0.3);
        co_await Picture("signin", "the sign-in offer of the leaderboard");
        co_await TapButton(UIManager::Instance()->_connectGGSView->_btnConnect, "connect button");
        co_await Until([] { return Closed(UIManager::Instance()->_connectGGSView.Get()); }, 10,
                       "the sign-in");
        co_await Wait(0.5);
        // After the sign-in the board may already be open; the button is tapped again only if it
        // is not.
        if (!board()) co_await Tap(GameManager::Instance()->_btnLeaderBoard, "leaderboard button");
    }
    co_await Until([board] { return board() != nullptr; }, 5, "the leaderboard");
    co_await Wait(0.3);
    co_await Picture("leaderboard", "the leaderboard");
    co_await TapButton(board()->_btnClose, "leaderboard's close button");
    co_await Until([board] { return board() == nullptr; }, 5, "the leaderboard to close");
}

// ---------------------------------------------------------------------------------------------
// The steering hand: the mouse held on the stick, the pointer moved to where the fish should go.

void Tour::Release() {
    // Lifts only what this hand has pressed, so it can be called every frame while not steering
    // without sending stray events or ending a tap made by the script.
    engine::Input& input = engine::Input::Instance();
    if (_holding) input.InjectMouseButton(engine::MouseButton::Left, false, _press);
    if (_boosting) input.InjectKey(engine::KeyCode::Space, false);
    _holding = _boosting = false;
}

void Tour::Steer() {
    ArenaManager* arena = ArenaManager::Find();
    PlayerController* pc = PlayerController::Find();
    Player* me = arena ? arena->_player.Get() : nullptr;
    engine::FloatingJoystick* stick = pc ? pc->_joystick.Get() : nullptr;
    // All of these must hold on this very frame. A time scale of zero counts as not steering, so a
    // frozen game finds the stick and the key released.
    const bool steering = _aim != Aim::NONE && arena && arena->_isPlaying && Alive(me) && stick &&
                          Shown(stick->GetGameObject()) && engine::Time::TimeScale() > 0;
    if (!steering) {
        Release();
        return;
    }
    // A dialog that came up by itself (a pause on a lost focus) is answered first.
    if (PauseView* pause = UIManager::Instance()->_pauseView.Get(); AtRest(pause)) {
        // Released first because AnswerPause taps with the same mouse button. With _holding now
        // false, later calls to Release do not cut its press short.
        Release();
        if (!_answering) {
            _answering = true;
            StartCoroutine(AnswerPause());
        }
        return;
    }
    engine::Input& input = engine::Input::Instance();
    const engine::Rect region = stick->GetComponent<engine::RectTransform>()->CanvasRect();
    const Vec2 pressCanvas{region.x + region.w * 0.45f, region.y + region.h * 0.4f};
    // A press another element took (a dialog still fading out) is lifted and tried again.
    if (_holding && !stick->IsTouched() && ++_heldFrames > 2) {
        Release();
        return;
    }
    // The press takes a frame of its own at a fixed point within the stick's region; the pointer
    // starts to move on a later frame.
    if (!_holding) {
        _heldFrames = 0;
        _press = input.CanvasToWindow(pressCanvas);
        input.InjectMouseMove(_press);
        input.InjectMouseButton(engine::MouseButton::Left, true, _press);
        _holding = true;
        return;
    }
    const Vec2 course = Course(*me);
    // A course of length 1 puts the pointer exactly one radius from the press point, which is full
    // deflection. With course (1, 0) and a radius of 50 it lands 50 canvas units to the right.
    const Vec2 to = input.CanvasToWindow(pressCanvas + course * stick->Radius());
    input.InjectMouseMove(to);
    // Boost on the last stretch of a chase, with energy to spare.
    bool boost = _boostHeld;
    // While hunting a live fish this replaces the script's own _boostHeld. At distance 4 with a
    // boost value of 0.5 the key is held; at distance 1.2, or with the value at 0.3, it is not.
    if (Player* prey = _prey.Get(); _aim == Aim::HUNT && Alive(prey)) {
        const float d = Vec2::Distance(PositionOf(*me), PositionOf(*prey));
        boost = d > 1.5f && d < 6.0f && pc->_boostValue > 0.35f;
    }
    // The key event is sent only when the state changes, so presses and lifts stay paired.
    if (boost != _boosting) input.InjectKey(engine::KeyCode::Space, boost);
    _boosting = boost;
}

engine::Routine Tour::AnswerPause() {
    engine::Log::Warning("Tour: the match paused by itself; resumed");
    co_await TapButton(UIManager::Instance()->_pauseView->_btnResume, "pause dialog's resume button");
    co_await Until([] { return Closed(UIManager::Instance()->_pauseView.Get()); }, 5, "the pause to close");
    // Cleared only after the dialog has closed, so the next pause can be answered in turn.
    _answering = false;
}

// Gives the direction for the stick. SWIM turns by 40 degrees per second of game time, a full
// circle in nine seconds, and skips the wall check; the other aims take a direction from their own
// method and are kept inside the borders here.
Vec2 Tour::Course(const Player& me) {
    // A slow circle, round and round.
    if (_aim == Aim::SWIM)
        return engine::Rotate(Vec2{1, 0}, static_cast<float>(engine::Time::GameTime()) * 40.0f);
    Vec2 want = _aim == Aim::HUNT ? HuntCourse(me) : DieCourse(me);
    // A zero vector means that the aim found no target; the fish then heads for the middle of the
    // arena.
    if (want == Vec2{}) want = (Vec2{0, 0} - PositionOf(me)).Normalized();
    // Turned back short of the walls.
    if (const CameraFollow* cam = ArenaManager::Instance()->_camera.Get()) {
        const Vec2 at = PositionOf(me);
        // The turning line lies 3 units inside each border. With a horizontal border of 20, a fish
        // at x 18 wanting (0.6, 0.8) gets (-0.6, 0.8). Each axis is flipped only if it leads
        // outwards, so a fish already coming back is left alone.
        const float w = cam->_borderHorizon - 3, h = cam->_borderVertical - 3;
        if ((at.x > w && want.x > 0) || (at.x < -w && want.x < 0)) want.x = -want.x;
        if ((at.y > h && want.y > 0) || (at.y < -h && want.y < 0)) want.y = -want.y;
    }
    return want.Normalized();
}

// Away from a boss, out of a blade's line, else behind the nearest fish it can kill.
Vec2 Tour::HuntCourse(const Player& me) {
    const Vec2 at = PositionOf(me);
    // A missing player info counts as level 0, here and for the other fish below.
    const int mine = me._playerInfo ? me._playerInfo->level : 0;
    Player* prey = _prey.Get();
    // A fair target is an active fish of the same level or lower that is no boss, monster or
    // exploding fish. A null pointer fails in Alive, so the remembered prey can be tested
    // directly.
    const auto weaker = [mine](const Player* fish) {
        return Alive(fish) && !fish->_isBoss && !fish->_isMonster && !fish->_isExplosion &&
               fish->_playerState == Config::PLAYER_STATE::ACTIVE &&
               (fish->_playerInfo ? fish->_playerInfo->level : 0) <= mine;
    };
    // Last frame's prey is kept as the starting choice if it still qualifies.
    if (!weaker(prey)) prey = nullptr;
    for (const Ref<Player>& ref : ArenaManager::Instance()->_listBotPlayer) {
        Player* fish = ref.Get();
        if (!Alive(fish)) continue;
        const Vec2 from = PositionOf(*fish);
        const float d = Vec2::Distance(at, from);
        // Flight from a boss ends the search at once and leaves _prey as it was, so the chase can
        // resume afterwards. Threats are met in list order: the first one found decides the
        // course.
        if (fish->_isBoss && d < 9) return (at - from).Normalized();
        // A blade is a threat within 3.5 units when the fish's last direction points within 40
        // degrees of us. While our own fish is protected this is ignored.
        if (me._playerState != Config::PLAYER_STATE::PROTECTED && fish->_controller && d < 3.5f &&
            Vec2::Angle(fish->_controller->_lastDirection, at - from) < 40) {
            const Vec2 heading = fish->_controller->_lastDirection.Normalized();
            // The sign of the cross product tells which side of its path we are on, and we leave
            // to that same side instead of crossing in front. With heading (1, 0) and our fish at
            // offset (2, 1) the cross product is 1, so the turn is +90 degrees. The half-weight
            // term adds some distance; Course normalises the sum.
            const float side = Vec2::Cross(heading, at - from) >= 0 ? 90.0f : -90.0f;
            return engine::Rotate(heading, side) + (at - from).Normalized() * 0.5f;
        }
        // A new fish must be more than 2 units nearer than the current prey, which stops the hand
        // from switching back and forth. With prey at 7 units, a fish at 6 is ignored and one at
        // 4.5 is taken.
        if (weaker(fish) && (!prey || d < Vec2::Distance(at, PositionOf(*prey)) - 2)) prey = fish;
    }
    _prey = prey;
    if (!prey) return {};
    const Vec2 target = PositionOf(*prey);
    // Prey without a controller gets a zero heading, so the dot product below is 0 and the fish
    // swims straight at it.
    const Vec2 heading = prey->_controller ? prey->_controller->_lastDirection.Normalized() : Vec2{};
    const Vec2 fromPrey = at - target;
    if (Vec2::Dot(fromPrey, heading) > 0) {
        // In front of it: round its flank first, its blade points ahead.
        const float side = Vec2::Cross(heading, fromPrey) >= 0 ? 90.0f : -90.0f;
        // The point aimed at lies 1.2 units to the side and 1.2 behind the prey. For prey at (0,
        // 0) heading (1, 0) with our fish at (3, 1), that is (-1.2, 1.2), so the path leads past
        // its flank on the side we are already on.
        return (target + engine::Rotate(heading, side) * 1.2f - heading * 1.2f - at).Normalized();
    }
    // Already level with it or behind it: aim just behind its centre.
    return (target - heading * 0.2f - at).Normalized();
}

// Across the path of the biggest blade about: the boss's, else the nearest fish's.
Vec2 Tour::DieCourse(const Player& me) {
    const Vec2 at = PositionOf(me);
    Player* pick = nullptr;
    float best = 1e9f;
    for (const Ref<Player>& ref : ArenaManager::Instance()->_listBotPlayer) {
        Player* fish = ref.Get();
        if (!Alive(fish) || !fish->_controller) continue;
        // Taking 100 off puts a boss ahead of ordinary fish: one at 30 units scores -70 and beats
        // a fish at 2. Among several bosses the nearest still wins.
        const float d = Vec2::Distance(at, PositionOf(*fish)) - (fish->_isBoss ? 100.0f : 0.0f);
        if (d < best) best = d, pick = fish;
    }
    if (!pick) return {};
    const Vec2 heading = pick->_controller->_lastDirection.Normalized();
    // The target is a point ahead of the fish, where its blade is, not its body. A boss gets twice
    // the lead.
    const Vec2 tip = PositionOf(*pick) + heading * (pick->_isBoss ? 3.0f : 1.5f);
    return (tip - at).Normalized();
}

// ---------------------------------------------------------------------------------------------
// The run

struct TempFolder {
    // Stays empty when the folder could not be made; RunTour checks for that, and the destructor
    // then removes nothing.
    fs::path path;
    TempFolder() {
        // mkdtemp writes the unique name over the X characters in this string, so it needs a
        // buffer it can change.
        std::string pattern = (fs::temp_directory_path() / "bladefin-tour-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        // The error code form is used so that a failed removal does not throw out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

// Returns 0 when the tour ran to its end, 1 when it stopped early or no display could be opened,
// and 2 when a folder or a picture could not be written.
int RunTour(const TourOptions& options) {
    std::error_code ec;
    fs::create_directories(options.dir, ec);
    // The result of the creation is not looked at; what counts is that a folder is there now, so
    // one that already existed is fine.
    if (!fs::is_directory(options.dir)) {
        std::fprintf(stderr, "bladefin: --tour: cannot make the folder %s\n", options.dir.string().c_str());
        return 2;
    }
    // A profile of the tour's own, the player's is never touched.
    const TempFolder data;
    // The folder object is declared outside the engine's block, so it outlives the engine and
    // everything that keeps files in it.
    if (data.path.empty()) {
        std::fprintf(stderr, "bladefin: --tour: no temporary folder for the tour's profile\n");
        return 2;
    }
    engine::Resources::Current().SetRoot(options.content);
    engine::SoundCache::SetFolder(engine::SoundCache::DefaultFolder("bladefin"));
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(data.path / "profile.db"));
    // House ads of a few seconds, as the services' settings file allows.
    {
        // The inner braces close the stream, and so write the file out, before
        // InstallServiceSettings loads it. The default flags name no settings file, so the one in
        // the data folder is used.
        std::ofstream settings(data.path / ServiceSettings::SETTINGS_FILE);
        settings << R"({"interstitialSeconds": 3, "rewardedSeconds": 3})"
                 << "\n";
    }
    InstallServiceSettings(ServiceFlags{}, data.path, options.content);

    int rc = 0;
    {
        // This block ends the life of the engine, app and audio before the preference store is
        // swapped and the folder removed.
        engine::Engine engine(options.seed);
        engine::AppOptions ao;
        ao.width = options.width;
        ao.height = options.height;
        ao.fontPath = options.font;
        ao.fixedStep = true;  // 1/60 s a frame, however long a frame takes to draw
        ao.pace = false;
        engine::App app(engine, ao);
        if (!app.Init()) {
            std::fprintf(stderr, "bladefin: --tour needs a display; none could be opened\n");
            return 1;
        }
        engine::EventSystem events(engine, app.GetRenderer());
        engine::AudioSystem audio(engine, engine::AudioBackendKind::Mixer);
        BootOptions boot;
        boot.buildGameScene = [&engine] {
            BuildGameScene(engine, ArenaSceneOptions{});
            BuildServices();
            return true;
        };
        GameManager* game = BuildBootScene(engine, std::move(boot));
        // The tour is an ordinary component, so its Start and Update run inside RunFrame and need
        // no call from here.
        Tour* tour = game->GetGameObject()->AddComponent<Tour>();
        constexpr int64_t MAX_FRAMES = 60 * 60 * 15;  // a quarter of an hour of game time
        // The cap comes to 54000 frames and bounds the run even if the script were to hang without
        // failing.
        while (!tour->Finished() && app.FramesRun() < MAX_FRAMES) {
            if (!app.RunFrame()) break;
            // Asked after RunFrame, so the picture shows the same frame in which the script made
            // the request.
            if (auto shot = tour->TakeShot()) {
                const fs::path path = options.dir / shot->file;
                if (!app.Screenshot(path.string())) {
                    std::fprintf(stderr, "bladefin: --tour: could not write %s\n", path.string().c_str());
                    rc = 2;
                    break;
                }
                std::printf("%s  %s\n", shot->file.c_str(), shot->caption.c_str());
                // Flushed line by line, so whoever reads the output through a pipe sees each
                // picture as it is saved.
                std::fflush(stdout);
            }
        }
        // The test of rc keeps an earlier picture error and its code 2 from being replaced here.
        if (rc == 0 && !tour->Failure().empty()) {
            std::fprintf(stderr, "bladefin: --tour stopped: %s\n", tour->Failure().c_str());
            rc = 1;
        } else if (rc == 0 && !tour->Finished()) {
            std::fprintf(stderr, "bladefin: --tour stopped: the window closed before the tour ended\n");
            rc = 1;
        }
        // Called on success and failure alike, while the engine and its scene still exist.
        game->OnApplicationQuit();
    }
    // The tour's profile goes with its folder.
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    // The folder is removed as this returns, after the in-memory store has taken the place of the
    // one whose database lies in it.
    return rc;
}
