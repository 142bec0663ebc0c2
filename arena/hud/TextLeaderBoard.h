#pragma once
// One row of the match leaderboard: a name and a score.
#include <string>

#include "engine/core/engine.h"

namespace engine {
class Text;
}

class TextLeaderBoard : public engine::Component {
public:
    engine::Ref<engine::Text> _lbName;
    engine::Ref<engine::Text> _lbScore;

    TextLeaderBoard() = default;
    TextLeaderBoard(const TextLeaderBoard&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void UpdateInfo(const std::string& name, int score);
};
