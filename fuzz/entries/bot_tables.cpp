// The bot roster and behaviour tiers.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

namespace {

// Applied to parsed tiers and to the tier the component chose, so both must meet the same limits.
// The where text only labels the messages.
void CheckTier(Problems& p, const BotBehaviour& t, const std::string& where) {
    p.Check(t.popLimit >= 0 && t.popLimit <= PlayerInfoManager::MAX_POP_LIMIT,
            where + " popLimit " + std::to_string(t.popLimit) + " outside 0..12");
    p.Check(!t.events.empty(), where + " has no arena events");
    for (int32_t e : t.events)
        p.Check(e >= Config::ARENA_EVENT::BOSS && e <= Config::ARENA_EVENT::ECLIPSE,
                where + " event " + std::to_string(e) + " is not an arena event");
    // Tests for a finite value as well as the sign, because positive infinity would pass the
    // comparison with zero.
    p.Check(std::isfinite(t.rotateDamplingMultiply) && t.rotateDamplingMultiply >= 0,
            where + " rotateDamplingMultiply " + std::to_string(t.rotateDamplingMultiply));
    p.Check(std::isfinite(t.killCoolDownMultiply) && t.killCoolDownMultiply >= 0,
            where + " killCoolDownMultiply " + std::to_string(t.killCoolDownMultiply));
}

// What a table field has to hold. PopLimit and Events are narrower than their JSON types, with a
// range of their own.
enum class Kind { Text, Int32, Flag, Number, Events, PopLimit };

// Judges a raw JSON value without asking the reader. It has to match what the reader refuses,
// because CheckReported expects a warning wherever this returns true.
bool Unusable(const json& v, Kind kind) {
    const auto int32 = [](const json& n) {
        if (!n.is_number_integer()) return false;
        // Unsigned values are compared as uint64_t, since reading a huge one as int64_t could turn
        // it negative: 18446744073709551615 would become -1 and pass the range test below.
        if (n.is_number_unsigned()) return n.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
        return n.get<int64_t>() >= INT32_MIN && n.get<int64_t>() <= INT32_MAX;
    };
    switch (kind) {
        case Kind::Text:
            return !v.is_string();
        case Kind::Int32:
            return !int32(v);
        case Kind::PopLimit:
            // The int32 test comes first, so the get calls run only on integers; on a string they
            // would throw.
            return !int32(v) || v.get<int64_t>() < 0 || v.get<int64_t>() > PlayerInfoManager::MAX_POP_LIMIT;
        case Kind::Flag:
            return !v.is_boolean();
        case Kind::Number:
            // The negated comparison also refuses NaN, for which every ordered comparison is
            // false. A value such as 1e39 is a valid double but too large for a float, so it is
            // refused too.
            return !v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max());
        case Kind::Events:
            // An empty list is unusable, in line with CheckTier, which wants at least one event.
            // One bad element makes the whole list unusable.
            if (!v.is_array() || v.empty()) return true;
            return std::any_of(v.begin(), v.end(), [&](const json& e) {
                return !int32(e) || e.get<int64_t>() < Config::ARENA_EVENT::BOSS ||
                       e.get<int64_t>() > Config::ARENA_EVENT::ECLIPSE;
            });
    }
    return false;
}

// A table the reader could not use in full must say so, naming the file and the field, on one line.
void CheckReported(Problems& p, const engine::LogCapture& log, std::string_view text, const char* listKey,
                   const std::string& file, const std::vector<std::pair<const char*, Kind>>& fields) {
    // Past the first few warnings of a file the rest are only counted, in one closing line.
    const bool capped = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& l) {
        // Once the closing line appears, a missing warning proves nothing, so said then accepts
        // whatever it is asked about.
        return l.text.find(file) != std::string::npos &&
               l.text.find("more warnings about this file not shown") != std::string::npos;
    });
    auto said = [&](std::string_view a, std::string_view b) {
        return capped || std::any_of(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& l) {
                   // Both pieces must stand in the same line, and that line must be above the
                   // Normal level. An empty second piece matches every line, which leaves only the
                   // file name to find.
                   return l.level != engine::LogLevel::Normal && l.text.find(a) != std::string::npos &&
                          l.text.find(b) != std::string::npos;
               });
    };
    for (const engine::LogLine& l : log.Lines())
        p.Check(l.text.find_first_of("\r\n") == std::string::npos, "a log line breaks: " + Quoted(l.text));
    // With exceptions off, broken syntax gives a discarded value. That is not an object, so it
    // takes the same branch below as a text of the wrong shape.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    const auto list = doc.is_object() ? doc.find(listKey) : doc.end();
    // The order matters: list is compared and dereferenced only after doc is known to be an object
    // and the key is known to exist.
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        p.Check(said(file, ""), "no error names " + file + " for a text that is not its table");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& record = (*list)[i];
        const std::string where = "record " + std::to_string(i);
        if (!record.is_object()) {
            p.Check(said(file, where), file + " " + where + " is not an object and nothing says so");
            continue;
        }
        for (const auto& [key, kind] : fields) {
            // A missing or null field counts as left out, not as wrong, so no warning is expected
            // for it.
            auto v = record.find(key);
            // Values nested absurdly deep may be dropped by the parser itself.
            if (v == record.end() || v->is_null() || Depth(*v, 9) > 8) continue;
            // The warning has to name the file and the field but not the record, so one line can
            // answer for several records with the same bad field.
            if (Unusable(*v, kind))
                p.Check(said(file, key),
                        file + " " + where + ": \"" + key + "\" was not usable and nothing names it");
        }
    }
}

}  // namespace

// Reads the input as both tables, checks the results and the log, then builds the component from
// the same text and draws a queue at several levels. The problems found along the way are gathered
// and returned at the end.
std::string BotTables(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);

    engine::LogCapture infoLog;
    const BotInfoConfig roster = PlayerInfoManager::ParseBotInfoConfig(input, "Data/BotInfo.json");
    // Checked before the tier reader runs, so infoLog cannot yet hold a line about the other
    // table.
    CheckReported(p, infoLog, input, "listBotInfo", "Data/BotInfo.json",
                  {{"name", Kind::Text},
                   {"nation", Kind::Text},
                   {"imgPath", Kind::Text},
                   {"score", Kind::Int32},
                   {"level", Kind::Int32}});
    engine::LogCapture tierLog;
    const BotBehaviorConfig tiers =
        PlayerInfoManager::ParseBotBehaviorConfig(input, "Data/BotBehaviour.json");
    CheckReported(p, tierLog, input, "listBotBehavior", "Data/BotBehaviour.json",
                  {{"startLevel", Kind::Int32},
                   {"targetPlayer", Kind::Flag},
                   {"rotateDamplingMultiply", Kind::Number},
                   {"popLimit", Kind::PopLimit},
                   {"allowBoost", Kind::Flag},
                   {"boostAtPlayer", Kind::Flag},
                   {"events", Kind::Events},
                   {"killCoolDownMultiply", Kind::Number}});
    for (const PlayerInfoPtr& info : roster.listBotInfo) {
        p.Check(info != nullptr, "roster holds a null record");
        if (info)
            p.Check(engine::Utf8Length(info->name) <= MAX_NAME_LENGTH,
                    "a roster name of " + std::to_string(engine::Utf8Length(info->name)) + " characters");
    }
    for (size_t i = 0; i < tiers.listBotBehavior.size(); ++i)
        CheckTier(p, tiers.listBotBehavior[i], "tier " + std::to_string(i));

    // The component the game makes: the same text for both tables (an empty text means the
    // shipped files, as when the game starts).
    PlayerInfoManager* m = box.Scene()
                               ->CreateGameObject("PlayerInfoManager")
                               ->AddComponent<PlayerInfoManager>(std::string(input), std::string(input));
    // An empty input is exempt: the component then loads the shipped files, while the reader above
    // was given the empty text itself.
    p.Check(m->_allBotInfo.size() == roster.listBotInfo.size() || input.empty(),
            "the component read a different roster than the reader");
    p.Check(m->_botBehaviour.size() == tiers.listBotBehavior.size() || input.empty(),
            "the component read different tiers than the reader");

    // 0 and 37 are the ends of the range that ProfileValues expects the level setter to clamp to,
    // so each level here should be stored unchanged.
    for (int32_t level : {0, 1, 5, 10, 36, 37}) {
        UserData::_userLevel(level);
        // Has to follow the level write, because the call also settles _currentBotBehaviour, which
        // is compared with this level below.
        m->GetBotInfoQueue();
        // A roster smaller than a match should give a shorter queue, not repeated records; an
        // empty roster gives an empty queue.
        const size_t expected = std::min<size_t>(PlayerInfoManager::BOTS_PER_MATCH, m->_allBotInfo.size());
        p.Check(m->_botInfoQueue.size() == expected, "queue of " + std::to_string(m->_botInfoQueue.size()) +
                                                         " identities, expected " + std::to_string(expected));
        std::set<const PlayerInfo*> seen;
        for (const PlayerInfoPtr& info : m->_botInfoQueue) {
            // Reported and skipped, as the checks below dereference the record.
            if (!info) {
                p.Check(false, "null identity in the queue");
                continue;
            }
            // Compares addresses, so two separate records with the same name are allowed.
            p.Check(seen.insert(info.get()).second, "one roster record drawn twice");
            p.Check(info->score == 0 && info->level == 0, "drawn record keeps an old score or level");
            p.Check(StartsWith(info->imgPath, PlayerInfoManager::_path) &&
                        engine::Resources::IsValidPath(info->imgPath),
                    "flag path " + Quoted(info->imgPath) + " leaves the flags folder");
        }
        const BotBehaviour& chosen = m->_currentBotBehaviour;
        // Checked even when the table has no tiers, so the component needs a usable behaviour in
        // that case as well.
        CheckTier(p, chosen, "chosen tier");
        if (!m->_botBehaviour.empty()) {
            // The last tier whose start level is reached, else the first.
            const BotBehaviour* want = &m->_botBehaviour.front();
            // Walking from the back makes list order decide, not the highest start level. With
            // start levels 0, 10, 5 and level 12 the result is the tier starting at 5; at level 3
            // it is the one starting at 0.
            for (auto it = m->_botBehaviour.rbegin(); it != m->_botBehaviour.rend(); ++it) {
                if (it->startLevel <= level) {
                    want = &*it;
                    break;
                }
            }
            // Compares three fields by value, so tiers that agree in all of them count as the same
            // choice.
            p.Check(want->startLevel == chosen.startLevel && want->popLimit == chosen.popLimit &&
                        want->events == chosen.events,
                    "level " + std::to_string(level) + " chose the wrong tier");
        }
    }
    const PlayerInfoPtr me = m->GetThisPlayerInfo();
    p.Check(me && StartsWith(me->imgPath, PlayerInfoManager::_path),
            "player's flag path leaves the flags folder");
    // Runs one frame with the component in the scene, so its per-frame work also meets these
    // tables.
    box.Engine().RunFrames(1);
    return p.Take();
}

}  // namespace fuzz
