/*
 * Runs the whole flow from one Update a frame: it reads the managers' state, then makes at most
 * one press, and the shared _wait spaces the presses out. A running tutorial takes the frame
 * first, then a match's start or end, then a ResultsPilot still at work, and last the dialogs and
 * the home screen. A summary is stored as the match ends, and their number decides whether play is
 * pressed again.
 */
#include "shell/FlowPilot.h"

#include <string>

#include "arena/ArenaManager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "progression/MatchMakingView.h"
#include "progression/ResultsPilot.h"
#include "shell/GameManager.h"
#include "shell/Popup.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/TutorialSkipView.h"
#include "shell/TutorialManager.h"
#include "shell/UIManager.h"

// False means nothing was clicked. The skip and play steps restart _wait only on true, so a button
// that is not ready is tried again next frame.
bool FlowPilot::Press(engine::Button* button) {
    if (!button || !button->GetGameObject()->ActiveInHierarchy() || !button->IsInteractable()) return false;
    button->Click();
    return true;
}

void FlowPilot::SkipTutorial(GameManager& game, UIManager& ui) {
    if (!_inTutorial) {
        _inTutorial = true;
        _wait = THINK;  // a look at the first step
    }
    _wait -= engine::Time::UnscaledDeltaTime();
    if (_wait > 0) return;
    Popup* top = ui.TopmostDialog();
    TutorialSkipView* offer = ui._tutorialSkipView.Get();
    if (top) {
        // Only the skip offer is answered; under another dialog the pilot waits.
        if (top == offer && top->_isAllowClick && Press(offer->_btnSkip.Get())) _wait = THINK;
        return;
    }
    // With no dialog open, Escape reaches the tutorial's OfferSkip, and a later frame presses the
    // skip button.
    game.OnEscape();
    _wait = THINK;
}

void FlowPilot::Update() {
    GameManager* game = GameManager::Find();
    UIManager* ui = UIManager::Find();
    ArenaManager* arena = ArenaManager::Find();
    if (!game || !game->IsLoadingDone() || !ui || !arena) return;
    if (TutorialManager::Running()) {
        SkipTutorial(*game, *ui);
        return;
    }
    _inTutorial = false;
    const MatchMakingView* mm = ui->_matchMakingView.Get();
    // _isPlaying can already be set during the hand-over, so the match counts as running only
    // after it.
    const bool handingOver = mm && mm->IsHandingOver();
    const bool running = arena->_isPlaying && !handingOver;
    const double now = engine::Time::GameTime();
    if (running && !_running) {
        _running = true;
        _leaving = false;
        _matchStart = now;
    } else if (!running && _running) {
        _running = false;
        // The summary is not stored yet, so the count is still that of earlier matches: with _seed
        // 7 the third match gets 7 + 2 = 9.
        MatchSummary s = SummariseMatch(*arena, _seed + static_cast<uint32_t>(_summaries.size()));
        engine::Log::Info("===> Match " + std::to_string(_summaries.size() + 1) +
                          " over: " + s.ToString(false));
        // A match that ended by itself opens the results; one left through pause goes home.
        if (s.finished && !_leaving && !_results) {
            engine::GameObject* obj =
                engine::Engine::Current().CreateGameObject("ResultsPilot", GetGameObject());
            obj->AddComponent<ResultsPilot>();
            _results = obj;
        }
        _summaries.push_back(std::move(s));
        _wait = THINK;
    }
    if (engine::GameObject* results = _results.Get()) {
        const ResultsPilot* r = results->GetComponent<ResultsPilot>();
        // Returning here also holds _wait, so the pause after a match starts once the results are
        // done.
        if (r && !r->_done) return;
        engine::Destroy(results);
        _results.Reset();
    }
    _wait -= engine::Time::UnscaledDeltaTime();
    Popup* top = ui->TopmostDialog();
    if (running) {
        // Measured in game time: a match begun at 50 s is left after 290 s. _leaving stays set
        // until the next match starts, so no ResultsPilot is made for this one.
        if (!_leaving && now - _matchStart > MATCH_CAP) {
            engine::Log::Warning("FlowPilot: the match was still running after " + std::to_string(MATCH_CAP) +
                                 " s; it is left through the pause dialog");
            _leaving = true;
        }
        if (!_leaving || _wait > 0) return;
        PauseView* pause = ui->_pauseView.Get();
        // Leaving takes two presses: pause first, then home once the dialog accepts clicks.
        if (top && top == pause && top->_isAllowClick) {
            Press(pause->_btnHome.Get());
            _wait = THINK;
        } else if (!top) {
            arena->OnClickPause();
            _wait = THINK;
        }
        return;
    }
    if (handingOver || _wait > 0) return;
    if (top) {
        if (!top->_isAllowClick) return;  // still opening
        Press(top->_btnClose.Get());      // a dialog without one (the revive offer) runs its course
        _wait = THINK;
        return;
    }
    engine::GameObject* home = ui->_mainView.Get();
    if (!home || !home->ActiveInHierarchy()) return;
    // Checked only with home showing and no dialog open, so Done never comes true mid-flow.
    if (!MoreToPlay()) {
        _done = true;
        return;
    }
    engine::GameObject* play = ui->_btnPlay.Get();
    if (Press(play ? play->GetComponent<engine::Button>() : nullptr)) _wait = THINK;
}
