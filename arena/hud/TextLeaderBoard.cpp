/*
 * Writes a name and a whole-number score into one row's labels, skipping a label not set.
 */
#include "arena/hud/TextLeaderBoard.h"

#include "engine/ui/graphic.h"

void TextLeaderBoard::OnCloned(const engine::CloneMap& map) {
    map.Remap(_lbName);
    map.Remap(_lbScore);
}

void TextLeaderBoard::UpdateInfo(const std::string& name, int score) {
    if (_lbName) _lbName->SetText(name);
    if (_lbScore) _lbScore->SetText(std::to_string(score));
}
