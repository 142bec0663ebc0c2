// The autopilot's random walk, as soak runs use it: it wanders every way on headings that last,
// boosts now and then, keeps inside the walls, and a seed replays the same walk; and the command
// line that drives it prints its memory figures apart from the summaries.
#include "arena/fish/Autopilot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "arena/match/ArenaScene.h"
#include "arena/match/Match.h"
#include "core/PlayerInfoManager.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/TempFolder.h"

using namespace arena_test;
using engine::Vec2;

namespace {

class RandomSteerTest : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = true;
        _scene = BuildArenaScene(*_engine, options);
        _me = _scene._player;
        _pilot = _me->GetComponent<Autopilot>();
        ASSERT_NE(_pilot, nullptr);
        _pilot->_randomSteer = true;
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        PlayerInfoManager::Instance()->_currentBotBehaviour.popLimit = 4;
        _scene._arena->InitArena();
        // Unhurt for the whole walk, so it can be watched from start to end.
        _me->_maxShieldTime = 100000;
        _me->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
    }

    ArenaSceneObjects _scene;
    Player* _me = nullptr;
    Autopilot* _pilot = nullptr;
};

TEST_F(RandomSteerTest, WandersEveryWayOnLastingHeadingsBoostsNowAndThenAndKeepsOffTheWalls) {
    const CameraFollow* cam = _scene._arena->_camera.Get();
    PlayerController* pc = _me->_pController.Get();
    std::set<int> quadrants;
    int draws = 0, boostedFrames = 0, cruisingFrames = 0, longestRun = 0, run = 0;
    Vec2 lastCourse{};
    float nearest = 1e9f;  // closest it came to a border
    const int frames = 60 * 60;
    for (int f = 0; f < frames && _scene._arena->_isPlaying; ++f) {
        Tick();
        const Vec2 course = pc->_lastDirection;
        ASSERT_NEAR(course.Length(), 1.0f, 1e-3f);
        // A new draw, not a wall turning the same heading back (that flips one axis only).
        const bool flipped =
            (std::fabs(course.x + lastCourse.x) < 1e-4f && std::fabs(course.y - lastCourse.y) < 1e-4f) ||
            (std::fabs(course.y + lastCourse.y) < 1e-4f && std::fabs(course.x - lastCourse.x) < 1e-4f);
        if (course != lastCourse && !flipped) {
            ++draws;
            longestRun = std::max(longestRun, run);
            run = 0;
        }
        ++run;
        lastCourse = course;
        quadrants.insert((course.x >= 0 ? 1 : 0) + (course.y >= 0 ? 2 : 0));
        (pc->_isBoost ? boostedFrames : cruisingFrames)++;
        const Vec2 at = _me->GetTransform().Position().xy();
        nearest = std::min(
            {nearest, cam->_borderHorizon - std::fabs(at.x), cam->_borderVertical - std::fabs(at.y)});
    }
    ASSERT_TRUE(_scene._arena->_isPlaying) << "the whole minute was watched";
    EXPECT_GT(nearest, 1.0f) << "it turns back before it reaches a wall";
    EXPECT_EQ(quadrants.size(), 4u);
    // One minute of headings lasting 0.3 to 2.5 s: a few dozen draws, never one per frame.
    EXPECT_GE(draws, 60 / 2.5);
    EXPECT_LE(draws, 60 / 0.3 + 1);
    EXPECT_GE(longestRun, static_cast<int>(1.0f * 60)) << "some heading is held for a second or more";
    EXPECT_GT(boostedFrames, 60) << "it boosts";
    EXPECT_GT(cruisingFrames, boostedFrames) << "and mostly cruises";
}

TEST_F(RandomSteerTest, IgnoresPreyItCouldChase) {
    // A weaker fish close beside it: the hunter would turn to it, the walk keeps its own heading.
    Tick();
    const Vec2 course = _me->_pController->_lastDirection;
    const Vec2 at = _me->GetTransform().Position().xy();
    Player* prey = MakeBot("Prey", at + engine::Rotate(course, 90) * 3.0f);
    prey->SetPlayerInfo(Info("Prey"), false);
    _scene._arena->_listBotPlayer.emplace_back(prey);
    _pilot->_wanderTime = 1.0f;  // the current heading has a second to go
    _pilot->_thinkTime = 0;
    Tick(30);
    EXPECT_FALSE(_pilot->_prey) << "no chase chosen";
    EXPECT_EQ(_me->_pController->_lastDirection, course);
}

// Each run builds its own engine, so no fixture engine may be alive meanwhile.
TEST(RandomSteerReplay, SameSeedSameMatchAndAWalkUnlikeTheHunt) {
    engine::Log::SetQuiet(true);
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    // The results write the match into the profile: each run starts from a fresh one.
    auto run = [](bool randomSteer) {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        return RunHeadlessMatch(52, true, randomSteer);
    };
    const MatchSummary a = run(true);
    const MatchSummary b = run(true);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.finished);
    const MatchSummary hunt = run(false);
    EXPECT_NE(a, hunt) << "the flag changes how the fish swims";
}

// The soak's command: summaries on stdout, the same each run; the memory figures on stderr.
TEST(RandomSteerCommandLine, SummariesOnStdoutMemoryFiguresOnStderr) {
    const test_support::TempFolder scratch("random_steer");  // test runs side by side write their own
    const std::string errFile = (scratch.Path() / "memory.txt").string();
    auto run = [](const std::string& stderrTo) {
        return CommandOutput(std::string(BLADEFIN_BINARY) +
                             " --headless --autoplay --random-steer --seed 60 --matches 2 --quiet 2>" +
                             stderrTo);
    };
    const std::string first = run(errFile);
    EXPECT_EQ(first, run("/dev/null"));
    EXPECT_EQ(first.rfind("seed 60 | ", 0), 0u) << first;
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2);

    std::ifstream in(errFile);
    const std::string memory((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long peak = 0, end = 0;
    int matches = 0;
    ASSERT_EQ(std::sscanf(memory.c_str(),
                          "Memory: peak resident %ld KiB | after match 10 - | at the end (match %d) %ld KiB",
                          &peak, &matches, &end),
              3)
        << memory;
    EXPECT_EQ(matches, 2);
    EXPECT_GT(end, 0);
    EXPECT_GE(peak, end);
}

}  // namespace
