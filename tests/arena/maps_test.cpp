// The arena's maps: each one a match shows with its own water, scenery and destination points, the
// other maps' hidden and out of the physics; and every map the map screen offers plays a whole
// headless match from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "arena/match/ArenaScene.h"
#include "arena/templates/DescriptorReader.h"
#include "arena/templates/Templates.h"
#include "core/PlayerInfoManager.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/TempFolder.h"

using namespace arena_test;

namespace {

// Takes one built arena through a match on each map and compares what is active in the scene with
// that map's JSON descriptor, then runs the game binary and searches its printed lines. The scene
// loop reuses the same arena, so a round selects a map, calls InitArena, checks, ends the session,
// runs some frames and calls InitDefaultState before the next map begins. The arena's lists of
// waters, sceneries and points share one index, the map number, and the descriptors are read by
// that index too. This count must equal the length of those lists, or the first assertions stop
// the test.
constexpr int MAPS = 4;

class MapsTest : public ArenaSceneFixture {
protected:
    // Reads the descriptor afresh, so the expected values don't come from the arena under test.
    // The map number is a position in LoadAll's result, which must list the maps in the arena's
    // order; at() throws past its end, and an unreadable descriptor gives an empty object.
    static nlohmann::json Layout(int map) {
        const auto all = engine::Resources::Current().LoadAll("Models/Maps", {".json"});
        auto d = Templates::ReadDescriptor(all.at(static_cast<size_t>(map)).resourcePath);
        return d ? *d : nlohmann::json::object();
    }
    // Passing true makes the search take in inactive renderers, so a hidden map could be asked
    // too. A root without any sprite gives an empty string.
    static std::string FirstSprite(engine::GameObject* root) {
        for (auto* sr : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) return sr->Sprite();
        return {};
    }
    // The search takes in inactive objects as well, so the hierarchy test does the counting: a
    // collider under a hidden root doesn't count even if its own object is switched on.
    static int LiveColliders(engine::GameObject* root) {
        int n = 0;
        for (auto* c : root->GetComponentsInChildren<engine::Collider2D>(true))
            if (c->GetGameObject()->ActiveInHierarchy()) ++n;
        return n;
    }
};

TEST_F(MapsTest, AMatchShowsTheSelectedMapsWaterSceneryAndPointsOnly) {
    ASSERT_EQ(_arena->_listBg.size(), static_cast<size_t>(MAPS));
    ASSERT_EQ(_arena->_listMapElement.size(), static_cast<size_t>(MAPS));
    ASSERT_EQ(_arena->_listTargetLocations.size(), static_cast<size_t>(MAPS));
    // The value is the highest unlocked index, not a count: 3 opens maps 0 to 3, so the loop may
    // select each of them.
    UserData::_mapUnlocked(MAPS - 1);
    std::set<std::string> waters;
    for (int map = 0; map < MAPS; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        const nlohmann::json layout = Layout(map);
        UserData::_selectedMap(map);
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        _arena->InitArena();

        // Checks the other maps on every round as well, so scenery left on by the round before is
        // caught.
        for (int i = 0; i < MAPS; ++i) {
            const auto n = static_cast<size_t>(i);
            EXPECT_EQ(_arena->_listBg[n]->ActiveInHierarchy(), i == map) << "water of map " << i;
            EXPECT_EQ(_arena->_listMapElement[n]->ActiveInHierarchy(), i == map) << "scenery of map " << i;
            if (i != map) {
                EXPECT_EQ(LiveColliders(_arena->_listMapElement[n].Get()), 0) << "terrain of map " << i;
            }
        }
        const std::string water = FirstSprite(_arena->_listBg[static_cast<size_t>(map)].Get());
        EXPECT_EQ(water, layout.value("background", std::string()));
        waters.insert(water);
        // One live collider is expected for each terrain entry of the descriptor, so a piece that
        // was skipped or built twice changes the count.
        EXPECT_EQ(LiveColliders(_arena->_listMapElement[static_cast<size_t>(map)].Get()),
                  static_cast<int>(layout["terrain"].size()));

        // The map's own points, in file order, and the first bots seated on them.
        const auto& points = layout["targetLocations"];
        // The sizes must agree before the loop below, which indexes both lists with the same i.
        ASSERT_EQ(_arena->_targetLocations.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const engine::Vec3 p = _arena->_targetLocations[i]->GetTransform().Position();
            EXPECT_FLOAT_EQ(p.x, points[i][0].get<float>()) << "point " << i;
            EXPECT_FLOAT_EQ(p.y, points[i][1].get<float>()) << "point " << i;
        }
        // Without this the loop below would pass with no bots at all.
        ASSERT_FALSE(_arena->_listBotPlayer.empty());
        // No frame has run since InitArena, so the bots still stand where they were seated. A Tick
        // before this loop would let them swim off their points.
        for (const auto& bot : _arena->_listBotPlayer) {
            const engine::Vec3 at = bot->GetTransform().Position();
            bool onPoint = false;
            for (const auto& p : points)
                onPoint = onPoint || (std::abs(at.x - p[0].get<float>()) < 1e-3f &&
                                      std::abs(at.y - p[1].get<float>()) < 1e-3f);
            EXPECT_TRUE(onPoint) << "a bot seated at " << at.x << ", " << at.y;
        }
        // The home state is entered after the session has ended and thirty frames have passed; the
        // next round's InitArena starts from there.
        _arena->EndSession();
        Tick(30);
        _arena->InitDefaultState();
        EXPECT_FALSE(_arena->_listMapElement[static_cast<size_t>(map)]->ActiveInHierarchy())
            << "scenery belongs to a match";
        EXPECT_TRUE(_arena->_listBg[static_cast<size_t>(map)]->ActiveInHierarchy())
            << "the water stays behind the home screen";
    }
    // A set drops duplicates, so two maps sharing a background would leave fewer than four
    // entries.
    EXPECT_EQ(waters.size(), static_cast<size_t>(MAPS)) << "every map has water of its own";
}

TEST_F(MapsTest, AMapThatWasNotBuiltShowsTheFirstMap) {
    // 4 + 3 = 7 lies past the last index, 3, and is the number the log line below must name. The
    // water and the points must both fall back to map 0.
    _arena->ShowMap(MAPS + 3);
    EXPECT_TRUE(_arena->_listBg[0]->ActiveInHierarchy());
    EXPECT_FALSE(_arena->_listBg[1]->ActiveInHierarchy());
    EXPECT_EQ(_arena->_targetLocations.size(), _arena->_listTargetLocations[0].size());
    EXPECT_TRUE(_log.Contains("Map 7 is not in the arena; map 0 is shown"));
}

// The command a person runs, one map after another.
TEST(MapsCommandLine, EveryMapPlaysAWholeHeadlessMatch) {
    for (int map = 0; map < MAPS; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        // The redirection puts error output into the same string, so the searches below find a
        // line whichever stream it was printed on.
        const std::string out =
            CommandOutput(std::string(BLADEFIN_BINARY) + " --headless --autoplay --seed 7 --map " +
                          std::to_string(map) + " 2>&1");
        EXPECT_NE(out.find("===> Map " + std::to_string(map) + " shown"), std::string::npos) << out;
        const size_t line = out.find("seed 7 | ");
        ASSERT_NE(line, std::string::npos) << out;
        // Cuts the summary from its seed to the end of its line. If no newline follows, substr
        // simply runs to the end of the output.
        const std::string summary = out.substr(line, out.find('\n', line) - line);
        // rfind with position 0 is a prefix test. A summary starting in neither way, such as one
        // for a match cut short, fails here.
        EXPECT_TRUE(summary.rfind("seed 7 | win", 0) == 0 || summary.rfind("seed 7 | died at", 0) == 0)
            << "a match that ended by itself: " << summary;
        // The words before the 0 keep counts such as 10 or 20 from matching.
        EXPECT_EQ(summary.find("bots spawned 0 "), std::string::npos) << summary;
    }
}

// A profile on disk keeps its locks: the shortcut plays the profile's own map instead.
TEST(MapsCommandLine, ALockedMapIsRefusedForAProfileOnDisk) {
    // The folder must outlive the run below, which keeps its profile there. The database doesn't
    // exist yet, so the game starts with a new profile that has only map 0 unlocked.
    const test_support::TempFolder scratch("maps");
    const std::filesystem::path db = scratch.Path() / "profile.db";
    const std::string out =
        CommandOutput(std::string(BLADEFIN_BINARY) + " --headless --sandbox --frames 5 --map 2 --profile " +
                      db.string() + " 2>&1");
    EXPECT_NE(out.find("--map 2: this profile has unlocked maps 0 to 0 only; map 0 is played"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("===> Map 0 shown"), std::string::npos) << out;
    // The warning alone isn't enough: the refused map must not have been shown at any time in the
    // run.
    EXPECT_EQ(out.find("===> Map 2 shown"), std::string::npos) << out;
}

}  // namespace
