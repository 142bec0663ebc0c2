/*
 * Turns heads into levels on the UserData profile and passes progression events on to the
 * analytics and attribution services. CheckLevelUpLogic measures the collected count against the
 * Config table through Required and IsLastLevel, then stores either a larger count or the next
 * level. Describe reads the same fields as text.
 */
#include "progression/LevelRule.h"

#include <algorithm>

#include "core/Config.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "services/AttributionManager.h"
#include "services/FirebaseManager.h"

namespace LevelRule {

// A level outside the table, negative ones included, gives 0 instead of an out-of-range read.
int Required(int level) {
    const std::vector<int>& table = Config::LEVEL_REQUIRED();
    return level >= 0 && level < static_cast<int>(table.size()) ? table[static_cast<size_t>(level)] : 0;
}

bool IsLastLevel(int level) {
    return level >= static_cast<int>(Config::LEVEL_REQUIRED().size());
}

bool CheckLevelUpLogic(int totalHead, bool levelHasItem) {
    const int level = UserData::_userLevel();
    if (IsLastLevel(level)) {
        GameLog::Warning("CheckLevelUpLogic crash. level " + std::to_string(level) + " is the last one");
        return false;
    }
    // Negative input counts as 0, so it can't take progress away.
    totalHead = std::max(totalHead, 0);
    const int collected = std::max(UserData::_userFishCollected(), 0);
    // Meeting the requirement exactly is enough. With 9 required, 7 collected and 4 new heads, 11
    // is not below 9 and the level rises once.
    if (collected + totalHead < Required(level)) {
        UserData::_userFishCollected(collected + totalHead);
        return false;
    }
    UserData::_userFishCollected(0);
    UserData::_userLevel(level + 1);
    // Read back after the write: leaving level 3 logs level_up_4.
    ProgressionEvents::LogEvent("level_up_" + std::to_string(UserData::_userLevel()));
    // Four maps: a level-up past the last one opens nothing more.
    if (!levelHasItem)
        UserData::_mapUnlocked(std::min(UserData::_mapUnlocked() + 1, UserData::MapCount() - 1));
    return true;
}

std::string Describe() {
    const int level = UserData::_userLevel();
    std::string out = "level " + std::to_string(level);
    if (IsLastLevel(level)) return out + " (max)";
    out += " (heads ";
    out += std::to_string(UserData::_userFishCollected());
    out += "/";
    out += std::to_string(Required(level));
    out += ")";
    return out;
}

}  // namespace LevelRule

namespace ProgressionEvents {

void LogEvent(const std::string& name) {
    FirebaseManager::Instance()->LogEvent(name);
}

void Attribution(const std::string& event, const std::string& parameter, const std::string& value) {
    AttributionManager::Instance()->SendEvent(event, parameter, value);
}

}  // namespace ProgressionEvents
