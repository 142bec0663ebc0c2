#pragma once
// Plays the screens around a match the way a player would, for headless runs and --autoplay: a
// first run's tutorial it skips (Escape, then the offer's skip button); on the home screen it
// presses play; after a match it hands the results to a ResultsPilot (which counts
// the heads and leaves for home); a dialog on top it closes with its own close button; the revive
// offer it lets run out. Every press goes through the real button after a short pause, so the flow
// is the one a player walks. It writes down each match's summary the moment the match ends.
#include <cstdint>
#include <vector>

#include "arena/match/Match.h"
#include "engine/scene/scene.h"

namespace engine {
class Button;
}
class GameManager;
class UIManager;

class FlowPilot : public engine::Component {
public:
    static constexpr float THINK = 0.5f;      // real seconds before a press
    static constexpr double MATCH_CAP = 240;  // game seconds; a longer match is left by pause, home

    int _matches = 1;    // matches to play; -1 for ever
    uint32_t _seed = 0;  // the seed written into the first summary (then +1 each)
    std::vector<MatchSummary> _summaries;

    FlowPilot() = default;
    FlowPilot(const FlowPilot&) = default;

    // Every match played and the home screen back at rest.
    bool Done() const { return _done; }
    void Update() override;

private:
    bool Press(engine::Button* button);
    void SkipTutorial(GameManager& game, UIManager& ui);
    bool MoreToPlay() const { return _matches < 0 || static_cast<int>(_summaries.size()) < _matches; }

    float _wait = 0;
    bool _running = false;
    bool _leaving = false;  // past the cap: on the way home through the pause dialog
    double _matchStart = 0;
    bool _done = false;
    bool _inTutorial = false;
    engine::Ref<engine::GameObject> _results;  // the ResultsPilot's object while it works
};
