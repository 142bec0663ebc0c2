/*
 * Drives one challenge stage from the home screen to the result and back by pressing the real
 * buttons and ticking the engine by hand. RunChallengeCommand calls RunHeadlessChallenge, which
 * checks the request, builds the engine and prepares or checks the profile, then hands over to
 * PlayChallengeStage. That one advances through waits with a frame limit, so a dialog that never
 * opens ends in an unfinished summary instead of a hang. The stage played comes from the saved
 * progress, which is why the profile has to be right before the play starts.
 */
#include "challenge/ChallengeRun.h"

#include <cmath>
#include <cstdio>

#include "arena/ArenaManager.h"
#include "arena/match/ArenaScene.h"
#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeManager.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/ItemChallenge.h"
#include "challenge/SelectChallengeView.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/app.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "progression/UnlockView.h"
#include "services/AdsManager.h"
#include "shell/Popups/RatingView.h"
#include "shell/UIManager.h"

namespace {

// The fixed step of every wait below, so a limit in seconds becomes a number of frames and does
// not depend on the machine's speed.
constexpr float FRAME = 1.0f / 60.0f;

// A dialog counts as open only while its whole parent chain is active; null counts as closed.
template <class T>
bool Open(const T* dialog) {
    return dialog && dialog->GetGameObject()->ActiveInHierarchy();
}

// Open and taking clicks. A press during the opening fade would be dropped by the dialog's own
// click guard, so presses wait for this.
template <class T>
bool AtRest(const T* dialog) {
    return Open(dialog) && dialog->_isAllowClick;
}

// A hidden button is left alone, as a player could not tap it either.
void Press(engine::Button* button) {
    if (button && button->GetGameObject()->ActiveInHierarchy()) button->Click();
}

// The same for a field that holds the button's object; an object without a Button component is
// ignored.
void Press(const engine::Ref<engine::GameObject>& obj) {
    if (engine::GameObject* o = obj.Get())
        if (o->ActiveInHierarchy())
            if (auto* b = o->GetComponent<engine::Button>()) b->Click();
}

// Frames until done() holds, at most maxSeconds of game or real time. False when it never did.
template <class F>
bool RunUntil(engine::Engine& engine, double maxSeconds, F done) {
    // Five seconds become 300 ticks. The condition is tested before each tick and once more after
    // the last, so a limit of 0 still tests it once without ticking.
    const int64_t maxFrames = static_cast<int64_t>(std::ceil(maxSeconds / FRAME));
    for (int64_t f = 0; f < maxFrames; ++f) {
        if (done()) return true;
        engine.Tick(FRAME);
    }
    return done();
}

}  // namespace

std::string ChallengeSummary::ToString() const {
    std::string s = "challenge ";
    s += std::to_string(challenge);
    s += " stage ";
    s += std::to_string(stage);
    s += " | ";
    // The won flag means something only once the stage has finished, so that is asked first.
    s += !finished ? "unfinished" : (won ? "won" : "lost");
    s += " | objective ";
    s += objective;
    s += " | progress ";
    s += std::to_string(progress);
    s += "/";
    s += std::to_string(Config::MAX_CHALLENGE_STAGE);
    return s;
}

ChallengeSummary PlayChallengeStage(engine::Engine& engine, int challenge, double maxSeconds) {
    ChallengeSummary out;
    out.challenge = challenge;
    // Read before the play, since a win moves the progress on. Copying it to progress lets the
    // early returns below report an unchanged count.
    out.stage = UserData::Instance()->GetChallengeData(challenge);
    out.progress = out.stage;
    UIManager* ui = UIManager::Find();
    if (!ui || !ui->_selectChallengeView || !ui->_challengeInfoView || !ui->_challengeResultView) {
        GameLog::Warning("PlayChallengeStage: the challenge dialogs are missing");
        return out;
    }
    // These raw pointers are used across all the ticks below, so the three dialogs must live until
    // the play is over.
    SelectChallengeView* list = ui->_selectChallengeView.Get();
    ChallengeInfoView* info = ui->_challengeInfoView.Get();
    ChallengeResultView* result = ui->_challengeResultView.Get();

    // The home screen's challenge button, then the challenge's card once the list is open.
    ui->ShowSelectChallengeView();
    ui->ShowReplayView(false);
    if (!RunUntil(engine, 5, [&] { return AtRest(list); })) return out;
    ItemChallenge* card = nullptr;
    for (auto& c : list->_listChallenge)
        if (c && c->_challengeId == challenge) card = c.Get();
    if (!card) {
        GameLog::Warning("PlayChallengeStage: no card for challenge " + std::to_string(challenge));
        return out;
    }
    // The arena has to be playing by the time this click returns, because the next test runs
    // without a tick in between.
    Press(card->_button.Get());
    ArenaManager* arena = ArenaManager::Instance();
    if (!arena->_isPlaying) return out;  // locked or finished: the card said so
    if (ChallengeManager* rules = ChallengeManager::Find())
        out.objective = rules->_currentChallengeStage.info;

    // The objective is read, then closed as a player does once it has opened.
    if (!RunUntil(engine, 5, [&] { return AtRest(info); })) return out;
    Press(info->_btnClose.Get());

    // The stage to its end: the result opens after the banner or after the failed stage's ad.
    RunUntil(engine, maxSeconds, [&] { return Open(result); });
    if (!Open(result)) {
        GameLog::Warning("PlayChallengeStage: no result after " + std::to_string(maxSeconds) + " s");
        // Giving up removes the stage's listeners, so later kills or the clock no longer decide
        // it.
        if (ChallengeManager* rules = ChallengeManager::Find()) rules->EndChallenge();
        return out;
    }
    out.finished = true;
    out.won = result->IsWin();
    // Read again because a win has saved the next stage: a won stage 3 reports 4, a lost one still
    // 3.
    out.progress = UserData::Instance()->GetChallengeData(challenge);

    // Leave for home: the unlock announcement and the rating offer are closed first.
    RunUntil(engine, 30, [&] {
        // One step per frame, topmost first: wait for an ad, close the unlock view, close the
        // rating, then press home. It ends when none of these is left, and running out of the 30
        // seconds does not change the summary.
        if (AdsManager* ads = AdsManager::Find(); ads && ads->_isShowingAds) return false;
        if (UnlockView* unlock = ui->_unlockView.Get(); Open(unlock)) {
            if (unlock->_isAllowClick) Press(unlock->_btnConfirm);
            return false;
        }
        if (RatingView* rating = ui->_ratingView.Get(); Open(rating)) {
            if (rating->_isAllowClick) Press(rating->_btnClose.Get());
            return false;
        }
        if (!Open(result)) return true;
        if (result->_isAllowClick) Press(result->_btnHome.Get());
        return false;
    });
    engine.RunFrames(30, 60.0f);
    return out;
}

ChallengeSummary RunHeadlessChallenge(int challenge, int stage, uint32_t seed, bool freshProfile) {
    ChallengeSummary out;
    out.challenge = challenge;
    out.stage = stage;
    const int challenges = static_cast<int>(Config::CHALLENGE_REWARD.size());
    // Refused before an engine exists. With ten stages the valid numbers are 0 to 9, so stage 10
    // is turned down.
    if (challenge < 0 || challenge >= challenges || stage < 0 || stage >= Config::MAX_CHALLENGE_STAGE) {
        out.refusal =
            "there is no challenge " + std::to_string(challenge) + " stage " + std::to_string(stage);
        return out;
    }
    // Declared first and so destroyed last: the app, events and audio below all refer to it.
    engine::Engine engine(seed);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    ao.draw = false;
    engine::App app(engine, ao);
    app.Init();
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    UserData* data = UserData::Instance();
    if (freshProfile) {
        // A fresh profile that has come this far: the earlier challenges done, this one at the stage.
        for (int c = 0; c < challenge; ++c) data->SetChallengeData(c, Config::MAX_CHALLENGE_STAGE);
        // The unlock mark is raised when it is too low and never lowered. For challenge 2 stage 4,
        // challenges 0 and 1 become finished, the mark is at least 2 and challenge 2 stands at 4.
        if (UserData::_challengeUnlocked() < challenge) UserData::_challengeUnlocked(challenge);
        data->SetChallengeData(challenge, stage);
    } else if (UserData::_challengeUnlocked() < challenge) {
        out.refusal = "challenge " + std::to_string(challenge) +
                      " is locked on this profile (finish challenge " + std::to_string(challenge - 1) +
                      " first)";
        return out;
    } else if (const int next = data->GetChallengeData(challenge); next != stage) {
        // The play takes the profile's next stage whatever was asked for, so a mismatch is refused
        // here; otherwise the summary would be about another stage.
        out.refusal = "this profile's next stage of challenge ";
        out.refusal += std::to_string(challenge);
        out.refusal += " is ";
        out.refusal += std::to_string(next);
        out.refusal += ", not ";
        out.refusal += std::to_string(stage);
        return out;
    }
    ArenaSceneOptions options;
    options.match = true;
    options.autoplay = true;
    BuildArenaScene(engine, options);
    engine.RunFrames(2, 60.0f);
    return PlayChallengeStage(engine, challenge);
}

// A lost stage also returns 0, because the status tells whether the run reached a result. 1 means
// it stopped before one, and its summary line is still printed.
int RunChallengeCommand(int challenge, int stage, uint32_t seed, bool freshProfile) {
    const ChallengeSummary s = RunHeadlessChallenge(challenge, stage, seed, freshProfile);
    if (!s.refusal.empty()) {
        std::fprintf(stderr, "bladefin: %s\n", s.refusal.c_str());
        return 2;
    }
    std::printf("%s\n", s.ToString().c_str());
    std::fflush(stdout);
    return s.finished ? 0 : 1;
}
