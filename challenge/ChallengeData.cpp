#include "challenge/ChallengeData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>
#include <utility>

#include "core/PlayerInfoManager.h"
#include "engine/core/log.h"

namespace {

using json = nlohmann::json;

// The table is flat: anything nested deeper is dropped while parsing, so nothing later recurses
// through a hostile file.
constexpr int MAX_JSON_DEPTH = 32;

json ParseTable(std::string_view text) {
    auto shallow = [](int depth, json::parse_event_t, json&) { return depth <= MAX_JSON_DEPTH; };
    return json::parse(text.begin(), text.end(), shallow, false);
}

// Table text goes into log lines: one line, short.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

// A value as a log line shows it, without dumping whole lists or objects.
std::string Shown(const json& v) {
    if (v.is_string()) return "\"" + Printable(v.get_ref<const std::string&>()) + "\"";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return Printable(v.dump());
}

std::string Count(size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string EventsText(const std::vector<int32_t>& events) {
    std::string out = "[";
    for (size_t i = 0; i < events.size(); ++i) out += (i ? ", " : "") + std::to_string(events[i]);
    return out + "]";
}

bool IsArenaEvent(const json& e) {
    if (!e.is_number_integer()) return false;
    if (e.is_number_unsigned()) return e.get<uint64_t>() <= static_cast<uint64_t>(Config::ARENA_EVENT::ECLIPSE);
    const int64_t n = e.get<int64_t>();
    return n >= Config::ARENA_EVENT::BOSS && n <= Config::ARENA_EVENT::ECLIPSE;
}

// Reads the fields of one record. A field that is missing or of the wrong kind keeps the value
// already in `out`, with a warning naming the file, the record and the key.
class FieldReader {
public:
    FieldReader(const json& record, std::string where) : _record(record), _where(std::move(where)) {}

    void Int(const char* key, int32_t& out) const {
        const json* v = Find(key, std::to_string(out));
        if (!v) return;
        if (v->is_number_integer()) {
            const bool fits = v->is_number_unsigned()
                                  ? v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                  : v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        v->get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                out = static_cast<int32_t>(v->get<int64_t>());
                return;
            }
        }
        Reject(key, *v, "a 32-bit whole number", std::to_string(out));
    }
    void Text(const char* key, std::string& out) const {
        const json* v = Find(key, "\"" + Printable(out) + "\"");
        if (!v) return;
        if (v->is_string()) {
            out = v->get<std::string>();
            return;
        }
        Reject(key, *v, "text", "\"" + Printable(out) + "\"");
    }
    // Arena events: only known values are kept, so the arena never cycles onto an unknown event,
    // and a list left empty keeps `out`.
    void Events(const char* key, std::vector<int32_t>& out) const {
        const json* v = Find(key, EventsText(out));
        if (!v) return;
        if (!v->is_array()) {
            Reject(key, *v, "a list of arena events", EventsText(out));
            return;
        }
        std::vector<int32_t> kept;
        std::string dropped;
        size_t droppedCount = 0;
        for (const json& e : *v) {
            if (IsArenaEvent(e)) {
                kept.push_back(static_cast<int32_t>(e.get<int64_t>()));
            } else if (++droppedCount <= 4) {
                dropped += (droppedCount > 1 ? ", " : "") + Shown(e);
            }
        }
        if (droppedCount == 1) {
            Warn("\"" + std::string(key) + "\" holds a value that is not an arena event (" + dropped + "); dropped");
        } else if (droppedCount > 1) {
            Warn("\"" + std::string(key) + "\" holds " + std::to_string(droppedCount) +
                 " values that are not arena events (" + dropped + (droppedCount > 4 ? ", ..." : "") + "); dropped");
        }
        if (kept.empty()) {
            Warn("\"" + std::string(key) + "\" has no arena event; using " + EventsText(out));
            return;
        }
        out = std::move(kept);
    }
    void Warn(const std::string& what) const { engine::Log::Warning(_where + ": " + what); }

private:
    const json* Find(const char* key, const std::string& fallback) const {
        auto it = _record.find(key);
        if (it == _record.end()) {
            Warn("\"" + std::string(key) + "\" is missing; using " + fallback);
            return nullptr;
        }
        return &*it;
    }
    void Reject(const char* key, const json& v, const char* wanted, const std::string& fallback) const {
        Warn("\"" + std::string(key) + "\" holds " + Shown(v) + ", not " + wanted + "; using " + fallback);
    }

    const json& _record;
    std::string _where;
};

ChallengeStageData ReadStage(const json& record, int challengeIndex, int stageIndex, const std::string& where) {
    ChallengeStageData stage = DefaultChallengeStage(challengeIndex, stageIndex);
    FieldReader field(record, where);
    field.Int("challengeIndex", stage.challengeIndex);
    field.Int("stageIndex", stage.stageIndex);
    field.Int("popLimit", stage.popLimit);
    field.Int("time", stage.time);
    field.Int("botKill", stage.botKill);
    field.Int("bossKill", stage.bossKill);
    field.Int("killCombo", stage.killCombo);
    field.Events("events", stage.events);

    // The indices are copies of the position, which is what the game goes by.
    for (auto [key, value, position] : {std::tuple{"challengeIndex", &stage.challengeIndex, challengeIndex},
                                        std::tuple{"stageIndex", &stage.stageIndex, stageIndex}}) {
        if (*value != position) {
            field.Warn("\"" + std::string(key) + "\" " + std::to_string(*value) + " is not its position " +
                       std::to_string(position) + "; using " + std::to_string(position));
            *value = position;
        }
    }
    const int32_t pop = std::clamp(stage.popLimit, 0, PlayerInfoManager::MAX_POP_LIMIT);
    if (pop != stage.popLimit) {
        field.Warn("\"popLimit\" " + std::to_string(stage.popLimit) + " is outside 0.." +
                   std::to_string(PlayerInfoManager::MAX_POP_LIMIT) + "; using " + std::to_string(pop));
        stage.popLimit = pop;
    }
    if (stage.time < 1) {
        field.Warn("\"time\" " + std::to_string(stage.time) + " is not a positive number of seconds; using 1");
        stage.time = 1;
    }
    for (auto [key, value] : {std::pair{"botKill", &stage.botKill}, std::pair{"bossKill", &stage.bossKill},
                              std::pair{"killCombo", &stage.killCombo}}) {
        if (*value < 0) {
            field.Warn("\"" + std::string(key) + "\" " + std::to_string(*value) + " is below 0; using 0");
            *value = 0;
        }
    }
    // Read last: without a text of its own the stage shows what its numbers ask for.
    stage.info = ObjectiveText(stage);
    field.Text("info", stage.info);
    return stage;
}

ListChallenge ReadChallenge(const json* challenge, int challengeIndex, const std::string& where) {
    const json* stages = nullptr;
    if (challenge) {
        auto it = challenge->is_object() ? challenge->find("listStage") : challenge->end();
        if (!challenge->is_object()) {
            engine::Log::Warning(where + ": is not an object; every stage is a survival stage");
        } else if (it == challenge->end() || !it->is_array()) {
            engine::Log::Warning(where + ": has no \"listStage\" list; every stage is a survival stage");
        } else {
            stages = &*it;
        }
    }
    const size_t played = static_cast<size_t>(Config::MAX_CHALLENGE_STAGE);
    if (stages && stages->size() != played) {
        const std::string outcome =
            stages->size() > played       ? "the rest are ignored"
            : stages->size() + 1 == played ? "stage " + std::to_string(played - 1) + " is a survival stage"
                                           : "stages " + std::to_string(stages->size()) + ".." +
                                                 std::to_string(played - 1) + " are survival stages";
        engine::Log::Warning(where + ": \"listStage\" holds " + Count(stages->size(), "stage") + ", " +
                             std::to_string(played) + " are played; " + outcome);
    }

    ListChallenge out;
    for (int s = 0; s < Config::MAX_CHALLENGE_STAGE; ++s) {
        const size_t p = static_cast<size_t>(s);
        if (!stages || p >= stages->size()) {
            out.listStage.push_back(DefaultChallengeStage(challengeIndex, s));
            continue;
        }
        const json& record = (*stages)[p];
        const std::string stageWhere = where + ".listStage[" + std::to_string(s) + "]";
        if (!record.is_object()) {
            // Kept in place: the position is the stage, and the stored progress points at it.
            engine::Log::Warning(stageWhere + ": is not an object; using a survival stage");
            out.listStage.push_back(DefaultChallengeStage(challengeIndex, s));
            continue;
        }
        out.listStage.push_back(ReadStage(record, challengeIndex, s, stageWhere));
    }
    return out;
}

}  // namespace

ChallengeStageData DefaultChallengeStage(int challengeIndex, int stageIndex) {
    ChallengeStageData stage;
    stage.challengeIndex = challengeIndex;
    stage.stageIndex = stageIndex;
    stage.popLimit = 8;
    stage.time = 60;
    stage.events = {Config::ARENA_EVENT::BOSS, Config::ARENA_EVENT::ECLIPSE};
    stage.info = ObjectiveText(stage);
    return stage;
}

Config::CHALLENGE_TYPE ObjectiveOf(const ChallengeStageData& stage) {
    if (stage.botKill > 0) return Config::CHALLENGE_TYPE::FISH;
    if (stage.bossKill > 0) return Config::CHALLENGE_TYPE::BOSS;
    if (stage.killCombo > 0) return Config::CHALLENGE_TYPE::COMBO;
    return Config::CHALLENGE_TYPE::TIME;
}

std::string ObjectiveText(const ChallengeStageData& stage) {
    switch (ObjectiveOf(stage)) {
        case Config::CHALLENGE_TYPE::FISH:
            return "Kill " + std::to_string(stage.botKill) + " fish";
        case Config::CHALLENGE_TYPE::BOSS:
            return stage.bossKill == 1 ? "Kill the boss" : "Kill " + std::to_string(stage.bossKill) + " bosses";
        case Config::CHALLENGE_TYPE::COMBO:
            return "Reach a x" + std::to_string(stage.killCombo) + " combo";
        case Config::CHALLENGE_TYPE::TIME:
            break;
    }
    return "Survive for " + std::to_string(stage.time) + " seconds";
}

ChallengeConfig ParseChallengeConfig(std::string_view text, std::string_view source) {
    const std::string file(source);
    const json doc = ParseTable(text);
    const json* challenges = nullptr;
    if (doc.is_discarded()) {
        engine::Log::Error("Challenge: " + file + " is not valid JSON; every stage is a survival stage");
    } else if (!doc.is_object()) {
        engine::Log::Error("Challenge: " + file + " is not a JSON object; every stage is a survival stage");
    } else if (auto it = doc.find("listChallengeConfig"); it == doc.end() || !it->is_array()) {
        engine::Log::Error("Challenge: " + file +
                           " has no \"listChallengeConfig\" list; every stage is a survival stage");
    } else {
        challenges = &*it;
        const size_t played = static_cast<size_t>(CHALLENGE_COUNT);
        if (challenges->size() != played) {
            engine::Log::Warning("Challenge: " + file + " \"listChallengeConfig\" holds " +
                                 Count(challenges->size(), "challenge") + ", " + std::to_string(played) +
                                 " are played" +
                                 (challenges->size() > played ? "; the rest are ignored"
                                                              : "; the missing ones are survival stages"));
        }
    }

    ChallengeConfig config;
    for (int c = 0; c < CHALLENGE_COUNT; ++c) {
        const size_t p = static_cast<size_t>(c);
        const json* challenge = challenges && p < challenges->size() ? &(*challenges)[p] : nullptr;
        const std::string where = "Challenge: " + file + " listChallengeConfig[" + std::to_string(c) + "]";
        config.listChallengeConfig.push_back(ReadChallenge(challenge, c, where));
    }
    return config;
}

ChallengeConfig LoadChallengeConfig(const engine::Resources& resources) {
    return ParseChallengeConfig(resources.ReadText(CHALLENGE_CONFIG_PATH),
                                std::string(CHALLENGE_CONFIG_PATH) + ".json");
}
