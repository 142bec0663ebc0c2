// The challenge table reader: the shipped table read back as it is, bad tables read into three
// playable challenges of ten stages (with a line naming the file and the field), and the objective
// a stage's numbers give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "challenge/ChallengeData.h"
#include "core/Config.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "tests/core/table_fixture.h"

namespace {

namespace fs = std::filesystem;
using Type = Config::CHALLENGE_TYPE;

// Relative to the content root. It serves as the table the fixture starts from, the name handed to
// the parser for its log lines, and the place where the loader test writes its own copy.
const char* const FILE_NAME = "Data/ChallengeConfig.json";

// What a stage session relies on whatever the file held.
void ExpectPlayable(const ChallengeConfig& table, const std::string& what) {
    // The sizes are asserted because the loops index by them. A failed ASSERT leaves only this
    // helper, not the test that called it, so the caller carries on with its own checks.
    ASSERT_EQ(table.listChallengeConfig.size(), 3u) << what;
    for (int c = 0; c < 3; ++c) {
        const std::vector<ChallengeStageData>& stages =
            table.listChallengeConfig[static_cast<size_t>(c)].listStage;
        ASSERT_EQ(stages.size(), 10u) << what << " challenge " << c;
        for (int s = 0; s < 10; ++s) {
            const ChallengeStageData& st = stages[static_cast<size_t>(s)];
            SCOPED_TRACE(what + " stage " + std::to_string(c) + "/" + std::to_string(s));
            // A stage's stored indices must equal its position in the lists, even when the file
            // numbered it differently.
            EXPECT_EQ(st.challengeIndex, c);
            EXPECT_EQ(st.stageIndex, s);
            EXPECT_GE(st.popLimit, 0);
            EXPECT_LE(st.popLimit, 12);
            // At least one second, whatever the file said: a stage whose objective cannot be met
            // ends on time, so the time has to be usable.
            EXPECT_GE(st.time, 1);
            EXPECT_GE(st.botKill, 0);
            EXPECT_GE(st.bossKill, 0);
            EXPECT_GE(st.killCombo, 0);
            // An empty list is not allowed through, and the loop below holds each entry to the
            // range from BOSS to ECLIPSE. Order and duplicates are not checked.
            EXPECT_FALSE(st.events.empty());
            for (int32_t e : st.events) {
                EXPECT_GE(e, Config::ARENA_EVENT::BOSS);
                EXPECT_LE(e, Config::ARENA_EVENT::ECLIPSE);
            }
        }
    }
}

// The base class is given the table's name and supplies the helpers used throughout: Shipped() is
// the shipped text, Edited() the same text after a change to its JSON, and Complaints() counts the
// log lines that report a problem.
class ChallengeDataTest : public TableReaderTest {
protected:
    ChallengeDataTest() : TableReaderTest(FILE_NAME) {}

    // Returns a reference into doc, so assigning through it edits the document itself. Setting a
    // key the stage lacks adds it.
    static json& Stage(json& doc, int c, int s) {
        return doc["listChallengeConfig"][static_cast<size_t>(c)]["listStage"][static_cast<size_t>(s)];
    }
};

TEST_F(ChallengeDataTest, ShippedTableReadsBackAsItIsWithoutAComplaint) {
    engine::LogCapture log;
    const ChallengeConfig table = LoadChallengeConfig(engine::Resources(BLADEFIN_CONTENT_DIR));
    // No complaint means that no shipped value was replaced or clamped, so the comparison below is
    // with the file's own values.
    EXPECT_EQ(Complaints(log), 0u);
    ExpectPlayable(table, "shipped");

    // The expected values come from a second, plain parse of the same text, so retuning the
    // shipped table does not break this test.
    const json doc = json::parse(Shipped());
    for (size_t c = 0; c < 3; ++c) {
        const json& stages = doc["listChallengeConfig"][c]["listStage"];
        ASSERT_EQ(stages.size(), 10u);
        for (size_t s = 0; s < 10; ++s) {
            const ChallengeStageData& st = table.listChallengeConfig[c].listStage[s];
            const json& j = stages[s];
            EXPECT_EQ(st.challengeIndex, j["challengeIndex"].get<int>());
            EXPECT_EQ(st.stageIndex, j["stageIndex"].get<int>());
            EXPECT_EQ(st.popLimit, j["popLimit"].get<int>());
            EXPECT_EQ(st.time, j["time"].get<int>());
            EXPECT_EQ(st.botKill, j["botKill"].get<int>());
            EXPECT_EQ(st.bossKill, j["bossKill"].get<int>());
            EXPECT_EQ(st.killCombo, j["killCombo"].get<int>());
            EXPECT_EQ(st.events, j["events"].get<std::vector<int32_t>>());
            EXPECT_EQ(st.info, j["info"].get<std::string>());
        }
    }
}

TEST_F(ChallengeDataTest, ShippedStagesHaveOneReachableObjectiveEach) {
    const ChallengeConfig table = LoadChallengeConfig(engine::Resources(BLADEFIN_CONTENT_DIR));
    ASSERT_EQ(table.listChallengeConfig.size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
        // Collects the kinds of objective met in one challenge; duplicates collapse, so its size
        // is the number of different kinds.
        std::set<Type> objectives;
        for (const ChallengeStageData& st : table.listChallengeConfig[c].listStage) {
            SCOPED_TRACE(st.info);
            const Type type = ObjectiveOf(st);
            objectives.insert(type);
            // Only the chosen counter is set, and the text says what it asks for.
            const int setCounters = (st.botKill > 0) + (st.bossKill > 0) + (st.killCombo > 0);
            // Each comparison above adds 0 or 1. A stage with botKill 5 and the other two at 0
            // gives 1, and a survival stage gives 0. A second counter would be ignored in play, so
            // the shipped table must not set one.
            EXPECT_EQ(setCounters, type == Type::TIME ? 0 : 1);
            switch (type) {
                case Type::FISH:
                    EXPECT_EQ(st.info, "Kill " + std::to_string(st.botKill) + " fish");
                    break;
                case Type::BOSS:
                    // Searching backwards from position 0 can match only at the very start, so
                    // this tests for a prefix.
                    EXPECT_EQ(st.info.rfind("Kill ", 0), 0u);
                    EXPECT_NE(std::find(st.events.begin(), st.events.end(), Config::ARENA_EVENT::BOSS),
                              st.events.end())
                        << "a boss stage needs the boss event";
                    break;
                case Type::COMBO:
                    // The player's combo is reported from 2 up to the highest multiplier.
                    EXPECT_GE(st.killCombo, 2);
                    EXPECT_LE(st.killCombo, Config::MAX_COMBO_MULTIPLY);
                    // The population limit must be at least the combo asked for: a x4 stage needs
                    // room for four fish.
                    EXPECT_LE(st.killCombo, st.popLimit);
                    EXPECT_EQ(st.info.rfind("Reach a x" + std::to_string(st.killCombo) + " combo", 0), 0u);
                    break;
                case Type::TIME:
                    EXPECT_EQ(st.info, "Survive for " + std::to_string(st.time) + " seconds");
                    break;
            }
        }
        EXPECT_EQ(objectives.size(), 4u) << "challenge " << c << " mixes all four objectives";
    }
}

TEST_F(ChallengeDataTest, ObjectiveFollowsThePriorityOfTheCounters) {
    // The first counter above zero decides, in the order botKill, bossKill, killCombo; with none
    // set the stage is survival. So {0, 2, 3} is a boss stage although a combo is set. A combo of
    // 1 still counts as a combo objective here: whether it can be reached is for the parser to
    // report, not for ObjectiveOf.
    const struct {
        int botKill, bossKill, killCombo;
        Type expected;
    } cases[] = {
        {5, 2, 0, Type::FISH},  // bosses do not count in a fish stage
        {1, 1, 1, Type::FISH},  {0, 2, 3, Type::BOSS},  {0, 1, 0, Type::BOSS},
        {0, 0, 3, Type::COMBO}, {0, 0, 1, Type::COMBO}, {0, 0, 0, Type::TIME},
    };
    for (const auto& c : cases) {
        ChallengeStageData st;
        st.botKill = c.botKill;
        st.bossKill = c.bossKill;
        st.killCombo = c.killCombo;
        EXPECT_EQ(ObjectiveOf(st), c.expected) << c.botKill << " " << c.bossKill << " " << c.killCombo;
    }
}

// The check says what became of stage 0/0, or of the stage the case spoils.
using BadCase = BadTableCase<ChallengeConfig>;

// Indexes without a bounds check, so c must be 0 to 2 and s 0 to 9. Tables that pass
// ExpectPlayable have that shape.
const ChallengeStageData& At(const ChallengeConfig& t, int c, int s) {
    return t.listChallengeConfig[static_cast<size_t>(c)].listStage[static_cast<size_t>(s)];
}

TEST_F(ChallengeDataTest, BadTablesAreLoggedAndStillPlayable) {
    // Builds a check that one stage was replaced as a whole by its default. The inner lambda
    // copies c and s because it runs after this call has returned.
    auto survival = [](int c, int s) {
        return [c, s](const ChallengeConfig& t) {
            EXPECT_EQ(At(t, c, s), DefaultChallengeStage(c, s));
            EXPECT_EQ(ObjectiveOf(At(t, c, s)), Type::TIME);
        };
    };
    // A case holds a name, the table text, a piece of the expected log line and an optional check;
    // nullptr leaves it at the log and playability. A number out of range goes to the nearest
    // limit, so a popLimit of 40 becomes 12 and -3 becomes 0, while a value of the wrong kind
    // takes the default, so 6.5 becomes 8. Some cases quote shipped values, such as the two bosses
    // of stage 1/7 and the x4 combo of 2/3: retuning those stages means updating them here.
    const std::vector<BadCase> cases = {
        {"empty", "", "is not valid JSON", survival(2, 9)},
        {"truncated", Shipped().substr(0, 700), "is not valid JSON", nullptr},
        {"list at the top", "[]", "is not a JSON object", nullptr},
        {"list of the wrong kind", R"({"listChallengeConfig": "three"})",
         "has no \"listChallengeConfig\" list", nullptr},
        {"two challenges", Edited([](json& d) { d["listChallengeConfig"].erase(2); }), "holds 2 challenges",
         survival(2, 0)},
        {"four challenges",
         Edited([](json& d) { d["listChallengeConfig"].push_back(d["listChallengeConfig"][0]); }),
         "holds 4 challenges, 3 are played; the rest are ignored", nullptr},
        {"challenge not an object", Edited([](json& d) { d["listChallengeConfig"][1] = nullptr; }),
         "listChallengeConfig[1]: is not an object", survival(1, 4)},
        {"nine stages", Edited([](json& d) { d["listChallengeConfig"][0]["listStage"].erase(9); }),
         "listChallengeConfig[0]: \"listStage\" holds 9 stages, 10 are played; stage 9 is a survival stage",
         survival(0, 9)},
        {"eleven stages",
         Edited([](json& d) { d["listChallengeConfig"][2]["listStage"].push_back(Stage(d, 2, 0)); }),
         "holds 11 stages, 10 are played; the rest are ignored", nullptr},
        {"stage not an object", Edited([](json& d) { Stage(d, 1, 3) = json::array(); }),
         "listChallengeConfig[1].listStage[3]: is not an object; using a survival stage",
         [](const ChallengeConfig& t) {
             // The bad entry is replaced where it stands. Dropping it would shift stage 4 into its
             // place, which the next check would catch.
             EXPECT_EQ(At(t, 1, 3), DefaultChallengeStage(1, 3));
             EXPECT_EQ(At(t, 1, 4).info, "Kill 10 fish") << "the next stage stays in its place";
         }},
        {"crowded", Edited([](json& d) { Stage(d, 0, 0)["popLimit"] = 40; }),
         "\"popLimit\" 40 is outside 0..12; using 12",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 0).popLimit, 12); }},
        {"negative population", Edited([](json& d) { Stage(d, 0, 0)["popLimit"] = -3; }),
         "\"popLimit\" -3 is outside 0..12; using 0",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 0).popLimit, 0); }},
        {"population as a fraction", Edited([](json& d) { Stage(d, 0, 0)["popLimit"] = 6.5; }),
         "\"popLimit\" holds 6.5, not a 32-bit whole number; using 8",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 0).popLimit, 8); }},
        {"no time", Edited([](json& d) { Stage(d, 0, 1)["time"] = 0; }),
         "listStage[1]: \"time\" 0 is not a positive number of seconds; using 1",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 1).time, 1); }},
        {"time past 32 bits", Edited([](json& d) { Stage(d, 0, 1)["time"] = 1e10; }),
         "\"time\" holds 10000000000.0, not a 32-bit whole number; using 60",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 1).time, 60); }},
        {"negative kills", Edited([](json& d) { Stage(d, 0, 0)["botKill"] = -5; }),
         "\"botKill\" -5 is below 0; using 0",
         [](const ChallengeConfig& t) {
             EXPECT_EQ(At(t, 0, 0).botKill, 0);
             // The objective is worked out from the corrected counters: with botKill set to 0 and
             // no other counter, the fish stage becomes a survival stage.
             EXPECT_EQ(ObjectiveOf(At(t, 0, 0)), Type::TIME);
         }},
        {"negative bosses", Edited([](json& d) { Stage(d, 0, 4)["bossKill"] = -1; }),
         "\"bossKill\" -1 is below 0; using 0", nullptr},
        {"negative combo", Edited([](json& d) { Stage(d, 0, 2)["killCombo"] = -2147483648LL; }),
         "\"killCombo\" -2147483648 is below 0; using 0", nullptr},
        {"unknown events",
         Edited([](json& d) { Stage(d, 0, 0)["events"] = json::parse(R"([9, -1, "boss", 1.5, 2])"); }),
         "\"events\" holds 4 values that are not arena events (9, -1, \"boss\", 1.5); dropped",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 0).events, std::vector<int32_t>{2}); }},
        {"huge events",
         Edited([](json& d) { Stage(d, 0, 0)["events"] = json::parse("[18446744073709551615, 3]"); }),
         "\"events\" holds a value that is not an arena event (18446744073709551615); dropped",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 0).events, std::vector<int32_t>{3}); }},
        {"no events", Edited([](json& d) { Stage(d, 0, 0)["events"] = json::array(); }),
         "\"events\" has no arena event; using [0, 3]",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 0, 0).events, DefaultChallengeStage(0, 0).events); }},
        {"only unknown events", Edited([](json& d) { Stage(d, 0, 0)["events"] = json::parse("[4, 5]"); }),
         "\"events\" has no arena event", nullptr},
        {"events as text", Edited([](json& d) { Stage(d, 0, 0)["events"] = "0,3"; }),
         "\"events\" holds \"0,3\", not a list of arena events; using [0, 3]", nullptr},
        // Objectives no play can meet: still played (they end on time), but never without a word.
        {"boss stage without a boss",
         Edited([](json& d) { Stage(d, 1, 7)["events"] = json::parse("[1, 3]"); }),
         "listChallengeConfig[1].listStage[7]: the objective cannot be met: a boss objective, but no boss in "
         "\"events\" [1, 3]; the stage ends on time",
         [](const ChallengeConfig& t) {
             // An objective that cannot be met is reported but left alone, unlike a bad field: the
             // stage keeps its boss objective.
             EXPECT_EQ(ObjectiveOf(At(t, 1, 7)), Type::BOSS);
             // The stage keeps its own 100 seconds and not the 60 that stands in for a time that
             // cannot be read.
             EXPECT_EQ(At(t, 1, 7).time, 100);
         }},
        {"combo past the top", Edited([](json& d) { Stage(d, 2, 3)["killCombo"] = 7; }),
         "listChallengeConfig[2].listStage[3]: the objective cannot be met: \"killCombo\" 7 is outside the "
         "combos a kill chain reaches (2..6); the stage ends on time",
         [](const ChallengeConfig& t) { EXPECT_EQ(ObjectiveOf(At(t, 2, 3)), Type::COMBO); }},
        {"combo of one", Edited([](json& d) { Stage(d, 2, 3)["killCombo"] = 1; }),
         "listStage[3]: the objective cannot be met: \"killCombo\" 1 is outside", nullptr},
        {"info as a number", Edited([](json& d) { Stage(d, 1, 7)["info"] = 2; }),
         "listStage[7]: \"info\" holds 2, not text; using \"Kill 2 bosses\"",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 1, 7).info, "Kill 2 bosses"); }},
        {"info missing", Edited([](json& d) { Stage(d, 2, 3).erase("info"); }),
         "\"info\" is missing; using \"Reach a x4 combo\"",
         [](const ChallengeConfig& t) { EXPECT_EQ(At(t, 2, 3).info, "Reach a x4 combo"); }},
        {"stage numbered wrong", Edited([](json& d) { Stage(d, 2, 5)["stageIndex"] = 4; }),
         "listChallengeConfig[2].listStage[5]: \"stageIndex\" 4 is not its position 5; using 5", nullptr},
        {"challenge numbered wrong", Edited([](json& d) { Stage(d, 2, 5)["challengeIndex"] = "2"; }),
         "\"challengeIndex\" holds \"2\", not a 32-bit whole number; using 2", nullptr},
        {"keys missing", Edited([](json& d) { Stage(d, 0, 0) = json::object(); }),
         "\"time\" is missing; using 60", survival(0, 0)},
        {"far too deep",
         R"({"listChallengeConfig": [{"listStage": [{"events": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}]}]}",
         "\"events\"", nullptr},
    };
    // Each text goes through the parser and its result through ExpectPlayable. The last case nests
    // 100000 lists inside "events": the parser has to come back with a complaint about that field
    // instead of running out of stack.
    ExpectBadCases(cases, ParseChallengeConfig, ExpectPlayable);
}

TEST_F(ChallengeDataTest, ReachableObjectivesAreNotComplainedAbout) {
    // These are the two ends of the range a kill chain reaches; 1 and 7, just outside it, are
    // among the bad cases above. The log capture is made anew for each value, so a complaint is
    // counted for the right one.
    for (int combo : {2, 6}) {
        engine::LogCapture log;
        ParseChallengeConfig(Edited([&](json& d) { Stage(d, 2, 3)["killCombo"] = combo; }), FILE_NAME);
        EXPECT_EQ(Complaints(log), 0u) << combo;
    }
    // A FISH stage ignores its boss counter, so no boss is needed in its events.
    engine::LogCapture log;
    // Stage 0/0 has a botKill above zero, which outranks the two bosses set here. The same lack of
    // a boss event is reported for stage 1/7, where bosses are the objective.
    ParseChallengeConfig(Edited([](json& d) {
                             Stage(d, 0, 0)["bossKill"] = 2;
                             Stage(d, 0, 0)["events"] = json::parse("[3]");
                         }),
                         FILE_NAME);
    EXPECT_EQ(Complaints(log), 0u);
}

TEST_F(ChallengeDataTest, InfoIsKeptAsTextWhateverItHolds) {
    // An empty text is a value and must not be taken for a missing one, and 20000 characters must
    // not be cut. The third needs its length of 10 spelled out, as a plain C string would end at
    // the embedded zero after "nul".
    const std::string texts[] = {
        "",
        std::string(20000, 'k') + "\xe2\x98\x85",
        std::string("nul\0inside", 10),
        "line\nbreak \"quoted\" \\ back\tslash \xf0\x9f\xa6\x88",
    };
    for (const std::string& info : texts) {
        // The text is written into the JSON and read back, so quotes, backslashes, line breaks and
        // multi-byte characters must survive both directions.
        const std::string text = Edited([&](json& d) { Stage(d, 1, 2)["info"] = info; });
        engine::LogCapture log;
        const ChallengeConfig table = ParseChallengeConfig(text, FILE_NAME);
        EXPECT_EQ(Complaints(log), 0u);
        EXPECT_EQ(At(table, 1, 2).info, info);
    }
}

TEST_F(ChallengeDataTest, AnUnreadableTableGivesSurvivalStagesWithAShortLog) {
    engine::LogCapture log;
    // The text stops inside the list, so it is not valid JSON and no stage can be taken from it.
    const ChallengeConfig table = ParseChallengeConfig("{\"listChallengeConfig\": [", FILE_NAME);
    ExpectPlayable(table, "unreadable");
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 10; ++s) {
            const ChallengeStageData& st = At(table, c, s);
            EXPECT_EQ(ObjectiveOf(st), Type::TIME);
            // A default stage's text is made from its own time, so stage 0/0 with its 60 seconds
            // reads "Survive for 60 seconds".
            EXPECT_EQ(st.info, "Survive for " + std::to_string(st.time) + " seconds");
            // The default events include the boss even though the objective is survival.
            EXPECT_NE(std::find(st.events.begin(), st.events.end(), Config::ARENA_EVENT::BOSS),
                      st.events.end());
        }
    // One line for the whole file, not one for each of the thirty stages that were filled in.
    EXPECT_EQ(Complaints(log), 1u);
}

TEST_F(ChallengeDataTest, LoaderReadsTheGivenContentAndNamesAMissingFile) {
    // An empty path means the scratch folder could not be set up, and going on would write the
    // table relative to the working directory.
    const fs::path root = ScratchContent();
    ASSERT_FALSE(root.empty());
    {
        engine::LogCapture log;
        // With no file there the loader still gives a playable table, and the log reports it in
        // the same words as an empty text.
        ExpectPlayable(LoadChallengeConfig(engine::Resources(root)), "missing file");
        EXPECT_TRUE(Said(log, "is not valid JSON"));
    }
    // Opening an output stream does not create folders, so "Data" must exist before the table is
    // written.
    fs::create_directories(root / "Data");
    std::ofstream(root / FILE_NAME) << Edited([](json& d) { Stage(d, 0, 0)["time"] = 33; });
    {
        // A fresh capture in its own block, so the complaint about the missing file above is not
        // counted against this load.
        engine::LogCapture log;
        const ChallengeConfig table = LoadChallengeConfig(engine::Resources(root));
        EXPECT_EQ(Complaints(log), 0u);
        // The edited 33 seconds show that the table came from the root passed in and not from the
        // shipped content.
        EXPECT_EQ(At(table, 0, 0).time, 33);
    }
}

}  // namespace
