/*
 * Turns the JSON challenge table into a full grid of stages, with survival stages standing in for
 * what is absent or unusable. Parsing goes from the table to a challenge and on to a stage, whose
 * fields are read over default values, corrected, then checked against its objective. The
 * objective is never stored: it is derived from the kill and combo targets, so these must be
 * corrected before its text is made. The loops run to the played counts, not to the lengths found
 * in the file, which keeps indexing by challenge and stage valid for a short table.
 */
#include "challenge/ChallengeData.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/PlayerInfoManager.h"
#include "core/TableReader.h"
#include "engine/core/log.h"

namespace {

using TableReading::json;

// What a table or a challenge the reader cannot use becomes.
constexpr const char* EVERY_STAGE_SURVIVES = "; every stage is a survival stage";
// The first combo a chain of kills reports.
constexpr int MIN_COMBO = 2;

// A stage the player cannot win is still played (it ends on time), but the table is wrong: said
// once, as an error, naming the stage.
void CheckObjective(const ChallengeStageData& stage, const std::string& where) {
    // Stays empty while the objective can be met, and then nothing is logged.
    std::string why;
    switch (ObjectiveOf(stage)) {
        case Config::CHALLENGE_TYPE::BOSS:
            // A stage with bossKill 1 but just ECLIPSE in its events is reported here.
            if (std::find(stage.events.begin(), stage.events.end(), Config::ARENA_EVENT::BOSS) ==
                stage.events.end())
                why = "a boss objective, but no boss in \"events\" " + TableReading::EventsText(stage.events);
            break;
        // A killCombo of 1 is enough for ObjectiveOf to pick COMBO, yet lies below MIN_COMBO, so
        // it is reported.
        case Config::CHALLENGE_TYPE::COMBO:
            if (stage.killCombo < MIN_COMBO || stage.killCombo > Config::MAX_COMBO_MULTIPLY)
                why = "\"killCombo\" " + std::to_string(stage.killCombo) +
                      " is outside the combos a kill chain reaches (" + std::to_string(MIN_COMBO) + ".." +
                      std::to_string(Config::MAX_COMBO_MULTIPLY) + ")";
            break;
        // Fish and survival objectives have no condition to check here.
        default:
            break;
    }
    if (!why.empty())
        engine::Log::Error(where + ": the objective cannot be met: " + why + "; the stage ends on time");
}

ChallengeStageData ReadStage(const json& record, int challengeIndex, int stageIndex,
                             const std::string& where) {
    // Starting from the default stage lets an absent field keep a playable value: a record with
    // just botKill 5 still runs 60 seconds with up to 8 bots.
    ChallengeStageData stage = DefaultChallengeStage(challengeIndex, stageIndex);
    TableReading::FieldReader field(record, where);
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
        // The pointer leads into the stage itself, so a stageIndex of 7 found at position 4 is
        // warned about and then overwritten with 4.
        if (*value != position) {
            field.Warn(TableReading::Key(key) + " " + std::to_string(*value) + " is not its position " +
                       std::to_string(position) + "; using " + std::to_string(position));
            *value = position;
        }
    }
    // These range checks come before ObjectiveText and CheckObjective, which both work from the
    // corrected numbers.
    field.Within(TableReading::Key("popLimit"), stage.popLimit, 0, PlayerInfoManager::MAX_POP_LIMIT);
    field.AtLeast(TableReading::Key("time"), stage.time, 1, "is not a positive number of seconds");
    for (auto [key, value] : {std::pair{"botKill", &stage.botKill}, std::pair{"bossKill", &stage.bossKill},
                              std::pair{"killCombo", &stage.killCombo}}) {
        // Zero is accepted because it means the stage has no such target.
        field.AtLeast(TableReading::Key(key), *value, 0, "is below 0");
    }
    // Read last: without a text of its own the stage shows what its numbers ask for.
    stage.info = ObjectiveText(stage);
    field.Text("info", stage.info);
    CheckObjective(stage, where);
    return stage;
}

// A null challenge stands for an entry the table lacks. The result still holds MAX_CHALLENGE_STAGE
// stages, all of them defaults.
ListChallenge ReadChallenge(const json* challenge, int challengeIndex, const std::string& where) {
    const json* stages =
        challenge ? TableReading::EntryList(*challenge, "listStage", where, EVERY_STAGE_SURVIVES) : nullptr;
    const size_t played = static_cast<size_t>(Config::MAX_CHALLENGE_STAGE);
    if (stages) {
        // Positions count from 0. With ten played stages, a list of 9 gives "stage 9 is a survival
        // stage" and a list of 7 gives "stages 7..9 are survival stages".
        const std::string fewer = stages->size() + 1 == played
                                      ? "stage " + std::to_string(played - 1) + " is a survival stage"
                                      : "stages " + std::to_string(stages->size()) + ".." +
                                            std::to_string(played - 1) + " are survival stages";
        TableReading::CheckLength(*stages, played, where + ": ", "listStage", "stage",
                                  std::to_string(played) + " are played", fewer);
    }

    ListChallenge out;
    // Records past the played count are never reached, and a short list is filled up to it.
    for (int s = 0; s < Config::MAX_CHALLENGE_STAGE; ++s) {
        const size_t p = static_cast<size_t>(s);
        if (!stages || p >= stages->size()) {
            out.listStage.push_back(DefaultChallengeStage(challengeIndex, s));
            continue;
        }
        const json& record = (*stages)[p];
        const std::string stageWhere = where + ".listStage[" + std::to_string(s) + "]";
        // Kept in place: the position is the stage, and the stored progress points at it.
        if (!TableReading::IsRecord(record, stageWhere, "using a survival stage")) {
            out.listStage.push_back(DefaultChallengeStage(challengeIndex, s));
            continue;
        }
        out.listStage.push_back(ReadStage(record, challengeIndex, s, stageWhere));
    }
    return out;
}

}  // namespace

ChallengeStageData DefaultChallengeStage(int challengeIndex, int stageIndex) {
    // The three targets stay 0, which makes ObjectiveOf choose TIME. The time has to be set before
    // the text is built, as the text quotes it.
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
    // The first positive target wins and the others are ignored: botKill 5 with killCombo 3 is a
    // FISH stage, and its combo counts for nothing.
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
            // One boss gets its own wording, so the number appears from two bosses up.
            return stage.bossKill == 1 ? "Kill the boss"
                                       : "Kill " + std::to_string(stage.bossKill) + " bosses";
        case Config::CHALLENGE_TYPE::COMBO:
            return "Reach a x" + std::to_string(stage.killCombo) + " combo";
        // Survival leaves the switch for the shared return below, so the function gives a text
        // whatever value comes in.
        case Config::CHALLENGE_TYPE::TIME:
            break;
    }
    return "Survive for " + std::to_string(stage.time) + " seconds";
}

ChallengeConfig ParseChallengeConfig(std::string_view text, std::string_view source) {
    const std::string file(source);
    TableReading::FileWarnings warnings("Challenge: " + file);
    const json doc = TableReading::Parse(text);
    // A null list is not an error path of its own: the loop below still runs and fills all the
    // challenges with default stages.
    const json* challenges =
        TableReading::TableList(doc, "listChallengeConfig", "Challenge: " + file, EVERY_STAGE_SURVIVES);
    if (challenges) {
        TableReading::CheckLength(*challenges, static_cast<size_t>(CHALLENGE_COUNT),
                                  "Challenge: " + file + " ", "listChallengeConfig", "challenge",
                                  std::to_string(CHALLENGE_COUNT) + " are played",
                                  "the missing ones are survival stages");
    }

    ChallengeConfig config;
    for (int c = 0; c < CHALLENGE_COUNT; ++c) {
        const size_t p = static_cast<size_t>(c);
        // The pointer borrows an element of the parsed document, so doc must live until the loop
        // ends. It is null past the end of a short list.
        const json* challenge = challenges && p < challenges->size() ? &(*challenges)[p] : nullptr;
        const std::string where = "Challenge: " + file + " listChallengeConfig[" + std::to_string(c) + "]";
        config.listChallengeConfig.push_back(ReadChallenge(challenge, c, where));
    }
    return config;
}

ChallengeConfig LoadChallengeConfig(const engine::Resources& resources) {
    // The extension is added for log lines; the resource itself is asked for by the path without
    // it.
    const std::string file = std::string(CHALLENGE_CONFIG_PATH) + ".json";
    return ParseChallengeConfig(
        TableReading::ReadTable(resources, CHALLENGE_CONFIG_PATH, "Challenge: " + file, "listChallengeConfig",
                                "not read, every stage is a survival stage"),
        file);
}
