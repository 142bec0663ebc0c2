#pragma once
// The three seconds before an arena match. It draws the match's bots and lists the player with the
// opponents, each row with a short fake loading, while "Matching..." types itself; 1 s later it
// hides the home screen and 2 s after that closes and starts the match. Every wait is real time,
// so the hand-over ends whatever the time scale was left at. A second request while one hand-over
// runs is ignored.
#include <vector>

#include "engine/scene/routine.h"
#include "shell/Popup.h"

class ItemMatchMaking;
namespace engine {
class Text;
}

class MatchMakingView : public Popup {
public:
    static constexpr float HIDE_HOME_AFTER = 1.0f;  // real seconds
    static constexpr float START_AFTER = 2.0f;      // real seconds after the home screen went
    static constexpr float MIN_LOADING = 2.0f;      // a middle row loads between these
    static constexpr float MAX_LOADING = 3.0f;      // ... and the last row this long
    static constexpr float DOT_TIME = 0.5f;         // each dot of "Matching...", then a rest
    static constexpr const char* TEXT_MATCHING = "Matching";

    engine::Ref<engine::Text> _textMatching;
    std::vector<engine::Ref<ItemMatchMaking>> _listItem;  // display order; the first is the player

    // Draws the bots, fills the rows and starts the hand-over; called before the dialog opens.
    void StartMatchMaking();
    engine::Routine OnLoadDone();
    bool IsHandingOver() const { return _handingOver; }
    // Zooms and fades out, then hides.
    void OnClickHide() override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void FillRows();
    void StartMatchingLabel();

    bool _handingOver = false;
};
