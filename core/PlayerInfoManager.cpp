/*
 * Turns two JSON tables into a roster of bot records and a list of behaviour tiers, then prepares
 * each match from them. Awake gets the texts and LoadConfig parses them through ReadRecords, which
 * hands one record at a time to a lambda. GetBotInfoQueue relies on that having run: it draws from
 * _allBotInfo into _botInfoQueue, then has the tier for the user's level copied into
 * _currentBotBehaviour. Roster and queue share the same PlayerInfo objects, so writing to a drawn
 * bot changes its roster entry too.
 */
#include "core/PlayerInfoManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/Config.h"
#include "core/TableReader.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"

namespace {

using TableReading::json;
using TableReading::Printable;

// The bot tables' own wording: a key left out keeps its default without a word, a bad value is
// named but not shown, and each unknown arena event is a line of its own.
constexpr TableReading::FieldWording BOT_TABLE_WORDING = {
    .quietWhenAbsent = true,
    .showsValue = false,
    .wholeNumber = "a 32-bit integer",
    .linePerDroppedEvent = true,
};

std::string FileName(const char* resourcePath) {
    return std::string(resourcePath) + ".json";
}

// Calls `read` with a field reader on every record of the list under `listKey`; entries that are
// not objects are logged and skipped.
template <typename Read>
void ReadRecords(std::string_view text, const char* listKey, std::string_view file, Read read) {
    const std::string head = "PlayerInfoManager: " + std::string(file);
    // Has to be a named local: it stays open until the function returns, so warnings from all
    // records, including those raised inside `read`, count towards one limit for this file.
    TableReading::FileWarnings warnings(head);
    const json doc = TableReading::Parse(text);
    const json* list = TableReading::TableList(doc, listKey, head);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& record = (*list)[i];
        std::string where = "PlayerInfoManager: " + std::string(file) + " record " + std::to_string(i);
        if (!TableReading::IsRecord(record, where, "skipped")) continue;
        // The reader refers into `doc`, so `read` must not keep it beyond the call. `where` is
        // moved only here, after IsRecord has used it.
        read(TableReading::FieldReader(record, std::move(where), BOT_TABLE_WORDING));
    }
}

std::string Text(bool b) {
    return b ? "True" : "False";
}
std::string Text(int32_t n) {
    return std::to_string(n);
}
std::string Text(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
std::string Text(const std::vector<int32_t>& events) {
    std::string out;
    for (size_t i = 0; i < events.size(); ++i) out += (i ? ", " : "") + std::to_string(events[i]);
    return out;
}

// Table nations are content, not profile text, but they build a path the same way.
std::string NationFlagPath(const std::string& nation) {
    if (PlayerInfoManager::IsPlainFlagKey(nation)) return PlayerInfoManager::_path + nation;
    engine::Log::Warning("PlayerInfoManager: nation \"" + Printable(nation) +
                         "\" is not a flag name; using " + PlayerInfoManager::DEFAULT_FLAG);
    return std::string(PlayerInfoManager::_path) + PlayerInfoManager::DEFAULT_FLAG;
}

}  // namespace

PlayerInfoManager::PlayerInfoManager(std::string botInfoConfig, std::string botBehaviourConfig)
    : _botInfoConfig(std::move(botInfoConfig)), _botBehaviourConfig(std::move(botBehaviourConfig)) {}

void PlayerInfoManager::Awake() {
    engine::Resources& resources = engine::Resources::Current();
    // Text given to the constructor wins; a table is read only when its own text is empty. A
    // missing file leaves the text empty, which LoadConfig then reports as invalid JSON.
    if (_botInfoConfig.empty())
        _botInfoConfig =
            TableReading::ReadTable(resources, BOT_INFO_PATH, "PlayerInfoManager: " + FileName(BOT_INFO_PATH),
                                    "listBotInfo", "not read");
    if (_botBehaviourConfig.empty())
        _botBehaviourConfig = TableReading::ReadTable(resources, BOT_BEHAVIOUR_PATH,
                                                      "PlayerInfoManager: " + FileName(BOT_BEHAVIOUR_PATH),
                                                      "listBotBehavior", "not read");
    LoadConfig();
    engine::Log::Info("Load Done");
}

// Replaces both lists but leaves the queue and the current tier alone until the next
// GetBotInfoQueue. Bots already queued survive a reload because the queue shares ownership of
// them.
void PlayerInfoManager::LoadConfig() {
    const std::string infoFile = FileName(BOT_INFO_PATH);
    const std::string behaviourFile = FileName(BOT_BEHAVIOUR_PATH);
    _allBotInfo = ParseBotInfoConfig(_botInfoConfig, infoFile).listBotInfo;
    _botBehaviour = ParseBotBehaviorConfig(_botBehaviourConfig, behaviourFile).listBotBehavior;

    // Logged but not fatal: with 9 records, GetBotInfoQueue draws 9 bots instead of 12.
    if (_allBotInfo.size() < static_cast<size_t>(BOTS_PER_MATCH)) {
        engine::Log::Error("PlayerInfoManager: " + infoFile + " holds " + std::to_string(_allBotInfo.size()) +
                           " bot records, " + std::to_string(BOTS_PER_MATCH) +
                           " are needed; matches will have fewer bots");
    }
    if (_botBehaviour.empty()) {
        engine::Log::Error("PlayerInfoManager: " + behaviourFile +
                           " holds no bot behaviour tier; using the built-in default tier");
    }
}

BotInfoConfig PlayerInfoManager::ParseBotInfoConfig(std::string_view text, std::string_view file) {
    BotInfoConfig config;
    ReadRecords(text, "listBotInfo", file, [&](const TableReading::FieldReader& read) {
        auto info = std::make_shared<PlayerInfo>();
        read.Text("name", info->name);
        // Runs after the read so that it works on the file's name, and before the message is
        // built, which quotes the name as it then stands.
        if (CapName(info->name))
            read.Warn("\"name\" is longer than " + std::to_string(MAX_NAME_LENGTH) +
                      " characters; cut to \"" + Printable(info->name) + "\"");
        read.Text("nation", info->nation);
        read.Text("imgPath", info->imgPath);
        read.Int("score", info->score);
        read.Int("level", info->level);
        // A record is kept even when some of its fields were rejected; those stay as PlayerInfo
        // initialises them.
        config.listBotInfo.push_back(std::move(info));
    });
    return config;
}

BotBehaviorConfig PlayerInfoManager::ParseBotBehaviorConfig(std::string_view text, std::string_view file) {
    BotBehaviorConfig config;
    ReadRecords(text, "listBotBehavior", file, [&](const TableReading::FieldReader& read) {
        BotBehaviour tier;
        read.Int("startLevel", tier.startLevel);
        read.Bool("targetPlayer", tier.targetPlayer);
        read.Float("rotateDamplingMultiply", tier.rotateDamplingMultiply);
        read.Int("popLimit", tier.popLimit);
        read.Bool("allowBoost", tier.allowBoost);
        read.Bool("boostAtPlayer", tier.boostAtPlayer);
        read.Events("events", tier.events);
        read.Float("killCoolDownMultiply", tier.killCoolDownMultiply);

        // The checks follow the reads because they judge whatever the tier now holds, from the
        // file or by default. A popLimit of -3 becomes 0, and 40 becomes 12.
        read.Within("popLimit", tier.popLimit, 0, MAX_POP_LIMIT);
        // Each pair points at the tier's own field, so AtLeast corrects the tier itself: -0.5
        // becomes 0. This must happen before the tier is moved into the list.
        for (auto [key, value] : {std::pair{"killCoolDownMultiply", &tier.killCoolDownMultiply},
                                  std::pair{"rotateDamplingMultiply", &tier.rotateDamplingMultiply}})
            read.AtLeast(TableReading::Key(key), *value, 0.0f, "is below 0");
        // The arena cycles through the list, so it must never be empty.
        if (tier.events.empty()) {
            tier.events = DefaultBotBehaviour().events;
            read.Warn("no arena events; using " + Text(tier.events));
        }
        config.listBotBehavior.push_back(std::move(tier));
    });
    return config;
}

// Serves as the starting _currentBotBehaviour, as the tier for an empty table and as the source of
// events for a tier that has none, so a change to the events here reaches all three.
BotBehaviour PlayerInfoManager::DefaultBotBehaviour() {
    BotBehaviour tier;
    tier.startLevel = 0;
    tier.targetPlayer = false;
    tier.rotateDamplingMultiply = 1.0f;
    tier.popLimit = 8;
    tier.allowBoost = false;
    tier.boostAtPlayer = false;
    tier.events = {Config::ARENA_EVENT::ECLIPSE, Config::ARENA_EVENT::BOSS};
    tier.killCoolDownMultiply = 1.5f;
    return tier;
}

// Draws without repeats, since each pick leaves the pool. With 30 records the pool shrinks to 18
// over 12 draws; 5 records give 5 bots, and an empty roster gives an empty queue.
void PlayerInfoManager::GetBotInfoQueue() {
    // Copies the pointers, not the records: erasing from the pool leaves _allBotInfo whole, but
    // the writes in the loop reach the shared records.
    std::vector<PlayerInfoPtr> pool = _allBotInfo;
    _botInfoQueue = {};
    const int draws = std::min(BOTS_PER_MATCH, static_cast<int>(pool.size()));
    for (int i = 0; i < draws; ++i) {
        // The pick is used directly as an index, so the upper bound has to be exclusive. The size
        // is taken anew each round because the pool shrinks.
        int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
        PlayerInfoPtr info = pool[static_cast<size_t>(pick)];
        // Clears what the table or an earlier match left in the shared record.
        info->score = 0;
        info->level = 0;
        _botInfoQueue.push_back(info);
        pool.erase(pool.begin() + pick);
        // The queue already holds this same object, so it sees the new path too. The imgPath read
        // from the table is overwritten.
        info->imgPath = NationFlagPath(info->nation);
    }
    // Must come before the log lines, which would otherwise show the previous tier.
    GetBotBehaviourByLevel();

    const BotBehaviour& b = _currentBotBehaviour;
    engine::Log::Info("======> Current Bot Behaviour");
    engine::Log::Info("=====> startLevel               " + Text(b.startLevel));
    engine::Log::Info("=====> targetPlayer             " + Text(b.targetPlayer));
    engine::Log::Info("=====> rotateDamplingMultiply   " + Text(b.rotateDamplingMultiply));
    engine::Log::Info("=====> popLimit                 " + Text(b.popLimit));
    engine::Log::Info("=====> allowBoost               " + Text(b.allowBoost));
    engine::Log::Info("=====> boostAtPlayer            " + Text(b.boostAtPlayer));
    engine::Log::Info("=====> event                    " + Text(b.events));
    engine::Log::Info("=====> killCoolDownMultiply     " + Text(b.killCoolDownMultiply));
}

PlayerInfoPtr PlayerInfoManager::GetThisPlayerInfo() const {
    auto info = std::make_shared<PlayerInfo>();
    info->name = UserData::_userName();
    info->imgPath = FlagPath(UserData::_selectedAvatar());
    info->score = 0;
    info->level = 0;
    return info;
}

// Scans from the back and takes the first tier whose startLevel is not above the user's level.
// This gives the right tier only if the table lists startLevel in ascending order: with 0, 5, 10
// and level 7, it passes 10 and stops at 5.
void PlayerInfoManager::GetBotBehaviourByLevel() {
    if (_botBehaviour.empty()) {
        _currentBotBehaviour = DefaultBotBehaviour();
        return;
    }
    const int32_t level = UserData::_userLevel();
    for (auto it = _botBehaviour.rbegin(); it != _botBehaviour.rend(); ++it) {
        if (it->startLevel <= level) {
            _currentBotBehaviour = *it;
            return;
        }
    }
    // Reached when the level is below every startLevel, such as level 2 with tiers starting at 5.
    _currentBotBehaviour = _botBehaviour.front();
}

bool PlayerInfoManager::IsPlainFlagKey(std::string_view key) {
    if (key.empty() || key.size() > 32) return false;
    // With no dot or slash allowed, a key cannot name another folder. Literal ranges keep the
    // result independent of the locale and reject non-ASCII bytes.
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

std::string PlayerInfoManager::FlagPath(std::string_view key) {
    const std::string fallback = std::string(_path) + DEFAULT_FLAG;
    if (key == DEFAULT_FLAG) return fallback;
    if (!IsPlainFlagKey(key)) {
        engine::Log::Warning("PlayerInfoManager: avatar \"" + Printable(key) +
                             "\" is not a flag name; using " + DEFAULT_FLAG);
        return fallback;
    }
    std::string path = _path + std::string(key);
    // Comes after the name test so that only plain keys reach the file lookup. For the same reason
    // the key can be logged below without Printable.
    if (engine::Resources::Current().ResolveFile(path).empty()) {
        engine::Log::Warning("PlayerInfoManager: no flag \"" + std::string(key) + "\"; using " +
                             DEFAULT_FLAG);
        return fallback;
    }
    return path;
}
