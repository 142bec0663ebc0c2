#pragma once
// The level rule shared by the results and the lucky wheel: heads add to the collected count while
// it stays below LEVEL_REQUIRED[level]; reaching it resets the count to 0 (the surplus is lost),
// raises the level by one, and opens the next map when the new level carries no shop item.
#include <string>

namespace LevelRule {

// Applies totalHead heads to the profile; true when the level rose. Below the last level only: at
// the last level nothing is written and the answer is false.
bool CheckLevelUpLogic(int totalHead, bool levelHasItem);

// Heads needed to leave `level`; 0 at the last level.
int Required(int level);
bool IsLastLevel(int level);

// "level 3 (heads 2/9)", or "level 37 (max)" at the end of the table: the profile as it stands.
std::string Describe();

}  // namespace LevelRule

// Analytics and attribution events of the progression screens, through the services.
namespace ProgressionEvents {
void LogEvent(const std::string& name);
void Attribution(const std::string& event, const std::string& parameter, const std::string& value);
}  // namespace ProgressionEvents
