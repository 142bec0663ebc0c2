#pragma once
// The games service's leaderboard screen: the board's name, the player's best scores (rank, score,
// the date it was made) and a close button. It draws on the platform canvas, above the game.
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "services/local/LocalGamesService.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class LeaderboardView : public engine::Component {
public:
    static constexpr const char* TEXT_EMPTY = "No scores yet: win a match or play one to the end.";

    engine::Ref<engine::GameObject> _screen;
    engine::Ref<engine::Text> _lbTitle;
    engine::Ref<engine::Text> _lbPlayer;
    engine::Ref<engine::Text> _lbEmpty;
    std::vector<engine::Ref<engine::GameObject>> _rows;  // one per place on the board
    engine::Ref<engine::Button> _btnClose;

    static LeaderboardView* Build();

    void Open(const std::string& board, const std::vector<LocalGamesService::Score>& scores);
    bool IsOpen() const;
    void OnClickHide();
    // The texts of a shown row: rank, score, date.
    std::vector<std::string> RowTexts(size_t row) const;
    size_t ShownRows() const;
};
