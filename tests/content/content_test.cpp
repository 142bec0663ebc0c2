// Checks the shipped content: the four tables, the template descriptors, the map layouts and the
// sound descriptions, against the rules the game code relies on when it indexes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/resources.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Base folder for the whole suite: Load, HasPicture, Res and the walk over Models join their paths
// to it. It comes from a build-time macro, so callers pass names relative to the content folder,
// such as "Data/BotInfo.json".
const fs::path ROOT = BLADEFIN_CONTENT_DIR;

// The order is part of the check. Stems turns a position into a two-digit prefix, so bluefin is
// expected as 00_bluefin and goldenshark as 18_goldenshark, and the same position must match the
// descriptor's index and the fish section of the shop. Inserting a name in the middle renumbers
// the ones after it.
const std::array<const char*, 20> FISH = {
    "bluefin",     "clownfish", "pufferfish", "angelfish", "mackerel",    "piranha",   "tang",
    "lanternfish", "goldfish",  "barracuda",  "koi",       "betta",       "grouper",   "flyingfish",
    "lionfish",    "mandarin",  "sunfish",    "swordtail", "goldenshark", "anglerfish"};
// Positions here become the file stems under Models/Trails and Sprites/Trails. The thirteen
// entries also have to agree with the size that SectionsMatchTheOwnershipStrings expects of the
// third shop section.
const std::array<const char*, 13> TRAILS = {"bubbles", "stardust", "ribbon",    "flame", "ice",
                                            "rainbow", "hearts",   "lightning", "ink",   "leaves",
                                            "neon",    "gold",     "shadow"};
const std::array<const char*, 4> BOSSES = {"hammerhead", "greatwhite", "marlin", "moray"};
const std::array<const char*, 5> SMALLS = {"minnow", "guppy", "sardine", "neon", "anchovy"};
// Nation codes a bot may carry. A code listed here still needs its picture in Sprites/Flags once a
// bot uses it, because the roster test checks both separately.
const std::set<std::string> FLAGS = {"DEF", "US", "GB", "FR", "DE", "IT", "ES", "PT", "NL", "SE", "NO",
                                     "FI",  "DK", "PL", "CZ", "AT", "CH", "BE", "IE", "GR", "TR", "JP",
                                     "KR",  "CN", "VN", "TH", "ID", "PH", "IN", "BR", "AR", "MX", "CA",
                                     "AU",  "NZ", "ZA", "NG", "EG", "UA", "CO", "CL"};
// Clips that must not loop: EveryClipIsDescribed accepts a layered clip as looping exactly when
// its name starts with "loop_". The two loops and two music pieces are added to this list inside
// that test.
const std::array<const char*, 17> ONE_SHOTS = {
    "double_kill", "tripple_kill",   "quadra_kill",     "penta_kill", "unstopable",    "slash",
    "shield",      "boss_warning",   "start",           "win",        "lose",          "eat",
    "button",      "head_collected", "unlock_new_item", "explosion",  "stage_complete"};

// Highest level at which a shop item may unlock. Three of these levels must stay without items to
// open maps, so the unlockable items have to cover the other 34.
constexpr int LEVEL_COUNT = 37;
constexpr int MAP_COUNT = 4;
// Upper bound for popLimit in behaviour tiers and challenge stages alike. The last behaviour tier
// must reach it exactly.
constexpr int MAX_POP = 12;
// Weapon families tied to challenges. Two places must agree with this set: the locked items of the
// shop's weapon section and the "legendary" mark in the weapon descriptors, so changing a family
// means editing both kinds of content.
const std::set<int> CHALLENGE_WEAPONS = {15, 16, 17};
constexpr int LEADERBOARD_FISH = 18;
// Event moments of the match clock, in seconds left.
constexpr std::array<int, 5> EVENT_MOMENTS = {75, 60, 45, 30, 15};

// Pads to two digits, giving "07" for 7 and "12" for 12, to form the prefix of catalogue stems.
// Weapon families don't use it; their folders carry the bare number.
std::string Two(int i) {
    std::ostringstream s;
    s << (i < 10 ? "0" : "") << i;
    return s.str();
}

// Reads a content file; a missing or broken file fails the calling test with its name.
json Load(const std::string& rel) {
    std::ifstream in(ROOT / rel);
    if (!in) {
        // Recorded as a non-fatal failure because the function returns a value, and GoogleTest's
        // fatal assertions need a void function. The caller receives a null value and goes on, so
        // callers test is_object() or contains() before reading deeper.
        ADD_FAILURE() << "missing content file " << rel;
        return json();
    }
    // The last argument turns exceptions off: broken text yields a discarded value, which the next
    // check reports together with the file name instead of aborting the test with a parse error.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        ADD_FAILURE() << "not valid JSON: " << rel;
        return json();
    }
    return j;
}

engine::Resources& Res() {
    // Built on the first call and then shared by the tests in this process that list folders.
    static engine::Resources res(ROOT);
    return res;
}

bool HasPicture(const std::string& resource) {
    // The ending is appended to the whole path as text. Replacing an extension instead would cut a
    // name that contains a dot. Either an SVG or a PNG satisfies the check.
    fs::path base = ROOT / resource;
    return fs::is_regular_file(base.string() + ".svg") || fs::is_regular_file(base.string() + ".png");
}

// Returns NaN when the key is missing or not a number. Comparisons such as greater, less or equal
// are false for NaN, so an expectation like EXPECT_GT(Num(d, "length"), 0.0) fails on an absent
// value without a separate contains() check.
double Num(const json& j, const char* key) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : std::nan("");
}

// Replays the arena's event cycle: the next event is the one after the first occurrence of the
// current one. Returns the events fired at the clock's moments for a stage of `time` seconds.
std::vector<std::pair<int, int>> FiredEvents(const std::vector<int>& cycle, int time) {
    std::vector<std::pair<int, int>> fired;  // (seconds left, event)
    // An empty cycle has no first event to read below, so it yields no events; the tests report
    // the empty list themselves.
    if (cycle.empty()) return fired;
    int next = cycle[0];
    for (int moment : EVENT_MOMENTS) {
        // A moment equal to the stage time is skipped too. A 60-second stage therefore fires at
        // 45, 30 and 15, while a 61-second one also fires at 60.
        if (moment >= time) continue;  // the clock only announces a moment it counts down to
        int e = next;
        // Searching from the front is what makes repeated events matter. With {0, 3, 0, 1} the
        // event after 0 is looked up at the first 0, so the sequence runs 0, 3, 0, 3, 0 and event
        // 1 is not reached.
        auto it = std::find(cycle.begin(), cycle.end(), e);
        // After the last entry the cycle wraps to the first, so a cycle of one event repeats it at
        // each moment.
        next = (it == cycle.end() || std::next(it) == cycle.end()) ? cycle[0] : *std::next(it);
        fired.emplace_back(moment, e);
    }
    return fired;
}

// An eclipse keeps the arena dark for about as long as the gap between two events: two in a row
// would leave the player in the dark.
bool EclipseFollowsEclipse(const std::vector<std::pair<int, int>>& fired) {
    // Works on the fired sequence, not on the configured list, so wrapping and the stage length
    // count. The cycle {3} gives two eclipses in a row in a 90-second match, but only one event,
    // and so no pair, in a 30-second stage. Starting at 1 leaves sequences of zero or one event as
    // false.
    for (size_t i = 1; i < fired.size(); ++i) {
        if (fired[i].second == 3 && fired[i - 1].second == 3) return true;
    }
    return false;
}

// Every "Sprites/..." string anywhere inside a value.
void CollectSprites(const json& j, std::vector<std::string>& out) {
    // Walks the value recursively and appends to the caller's list without clearing it or removing
    // duplicates. Numbers, booleans and null fall through both branches and add nothing.
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "Sprites/Boss/x" is taken, while text that mentions the folder later on is
        // not.
        if (s.rfind("Sprites/", 0) == 0) out.push_back(s);
    } else if (j.is_array() || j.is_object()) {
        // Iterating an object this way visits its values, so a key that looks like a sprite path
        // is not collected.
        for (const auto& v : j) CollectSprites(v, out);
    }
}

void ExpectCollider(const json& c, const std::string& where) {
    // The value must be an object before value() is called on it, since that call throws on other
    // types. A fatal failure here leaves this helper only; the calling test continues with its
    // next statement.
    ASSERT_TRUE(c.is_object()) << where << ": no collider";
    std::string shape = c.value("shape", "");
    if (shape == "circle") {
        EXPECT_GT(Num(c, "radius"), 0.0) << where;
    } else if (shape == "box") {
        // The element count is settled before the two entries are indexed below. A missing or
        // short size ends the helper here.
        ASSERT_TRUE(c.contains("size") && c["size"].size() == 2) << where;
        EXPECT_GT(c["size"][0].get<double>(), 0.0) << where;
        EXPECT_GT(c["size"][1].get<double>(), 0.0) << where;
    } else {
        // A collider without a shape also lands here, since the default is an empty string, and is
        // reported with empty quotes.
        ADD_FAILURE() << where << ": collider shape must be circle or box, is '" << shape << "'";
    }
}

// Accepts a hash sign followed by exactly six or eight hex digits and nothing else, as regex_match
// has to cover the whole string. "#12ab9F" passes, while "#fff" and a colour without the hash do
// not. The pattern is compiled once and kept.
bool ValidColour(const std::string& s) {
    static const std::regex RE("#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?");
    return std::regex_match(s, RE);
}

// ------------------------------------------------------------------------------------------------
// Tables

TEST(ContentTables, BotRosterHasEnoughDistinctIdentitiesWithFlags) {
    json j = Load("Data/BotInfo.json");
    ASSERT_TRUE(j.contains("listBotInfo"));
    const json& list = j["listBotInfo"];
    // A match draws twelve distinct identities.
    ASSERT_GE(list.size(), 12u);
    // names detects duplicates, since insert reports whether the name was new. noFlag gathers
    // nations without a picture, so one missing flag used by several bots is reported once, after
    // the loop.
    std::set<std::string> names, noFlag;
    for (const auto& b : list) {
        std::string name = b.value("name", "");
        std::string nation = b.value("nation", "");
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "duplicate bot name " << name;
        EXPECT_TRUE(FLAGS.count(nation)) << name << " has unknown nation '" << nation << "'";
        if (!HasPicture("Sprites/Flags/" + nation)) noFlag.insert(nation);
        for (char c : name) {
            // The lower bound leaves out the space as well as control characters. Bytes of a
            // multi-byte character fail whichever way char is signed: they are either negative or
            // above 127.
            EXPECT_TRUE(c > 32 && c < 127) << "keep names plain ASCII: " << name;
        }
    }
    std::string keys;
    for (const auto& k : noFlag) keys += " " + k;
    EXPECT_TRUE(noFlag.empty()) << "no flag picture for:" << keys;
}

TEST(ContentTables, BehaviourTiersStartAtZeroAndGetHarder) {
    json j = Load("Data/BotBehaviour.json");
    ASSERT_TRUE(j.contains("listBotBehavior"));
    const json& tiers = j["listBotBehavior"];
    ASSERT_FALSE(tiers.empty());
    EXPECT_EQ(tiers[0].value("startLevel", -1), 0) << "the first tier must cover a new player";
    std::set<int> eventsSeen;
    // Starting values that let the first tier through the comparisons with its predecessor: a
    // startLevel of 0 is above -1, and a multiplier below 1e9 counts as no slower. The four are
    // replaced at the end of each pass, after the checks have used them.
    int lastStart = -1, lastPop = 0;
    double lastRotate = 1e9, lastCool = 1e9;
    for (size_t i = 0; i < tiers.size(); ++i) {
        const json& t = tiers[i];
        int start = t.value("startLevel", -1);
        int pop = t.value("popLimit", 0);
        EXPECT_GT(start, lastStart) << "tier " << i << " out of order";
        EXPECT_GE(pop, lastPop) << "tier " << i << " has fewer bots than the one before";
        EXPECT_GE(pop, 1);
        EXPECT_LE(pop, MAX_POP) << "one match draws only twelve identities";
        // Both multipliers may only stay level or fall from tier to tier. A smaller one means
        // quicker turning and a shorter rest after a kill, hence a harder bot. A missing value
        // becomes NaN and fails the checks that follow.
        double rotate = Num(t, "rotateDamplingMultiply"), cool = Num(t, "killCoolDownMultiply");
        EXPECT_GT(rotate, 0.0);
        EXPECT_GT(cool, 0.0);
        EXPECT_LE(rotate, lastRotate) << "tier " << i << " turns slower than the one before";
        EXPECT_LE(cool, lastCool) << "tier " << i << " rests longer than the one before";
        ASSERT_TRUE(t.contains("events") && t["events"].is_array());
        std::vector<int> events = t["events"].get<std::vector<int>>();
        EXPECT_FALSE(events.empty()) << "tier " << i;
        std::set<int> distinct(events.begin(), events.end());
        // Repeats are rejected because the cycle finds its place by the first occurrence: in {0,
        // 3, 0, 1} the final 1 would not be reached.
        EXPECT_EQ(distinct.size(), events.size())
            << "tier " << i << ": a repeated event hides what follows it";
        for (int e : events) {
            EXPECT_TRUE(e >= 0 && e <= 3) << "tier " << i << " event " << e;
            eventsSeen.insert(e);
        }
        // Ninety seconds lies above the earliest moment, 75, so all five moments take part in the
        // check.
        EXPECT_FALSE(EclipseFollowsEclipse(FiredEvents(events, 90))) << "tier " << i << " stays dark";
        for (const char* key : {"targetPlayer", "allowBoost", "boostAtPlayer"}) {
            EXPECT_TRUE(t.contains(key) && t[key].is_boolean()) << key;
        }
        // boostAtPlayer depends on allowBoost: a tier that asks for the first while refusing the
        // second contradicts itself.
        if (t.value("boostAtPlayer", false)) {
            EXPECT_TRUE(t.value("allowBoost", false)) << "tier " << i;
        }
        lastStart = start;
        lastPop = pop;
        lastRotate = rotate;
        lastCool = cool;
    }
    // Events run from 0 to 3, as checked per tier above, so four distinct values mean that each of
    // them occurs somewhere.
    EXPECT_EQ(eventsSeen.size(), 4u) << "every arena event should appear in some tier";
    const json& first = tiers[0];
    // The default is the failing value, so leaving the key out of the first tier doesn't pass as
    // false. The first tier must neither target the player nor boost.
    EXPECT_FALSE(first.value("targetPlayer", true));
    EXPECT_FALSE(first.value("allowBoost", true));
    EXPECT_EQ(tiers.back().value("popLimit", 0), MAX_POP);
}

// Loads the shop anew for each test that uses it. A fatal failure in SetUp keeps GoogleTest from
// running the test body, so the tests can index the three sections without checking again that
// they exist.
struct ContentShop : ::testing::Test {
    void SetUp() override {
        shop = Load("Data/ShopConfig.json");
        ASSERT_TRUE(shop.contains("listShopConfig"));
        ASSERT_EQ(shop["listShopConfig"].size(), 3u) << "sections: fish, weapons, trails";
    }
    // Sections are addressed by kind: 0 for fish, 1 for weapons, 2 for trails, the same numbers
    // each item must carry as itemType. The reference points into shop and lasts as long as the
    // fixture.
    const json& Section(int kind) { return shop["listShopConfig"][kind]["listItem"]; }
    json shop;
};

TEST_F(ContentShop, SectionsMatchTheOwnershipStrings) {
    // These sizes match the catalogues checked further down: twenty fish, twenty weapon families
    // and thirteen trails. A new item needs its shop entry, its descriptor and its pictures, along
    // with the counts here.
    const std::array<size_t, 3> sizes = {20, 20, 13};
    for (int kind = 0; kind < 3; ++kind) {
        const json& items = Section(kind);
        ASSERT_EQ(items.size(), sizes[kind]) << "section " << kind;
        for (size_t p = 0; p < items.size(); ++p) {
            const json& it = items[p];
            // Index and position must be the same number, so an item can be found by position and
            // a reordered list is caught. The default of -1 makes a missing index fail even for
            // the first item.
            EXPECT_EQ(it.value("itemIndex", -1), static_cast<int>(p)) << "section " << kind;
            EXPECT_EQ(it.value("itemType", -1), kind) << "section " << kind << " item " << p;
            EXPECT_FALSE(it.value("itemName", "").empty()) << "section " << kind << " item " << p;
            EXPECT_FALSE(it.value("itemInfo", "").empty()) << "section " << kind << " item " << p;
            EXPECT_TRUE(it.contains("isLock") && it["isLock"].is_boolean());
        }
        // The first item of each kind is owned from the start: no level, no reservation.
        EXPECT_EQ(items[0].value("levelRequire", -1), 0);
        EXPECT_FALSE(items[0].value("isLock", true));
    }
}

TEST_F(ContentShop, ReservedItemsAreExactlyTheRewards) {
    for (int kind = 0; kind < 3; ++kind) {
        const json& items = Section(kind);
        std::set<int> locked;
        for (const auto& it : items) {
            // An item without the flag counts as not reserved here; that the flag exists at all is
            // checked in SectionsMatchTheOwnershipStrings.
            if (!it.value("isLock", false)) continue;
            locked.insert(it.value("itemIndex", -1));
            EXPECT_EQ(it.value("levelRequire", -1), 0) << "reserved item " << it.value("itemIndex", -1)
                                                       << " of section " << kind << " must carry level 0";
        }
        if (kind == 0) {
            // Compares whole sets, so an extra locked fish fails just as a missing one does. For
            // trails no particular set is required below, just one that isn't empty.
            EXPECT_EQ(locked, std::set<int>{LEADERBOARD_FISH});
        }
        if (kind == 1) {
            EXPECT_EQ(locked, CHALLENGE_WEAPONS);
        }
        if (kind == 2) {
            EXPECT_FALSE(locked.empty()) << "the lucky wheel needs trails to give";
        }
    }
}

TEST_F(ContentShop, EveryLevelUpUnlocksAnItemOrTheNextMap) {
    // Level items sit on levels 1..37; levels with none open the next map.
    std::map<int, std::vector<std::pair<int, int>>> byLevel;
    // Groups the items that levels give out. Eighteen fish and sixteen weapons remain after
    // leaving out the first of each kind and the reserved ones. That is 34 items for 34 levels, so
    // if no trail unlocked by level, no two of them could share one.
    for (int kind = 0; kind < 3; ++kind) {
        for (const auto& it : Section(kind)) {
            int idx = it.value("itemIndex", -1), lv = it.value("levelRequire", -1);
            // Reserved items come from rewards and item 0 is owned from the start. Both carry
            // level 0, so counting them would fail the lower bound below.
            if (it.value("isLock", false) || idx == 0) continue;
            EXPECT_GE(lv, 1) << "section " << kind << " item " << idx;
            EXPECT_LE(lv, LEVEL_COUNT) << "section " << kind << " item " << idx;
            byLevel[lv].emplace_back(kind, idx);
        }
    }
    int mapUnlocked = 0;
    std::vector<int> mapLevels;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        // Asks with count() because reading byLevel[level] would create an empty entry for a level
        // that has none.
        if (byLevel.count(level) == 0) {
            ++mapUnlocked;
            mapLevels.push_back(level);
        }
    }
    EXPECT_EQ(mapLevels.size(), 3u) << "exactly three levels should open maps 1 to 3";
    // One fewer than the number of maps, because the first map needs no level to open it. Adding a
    // map means freeing one more level in the shop.
    EXPECT_EQ(mapUnlocked, MAP_COUNT - 1);
}

TEST(ContentTables, ChallengeStagesAreWellFormedAndReachable) {
    json j = Load("Data/ChallengeConfig.json");
    ASSERT_TRUE(j.contains("listChallengeConfig"));
    const json& challenges = j["listChallengeConfig"];
    ASSERT_EQ(challenges.size(), 3u);
    // Carries the first stage's popLimit from one challenge to the next, so that each challenge
    // opens with at least as many bots as the one before it.
    int lastFirstPop = 0;
    for (size_t c = 0; c < challenges.size(); ++c) {
        const json& stages = challenges[c]["listStage"];
        ASSERT_EQ(stages.size(), 10u) << "challenge " << c;
        std::set<int> kinds;
        // Highest target so far for each kind of objective. Kinds are compared separately since
        // their numbers mean different things. The map returns 0 for a kind not seen yet, which
        // lets its first stage pass.
        std::map<int, int> lastTarget;
        int lastPop = 0;
        for (size_t s = 0; s < stages.size(); ++s) {
            const json& st = stages[s];
            std::string where = "challenge " + std::to_string(c) + " stage " + std::to_string(s);
            EXPECT_EQ(st.value("challengeIndex", -1), static_cast<int>(c)) << where;
            EXPECT_EQ(st.value("stageIndex", -1), static_cast<int>(s)) << where;
            int pop = st.value("popLimit", 0), time = st.value("time", 0);
            int bots = st.value("botKill", 0), bosses = st.value("bossKill", 0),
                combo = st.value("killCombo", 0);
            EXPECT_TRUE(pop >= 1 && pop <= MAX_POP) << where;
            EXPECT_GE(pop, lastPop) << where << ": fewer bots than the stage before";
            // An event fires only at a moment below the stage time and the last moment is 15, so
            // 16 seconds is the shortest stage that gets one.
            EXPECT_GT(time, 15) << where << ": at least one arena event should happen";
            EXPECT_GE(bots, 0);
            EXPECT_GE(bosses, 0);
            EXPECT_GE(combo, 0);
            // Each comparison counts as 0 or 1, so the sum is the number of objectives set. Zero
            // is allowed and means that the stage is about surviving its time.
            EXPECT_LE((bots > 0) + (bosses > 0) + (combo > 0), 1) << where << ": one objective per stage";
            std::vector<int> events = st.value("events", std::vector<int>{});
            ASSERT_FALSE(events.empty()) << where;
            std::set<int> distinct(events.begin(), events.end());
            EXPECT_EQ(distinct.size(), events.size()) << where;
            for (int e : events) {
                EXPECT_TRUE(e >= 0 && e <= 3) << where;
            }
            // Uses the stage's own time, since a shorter stage starts the cycle at a later moment
            // and fires fewer events.
            EXPECT_FALSE(EclipseFollowsEclipse(FiredEvents(events, time))) << where << ": stays dark";
            std::string info = st.value("info", "");
            EXPECT_FALSE(info.empty()) << where;

            // Sorts the stage by the one objective that is set: 0 for bots, 1 for bosses, 2 for a
            // combo, 3 when none is and the time itself is the target. The next line picks the
            // number that belongs to that kind.
            int kind = bots > 0 ? 0 : bosses > 0 ? 1 : combo > 0 ? 2 : 3;
            int target = kind == 0 ? bots : kind == 1 ? bosses : kind == 2 ? combo : time;
            kinds.insert(kind);
            EXPECT_GE(target, lastTarget[kind]) << where << ": easier than an earlier stage of its kind";
            lastTarget[kind] = target;
            if (kind == 0) {
                // A replacement takes 4 s; leave room to hunt each one.
                EXPECT_LE(bots * 5, time) << where;
                // The player learns the target from the info text, so it has to contain the
                // number. Changing botKill without rewording the text fails here.
                EXPECT_NE(info.find(std::to_string(bots)), std::string::npos) << where << ": " << info;
            } else if (kind == 1) {
                int early = 0;
                // Counts arrivals of event 0, the boss, with at least 30 seconds left. For the
                // cycle {0, 1} and 90 seconds the boss comes at 75, 45 and 15; the last is too
                // late, so such a stage may ask for two bosses at most.
                for (auto [left, e] : FiredEvents(events, time)) early += (e == 0 && left >= 30) ? 1 : 0;
                EXPECT_GE(early, bosses) << where << ": not enough bosses arrive with time to fight them";
                // A stage with a single boss may describe it in words, so the digit is required
                // only from two upwards.
                if (bosses > 1) {
                    EXPECT_NE(info.find(std::to_string(bosses)), std::string::npos) << where;
                }
            } else if (kind == 2) {
                // The combo multiplier reported to the stage runs from 2 to 6.
                EXPECT_TRUE(combo >= 2 && combo <= 6) << where;
                // A chain of five needs five bots alive together, since replacements arrive too
                // late to extend it.
                EXPECT_GE(pop, combo) << where << ": a chain needs that many bots alive at once";
                // The text has to show the multiplier in the form "x3", not just the digit.
                EXPECT_NE(info.find(std::string("x").append(std::to_string(combo))), std::string::npos)
                    << where << ": " << info;
            } else {
                EXPECT_NE(info.find(std::to_string(time)), std::string::npos) << where << ": " << info;
            }
        }
        // Stages are sorted into kinds 0 to 3, so four distinct ones mean that each objective
        // occurs at least once among the ten.
        EXPECT_EQ(kinds.size(), 4u) << "challenge " << c << " should mix all four objectives";
        EXPECT_GE(stages[0].value("popLimit", 0), lastFirstPop) << "challenge " << c << " starts easier";
        lastFirstPop = stages[0].value("popLimit", 0);
    }
}

TEST(ContentTables, EventCycleReplayFollowsTheFirstOccurrenceRule) {
    // Guards the helper the challenge check relies on, against the documented cycle behaviour.
    auto events = [](const std::vector<std::pair<int, int>>& fired) {
        std::vector<int> out;
        for (auto [left, e] : fired) out.push_back(e);
        return out;
    };
    // The second 0 leads back to the 3 that follows the first one, so 1 stays out. The last two
    // cases pin the time limit: a moment equal to the stage time doesn't fire, which leaves three
    // events for 60 seconds and four for 75.
    EXPECT_EQ(events(FiredEvents({0, 3, 0, 1}, 90)), (std::vector<int>{0, 3, 0, 3, 0}));
    EXPECT_EQ(events(FiredEvents({2}, 90)), (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(events(FiredEvents({1, 2}, 60)), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(events(FiredEvents({1, 2}, 75)), (std::vector<int>{1, 2, 1, 2}));
}

// ------------------------------------------------------------------------------------------------
// Catalogues: every numbered item has its picture and its descriptor, in item order.

void ExpectCatalogue(const std::string& folder, const std::vector<std::string>& stems) {
    // Compares the loaded listing with the stems position by position, because items are addressed
    // by their place in it. The fatal size check comes first so that the loop can't index past the
    // end; a stray descriptor in the folder is caught there as well.
    auto entries = Res().LoadAll(folder, {".json"});
    ASSERT_EQ(entries.size(), stems.size()) << folder;
    for (size_t i = 0; i < stems.size(); ++i) {
        EXPECT_EQ(entries[i].name, stems[i]) << folder << " item " << i;
    }
}

// N is deduced from the array, so the result follows the list's length. The stem joins the padded
// position and the name, for example "03_angelfish".
template <size_t N>
std::vector<std::string> Stems(const std::array<const char*, N>& names) {
    std::vector<std::string> out;
    for (size_t i = 0; i < N; ++i) out.push_back(Two(static_cast<int>(i)) + "_" + names[i]);
    return out;
}

TEST(ContentCatalogues, FishSkinsHavePicturePartsHeadAndDescriptor) {
    ExpectCatalogue("Models/Fishes", Stems(FISH));
    for (const std::string& stem : Stems(FISH)) {
        EXPECT_TRUE(HasPicture("Sprites/Fishes/" + stem)) << stem;
        EXPECT_TRUE(HasPicture("Sprites/FishHeads/" + stem)) << stem;
        // The whole picture serves alongside three separate parts, so a new fish needs five
        // pictures in all: the full fish, the head, the body, the tail and the fin.
        for (const char* part : {"_body", "_tail", "_fin"}) {
            EXPECT_TRUE(HasPicture("Sprites/FishParts/" + stem + part)) << stem << part;
        }
    }
}

TEST(ContentCatalogues, TwentyWeaponFamiliesOfThreeLevels) {
    auto folders = Res().LoadAll("Models/Weapons");
    ASSERT_EQ(folders.size(), 20u);
    for (int f = 0; f < 20; ++f) {
        // Folder names are bare numbers, so this also pins numeric order. In plain text order "10"
        // would come before "2" and family 2 would be found in the wrong place.
        EXPECT_EQ(folders[f].name, std::to_string(f));
        EXPECT_TRUE(folders[f].isFolder);
        auto levels = Res().LoadAll("Models/Weapons/" + std::to_string(f), {".json"});
        ASSERT_EQ(levels.size(), 3u) << "family " << f;
        for (int lv = 0; lv < 3; ++lv) {
            EXPECT_EQ(levels[lv].name, std::to_string(lv)) << "family " << f;
            EXPECT_TRUE(HasPicture("Sprites/Weapons/" + std::to_string(f) + "/" + std::to_string(lv)))
                << "family " << f << " level " << lv;
        }
    }
}

TEST(ContentCatalogues, TrailsBossesAndFollowers) {
    ExpectCatalogue("Models/Trails", Stems(TRAILS));
    ExpectCatalogue("Models/Boss", Stems(BOSSES));
    ExpectCatalogue("Models/FishSmalls", Stems(SMALLS));
    for (const std::string& s : Stems(TRAILS)) {
        EXPECT_TRUE(HasPicture("Sprites/Trails/" + s)) << s;
    }
    for (const std::string& s : Stems(BOSSES)) {
        EXPECT_TRUE(HasPicture("Sprites/Boss/" + s)) << s;
    }
    for (const std::string& s : Stems(SMALLS)) {
        EXPECT_TRUE(HasPicture("Sprites/FishSmalls/" + s)) << s;
    }
    // Sushi kinds are dropped by position: a big fish leaves the first five.
    EXPECT_GE(Res().LoadAll("Models/Food/Sushi", {".json"}).size(), 5u);
    auto buffs = Res().LoadAll("Models/Buffs", {".json"});
    ASSERT_EQ(buffs.size(), 3u);
    // The position in the listing must equal the buffType inside the file, so renaming a buff
    // descriptor can break this even when its content is unchanged.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Load(buffs[i].resourcePath + ".json").value("buffType", -1), i);
    }
}

TEST(ContentCatalogues, EveryPictureADescriptorNamesExists) {
    std::set<std::string> missing;
    size_t checked = 0;
    // Visits descriptors at any depth below Models, so a new subfolder is covered without a change
    // here. The numbered lists above are not consulted.
    for (const auto& e : fs::recursive_directory_iterator(ROOT / "Models")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // Parsed directly because the iterator's path already contains ROOT, which Load would put
        // in front again.
        std::ifstream in(e.path());
        json j = json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << e.path();
        std::vector<std::string> sprites;
        CollectSprites(j, sprites);
        for (const auto& s : sprites) {
            ++checked;
            if (!HasPicture(s))
                missing.insert(s + " (named by " + fs::relative(e.path(), ROOT).string() + ")");
        }
    }
    // Keeps the test from passing on nothing: if no descriptor named a sprite, the missing set
    // would be empty too.
    EXPECT_GT(checked, 0u);
    std::string list;
    size_t shown = 0;
    // Lists at most 25 names to keep the message readable, while the number printed in front of
    // them is the full count.
    for (auto it = missing.begin(); it != missing.end() && shown < 25; ++it, ++shown) list += "\n  " + *it;
    EXPECT_TRUE(missing.empty()) << missing.size() << " pictures named by descriptors are missing:" << list;
}

// ------------------------------------------------------------------------------------------------
// Descriptors

const std::map<std::string, std::pair<double, double>> TUNING_RANGES = {{"killCoolDownDuration", {0.5, 20}},
                                                                        {"maxTimeToKillDuration", {0.5, 20}},
                                                                        {"maxShieldTime", {1, 15}},
                                                                        {"respawnTime", {0, 10}},
                                                                        {"directionDampling", {0.01, 2}},
                                                                        {"rotateDampling", {0.01, 2}},
                                                                        {"normalSpeed", {1, 12}},
                                                                        {"boostSpeed", {1, 20}},
                                                                        {"accuracyError", {0, 10}},
                                                                        {"correctionTime", {0.1, 10}},
                                                                        {"moveCorectionTime", {0.1, 10}},
                                                                        {"growthSpeed", {0.001, 0.05}},
                                                                        {"enegyGain", {0.01, 1}},
                                                                        {"animScale", {0.1, 5}},
                                                                        {"favorWeapon", {0, 19}},
                                                                        {"fishHeadStart", {0, 3}},
                                                                        {"life", {0, 3}}};

void ExpectTuning(const json& tuning, const std::string& where) {
    ASSERT_TRUE(tuning.is_object()) << where;
    // Only the values present are checked, as a descriptor may leave out what it doesn't change. A
    // name without a range is an error, which exposes misspelt keys; a new tuning value therefore
    // needs an entry in TUNING_RANGES.
    for (const auto& [key, value] : tuning.items()) {
        auto it = TUNING_RANGES.find(key);
        if (it == TUNING_RANGES.end()) {
            ADD_FAILURE() << where << ": unknown tuning value '" << key << "'";
            continue;
        }
        ASSERT_TRUE(value.is_number()) << where << " " << key;
        double v = value.get<double>();
        // Both ends of the range are allowed, so favorWeapon accepts 0 as well as 19.
        EXPECT_TRUE(v >= it->second.first && v <= it->second.second) << where << " " << key << " = " << v;
    }
    // Missing speeds fall back to 4 and 6, so setting just one can still fail: a normalSpeed of
    // 6.5 without a boostSpeed is compared with 6.
    double normal = tuning.value("normalSpeed", 4.0), boost = tuning.value("boostSpeed", 6.0);
    EXPECT_GT(boost, normal) << where << ": boosting must be faster than cruising";
}

void ExpectFishBody(const json& d, const std::string& where) {
    // Shared by skins and bosses, which must have the same build. The fatal checks stand before
    // the indexed reads that depend on them, and a failure ends the checks for this descriptor
    // only.
    ASSERT_TRUE(d.contains("size") && d["size"].size() == 2) << where;
    EXPECT_GT(Num(d, "length"), 0.0) << where;
    ExpectCollider(d["collider"], where);
    for (const char* part : {"body", "tail", "fin"}) {
        ASSERT_TRUE(d["parts"].contains(part)) << where << " " << part;
        EXPECT_TRUE(d["parts"][part].contains("sprite")) << where << " " << part;
    }
    // Each slot is an x, y pair relative to the body, with the fish facing towards positive x.
    for (const char* slot : {"weapon", "trail", "crown", "nameTag", "headColumn"}) {
        ASSERT_TRUE(d["slots"].contains(slot) && d["slots"][slot].size() == 2) << where << " " << slot;
    }
    // The blade sits at the snout, the trail at the tail, the crown and the name tag above the body.
    const json& slots = d["slots"];
    EXPECT_GT(slots["weapon"][0].get<double>(), 0.0) << where;
    EXPECT_LT(slots["trail"][0].get<double>(), 0.0) << where;
    // Ties the slots to the stated length. A weapon slot at x 1.2 and a trail slot at -0.8 span
    // 2.0, so any length from about 1.9 to 2.1 is accepted.
    EXPECT_NEAR(slots["weapon"][0].get<double>() - slots["trail"][0].get<double>(), Num(d, "length"), 0.1)
        << where;
    EXPECT_GT(slots["crown"][1].get<double>(), 0.0) << where;
    EXPECT_GT(slots["nameTag"][1].get<double>(), slots["crown"][1].get<double>()) << where;
    EXPECT_EQ(d["crownSprites"].size(), 3u) << where;
    EXPECT_GT(Num(d["shield"], "radius"), 0.0) << where;
}

TEST(ContentDescriptors, FishSkinsAreConsistentWithTheShop) {
    json shop = Load("Data/ShopConfig.json");
    // Fish i of the list is shop item i, which is how each descriptor is set against its shop text
    // below.
    const json& fishShop = shop["listShopConfig"][0]["listItem"];
    int withLife = 0, withHeads = 0, withSkill = 0;
    for (size_t i = 0; i < FISH.size(); ++i) {
        std::string stem = Two(static_cast<int>(i)) + "_" + FISH[i];
        json d = Load("Models/Fishes/" + stem + ".json");
        ASSERT_TRUE(d.is_object()) << stem;
        EXPECT_EQ(d.value("index", -1), static_cast<int>(i)) << stem;
        EXPECT_EQ(d.value("sprite", ""), "Sprites/Fishes/" + stem);
        EXPECT_EQ(d.value("head", ""), "Sprites/FishHeads/" + stem);
        ExpectFishBody(d, stem);
        ExpectTuning(d["tuning"], stem);
        std::string info = fishShop[i].value("itemInfo", "");
        // Each perk in the tuning must be mentioned in the shop text by its plain word, matched in
        // lower case. Adding a perk to a descriptor therefore also means editing the itemInfo in
        // ShopConfig.json.
        if (d["tuning"].value("life", 0) > 0) {
            ++withLife;
            EXPECT_NE(info.find("life"), std::string::npos)
                << stem << ": the shop should tell about the life";
        }
        if (d["tuning"].value("fishHeadStart", 0) > 0) {
            ++withHeads;
            EXPECT_NE(info.find("head"), std::string::npos)
                << stem << ": the shop should tell about the heads";
        }
        if (d.contains("shieldGain")) {
            ++withSkill;
            const json& s = d["shieldGain"];
            int combo = s.value("comboType", 0), sushi = s.value("sushiRequire", 0),
                boss = s.value("bossRequire", 0);
            // Zero stands for no combo condition. A multiplier of 1 is refused, since reported
            // combos begin at 2.
            EXPECT_TRUE(combo == 0 || (combo >= 2 && combo <= 6)) << stem << ": combo multipliers run 2 to 6";
            EXPECT_GE(sushi, 0);
            EXPECT_GE(boss, 0);
            // A shield skill needs at least one condition above zero, whether combo, sushi or
            // boss.
            EXPECT_TRUE(combo > 0 || sushi > 0 || boss > 0) << stem << ": a skill that never fires";
            EXPECT_NE(info.find("shield"), std::string::npos)
                << stem << ": the shop should tell about the shield";
        }
    }
    EXPECT_GE(withLife, 2);
    EXPECT_GE(withHeads, 2);
    EXPECT_GE(withSkill, 2);
    EXPECT_FALSE(Load("Models/Fishes/00_bluefin.json").contains("shieldGain")) << "the starter fish is plain";
}

TEST(ContentDescriptors, BossesCarryAFavouriteWeaponAndOutgrowTheSkins) {
    double biggestSkin = 0;
    for (size_t i = 0; i < FISH.size(); ++i) {
        json d = Load("Models/Fishes/" + Two(static_cast<int>(i)) + "_" + FISH[i] + ".json");
        // The running value is the first argument on purpose: std::max then keeps it when a skin
        // has no length and Num returns NaN.
        biggestSkin = std::max(biggestSkin, Num(d, "length"));
    }
    for (size_t i = 0; i < BOSSES.size(); ++i) {
        std::string stem = Two(static_cast<int>(i)) + "_" + BOSSES[i];
        json d = Load("Models/Boss/" + stem + ".json");
        ASSERT_TRUE(d.is_object()) << stem;
        ExpectFishBody(d, stem);
        ExpectTuning(d["tuning"], stem);
        // The favourite weapon is optional for skins but required for bosses. Its range, 0 to 19,
        // has already been checked by ExpectTuning.
        ASSERT_TRUE(d["tuning"].contains("favorWeapon")) << stem;
        EXPECT_GT(Num(d, "length"), biggestSkin) << stem << " should be longer than any skin";
    }
}

TEST(ContentDescriptors, WeaponLevelsGrowAndHeadColumnsFollowTheSpacingRule) {
    for (int f = 0; f < 20; ++f) {
        // Reset for each family, so levels are compared only within their own family. Equal
        // lengths are allowed.
        double lastLength = 0;
        for (int lv = 0; lv < 3; ++lv) {
            std::string rel = "Models/Weapons/" + std::to_string(f) + "/" + std::to_string(lv) + ".json";
            json w = Load(rel);
            ASSERT_TRUE(w.is_object()) << rel;
            EXPECT_EQ(w.value("family", -1), f) << rel;
            EXPECT_EQ(w.value("level", -1), lv) << rel;
            EXPECT_EQ(w.value("sprite", ""),
                      "Sprites/Weapons/" + std::to_string(f) + "/" + std::to_string(lv));
            // Holds in both directions: the challenge families must carry the mark at all three
            // levels, and the others must not.
            EXPECT_EQ(w.value("legendary", false), CHALLENGE_WEAPONS.count(f) == 1) << rel;
            ExpectCollider(w["collider"], rel);
            EXPECT_TRUE(w["collider"].value("isTrigger", false)) << rel << ": a blade is a trigger";
            double length = w["size"][0].get<double>();
            EXPECT_GE(length, lastLength) << rel << ": a higher level should not be shorter";
            lastLength = length;
            double minY = Num(w, "minLayoutY"), maxY = Num(w, "maxLayoutY");
            EXPECT_GT(maxY, minY) << rel;
            // Spacing = the whole part of (max - min + 1) / maxChild, clamped to [0.45, defDistance].
            double whole = std::floor((maxY - minY + 1) / w.value("maxChild", 3));
            // std::clamp requires its lower bound not to exceed the upper one, so defDistance has
            // to be at least 0.45.
            double spacing = std::clamp(whole, 0.45, Num(w, "defDistance"));
            EXPECT_DOUBLE_EQ(Num(w, "headSpacing"), spacing) << rel;
            ASSERT_TRUE(w.contains("headLayout") && w["headLayout"].size() == 2) << rel;
            EXPECT_LT(w["headLayout"][0].get<double>(), length) << rel << ": heads start on the blade";
        }
    }
}

TEST(ContentDescriptors, TrailsDescribeTheirEffects) {
    for (size_t i = 0; i < TRAILS.size(); ++i) {
        std::string stem = Two(static_cast<int>(i)) + "_" + TRAILS[i];
        json t = Load("Models/Trails/" + stem + ".json");
        ASSERT_TRUE(t.is_object()) << stem;
        EXPECT_EQ(t.value("thumbnail", ""), "Sprites/Trails/" + stem);
        std::string kind = t.value("kind", "");
        // The flag and the kind state the same thing twice and must agree; a ribbon has to leave
        // isParticle false or absent.
        EXPECT_EQ(t.value("isParticle", false), kind == "particles") << stem;
        for (const auto& c : t["colors"]) {
            EXPECT_TRUE(ValidColour(c.get<std::string>())) << stem;
        }
        if (kind == "particles") {
            // A particle trail describes two effects of the same shape, one for cruising and one
            // for boosting, and both go through the same checks before their emission rates are
            // compared.
            for (const char* fx : {"normal", "boost"}) {
                const json& p = t[fx];
                ASSERT_TRUE(p.is_object()) << stem << " " << fx;
                EXPECT_GT(Num(p, "emissionRate"), 0.0) << stem << " " << fx;
                EXPECT_GT(Num(p, "lifetime"), 0.0) << stem << " " << fx;
                EXPECT_EQ(p["size"].size(), 2u);
                EXPECT_EQ(p["speed"].size(), 2u);
                for (const auto& c : p["colors"]) {
                    EXPECT_TRUE(ValidColour(c.get<std::string>())) << stem;
                }
            }
            EXPECT_GT(Num(t["boost"], "emissionRate"), Num(t["normal"], "emissionRate"))
                << stem << ": the boost effect should be the stronger one";
        } else {
            // Anything other than particles must be a ribbon, so an unknown or missing kind stops
            // the test here.
            ASSERT_EQ(kind, "ribbon") << stem;
            EXPECT_GT(Num(t["ribbon"], "lifetime"), 0.0) << stem;
            EXPECT_EQ(t["ribbon"]["width"].size(), 2u) << stem;
        }
    }
}

// ------------------------------------------------------------------------------------------------
// Arena layouts

struct Rect {
    // Centre and half sizes, not corners. ExpectLayout uses it for the camera's view.
    double cx, cy, hw, hh;
    bool Inside(double x, double y, double margin) const {
        // The margin widens the rectangle on every side. With hw 8 and a margin of 1.5, a point 9
        // units from the centre in x counts as inside and one at 9.5 does not.
        return std::abs(x - cx) < hw + margin && std::abs(y - cy) < hh + margin;
    }
};

bool InTerrain(const json& piece, double x, double y) {
    const json& c = piece["collider"];
    double px = piece["position"][0].get<double>(), py = piece["position"][1].get<double>();
    // The collider may sit off the piece's own position; without an offset it is centred on it.
    double ox = c.contains("offset") ? c["offset"][0].get<double>() : 0.0;
    double oy = c.contains("offset") ? c["offset"][1].get<double>() : 0.0;
    if (c.value("shape", "") == "circle") return std::hypot(x - px - ox, y - py - oy) < Num(c, "radius");
    // A box is tested without rotation, using half its size on each axis. A point exactly on the
    // edge counts as outside, as it does for the circle.
    return std::abs(x - px - ox) < c["size"][0].get<double>() / 2 &&
           std::abs(y - py - oy) < c["size"][1].get<double>() / 2;
}

// The steps build on each other: the arena size is established first, then the points, borders and
// terrain are measured against it, and finally the camera is moved across it. A fatal failure ends
// the checks for this layout, and the caller goes on to the next one.
void ExpectLayout(const std::string& rel) {
    json m = Load(rel);
    ASSERT_TRUE(m.is_object()) << rel;
    double hw = Num(m["arena"], "halfWidth"), hh = Num(m["arena"], "halfHeight");
    ASSERT_GT(hw, 0.0);
    ASSERT_GT(hh, 0.0);
    const json& points = m["targetLocations"];
    ASSERT_GE(points.size(), 40u) << rel;
    for (const auto& p : points) {
        double x = p[0].get<double>(), y = p[1].get<double>();
        EXPECT_TRUE(std::abs(x) < hw && std::abs(y) < hh) << rel << ": point outside the arena";
        for (const auto& t : m["terrain"]) {
            EXPECT_FALSE(InTerrain(t, x, y)) << rel << ": point buried in terrain";
        }
    }
    // The border boxes close the arena on all four sides.
    std::set<std::string> sides;
    for (const auto& b : m["borders"]) {
        double bx = b["center"][0].get<double>(), by = b["center"][1].get<double>();
        double bw = b["size"][0].get<double>() / 2, bh = b["size"][1].get<double>() / 2;
        // A box closes the top when its lower edge lies at or above the arena's edge and it is at
        // least as wide as the arena. With halfHeight 10, a box centred at 10.5 and 1 high has its
        // lower edge at 10 and counts. The small tolerance absorbs rounding; the other three sides
        // mirror this.
        if (by - bh >= hh - 1e-6 && bw >= hw) sides.insert("top");
        if (by + bh <= -hh + 1e-6 && bw >= hw) sides.insert("bottom");
        if (bx - bw >= hw - 1e-6 && bh >= hh) sides.insert("right");
        if (bx + bw <= -hw + 1e-6 && bh >= hh) sides.insert("left");
    }
    EXPECT_EQ(sides.size(), 4u) << rel;
    for (const auto& t : m["terrain"]) {
        ExpectCollider(t["collider"], rel + " terrain");
        EXPECT_EQ(t.value("tag", ""), "Terrain") << rel;
        double x = t["position"][0].get<double>(), y = t["position"][1].get<double>();
        EXPECT_TRUE(std::abs(x) < hw && std::abs(y) < hh) << rel;
        EXPECT_FALSE(InTerrain(t, 0, 0)) << rel << ": the player starts at the centre";
    }
    // Wherever the camera stands, some point lies just off screen (the near spawn ring: outside the
    // view widened by 1.5, inside it widened by 6) and some point lies well away (outside it widened by 3).
    double ch = Num(m["camera"], "orthoSize");
    ASSERT_GT(ch, 0.0);
    // The view's height is fixed by orthoSize and its width grows with the screen's shape, so
    // narrow and wide screens are both tried. An orthoSize of 5 gives a half width of 6.67 at 4:3
    // and 10.83 at 19.5:9.
    for (double aspect : {4.0 / 3.0, 16.0 / 9.0, 19.5 / 9.0}) {
        double cw = ch * aspect;
        // The view must be narrower than the arena. Otherwise hw - cw, the distance the camera can
        // travel from the centre, would not be positive.
        ASSERT_LT(cw, hw) << rel;
        const int steps = 60;
        for (int i = 0; i <= steps; ++i) {
            for (int k = 0; k <= steps; ++k) {
                // Moves the camera over an even grid of 61 by 61 positions. At step 0 the view
                // touches the left and bottom edges of the arena, at step 60 the right and top
                // ones, so the corners are included.
                Rect view{-(hw - cw) + 2 * (hw - cw) * i / steps, -(hh - ch) + 2 * (hh - ch) * k / steps, cw,
                          ch};
                int nearCount = 0, farCount = 0;
                for (const auto& p : points) {
                    double x = p[0].get<double>(), y = p[1].get<double>();
                    // A point counts as near when it lies in the ring between the two widened
                    // views: off screen by more than 1.5 in at least one direction, yet within 6
                    // in both.
                    if (!view.Inside(x, y, 1.5) && view.Inside(x, y, 6)) ++nearCount;
                    if (!view.Inside(x, y, 3)) ++farCount;
                }
                // Fatal so that the first bad camera position ends the sweep; a gap in the points
                // would otherwise repeat its message for many neighbouring positions.
                ASSERT_GT(nearCount, 0) << rel << ": no spawn point just off screen with the camera at ("
                                        << view.cx << ", " << view.cy << "), aspect " << aspect;
                ASSERT_GT(farCount, 0) << rel;
            }
        }
    }
}

TEST(ContentLayouts, MapsCloseTheArenaAndSpreadTheirPoints) {
    auto maps = Res().LoadAll("Models/Maps", {".json"});
    ASSERT_EQ(maps.size(), static_cast<size_t>(MAP_COUNT));
    for (const auto& e : maps) ExpectLayout(e.resourcePath + ".json");
    auto challengeMaps = Res().LoadAll("Models/ChallengeMaps", {".json"});
    // One layout for each of the three challenges that ChallengeStagesAreWellFormedAndReachable
    // expects. They must pass the same checks as the ordinary maps.
    ASSERT_EQ(challengeMaps.size(), 3u);
    for (const auto& e : challengeMaps) ExpectLayout(e.resourcePath + ".json");
}

TEST(ContentLayouts, HazardsDropInsideTheArena) {
    json map = Load("Models/Maps/00_green_bay.json");
    // The first map's size serves as the measure for the hazards, whose positions are stated once
    // and not per map.
    double hw = Num(map["arena"], "halfWidth"), hh = Num(map["arena"], "halfHeight");
    json mine = Load("Models/Hazards/mine.json");
    ASSERT_EQ(mine["xRange"].size(), 8u) << "one drop column per sea mine";
    for (const auto& x : mine["xRange"]) {
        EXPECT_LT(std::abs(x.get<double>()), hw);
    }
    // A mine settles in [-yRange, yRange] and bobs bobDepth lower.
    EXPECT_LT(Num(mine, "yRange") + Num(mine, "bobDepth"), hh);
    json monster = Load("Models/Hazards/monster.json");
    ASSERT_FALSE(monster["startX"].empty());
    for (const auto& x : monster["startX"]) {
        EXPECT_GT(std::abs(x.get<double>()), hw) << "the monster enters from beyond the border";
    }
}

// ------------------------------------------------------------------------------------------------
// Sounds

const std::set<std::string> WAVES = {"sine", "square", "saw", "triangle", "noise"};

void ExpectLayer(const json& l, const std::string& where, bool fromTrack) {
    ASSERT_TRUE(WAVES.count(l.value("wave", ""))) << where << ": wave '" << l.value("wave", "") << "'";
    // A layer of a one-shot or loop states its own pitch and timing. A music track takes them from
    // its notes, so these three checks would fail there for no reason.
    if (!fromTrack) {
        EXPECT_GT(Num(l, "freq"), 0.0) << where;
        EXPECT_GT(Num(l, "duration"), 0.0) << where;
        EXPECT_GE(l.value("start", 0.0), 0.0) << where;
    }
    for (const char* k : {"attack", "decay", "release"}) {
        EXPECT_GE(l.value(k, 0.0), 0.0) << where << " " << k;
    }
    double sustain = l.value("sustain", 1.0), volume = l.value("volume", 1.0);
    EXPECT_TRUE(sustain >= 0 && sustain <= 1) << where;
    // Silence is refused while full volume is allowed. Sustain, in contrast, may be 0, for a sound
    // that dies away after its decay.
    EXPECT_TRUE(volume > 0 && volume <= 1) << where;
    if (l.contains("duty")) {
        // Both ends are excluded: a pulse that is high for none or all of its period doesn't
        // oscillate.
        EXPECT_TRUE(Num(l, "duty") > 0 && Num(l, "duty") < 1) << where;
    }
    if (l.contains("lowpass")) {
        EXPECT_GT(Num(l, "lowpass"), 0.0) << where;
    }
}

// Turns a note name into a semitone from 0 to 11, counted from C. The octave must be present but
// doesn't affect the result. A name that doesn't fit the pattern gives -1, which is in no scale
// and so fails the caller's check.
int PitchClass(const std::string& note) {
    static const std::map<char, int> SEMI = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
    static const std::regex RE("([A-G])([#b]?)(-?[0-9])");
    std::smatch m;
    if (!std::regex_match(note, m, RE)) return -1;
    int pc = SEMI.at(m[1].str()[0]) + (m[2] == "#" ? 1 : m[2] == "b" ? -1 : 0);
    // Adding 12 before the remainder keeps the result from going negative: Cb is 0 - 1 and becomes
    // 11, while B# is 11 + 1 and becomes 0.
    return (pc + 12) % 12;
}

TEST(ContentSounds, EveryClipIsDescribed) {
    std::vector<std::string> names(ONE_SHOTS.begin(), ONE_SHOTS.end());
    for (const char* n : {"loop_sprint", "loop_monster", "music_main", "music_event"}) names.push_back(n);
    for (const std::string& name : names) {
        json s = Load("Sounds/" + name + ".json");
        ASSERT_TRUE(s.is_object()) << name;
        EXPECT_GT(s.value("sampleRate", 0), 8000) << name;
        double master = s.value("volume", 1.0);
        EXPECT_TRUE(master > 0 && master <= 1) << name;
        if (s.contains("tracks")) {
            EXPECT_TRUE(s.value("loop", false)) << name << ": music loops";
            EXPECT_GT(Num(s, "tempo"), 0.0);
            EXPECT_GT(Num(s, "lengthBeats"), 0.0);
            ASSERT_FALSE(s["tracks"].empty());
            for (const auto& t : s["tracks"]) ExpectLayer(t, name + " track " + t.value("name", ""), true);
            // Music has tracks in place of layers, so the checks below would fail on it.
            continue;
        }
        ASSERT_TRUE(s.contains("layers") && !s["layers"].empty()) << name;
        double end = 0;
        for (size_t i = 0; i < s["layers"].size(); ++i) {
            const json& l = s["layers"][i];
            ExpectLayer(l, name + " layer " + std::to_string(i), false);
            // Tracks when the last layer falls silent, release included. A layer starting at 0.1
            // that lasts 0.3 with a release of 0.2 ends at 0.6. Layers may overlap, hence the
            // maximum and not a sum.
            end = std::max(end, l.value("start", 0.0) + l.value("duration", 0.0) + l.value("release", 0.0));
        }
        bool loop = s.value("loop", false);
        // The name and the flag have to agree, so a loop needs the "loop_" prefix and a one-shot
        // must not have it.
        EXPECT_EQ(loop, name.rfind("loop_", 0) == 0) << name;
        if (loop) {
            EXPECT_GT(Num(s, "length"), 0.0) << name << ": a loop states its length";
        } else {
            EXPECT_LT(end, 2.5) << name << ": one-shots stay short and punchy";
        }
    }
}

TEST(ContentSounds, MusicStaysInThePentatonicScaleAndInsideItsLoop) {
    // C D E G A: the notes of C major pentatonic and of A minor pentatonic alike.
    const std::set<int> PENTATONIC = {0, 2, 4, 7, 9};
    for (const char* name : {"music_main", "music_event"}) {
        json s = Load(std::string("Sounds/") + name + ".json");
        ASSERT_TRUE(s.is_object());
        double length = Num(s, "lengthBeats");
        for (const auto& t : s["tracks"]) {
            // Noise has no pitch, and a track with its own freq plays that one frequency, so
            // neither needs note names.
            bool pitched = t.value("wave", "") != "noise" && !t.contains("freq");
            for (const auto& n : t["notes"]) {
                double beat = Num(n, "beat"), beats = Num(n, "beats");
                EXPECT_GE(beat, 0.0) << name;
                // The loop covers beats from 0 up to but not including its length: with a length
                // of 16, a note at 15.5 is accepted and one at 16 is not.
                EXPECT_LT(beat, length) << name << " " << t.value("name", "");
                EXPECT_GT(beats, 0.0) << name;
                if (n.contains("velocity")) {
                    EXPECT_TRUE(Num(n, "velocity") > 0 && Num(n, "velocity") <= 1);
                }
                // Placed after the timing and velocity checks so that drum-like tracks still go
                // through those.
                if (!pitched) continue;
                ASSERT_TRUE(n.contains("note")) << name << " " << t.value("name", "") << " at beat " << beat;
                int pc = PitchClass(n["note"].get<std::string>());
                EXPECT_TRUE(PENTATONIC.count(pc)) << name << ": " << n["note"] << " leaves the scale";
            }
        }
    }
}

}  // namespace
