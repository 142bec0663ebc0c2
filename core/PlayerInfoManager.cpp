#include "core/PlayerInfoManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"

namespace {

using json = nlohmann::json;

// The tables are flat: values nested deeper than this are dropped while parsing, so nothing later
// (copies, dumps into log lines) recurses through a hostile file.
constexpr int MAX_JSON_DEPTH = 32;

json ParseTable(std::string_view text) {
    auto shallow = [](int depth, json::parse_event_t, json&) { return depth <= MAX_JSON_DEPTH; };
    return json::parse(text.begin(), text.end(), shallow, false);
}

std::string FileName(const char* resourcePath) {
    return std::string(resourcePath) + ".json";
}

// Profile and table text goes into log lines: keep it on one line and short.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

// Reads one record field. A missing key keeps the default; a key of the wrong kind keeps it too,
// with a warning naming the file, the record and the key.
class RecordReader {
public:
    RecordReader(const json& record, std::string_view file, size_t index)
        : _record(record), _file(file), _index(index) {}

    void Int(const char* key, int32_t& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_number_integer()) {
            int64_t n = v->is_number_unsigned()
                            ? static_cast<int64_t>(
                                  std::min<uint64_t>(v->get<uint64_t>(), std::numeric_limits<int64_t>::max()))
                            : v->get<int64_t>();
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
                out = static_cast<int32_t>(n);
                return;
            }
        }
        Reject(key, "a 32-bit integer");
    }
    void Float(const char* key, float& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_number()) {
            double d = v->get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                out = static_cast<float>(d);
                return;
            }
        }
        Reject(key, "a number");
    }
    void Bool(const char* key, bool& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_boolean()) {
            out = v->get<bool>();
            return;
        }
        Reject(key, "true or false");
    }
    void String(const char* key, std::string& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_string()) {
            out = v->get<std::string>();
            return;
        }
        Reject(key, "text");
    }
    // Arena events: only known values are kept, so the arena never cycles onto an unknown event.
    void Events(const char* key, std::vector<int32_t>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            Reject(key, "a list of arena events");
            return;
        }
        for (const json& e : *v) {
            if (e.is_number_integer() && e.get<int64_t>() >= Config::ARENA_EVENT::BOSS &&
                e.get<int64_t>() <= Config::ARENA_EVENT::ECLIPSE) {
                out.push_back(static_cast<int32_t>(e.get<int64_t>()));
            } else {
                engine::Log::Warning(Where() + "\"" + key + "\" holds " + Printable(e.dump()) +
                                     ", which is not an arena event; skipped");
            }
        }
    }
    std::string Where() const {
        return "PlayerInfoManager: " + std::string(_file) + " record " + std::to_string(_index) + ": ";
    }

private:
    const json* Find(const char* key) const {
        auto it = _record.find(key);
        return it == _record.end() || it->is_null() ? nullptr : &*it;
    }
    void Reject(const char* key, const char* wanted) const {
        engine::Log::Warning(Where() + "\"" + key + "\" is not " + wanted + "; using the default");
    }

    const json& _record;
    std::string_view _file;
    size_t _index;
};

// The list under `listKey`, or nothing (logged) when the text is not such a table.
const json* ListOf(const json& doc, const char* listKey, std::string_view file) {
    if (doc.is_discarded()) {
        engine::Log::Error("PlayerInfoManager: " + std::string(file) + " is not valid JSON");
        return nullptr;
    }
    if (!doc.is_object()) {
        engine::Log::Error("PlayerInfoManager: " + std::string(file) + " is not a JSON object");
        return nullptr;
    }
    auto it = doc.find(listKey);
    if (it == doc.end() || !it->is_array()) {
        engine::Log::Error("PlayerInfoManager: " + std::string(file) + " has no \"" + listKey + "\" list");
        return nullptr;
    }
    return &*it;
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
    if (_botInfoConfig.empty()) _botInfoConfig = resources.ReadText(BOT_INFO_PATH);
    if (_botBehaviourConfig.empty()) _botBehaviourConfig = resources.ReadText(BOT_BEHAVIOUR_PATH);
    LoadConfig();
    engine::Log::Info("Load Done");
}

void PlayerInfoManager::LoadConfig() {
    const std::string infoFile = FileName(BOT_INFO_PATH);
    const std::string behaviourFile = FileName(BOT_BEHAVIOUR_PATH);
    _allBotInfo = ParseBotInfoConfig(_botInfoConfig, infoFile).listBotInfo;
    _botBehaviour = ParseBotBehaviorConfig(_botBehaviourConfig, behaviourFile).listBotBehavior;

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
    json doc = ParseTable(text);
    const json* list = ListOf(doc, "listBotInfo", file);
    if (!list) return config;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& record = (*list)[i];
        RecordReader read(record, file, i);
        if (!record.is_object()) {
            engine::Log::Warning(read.Where() + "is not an object; skipped");
            continue;
        }
        auto info = std::make_shared<PlayerInfo>();
        read.String("name", info->name);
        read.String("nation", info->nation);
        read.String("imgPath", info->imgPath);
        read.Int("score", info->score);
        read.Int("level", info->level);
        config.listBotInfo.push_back(std::move(info));
    }
    return config;
}

BotBehaviorConfig PlayerInfoManager::ParseBotBehaviorConfig(std::string_view text, std::string_view file) {
    BotBehaviorConfig config;
    json doc = ParseTable(text);
    const json* list = ListOf(doc, "listBotBehavior", file);
    if (!list) return config;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& record = (*list)[i];
        RecordReader read(record, file, i);
        if (!record.is_object()) {
            engine::Log::Warning(read.Where() + "is not an object; skipped");
            continue;
        }
        BotBehaviour tier;
        read.Int("startLevel", tier.startLevel);
        read.Bool("targetPlayer", tier.targetPlayer);
        read.Float("rotateDamplingMultiply", tier.rotateDamplingMultiply);
        read.Int("popLimit", tier.popLimit);
        read.Bool("allowBoost", tier.allowBoost);
        read.Bool("boostAtPlayer", tier.boostAtPlayer);
        read.Events("events", tier.events);
        read.Float("killCoolDownMultiply", tier.killCoolDownMultiply);

        int32_t pop = std::clamp(tier.popLimit, 0, MAX_POP_LIMIT);
        if (pop != tier.popLimit) {
            engine::Log::Warning(read.Where() + "popLimit " + std::to_string(tier.popLimit) +
                                 " is outside 0.." + std::to_string(MAX_POP_LIMIT) + "; using " +
                                 std::to_string(pop));
            tier.popLimit = pop;
        }
        // The arena cycles through the list, so it must never be empty.
        if (tier.events.empty()) {
            tier.events = DefaultBotBehaviour().events;
            engine::Log::Warning(read.Where() + "no arena events; using " + Text(tier.events));
        }
        config.listBotBehavior.push_back(std::move(tier));
    }
    return config;
}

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

void PlayerInfoManager::GetBotInfoQueue() {
    std::vector<PlayerInfoPtr> pool = _allBotInfo;
    _botInfoQueue = {};
    const int draws = std::min(BOTS_PER_MATCH, static_cast<int>(pool.size()));
    for (int i = 0; i < draws; ++i) {
        int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
        PlayerInfoPtr info = pool[static_cast<size_t>(pick)];
        info->score = 0;
        info->level = 0;
        _botInfoQueue.push_back(info);
        pool.erase(pool.begin() + pick);
        info->imgPath = NationFlagPath(info->nation);
    }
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
    _currentBotBehaviour = _botBehaviour.front();
}

bool PlayerInfoManager::IsPlainFlagKey(std::string_view key) {
    if (key.empty() || key.size() > 32) return false;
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
    if (engine::Resources::Current().ResolveFile(path).empty()) {
        engine::Log::Warning("PlayerInfoManager: no flag \"" + std::string(key) + "\"; using " +
                             DEFAULT_FLAG);
        return fallback;
    }
    return path;
}
