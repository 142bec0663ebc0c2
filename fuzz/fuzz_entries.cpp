/*
 * Feeds arbitrary bytes to the game's table readers, profile, path lookup, sound synthesis and
 * fish templates, and checks what comes out. An entry returns a string that is empty when its
 * checks held and otherwise holds the complaints gathered by Problems; RunOrAbort turns such a
 * string into an abort. Preferences, clock, resource root and log quietness are process-wide, so a
 * Sandbox replaces them for the length of one input, while the shop and challenge entries go
 * through TableRead instead. Files are written below one scratch folder per process, which must
 * outlast the last input.
 */
#include "fuzz/fuzz_entries.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "arena/Layers.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/SensorController.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "arena/fish/Trail.h"
#include "arena/fish/Weapon.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "arena/templates/Catalogues.h"
#include "arena/templates/Templates.h"
#include "challenge/ChallengeData.h"
#include "core/Config.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"
#include "engine/physics/physics.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "progression/ShopData.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- checks ----

// Collects broken invariants; the first few are enough to tell what went wrong.
class Problems {
public:
    // The caller builds the message before the call, whether or not the check holds, so anything
    // the message dereferences needs its own guard first. The count goes on rising, but only the
    // first eight texts are kept, joined as "first; second".
    void Check(bool ok, const std::string& what) {
        if (ok) return;
        if (_count++ < 8) _text += (_text.empty() ? "" : "; ") + what;
    }
    // Moves the text out instead of copying it, so this is the last thing to do with a collector.
    std::string Take() { return std::move(_text); }

private:
    std::string _text;
    int _count = 0;
};

// Makes arbitrary bytes printable on one line. Bytes outside 0x20..0x7e, the quote and the
// backslash become hex escapes, so a newline shows as \x0a. At most 60 input bytes are shown, and
// three dots before the closing quote mark a cut.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 60)) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char buf[8];
            // Without the cast, a byte such as 0xe9 would be sign-extended where char is signed
            // and print as ffffffe9, which does not fit the buffer. With it the escape is four
            // characters and a terminator.
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            out += buf;
        }
    }
    return out + (s.size() > 60 ? "...\"" : "\"");
}

// ---- scratch folders ----

// One scratch folder per process, removed when the process ends normally.
class Scratch {
public:
    // The folder is made by the first call, so an entry that writes no files does not create one.
    static Scratch& Get() {
        static Scratch scratch;
        return scratch;
    }
    const fs::path& Dir() const { return _dir; }
    // Only the process that made the folder removes it: a forked child shares its parent's.
    void Remove() {
        std::error_code ec;
        // The error_code overload keeps a failed deletion from throwing, which matters because the
        // destructor comes through here and an exception leaving a destructor ends the program.
        if (!_dir.empty() && getpid() == _owner) fs::remove_all(_dir, ec);
        // With the path cleared a second call does nothing, as when RemoveScratchFolders has run
        // and the destructor follows at exit.
        _dir.clear();
    }
    ~Scratch() { Remove(); }

private:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "bladefin-fuzz-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters, so it needs a writable,
        // null-terminated buffer.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) _dir = buf.data();
    }
    fs::path _dir;
    // Recorded when the folder is made. A forked child inherits this value while getpid() gives
    // its own number, so the comparison in Remove fails there.
    pid_t _owner = getpid();
};

// Creates missing parent folders and truncates an existing file, so an input shorter than the one
// before leaves no old tail behind. Binary mode keeps the bytes exactly as given.
void WriteFile(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A content folder whose art has the shipped names (empty files: only their presence counts when
// templates are built headless) and where the fuzzed descriptor is written.
const fs::path& TemplatesRoot() {
    // The lambda runs once per process: the walk over the art tree is paid for by the first input,
    // and later ones just rewrite the descriptor files.
    static const fs::path root = [] {
        fs::path r = Scratch::Get().Dir() / "templates";
        std::error_code ec;
        const fs::path sprites = fs::path(BLADEFIN_CONTENT_DIR) / "Sprites";
        // Both the constructor and increment report through ec, and the loop ends at the first
        // error, so a missing Sprites folder gives a tree without art instead of an exception.
        for (fs::recursive_directory_iterator it(sprites, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            WriteFile(r / "Sprites" / fs::relative(it->path(), sprites), "");
        }
        return r;
    }();
    return root;
}

// The text of the files that lie outside the content folder. Finding it in anything read through
// the resource code proves that a lookup got out.
constexpr const char* OUTSIDE_MARK = "OUTSIDE-THE-CONTENT-FOLDER";

// A small content folder with the cases a path check must get right: links out of it (to a file
// and to a folder), a link that stays inside, hidden files, one name with two extensions, numbered
// folders. Beside it lies a folder whose files must never be reached.
const fs::path& ResourcesRoot() {
    static const fs::path root = [] {
        const fs::path base = Scratch::Get().Dir() / "resources";
        const fs::path r = base / "content";
        const fs::path outside = base / "outside";
        WriteFile(outside / "secret.json", OUTSIDE_MARK);
        WriteFile(outside / "Flags" / "DEF.svg", OUTSIDE_MARK);
        // The twin's name begins with the root's own name, so a containment test comparing plain
        // string prefixes would take content-twin for a part of content.
        WriteFile(base / "content-twin" / "Data" / "BotInfo.json", OUTSIDE_MARK);
        WriteFile(r / "Data" / "BotInfo.json", "{}");
        WriteFile(r / "Data" / "notes.txt", "notes");
        WriteFile(r / "Data" / ".hidden.json", "{}");
        WriteFile(r / "Sprites" / "Flags" / "DEF.svg", "<svg/>");
        WriteFile(r / "Sprites" / "Flags" / "VN.png", "png");
        WriteFile(r / "Models" / "dup.json", "{}");
        WriteFile(r / "Models" / "dup.svg", "<svg/>");
        // Folders 2, 10 and 02 give number-aware sorting something to decide: by characters 10
        // comes before 2, by value after it, and 02 has the same value as 2 under a different
        // name.
        WriteFile(r / "Models" / "Weapons" / "2" / "0.json", "{}");
        WriteFile(r / "Models" / "Weapons" / "10" / "0.json", "{}");
        WriteFile(r / "Models" / "Weapons" / "02" / "1.json", "{}");
        WriteFile(r / "Models" / "a.b.json", "{}");
        WriteFile(r / "Models" / "noext", "x");
        std::error_code ec;
        // Link errors land in ec and are not looked at, so where links cannot be made the plain
        // files above still serve the checks.
        fs::create_symlink(outside / "secret.json", r / "Data" / "leak.json", ec);
        fs::create_directory_symlink(outside, r / "Sprites" / "Out", ec);
        fs::create_directory_symlink(outside / "Flags", r / "Sprites" / "Flags" / "More", ec);
        fs::create_symlink(r / "Data" / "BotInfo.json", r / "Data" / "same.json", ec);
        fs::create_directory_symlink(r / "Sprites", r / "Models" / "Art", ec);
        // This target is relative and resolves from the folder holding the link: two steps up from
        // content/Models is the common base, where the twin lies.
        fs::create_directory_symlink("../../content-twin/Data", r / "Models" / "Twin", ec);
        return r;
    }();
    return root;
}

// ---- the headless game around one input ----

// A fresh engine with a fixed seed, an in-memory profile, a content folder and a stopped clock;
// what was there before comes back afterwards (as far as the engine lets it).
class Sandbox {
public:
    // The quiet flag and the root are saved in the initialiser list, before the body changes them;
    // the destructor depends on having the earlier values.
    explicit Sandbox(const fs::path& contentRoot)
        : _wasQuiet(engine::Log::Quiet()), _previousRoot(engine::Resources::Current().Root()) {
        // Silence comes first, so that building the engine and the scene is covered too.
        engine::Log::SetQuiet(true);
        // The same seed for each input lets a failing input be replayed with the same random draws
        // from the engine.
        _engine = std::make_unique<engine::Engine>(20240703u);
        _scene = _engine->CreateScene("Fuzz");
        // An empty store per input keeps values written by one input from deciding the result of
        // the next, which would make failures impossible to repeat alone.
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(contentRoot);
        engine::Device::Current().SetNow(Now());
    }
    ~Sandbox() {
        // The engine goes first, while the store, root and clock its objects may still use are in
        // place. The earlier preference store was not kept, so an empty one takes over; the root
        // and the quiet flag do return to their saved values.
        _engine.reset();
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(_previousRoot);
        engine::Device::Current().UseSystemClock();
        engine::Log::SetQuiet(_wasQuiet);
    }
    // A copy would undo the process-wide changes a second time, and the engine has a single owner,
    // so copying is ruled out.
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Static, so a check such as the one in SpinTime can compare against the very moment the code
    // under test sees as now.
    static engine::LocalTime Now() { return engine::MakeLocalTime(2024, 7, 3, 18, 5, 9); }
    engine::Engine& Engine() { return *_engine; }
    engine::Scene* Scene() { return _scene; }

private:
    bool _wasQuiet;
    fs::path _previousRoot;
    std::unique_ptr<engine::Engine> _engine;
    // A plain pointer obtained from the engine, not to be used once the sandbox has gone.
    engine::Scene* _scene = nullptr;
};

// Reads fuzzer bytes as small values; past the end everything reads as zero.
class Bytes {
public:
    explicit Bytes(std::string_view data) : _data(data) {}
    bool Empty() const { return _pos >= _data.size(); }
    uint8_t U8() { return Empty() ? 0 : static_cast<uint8_t>(_data[_pos++]); }
    // Reads the high byte first: 01 02 03 04 gives 0x01020304. When the input ends midway the
    // missing low bytes count as zero, so a lone 01 gives 0x01000000.
    int32_t I32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | U8();
        return static_cast<int32_t>(v);
    }
    // Mostly small values near the edges of the ranges, sometimes any value at all.
    int32_t Small(int lo, int hi) {
        // The byte 0xff is the way out to a full 32-bit value; other bytes wrap into lo..hi. For
        // Small(-3, 40) the span is 44, so byte 46 gives -3 + 46 % 44 = -1. hi must not be below
        // lo, or the modulus is no longer positive.
        uint8_t b = U8();
        if (b == 0xff) return I32();
        return lo + b % (hi - lo + 1);
    }
    // One length byte, then that many characters, cut to what is left. Length byte 50 asks for 50
    // % 48 = 2 characters, and 47 is the longest text.
    std::string Text() {
        size_t n = U8() % 48;
        n = std::min(n, _data.size() - std::min(_pos, _data.size()));
        std::string out(_data.substr(std::min(_pos, _data.size()), n));
        _pos += n;
        return out;
    }

private:
    // A view into the caller's buffer, which has to outlive this reader; Text returns copies.
    std::string_view _data;
    size_t _pos = 0;
};

// A prefix longer than s gives false without a special case, since substr then yields the whole of
// s, which cannot equal it.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Resolves links and dots on both sides, then compares element by element, so base/content-twin
// does not count as inside base/content. The root itself counts as inside, and a path that cannot
// be resolved counts as outside.
bool Inside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    // A path ending in a slash has an empty last element that the file's path lacks at that place.
    // A mismatch at just that element is therefore still a match.
    return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

// ---- bot tables ----

void CheckTier(Problems& p, const BotBehaviour& t, const std::string& where) {
    // Used both for the parsed tiers and for the tier picked for a match, so a fallback tier has
    // to meet the same limits as one from the table.
    p.Check(t.popLimit >= 0 && t.popLimit <= PlayerInfoManager::MAX_POP_LIMIT,
            where + " popLimit " + std::to_string(t.popLimit) + " outside 0..12");
    p.Check(!t.events.empty(), where + " has no arena events");
    for (int32_t e : t.events)
        p.Check(e >= Config::ARENA_EVENT::BOSS && e <= Config::ARENA_EVENT::ECLIPSE,
                where + " event " + std::to_string(e) + " is not an arena event");
    // A JSON number may be a good double and still lie beyond float, as 1e39 does; a multiplier
    // that became infinite while being narrowed would show up here.
    p.Check(std::isfinite(t.rotateDamplingMultiply), where + " rotateDamplingMultiply not finite");
    p.Check(std::isfinite(t.killCoolDownMultiply), where + " killCoolDownMultiply not finite");
}

// The shape a table field must have, as judged by Unusable. PopLimit and Events are stricter than
// plain integers because they bound the values too: MAX_POP_LIMIT + 1 is a usable Int32 but not a
// usable PopLimit.
enum class Kind { Text, Int32, Flag, Number, Events, PopLimit };

// Nesting depth, counted no further than cap.
int Depth(const json& j, int cap) {
    // A scalar counts 0, an empty array 1 and [[1]] 2. The cap also bounds the recursion: called
    // with cap 9, a result above 8 means nine levels or more, found without walking any deeper.
    if (cap <= 0 || !j.is_structured()) return 0;
    int deepest = 0;
    for (const json& e : j) deepest = std::max(deepest, Depth(e, cap - 1));
    return 1 + deepest;
}

// True when a reader cannot take the value as it stands. This is the checks' own statement of the
// rules, separate from the reader's code, so that a disagreement between the two can show.
bool Unusable(const json& v, Kind kind) {
    // Accepts integers alone, so 5.0 fails. The unsigned case is compared as unsigned, since a
    // value such as 2^64 - 1 would turn into -1 as an int64_t and slip through the range test.
    const auto int32 = [](const json& n) {
        if (!n.is_number_integer()) return false;
        if (n.is_number_unsigned()) return n.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
        return n.get<int64_t>() >= INT32_MIN && n.get<int64_t>() <= INT32_MAX;
    };
    switch (kind) {
        case Kind::Text:
            return !v.is_string();
        case Kind::Int32:
            return !int32(v);
        case Kind::PopLimit:
            // The order of the tests matters: the value is fetched as an integer only after int32
            // has accepted it.
            return !int32(v) || v.get<int64_t>() < 0 || v.get<int64_t>() > PlayerInfoManager::MAX_POP_LIMIT;
        case Kind::Flag:
            return !v.is_boolean();
        case Kind::Number:
            // The comparison is negated so that a NaN, for which <= is false, counts as unusable
            // too.
            return !v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max());
        case Kind::Events:
            // An empty list is unusable, and a single bad element spoils the whole list.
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
    // Both fragments must stand on the same line, and ordinary lines do not count. An empty
    // fragment is found in any text, so said(file, "") asks for the file name alone.
    auto said = [&](std::string_view a, std::string_view b) {
        return std::any_of(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& l) {
            return l.level != engine::LogLevel::Normal && l.text.find(a) != std::string::npos &&
                   l.text.find(b) != std::string::npos;
        });
    };
    for (const engine::LogLine& l : log.Lines())
        p.Check(l.text.find_first_of("\r\n") == std::string::npos, "a log line breaks: " + Quoted(l.text));
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // not an object and so ends in the branch for a text that is not the table.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    const auto list = doc.is_object() ? doc.find(listKey) : doc.end();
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
            // An absent or null field needs no message in these two tables, unlike in the shop and
            // challenge tables, where CheckRecord insists on one.
            auto v = record.find(key);
            // Values nested absurdly deep may be dropped by the parser itself.
            if (v == record.end() || v->is_null() || Depth(*v, 9) > 8) continue;
            if (Unusable(*v, kind))
                p.Check(said(file, key),
                        file + " " + where + ": \"" + key + "\" was not usable and nothing names it");
        }
    }
}

}  // namespace

// The same bytes go to both table readers, then to the component that uses the tables, and last to
// its choice of bots for several player levels. A text that is a good roster is a bad tier table
// at the same time, so the run covers the complaints of one reader beside the good result of the
// other.
std::string BotTables(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);

    // The roster's lines are judged before the tier reader runs, and that reader gets a capture of
    // its own, so a complaint about one table cannot satisfy the check on the other.
    engine::LogCapture infoLog;
    const BotInfoConfig roster = PlayerInfoManager::ParseBotInfoConfig(input, "Data/BotInfo.json");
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
    for (const PlayerInfoPtr& info : roster.listBotInfo)
        p.Check(info != nullptr, "roster holds a null record");
    for (size_t i = 0; i < tiers.listBotBehavior.size(); ++i)
        CheckTier(p, tiers.listBotBehavior[i], "tier " + std::to_string(i));

    // The component the game makes: the same text for both tables (an empty text means the
    // shipped files, as when the game starts).
    PlayerInfoManager* m = box.Scene()
                               ->CreateGameObject("PlayerInfoManager")
                               ->AddComponent<PlayerInfoManager>(std::string(input), std::string(input));
    p.Check(m->_allBotInfo.size() == roster.listBotInfo.size() || input.empty(),
            "the component read a different roster than the reader");
    p.Check(m->_botBehaviour.size() == tiers.listBotBehavior.size() || input.empty(),
            "the component read different tiers than the reader");

    // The queue is drawn again for each level from the same component, so a record left changed by
    // one draw would show in a later one.
    for (int32_t level : {0, 1, 5, 10, 36, 37}) {
        UserData::_userLevel(level);
        m->GetBotInfoQueue();
        // A roster smaller than BOTS_PER_MATCH gives a shorter queue with no repeats to fill it,
        // and an empty roster gives an empty queue.
        const size_t expected = std::min<size_t>(PlayerInfoManager::BOTS_PER_MATCH, m->_allBotInfo.size());
        p.Check(m->_botInfoQueue.size() == expected, "queue of " + std::to_string(m->_botInfoQueue.size()) +
                                                         " identities, expected " + std::to_string(expected));
        // Holds addresses, not contents: two roster records with equal fields may both be drawn,
        // while the same record twice is a failure.
        std::set<const PlayerInfo*> seen;
        for (const PlayerInfoPtr& info : m->_botInfoQueue) {
            if (!info) {
                p.Check(false, "null identity in the queue");
                continue;
            }
            p.Check(seen.insert(info.get()).second, "one roster record drawn twice");
            p.Check(info->score == 0 && info->level == 0, "drawn record keeps an old score or level");
            p.Check(StartsWith(info->imgPath, PlayerInfoManager::_path) &&
                        engine::Resources::IsValidPath(info->imgPath),
                    "flag path " + Quoted(info->imgPath) + " leaves the flags folder");
        }
        const BotBehaviour& chosen = m->_currentBotBehaviour;
        CheckTier(p, chosen, "chosen tier");
        // With no tiers there is nothing to compare against, but the CheckTier call above still
        // holds: the chosen tier must be playable even for an empty table.
        if (!m->_botBehaviour.empty()) {
            // The last tier whose start level is reached, else the first.
            const BotBehaviour* want = &m->_botBehaviour.front();
            // Walking from the back makes the last match win. With start levels 0, 5, 10 and
            // player level 7, the 10 is passed over and 5 is taken. In an unsorted table the
            // position decides, not the highest start level.
            for (auto it = m->_botBehaviour.rbegin(); it != m->_botBehaviour.rend(); ++it) {
                if (it->startLevel <= level) {
                    want = &*it;
                    break;
                }
            }
            p.Check(want->startLevel == chosen.startLevel && want->popLimit == chosen.popLimit &&
                        want->events == chosen.events,
                    "level " + std::to_string(level) + " chose the wrong tier");
        }
    }
    const PlayerInfoPtr me = m->GetThisPlayerInfo();
    p.Check(me && StartsWith(me->imgPath, PlayerInfoManager::_path),
            "player's flag path leaves the flags folder");
    // One frame lets the component's own update run with whatever the input left in it.
    box.Engine().RunFrames(1);
    return p.Take();
}

// ---- template descriptors ----

std::string TemplateDescriptor(std::string_view input) {
    // Works in three stages: load the catalogues from nine copies of the input, dress a bot and a
    // boss in the resulting templates, then play the effects. A later stage depends on the
    // templates of the first.
    Problems p;
    const fs::path& root = TemplatesRoot();
    Sandbox box(root);
    engine::Engine& e = box.Engine();
    Layers::Setup(e.Physics());

    // The descriptor stands in for one file of every catalogue folder, and the boot step's loader
    // reads them all (the rest of the weapon families are missing and get defaults).
    for (const char* file :
         {"Models/Fishes/00_fuzz.json", "Models/Boss/00_fuzz.json", "Models/Trails/00_fuzz.json",
          "Models/Weapons/0/0.json", "Models/Weapons/0/1.json", "Models/Weapons/0/2.json",
          "Models/Effects/fish_head.json", "Models/Effects/blood.json", "Models/Effects/indicator.json"})
        WriteFile(root / file, input);
    // A direct read beside the loader's: a text that is valid JSON but no object, such as a bare
    // number or a list, must come back as no descriptor at all.
    const std::optional<json> read = Templates::ReadDescriptor("Models/Fishes/00_fuzz");
    p.Check(!read || read->is_object(), "a descriptor that is not an object was accepted");

    Catalogues* cat = Catalogues::Instance();
    cat->LoadAll();
    p.Check(cat->IsLoaded(), "the catalogues did not load");
    // With one descriptor per folder the lists must hold one element each, and the fish sprites
    // and trail thumbnails must keep step with the models they belong to.
    p.Check(cat->_playerModels.size() == 1 && cat->_bossModels.size() == 1 && cat->_trailModels.size() == 1 &&
                cat->_fishSprites.size() == 1 && cat->_trailThumbnail.size() == 1,
            "one descriptor per folder did not give one template each");
    p.Check(cat->_weapons.size() == 20, "weapon families: " + std::to_string(cat->_weapons.size()));
    for (const Catalogues::TemplateList& family : cat->_weapons)
        p.Check(family.size() == 3 &&
                    std::all_of(family.begin(), family.end(), [](const auto& w) { return bool(w); }),
                "a weapon family lacks a level");
    const bool complete = !cat->_playerModels.empty() && cat->_playerModels[0] && !cat->_bossModels.empty() &&
                          cat->_bossModels[0] && cat->_prefFishHead && cat->_bloodParticle && cat->_indicator;
    p.Check(complete, "a builder gave no template");
    // The code below uses element 0 and dereferences Get() without looking again, so it may run
    // only with the full set of templates.
    if (!complete) return p.Take();
    e.RunFrames(1);

    // A bot and a boss wearing it, as the match seats them.
    for (bool isBoss : {false, true}) {
        engine::GameObject* obj = e.CreateGameObject(isBoss ? "Boss" : "Bot");
        auto* body = obj->AddComponent<engine::Rigidbody2D>();
        auto* sensor = obj->AddComponent<SensorController>();
        auto* ctrl = obj->AddComponent<EnemyController>();
        auto* player = obj->AddComponent<Player>();
        player->_isBoss = isBoss;
        ctrl->_rigidbody = body;
        ctrl->_sensor = sensor;
        ctrl->_player = player;
        // Player and controller point at each other, and both directions are set before the model
        // is initialised with the player.
        player->_controller = ctrl;
        player->_itemPlayerInfo = Templates::BuildNameTag(obj, isBoss)->GetComponent<ItemPlayerInfo>();
        engine::GameObject* tpl = isBoss ? cat->_bossModels[0].Get() : cat->_playerModels[0].Get();
        auto* model = engine::Instantiate(*tpl, obj)->GetComponent<PlayerModel>();
        if (!model) {
            p.Check(false, "the fish template has no PlayerModel");
            continue;
        }
        ctrl->_model = model;
        model->InitPlayerModel(player, 0, 0);
        e.RunFrames(1);
        // Between two frames the model takes three rounds of changes, as frames run after i = 2,
        // 5, 8 and 11. The last rotation is 11 * 47 = 517 degrees, so values above 360 are covered
        // as well.
        for (int i = 0; i < 12; ++i) {
            model->AddFishHead(i % 3);
            model->IncreaseModelLevel();
            model->UpdateModelRotation(static_cast<float>(i * 47));
            model->ToggleTrail(i % 2 == 0);
            model->UpdateModelRank(i % 4);
            if (i % 3 == 2) e.RunFrames(1);
        }
        // The frames that follow run with the slowed animation, not at normal speed.
        model->ToggleAnimTimeScale(0.15f);
        e.RunFrames(2);
        for (int level = 0; level <= 40; level += 8) {
            const float s = model->ScaleForLevel(level);
            p.Check(std::isfinite(s) && s > 0,
                    "scale for level " + std::to_string(level) + " is " + std::to_string(s));
        }
    }

    // The effects as the arena plays them.
    engine::Instantiate(*cat->_bloodParticle.Get(), nullptr);
    engine::GameObject* arrow = engine::Instantiate(*cat->_indicator.Get(), nullptr);
    // The component is looked up, not assumed, so an indicator template without one still goes
    // through the frames below.
    if (auto* ind = arrow->GetComponent<Indicator>()) ind->SetInfoIndicator(1);
    e.RunFrames(2);
    return p.Take();
}

// ---- spin times ----

std::string SpinTime(std::string_view input) {
    // Compares two parsers, two writers and the availability rules on one text, all against the
    // sandbox's stopped clock, so the outcome does not depend on when the run takes place.
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);
    const engine::LocalTime now = Sandbox::Now();

    const std::optional<engine::LocalTime> parsed = engine::ParseInvariantDateTime(input);
    const std::optional<engine::LocalTime> spin = UserData::ParseSpinTime(input);
    // The empty text is the one case handled apart: the profile must treat it as no moment. For
    // other texts both readers must give the same result, including the same refusal.
    if (input.empty()) {
        p.Check(!spin, "the empty spin time parsed");
    } else {
        p.Check(spin == parsed, "the profile and the engine read the text differently");
    }
    if (parsed) {
        // What the wheel writes reads back as the same moment.
        const std::string written = engine::FormatInvariantDateTime(*parsed);
        // The written form has one fixed length, whatever moment it stands for.
        p.Check(written.size() == 19, "written as " + Quoted(written));
        p.Check(UserData::FormatSpinTime(*parsed) == written, "two writers disagree");
        // Only a text that parsed gets here, so this tests the canonical form: the input itself
        // may be spelled differently from what is written, but the moment must survive.
        p.Check(engine::ParseInvariantDateTime(written) == parsed, "round trip changed " + Quoted(written));
    }
    const bool available = UserData::IsSpinAvailable(input);
    const std::chrono::seconds left = UserData::SpinTimeLeft(input);
    p.Check(left.count() >= 0, "negative time left");
    // The two answers have to agree in both directions: available means zero seconds left, and
    // zero seconds left means available.
    p.Check(available == (left.count() == 0), "available but time left, or the other way round");
    // An unreadable time counts as available, and so does a moment equal to now. With the clock at
    // 18:05:09, a spin due at 18:05:10 that day is not available yet.
    p.Check(spin ? available == (*spin <= now) : available, "availability disagrees with the moment read");

    // The same text through the profile.
    UserData::_dailySpinTime(input);
    // The call with an argument stores and the one without reads back. A text altered on its way
    // through the preferences would show as a changed answer.
    UserData::_adsSpinTime(input);
    p.Check(UserData::IsSpinAvailable(UserData::_dailySpinTime()) == available,
            "daily spin reads differently");
    p.Check(UserData::IsSpinAvailable(UserData::_adsSpinTime()) == available, "ads spin reads differently");
    return p.Take();
}

// ---- profile values ----

namespace {

const std::vector<std::string>& ProfileKeys() {
    // Position and length of this list decide which key an input byte selects, so inserting or
    // removing a key gives saved inputs another meaning. There are 30 keys: byte 31 selects 31 %
    // 30 = 1, the user name.
    static const std::vector<std::string> keys = {
        Config::P_USER_LEVEL,
        Config::P_USER_NAME,
        Config::P_SELECTED_FISH,
        Config::P_SELECTED_WEAPON,
        Config::P_SELECTED_TRAIL,
        Config::P_FISH_UNLOCK,
        Config::P_WEAPON_UNLOCK,
        Config::P_TRAIL_UNLOCK,
        Config::P_ENABLE_SOUND,
        Config::P_ENABLE_MUSIC,
        Config::P_ENABLE_VIBRATION,
        Config::P_FISH_COLLECTED,
        Config::P_MAP_UNLOCKED,
        Config::P_SELECTED_MAP,
        Config::P_TUTORIALINDEX,
        Config::P_SELECTED_AVATAR,
        Config::P_IS_RATE,
        Config::P_CHALLENGE_UNLOCKED,
        Config::P_IS_CONNECT_GGS,
        Config::P_ADS_SPIN_TIME,
        Config::P_DAILY_SPIN_TIME,
        Config::P_DAILY_SPIN_COUNT,
        Config::P_TOTAL_SPIN_COUNT,
        Config::P_IS_USED_ADS_SPIN,
        Config::P_IS_RECEIVED_SPIN_REWARD,
        Config::P_IS_CLICKED_LEADER_BOARD,
        std::string(Config::P_CHALLENGE_DATA) + "0",
        std::string(Config::P_CHALLENGE_DATA) + "1",
        std::string(Config::P_CHALLENGE_DATA) + "2",
        std::string(Config::P_CHALLENGE_DATA) + "10",
    };
    return keys;
}

// One ownership writer and the string it writes.
struct OwnershipKind {
    const char* name;
    // The writers are instance methods and need a UserData object, while the readers in the next
    // field are static and called directly.
    void (UserData::*set)(int, int);
    std::string (*get)();
    // The least length the string must have once CheckConvertData has run; before that a shorter
    // one is allowed.
    size_t length;
};

// ProfileValues picks an element by op - 4 for its operations 4, 5 and 6, so a new row needs a
// matching case there.
const OwnershipKind OWNERSHIP[] = {
    {"fish", &UserData::SetFishUnlockStatus, &UserData::_fishUnlockStatus, 20},
    {"weapon", &UserData::SetWeaponUnlockStatus, &UserData::_weaponUnlockStatus, 20},
    {"trail", &UserData::SetTrailUnlockStatus, &UserData::_trailUnlockStatus, 13},
};

// Works out what the string should become and compares it in full, so a write that also disturbs a
// neighbouring digit or changes the length fails too.
void CheckOwnershipWrite(Problems& p, UserData* data, const OwnershipKind& kind, int index, int state) {
    const std::string before = kind.get();
    (data->*kind.set)(index, state);
    const std::string after = kind.get();
    std::string want = before;
    // A write counts only when the index lies within the stored string and the state is a single
    // digit; otherwise the string must stay as it was. State 3 at index 1 of "100" must give
    // "130", while state 10 or index 3 must leave "100".
    if (index >= 0 && static_cast<size_t>(index) < before.size() && state >= 0 && state <= 9)
        want[static_cast<size_t>(index)] = static_cast<char>('0' + state);
    p.Check(after == want, std::string(kind.name) + " write at " + std::to_string(index) + " of " +
                               std::to_string(state) + " gave " + Quoted(after) + " from " + Quoted(before));
}

// Reads the profile after arbitrary values were put into its store, so the getters have to bring
// whatever they find into range. It writes nothing and can therefore be called between any two
// steps.
void ReadWholeProfile(Problems& p, UserData* data, PlayerInfoManager* manager) {
    const int32_t level = UserData::_userLevel();
    // The upper bound is inclusive: a level equal to the table's size is allowed, whereas a
    // selection below must stay under its count.
    p.Check(level >= 0 && level <= static_cast<int32_t>(Config::LEVEL_REQUIRED().size()),
            "level " + std::to_string(level));
    const std::pair<int32_t, int> selections[] = {{UserData::_selectedFish(), UserData::FishCount()},
                                                  {UserData::_selectedWeapon(), UserData::WeaponCount()},
                                                  {UserData::_selectedTrail(), UserData::TrailCount()},
                                                  {UserData::_selectedMap(), UserData::MapCount()}};
    for (auto [value, count] : selections)
        p.Check(value >= 0 && value < count,
                "selection " + std::to_string(value) + " outside a catalogue of " + std::to_string(count));
    // Index -1 and the high indices are read on purpose: a challenge nobody stored must still give
    // a stage within range.
    for (int i = -1; i <= 12; ++i) {
        const int c = data->GetChallengeData(i);
        p.Check(c >= 0 && c <= Config::MAX_CHALLENGE_STAGE,
                "challenge " + std::to_string(i) + " at " + std::to_string(c));
    }
    for (const std::string& s :
         {UserData::_fishUnlockStatus(), UserData::_weaponUnlockStatus(), UserData::_trailUnlockStatus()}) {
        // Starts two places before the string and ends two past it, so lookups outside must give a
        // digit as well, even for an empty string.
        for (int i = -2; i < static_cast<int>(s.size()) + 2; ++i) {
            const int st = UserData::UnlockStateAt(s, i);
            p.Check(st >= 0 && st <= 9, "unlock state " + std::to_string(st));
        }
    }
    // Every plain read, for the sanitizers' sake.
    (void)UserData::_userName();
    (void)UserData::_mapUnlocked();
    (void)UserData::_challengeUnlocked();
    (void)UserData::_isEnableSound();
    (void)UserData::_isEnableMusic();
    (void)UserData::_isEnableVibration();
    (void)UserData::_userFishCollected();
    (void)UserData::_isConnectGGS();
    (void)UserData::_dailySpinCount();
    (void)UserData::_totalSpinCount();
    (void)UserData::_isUsedAdsSpin();
    (void)UserData::_isReceivedSpinReward();
    (void)UserData::_isClickedLeaderBoard();
    (void)UserData::_tutorialIndex();
    (void)UserData::_isRated();
    // The stored text may be anything, readable or not, yet the yes-or-no answer and the time left
    // must still agree.
    for (const std::string& t : {UserData::_adsSpinTime(), UserData::_dailySpinTime()}) {
        const bool available = UserData::IsSpinAvailable(t);
        p.Check(available == (UserData::SpinTimeLeft(t).count() == 0), "spin time " + Quoted(t));
    }
    const PlayerInfoPtr me = manager->GetThisPlayerInfo();
    p.Check(me && me->name == UserData::_userName(), "the player's record lost the name");
    // The stored avatar can be any text, so a well-formed path is not enough: the flag must also
    // resolve to a file in the content folder. Testing me first keeps a missing record from being
    // dereferenced.
    p.Check(me && StartsWith(me->imgPath, PlayerInfoManager::_path) &&
                engine::Resources::IsValidPath(me->imgPath) &&
                !engine::Resources::Current().ResolveFile(me->imgPath).empty(),
            "the avatar " + Quoted(UserData::_selectedAvatar()) + " gives the flag " +
                Quoted(me ? me->imgPath : ""));
}

}  // namespace

// Treats the input as a small program of up to 64 steps: an operation byte, a key byte, then the
// operands. Bytes 02 01 03 followed by "abc" store the string "abc" under key 1, the user name.
// Reads past the end give zero, so a last step that is cut short still runs.
std::string ProfileValues(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);
    UserData* data = UserData::Instance();
    // Only the player's own record is used here, so the tables can stay empty.
    PlayerInfoManager* manager =
        box.Scene()->CreateGameObject("PlayerInfoManager")->AddComponent<PlayerInfoManager>("{}", "{}");
    engine::PreferenceStore& store = engine::Prefs::Current();
    const std::vector<std::string>& keys = ProfileKeys();

    Bytes in(input);
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        // Twelve operations for eleven named cases: 11 goes to the default branch and reads the
        // whole profile. The key byte is taken for each operation, used or not, which keeps the
        // start of a step the same.
        const uint8_t op = in.U8() % 12;
        // Mostly the profile's keys; sometimes a key of the input's own.
        const uint8_t k = in.U8();
        // The 240 byte values below 0xf0 spread evenly over the 30 keys, eight for each; the other
        // sixteen take a key from the input, which then costs further bytes.
        const std::string key = k < 0xf0 ? keys[k % keys.size()] : in.Text();
        switch (op) {
            case 0:
            case 1:
                // Goes straight to the store, past the setters of UserData, so an integer can land
                // under a key that is read as text, and a value out of range under any key.
                store.SetInt(key, in.Small(-3, 40));
                break;
            case 2:
            case 3:
                store.SetString(key, in.Text());
                break;
            case 4:
            case 5:
            case 6: {
                const OwnershipKind& kind = OWNERSHIP[(op - 4) % 3];
                // The ranges reach past both ends: indices -2..22 around strings of at least 13 or
                // 20 digits, and states -1..11 around the digits 0..9.
                const int index = in.Small(-2, 22);
                const int state = in.Small(-1, 11);
                CheckOwnershipWrite(p, data, kind, index, state);
                break;
            }
            case 7: {
                const int index = in.Small(-2, 12);
                // Nothing is compared here; the stage that was stored, if any, is judged by the
                // range check in ReadWholeProfile.
                data->SetChallengeData(index, in.Small(-2, 12));
                break;
            }
            case 8: {
                const int32_t v = in.Small(-5, 45);
                UserData::_userLevel(v);
                // The setter clamps instead of refusing: -5 must read back as 0 and 45 as 37.
                p.Check(UserData::_userLevel() == std::clamp(v, 0, 37), "level set to " + std::to_string(v));
                break;
            }
            case 9: {
                const int32_t before = UserData::_selectedFish();
                // Negative selections are a caller error the setter does not guard.
                const int32_t v = in.U8() % 26;
                UserData::_selectedFish(v);
                // Unlike the level, a selection past the catalogue is ignored, so the earlier one
                // must still be in place.
                p.Check(UserData::_selectedFish() == (v < UserData::FishCount() ? v : before),
                        "fish selection " + std::to_string(v));
                break;
            }
            case 10: {
                // Conversion may find strings that the steps before made short or filled with odd
                // text; afterwards each must have at least its minimum length.
                data->CheckConvertData();
                for (const OwnershipKind& kind : OWNERSHIP)
                    p.Check(kind.get().size() >= kind.length,
                            std::string(kind.name) + " string " + Quoted(kind.get()) + " still short");
                break;
            }
            default:
                ReadWholeProfile(p, data, manager);
                break;
        }
    }
    // The shop converts first, then everything is read.
    data->CheckConvertData();
    for (const OwnershipKind& kind : OWNERSHIP)
        p.Check(kind.get().size() >= kind.length,
                std::string(kind.name) + " string still short after conversion");
    // This last read runs for each input, even an empty one, so a bad value stored by the final
    // step is still seen.
    ReadWholeProfile(p, data, manager);
    return p.Take();
}

// ---- resource paths ----

namespace {

// Judges one listing: resource paths must be valid, files must lie inside the root once links are
// followed, names must not repeat, neighbours must be in natural order, and no listed file may
// hold the outside mark.
void CheckListing(Problems& p, const std::vector<engine::ResourceEntry>& entries, const fs::path& root,
                  const std::string& folder) {
    // The folder flag belongs to the key, so a folder and a file of the same name may both be
    // listed.
    std::set<std::pair<std::string, bool>> names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::ResourceEntry& e = entries[i];
        p.Check(engine::Resources::IsValidPath(e.resourcePath), "listed path " + Quoted(e.resourcePath));
        p.Check(Inside(e.filePath, root),
                "listing " + Quoted(folder) + " leads outside: " + e.filePath.string());
        p.Check(names.insert({e.name, e.isFolder}).second, "listed twice: " + Quoted(e.name));
        if (i > 0) {
            const engine::ResourceEntry& prev = entries[i - 1];
            // Equal names are let through, as for a folder beside a file. Comparing neighbours is
            // enough for the whole list because the order is transitive, which ResourcePath tests
            // separately.
            p.Check(!(e.name != prev.name && engine::Resources::NaturalLess(e.name, prev.name)),
                    "listing out of order: " + Quoted(prev.name) + " before " + Quoted(e.name));
        }
        if (!e.isFolder) {
            // Looks at the contents as a second proof beside the path test, which relies on
            // resolving the links correctly.
            std::ifstream f(e.filePath, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            p.Check(text.find(OUTSIDE_MARK) == std::string::npos, "listing reached a file outside");
        }
    }
}

}  // namespace

std::string ResourcePath(std::string_view input) {
    Problems p;
    const fs::path& root = ResourcesRoot();
    Sandbox box(root);

    // The path, then (after newlines) two more names for the order checks.
    std::string_view parts[3];
    std::string_view rest = input;
    for (int i = 0; i < 3; ++i) {
        // The first two parts end at a newline and the third takes the rest, further newlines
        // included: "a\nb\nc\nd" splits into "a", "b" and "c\nd". Missing parts are empty, so the
        // checks below need no special case.
        const size_t nl = i < 2 ? rest.find('\n') : std::string_view::npos;
        parts[i] = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    const std::string_view path = parts[0];

    // The same folder is given with and without a closing slash, since a containment test may go
    // wrong on just one of the spellings.
    for (const fs::path& r : {root, fs::path(root.string() + "/")}) {
        engine::Resources res(r);
        const bool valid = engine::Resources::IsValidPath(path);
        const fs::path file = res.ResolveFile(path);
        // Reads as an implication: an invalid path must not resolve. A valid path that leads
        // nowhere is fine.
        p.Check(valid || file.empty(), "invalid path " + Quoted(path) + " resolved");
        if (!file.empty()) {
            p.Check(Inside(file, root), Quoted(path) + " resolved outside: " + file.string());
            p.Check(res.ResolveFile(path) == file, "a second lookup of " + Quoted(path) + " differs");
        }
        const bool exists = res.Exists(path);
        p.Check(valid || !exists, "invalid path " + Quoted(path) + " exists");
        // The rule goes one way only: what resolves must exist, but something may exist without
        // resolving to a file.
        p.Check(file.empty() || exists, Quoted(path) + " resolves but does not exist");
        // ReadText is called for invalid and missing paths too, so it must cope with them and must
        // not return the outside mark.
        const std::string text = res.ReadText(path);
        p.Check(text.find(OUTSIDE_MARK) == std::string::npos, Quoted(path) + " read a file outside");
        CheckListing(p, res.LoadAll(path), root, std::string(path));
        CheckListing(p, res.LoadAll(path, {".json"}), root, std::string(path));
        // One of the extensions belongs to no file in the folder, so the filter also meets an
        // entry that matches nothing.
        CheckListing(p, res.LoadAll(path, {".svg", ".png", ".weird"}), root, std::string(path));
    }
    // The resource a flag key leads to stays a flag.
    const std::string flag = PlayerInfoManager::FlagPath(path);
    p.Check(StartsWith(flag, PlayerInfoManager::_path) && engine::Resources::IsValidPath(flag),
            "flag key " + Quoted(path) + " gives " + Quoted(flag));

    // Name order: a strict, total order (the listings sort with it).
    using engine::Resources;
    const std::string_view a = parts[0], b = parts[1], c = parts[2];
    // Sorting with a comparison that is not a strict order is undefined behaviour in the standard
    // library, so each property is tested on names from the input: irreflexive, asymmetric, total
    // and transitive.
    p.Check(!Resources::NaturalLess(a, a), "a name sorts before itself");
    p.Check(!(Resources::NaturalLess(a, b) && Resources::NaturalLess(b, a)),
            "two names sort before each other");
    p.Check(a == b || Resources::NaturalLess(a, b) || Resources::NaturalLess(b, a),
            "two different names are neither before nor after each other");
    p.Check(!(Resources::NaturalLess(a, b) && Resources::NaturalLess(b, c)) || Resources::NaturalLess(a, c),
            "name order is not transitive: " + Quoted(a) + " " + Quoted(b) + " " + Quoted(c));
    return p.Take();
}

// ---- sound descriptions ----

std::string SoundDescription(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);
    const engine::AudioClipPtr clip = engine::SynthesizeClip(input, "Sounds/fuzz");
    // Refusing a text is a proper outcome, so the limits below apply just to clips that were made.
    if (!clip) return p.Take();  // refused, with its log line
    p.Check(clip->SampleRate() >= 8000 && clip->SampleRate() <= 192000,
            "sample rate " + std::to_string(clip->SampleRate()));
    p.Check(clip->FrameCount() > 0, "a clip without frames");
    // Frames are counted across the channels: 100 frames in two channels need 200 samples.
    p.Check(clip->Samples().size() == clip->FrameCount() * static_cast<size_t>(clip->Channels()),
            "samples do not fill the frames");
    p.Check(std::isfinite(clip->Length()) && clip->Length() <= 600.5f,
            "length " + std::to_string(clip->Length()));
    return p.Take();
}

// ---- shop and challenge tables ----

namespace {

// Readers write to the log; the fuzzer's output stays readable.
class QuietLog {
public:
    // Remembers the earlier setting and puts that back instead of switching the log on, so it can
    // be nested inside another quiet stretch.
    QuietLog() : _wasQuiet(engine::Log::Quiet()) { engine::Log::SetQuiet(true); }
    ~QuietLog() { engine::Log::SetQuiet(_wasQuiet); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool _wasQuiet;
};

// A content folder holding the table under test, rewritten for every input, so the loaders read it
// the way the game does.
const fs::path& TablesRoot() {
    // Just the path is worked out here; the folders come into being when TableRead writes its
    // file.
    static const fs::path root = Scratch::Get().Dir() / "tables";
    return root;
}

bool IsInt32(const json& v) {
    if (!v.is_number_integer()) return false;
    // The library keeps 7 as unsigned and -7 as signed. Comparing the first kind as unsigned keeps
    // a huge value from wrapping to a negative number that would pass.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

bool IntIn(const json& v, int64_t lo, int64_t hi) {
    // The type test comes first because fetching an integer from, say, a string throws. With lo
    // equal to hi this asks for one exact value, as for an index that must match its position.
    return IsInt32(v) && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

bool IsEventList(const json& v) {
    // all_of is true for an empty range, so the empty list has to be refused on its own.
    return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const json& e) {
               return IntIn(e, Config::ARENA_EVENT::BOSS, Config::ARENA_EVENT::ECLIPSE);
           });
}

// What the readers wrote: every line on one line and short; complaints name the file.
class Heard {
public:
    // Has to be built after the reader has finished, since the line checks and the count of
    // complaints are made once, here. Lines logged later can be found by Said but are not counted.
    Heard(Problems& p, const engine::LogCapture& log, std::string file) : _log(log), _file(std::move(file)) {
        for (const engine::LogLine& l : log.Lines()) {
            p.Check(l.text.find_first_of("\r\n") == std::string::npos,
                    "a log line breaks: " + Quoted(l.text));
            p.Check(l.text.size() <= 400, "a log line of " + std::to_string(l.text.size()) + " characters");
            if (l.level != engine::LogLevel::Normal) ++_complaints;
        }
    }
    // A warning or error naming the file and holding both fragments.
    bool Said(std::string_view a = "", std::string_view b = "") const {
        return std::any_of(_log.Lines().begin(), _log.Lines().end(), [&](const engine::LogLine& l) {
            return l.level != engine::LogLevel::Normal && l.text.find(_file) != std::string::npos &&
                   l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos;
        });
    }
    size_t Complaints() const { return _complaints; }

private:
    // Held by reference, so the capture must outlive this object; TableRead ensures it by
    // declaring its capture first.
    const engine::LogCapture& _log;
    std::string _file;
    size_t _complaints = 0;
};

// A record field whose value the reader could not take as it is: it must name the key.
using FieldRule = std::pair<const char*, std::function<bool(const json&)>>;

// Checks one record of the raw text against the rules, returning whether it was usable as it is.
bool CheckRecord(Problems& p, const Heard& heard, const json& record, const std::string& where,
                 const std::vector<FieldRule>& rules) {
    if (!record.is_object()) {
        p.Check(heard.Said(where), where + " is not an object and nothing says so");
        return false;
    }
    // Goes on after the first bad field, because a message is demanded for each one and not just
    // for the record.
    bool clean = true;
    for (const auto& [key, usable] : rules) {
        auto v = record.find(key);
        // A missing field counts against the table and must be named, so a table is usable as it
        // is only when its records are written out in full.
        if (v == record.end()) {
            p.Check(heard.Said(where, key), where + ": missing \"" + key + "\" and nothing names it");
            clean = false;
            continue;
        }
        if (usable(*v)) continue;
        // The record is marked before the depth test: a value nested too deep still makes it
        // unusable, and only the demand for a message naming the key is dropped.
        clean = false;
        // Values nested absurdly deep may be dropped by the parser itself.
        if (Depth(*v, 9) > 8) continue;
        p.Check(heard.Said(where, key), where + ": \"" + key + "\" was not usable and nothing names it");
    }
    return clean;
}

// The list under `key` of a raw object, or null.
const json* RawList(const json& v, const char* key) {
    // The pointer leads into v, so v must stay alive and unchanged while the list is in use. A key
    // holding something other than an array gives null, the same as a missing key.
    if (!v.is_object()) return nullptr;
    auto it = v.find(key);
    return it != v.end() && it->is_array() ? &*it : nullptr;
}

// A table as its file writes it: the list under `listKey` of entries, each holding its rows under
// `rowsKey`.
template <typename Entry, typename Row, typename RowJson>
json TableJson(const char* listKey, const char* rowsKey, const std::vector<Entry>& entries,
               std::vector<Row> Entry::*rows, RowJson rowJson) {
    json list = json::array();
    for (const Entry& entry : entries) {
        // Starting from an explicit array makes an entry without rows come out as [] and not as
        // null, which a reader would not accept as a list.
        json out = json::array();
        for (const Row& row : entry.*rows) out.push_back(rowJson(row));
        // The double braces make an object with one key; a single pair of braces would give a
        // two-element array of key and list instead.
        list.push_back({{rowsKey, std::move(out)}});
    }
    return {{listKey, std::move(list)}};
}

// Writes the six fields that the rules in ShopTable ask for. A field left out here would count as
// missing on the second read in Verdict and fail there.
json ShopJson(const ShopConfig& shop) {
    return TableJson("listShopConfig", "listItem", shop.listShopConfig, &ListSectionShop::listItem,
                     [](const ItemShopData& i) -> json {
                         return {{"itemIndex", i.itemIndex},       {"itemType", i.itemType},
                                 {"levelRequire", i.levelRequire}, {"isLock", i.isLock},
                                 {"itemName", i.itemName},         {"itemInfo", i.itemInfo}};
                     });
}

// The nine fields match the rules in ChallengeTable; a field added to the record has to be added
// in both places.
json ChallengeJson(const ChallengeConfig& table) {
    return TableJson("listChallengeConfig", "listStage", table.listChallengeConfig, &ListChallenge::listStage,
                     [](const ChallengeStageData& s) -> json {
                         return {{"challengeIndex", s.challengeIndex},
                                 {"stageIndex", s.stageIndex},
                                 {"popLimit", s.popLimit},
                                 {"time", s.time},
                                 {"botKill", s.botKill},
                                 {"bossKill", s.bossKill},
                                 {"killCombo", s.killCombo},
                                 {"events", s.events},
                                 {"info", s.info}};
                     });
}

// One input read the way the game reads its table: written as the table's file of a scratch content
// folder and loaded by the game's loader, with what the reader logged and the input's own JSON for
// the checks that tell what the reader should have said.
template <typename Table>
class TableRead {
public:
    using Load = Table (*)(const engine::Resources&);
    using Parse = Table (*)(std::string_view, std::string_view);

    // Writes the input to disk, loads it through the game's own loader while the log is captured,
    // and parses the same bytes again as raw JSON. The entry then compares table, log and raw text
    // with one another.
    TableRead(Problems& p, std::string_view input, const char* resourcePath, Load load)
        : _p(p),
          _file(Written(resourcePath, input)),
          _table(load(engine::Resources(TablesRoot()))),
          _heard(p, _log, _file),
          _raw(json::parse(input.begin(), input.end(), nullptr, false)) {}

    const Table& Read() const { return _table; }
    const Heard& Said() const { return _heard; }

    // The input's list under `key`, or null: then the input is not this table and an error must say so.
    const json* RawTable(const char* key) const {
        const json* list = RawList(_raw, key);
        // An input that is not this table is no failure in itself; saying nothing about it is.
        if (!list) _p.Check(_heard.Said(), "no error names " + _file + " for a text that is not its table");
        return list;
    }
    // The list under `key` of one entry of the input, or null: then a line must name the entry.
    const json* RawEntry(const json& entry, const char* key, const std::string& where,
                         const char* what) const {
        const json* list = RawList(entry, key);
        // The line must hold the entry's position, so a general complaint about the file does not
        // excuse one silent entry.
        if (!list) _p.Check(_heard.Said(where), where + " is not " + what + " and nothing says so");
        return list;
    }

    // A table usable as it is must read without a word, anything else must draw a complaint; and
    // the result, written out as a table, reads back the same and without a complaint: whatever the
    // reader settles on is itself a good table.
    std::string Verdict(bool clean, Parse parse, json (*toJson)(const Table&)) const {
        // The last step of an entry: it takes the text out of the collector, so checks made
        // afterwards would not reach the result. clean must hold the verdict on the complete raw
        // table, or the wrong one of the two rules is applied.
        if (clean) {
            _p.Check(_heard.Complaints() == 0,
                     "a table usable as it is drew " + std::to_string(_heard.Complaints()) + " complaints");
        } else {
            _p.Check(_heard.Complaints() > 0, "a table that needed changes drew no complaint");
        }
        std::string text;
        // Writing JSON throws on text that is not valid UTF-8. Catching it here turns such a name
        // or info string into a reported problem instead of an exception leaving the entry.
        try {
            text = toJson(_table).dump();
        } catch (const std::exception& e) {
            _p.Check(false, std::string("the result cannot be written as JSON: ") + e.what());
            return _p.Take();
        }
        // A capture of its own keeps the complaints of the first read out of the count for the
        // second.
        engine::LogCapture log;
        const Table again = parse(text, _file);
        Heard heard(_p, log, _file);
        _p.Check(heard.Complaints() == 0, "the table the reader settled on is not clean on a second read");
        _p.Check(again == _table, "the table the reader settled on reads back differently");
        return _p.Take();
    }

private:
    // Static because it runs while the object is still being built. It returns the name relative
    // to TablesRoot(), and that same text is later looked for in the log lines.
    static std::string Written(const char* resourcePath, std::string_view input) {
        const std::string file = std::string(resourcePath) + ".json";
        WriteFile(TablesRoot() / file, input);
        return file;
    }

    // Members are initialised in the order they are declared here, and that order is needed:
    // silence, then the file on disk, then the capture, then the load, and only then the look at
    // the log. Moving _table above _log would lose the reader's lines, and above _file it would
    // load before the input is written.
    Problems& _p;
    QuietLog _quiet;
    const std::string _file;
    engine::LogCapture _log;
    const Table _table;
    const Heard _heard;
    const json _raw;
};

}  // namespace

// Checks the loaded table in three passes: its shape, the search for the next unlock, and whether
// the log accounts for what differs from the raw text. The third pass gathers its finding in
// clean, which Verdict needs.
std::string ShopTable(std::string_view input) {
    Problems p;
    const TableRead<ShopConfig> read(p, input, SHOP_CONFIG_PATH, LoadShopConfig);
    const ShopConfig& shop = read.Read();
    const Heard& heard = read.Said();

    // The shape every caller indexes without checks.
    const int maxLevel = static_cast<int>(Config::LEVEL_REQUIRED().size());
    p.Check(shop.listShopConfig.size() == static_cast<size_t>(SHOP_SECTION_COUNT),
            std::to_string(shop.listShopConfig.size()) + " sections");
    // The code below uses fixed section numbers, so a table with another count cannot be examined
    // further.
    if (shop.listShopConfig.size() != static_cast<size_t>(SHOP_SECTION_COUNT)) return p.Take();
    // The default strings hold one digit per item, so their lengths state how many items each
    // section must have. The order follows the section numbers: fish, weapon, trail.
    const char* ownership[SHOP_SECTION_COUNT] = {Config::DEF_FISH_DATA, Config::DEF_WEAPON_DATA,
                                                 Config::DEF_TRAIL_DATA};
    for (int kind = 0; kind < SHOP_SECTION_COUNT; ++kind) {
        const std::vector<ItemShopData>& items = shop.listShopConfig[static_cast<size_t>(kind)].listItem;
        const std::string section = "section " + std::to_string(kind);
        p.Check(items.size() == std::strlen(ownership[kind]),
                section + " holds " + std::to_string(items.size()) + " items");
        for (size_t pos = 0; pos < items.size(); ++pos) {
            const ItemShopData& item = items[pos];
            const std::string where = section + " item " + std::to_string(pos);
            p.Check(item.itemIndex == static_cast<int32_t>(pos),
                    where + " has itemIndex " + std::to_string(item.itemIndex));
            p.Check(item.itemType == kind, where + " has itemType " + std::to_string(item.itemType));
            p.Check(item.levelRequire >= 0 && item.levelRequire <= maxLevel,
                    where + " levelRequire " + std::to_string(item.levelRequire));
            // The card's ownership digit.
            p.Check(item.itemIndex >= 0 && static_cast<size_t>(item.itemIndex) < std::strlen(ownership[kind]),
                    where + " has no ownership digit");
        }
    }
    // The leaderboard reward and the selected cards are found by index.
    p.Check(
        shop.listShopConfig[0].listItem.size() > 18 && shop.listShopConfig[0].listItem[18].itemIndex == 18,
        "no fish 18 for the leaderboard reward");

    // The next unlock: the first record, sections then table order, of the next level.
    std::vector<int> levels;
    for (int level = 0; level <= 40; ++level) levels.push_back(level);
    // The extremes try the step to the next level: INT32_MAX has no successor in 32 bits, and
    // after -1 comes level 0.
    for (int level : {-1, INT32_MIN, INT32_MAX}) levels.push_back(level);
    for (int level : levels) {
        // A plain search to compare with, where testing want keeps the first match. The sum is
        // made in 64 bits, so INT32_MAX + 1 does not overflow; it equals no allowed levelRequire,
        // and null is then the expected answer.
        const ItemShopData* want = nullptr;
        for (const ListSectionShop& section : shop.listShopConfig) {
            for (const ItemShopData& item : section.listItem)
                if (!want && item.levelRequire == static_cast<int64_t>(level) + 1) want = &item;
        }
        // Addresses are compared, so the function must return a pointer into this very table; an
        // equal record elsewhere does not count.
        const ItemShopData* next = GetNextItemUnlock(shop, level);
        p.Check(next == want, "level " + std::to_string(level) + " gives the wrong next unlock");
    }

    // Did the reader say what it changed? A table usable as it is must read without a word and
    // exactly as written; anything else must be named.
    const json* sections = read.RawTable("listShopConfig");
    // A text without the list starts as not clean, and the loop below is then skipped because
    // sections is null.
    bool clean = sections && sections->size() == static_cast<size_t>(SHOP_SECTION_COUNT);
    // Sections beyond the expected count are not examined one by one; their presence has already
    // made the table unclean.
    for (size_t kind = 0; sections && kind < std::min<size_t>(sections->size(), SHOP_SECTION_COUNT); ++kind) {
        const std::string sectionWhere = "listShopConfig[" + std::to_string(kind) + "]";
        const json* items = read.RawEntry((*sections)[kind], "listItem", sectionWhere, "a section");
        const size_t size = SHOP_SECTION_SIZE[kind];
        if (!items) {
            clean = false;
            continue;
        }
        clean &= items->size() == size;
        for (size_t pos = 0; pos < items->size(); ++pos) {
            // The log is searched for this exact spelling, as in listShopConfig[1].listItem[4], so
            // it must agree with what the reader writes.
            const std::string where = sectionWhere + ".listItem[" + std::to_string(pos) + "]";
            // Index and type each have a single allowed value, the record's own position and its
            // section, so a table with two rows swapped is not usable as it is.
            const int64_t k = static_cast<int64_t>(kind), at = static_cast<int64_t>(pos);
            const bool usable =
                CheckRecord(p, heard, (*items)[pos], where,
                            {{"itemIndex", [&](const json& v) { return IntIn(v, at, at); }},
                             {"itemType", [&](const json& v) { return IntIn(v, k, k); }},
                             {"levelRequire", [&](const json& v) { return IntIn(v, 0, maxLevel); }},
                             {"isLock", [](const json& v) { return v.is_boolean(); }},
                             {"itemName", [](const json& v) { return v.is_string(); }},
                             {"itemInfo", [](const json& v) { return v.is_string(); }}});
            clean &= usable && pos < size;
            // A row past the section's size needs a message even when its fields are good, because
            // there is no ownership digit for it.
            if (pos >= size)
                p.Check(heard.Said(where), where + " is past the ownership string and nothing says so");
            // Past this point each key is known to be there with the right type, which the lookups
            // below rely on: reading a missing key from a const JSON object is undefined.
            if (!usable || pos >= size) continue;
            const json& r = (*items)[pos];
            const ItemShopData& item = shop.listShopConfig[kind].listItem[pos];
            p.Check(item.levelRequire == r["levelRequire"].get<int32_t>() &&
                        item.isLock == r["isLock"].get<bool>() &&
                        item.itemName == r["itemName"].get_ref<const std::string&>() &&
                        item.itemInfo == r["itemInfo"].get_ref<const std::string&>(),
                    where + " was usable as it is but reads differently");
        }
    }
    return read.Verdict(clean, ParseShopConfig, ShopJson);
}

// Follows the same plan as ShopTable: the shape and playability of the loaded stages first, then
// the raw text against the log, then the second read in Verdict.
std::string ChallengeTable(std::string_view input) {
    Problems p;
    const TableRead<ChallengeConfig> read(p, input, CHALLENGE_CONFIG_PATH, LoadChallengeConfig);
    const ChallengeConfig& table = read.Read();
    const Heard& heard = read.Said();

    // Every stage the game plays, as a session takes it: [challenge][stage], a private copy of the
    // record, its objective and the arena's walk through its events.
    p.Check(table.listChallengeConfig.size() == static_cast<size_t>(CHALLENGE_COUNT),
            std::to_string(table.listChallengeConfig.size()) + " challenges");
    if (table.listChallengeConfig.size() != static_cast<size_t>(CHALLENGE_COUNT)) return p.Take();
    for (int c = 0; c < CHALLENGE_COUNT; ++c) {
        const std::vector<ChallengeStageData>& stages =
            table.listChallengeConfig[static_cast<size_t>(c)].listStage;
        p.Check(stages.size() == static_cast<size_t>(Config::MAX_CHALLENGE_STAGE),
                "challenge " + std::to_string(c) + " holds " + std::to_string(stages.size()) + " stages");
        if (stages.size() != static_cast<size_t>(Config::MAX_CHALLENGE_STAGE)) continue;
        for (int s = 0; s < Config::MAX_CHALLENGE_STAGE; ++s) {
            const ChallengeStageData current = stages[static_cast<size_t>(s)];
            const std::string where = "stage " + std::to_string(c) + "/" + std::to_string(s);
            p.Check(current.challengeIndex == c && current.stageIndex == s, where + " carries other indices");
            p.Check(current.popLimit >= 0 && current.popLimit <= PlayerInfoManager::MAX_POP_LIMIT,
                    where + " popLimit " + std::to_string(current.popLimit));
            // Zero is refused here, unlike for the three kill targets, so a stage lasts at least
            // one unit of time.
            p.Check(current.time >= 1, where + " time " + std::to_string(current.time));
            p.Check(current.botKill >= 0 && current.bossKill >= 0 && current.killCombo >= 0,
                    where + " has a negative target");
            const Config::CHALLENGE_TYPE type = ObjectiveOf(current);
            // The first positive target decides, in the order bot, boss, combo: botKill 5 with
            // bossKill 1 is FISH. With the three at zero the stage is won by time.
            const Config::CHALLENGE_TYPE want = current.botKill > 0     ? Config::CHALLENGE_TYPE::FISH
                                                : current.bossKill > 0  ? Config::CHALLENGE_TYPE::BOSS
                                                : current.killCombo > 0 ? Config::CHALLENGE_TYPE::COMBO
                                                                        : Config::CHALLENGE_TYPE::TIME;
            p.Check(type == want, where + " objective " + std::to_string(type));
            p.Check(!current.events.empty(), where + " has no events");
            // The list's size is the divisor in the walk below, so an empty one must not get that
            // far.
            if (current.events.empty()) continue;
            for (int32_t e : current.events)
                p.Check(e >= Config::ARENA_EVENT::BOSS && e <= Config::ARENA_EVENT::ECLIPSE,
                        where + " event " + std::to_string(e));
            // The arena moves to the element after the first occurrence of the event it just ran.
            size_t at = 0;
            for (int moment = 0; moment < 5; ++moment) {
                // Looks for the event's first occurrence, so a repeated event sends the walk back.
                // For events A, B, A, C the positions run 0, 1, 2, then 1 again, and C is not
                // reached. The remainder takes the last position back to the start.
                const auto first =
                    std::find(current.events.begin(), current.events.end(), current.events[at]);
                at = (static_cast<size_t>(first - current.events.begin()) + 1) % current.events.size();
                p.Check(at < current.events.size(), where + " event walk left the list");
            }
        }
    }

    // Did the reader say what it changed?
    const json* challenges = read.RawTable("listChallengeConfig");
    bool clean = challenges && challenges->size() == static_cast<size_t>(CHALLENGE_COUNT);
    for (size_t c = 0; challenges && c < std::min<size_t>(challenges->size(), CHALLENGE_COUNT); ++c) {
        const std::string challengeWhere = "listChallengeConfig[" + std::to_string(c) + "]";
        const json* stages = read.RawEntry((*challenges)[c], "listStage", challengeWhere, "a challenge");
        if (!stages) {
            clean = false;
            continue;
        }
        const size_t played = static_cast<size_t>(Config::MAX_CHALLENGE_STAGE);
        // A wrong number of stages must be named on one line together with the challenge's
        // position. That message also stands for the surplus stages, which the loop below leaves
        // out.
        if (stages->size() != played) {
            p.Check(
                heard.Said(challengeWhere, "stages"),
                challengeWhere + " has " + std::to_string(stages->size()) + " stages and nothing says so");
            clean = false;
        }
        for (size_t s = 0; s < std::min(stages->size(), played); ++s) {
            const std::string where = challengeWhere + ".listStage[" + std::to_string(s) + "]";
            // As in the shop, both indices must equal the record's own position, so a stage copied
            // to another place without changing them is not usable as it is.
            const int64_t ci = static_cast<int64_t>(c), si = static_cast<int64_t>(s);
            const json& r = (*stages)[s];
            const bool usable = CheckRecord(
                p, heard, r, where,
                {{"challengeIndex", [&](const json& v) { return IntIn(v, ci, ci); }},
                 {"stageIndex", [&](const json& v) { return IntIn(v, si, si); }},
                 {"popLimit", [](const json& v) { return IntIn(v, 0, PlayerInfoManager::MAX_POP_LIMIT); }},
                 {"time", [](const json& v) { return IntIn(v, 1, INT32_MAX); }},
                 {"botKill", [](const json& v) { return IntIn(v, 0, INT32_MAX); }},
                 {"bossKill", [](const json& v) { return IntIn(v, 0, INT32_MAX); }},
                 {"killCombo", [](const json& v) { return IntIn(v, 0, INT32_MAX); }},
                 {"events", IsEventList},
                 {"info", [](const json& v) { return v.is_string(); }}});
            clean &= usable;
            // Fetched before the test on usable because the info text is compared even when other
            // fields of the record are bad.
            const ChallengeStageData& stage = table.listChallengeConfig[c].listStage[s];
            // The objective text is kept as written, whatever it holds.
            if (r.is_object() && r.contains("info") && r["info"].is_string())
                p.Check(stage.info == r["info"].get_ref<const std::string&>(), where + " info changed");
            // In an unusable record the reader may have replaced values, so only a fully usable
            // one has to match field by field.
            if (!usable) continue;
            p.Check(stage.popLimit == r["popLimit"].get<int32_t>() &&
                        stage.time == r["time"].get<int32_t>() &&
                        stage.botKill == r["botKill"].get<int32_t>() &&
                        stage.bossKill == r["bossKill"].get<int32_t>() &&
                        stage.killCombo == r["killCombo"].get<int32_t>() &&
                        stage.events == r["events"].get<std::vector<int32_t>>(),
                    where + " was usable as it is but reads differently");
        }
    }
    return read.Verdict(clean, ParseChallengeConfig, ChallengeJson);
}

// ---- the table of targets ----

const std::vector<Target>& Targets() {
    // The names are what FindTarget matches, so renaming one breaks whoever selects the target by
    // that name.
    static const std::vector<Target> targets = {
        {"bot_tables", &BotTables},       {"template_descriptor", &TemplateDescriptor},
        {"spin_time", &SpinTime},         {"profile_values", &ProfileValues},
        {"resource_path", &ResourcePath}, {"sound_description", &SoundDescription},
        {"shop_table", &ShopTable},       {"challenge_table", &ChallengeTable},
    };
    return targets;
}

// The match is exact, upper and lower case included. An unknown name gives null, which the caller
// has to test before using the entry.
const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

// To be called after the last input: the root functions keep the paths they worked out, and their
// trees are not built a second time in the same process.
void RemoveScratchFolders() {
    Scratch::Get().Remove();
}

int RunOrAbort(Entry entry, const uint8_t* data, size_t size) {
    // The view does not own the bytes, so data must stay valid until the entry returns. Entries
    // take zero-length input as well.
    const std::string problem = entry(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
        // abort runs no static destructors, so after a failed check the scratch folder stays on
        // disk with the files of the failing input.
        std::abort();
    }
    return 0;
}

}  // namespace fuzz
