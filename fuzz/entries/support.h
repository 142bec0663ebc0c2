#pragma once
// What the fuzz entries share: the list of broken checks, the scratch content folders, the headless
// game around one input, and the reader of fuzzer bytes.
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
#include "core/TableReader.h"
#include "core/UserData.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"
#include "engine/physics/physics.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "fuzz/fuzz_entries.h"
#include "progression/ShopData.h"

namespace fuzz::detail {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- checks ----

// Collects broken invariants; the first few are enough to tell what went wrong.
class Problems {
public:
    void Check(bool ok, const std::string& what) {
        if (ok) return;
        if (_count++ < 8) _text += (_text.empty() ? "" : "; ") + what;
    }
    std::string Take() { return std::move(_text); }

private:
    std::string _text;
    int _count = 0;
};

inline std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 60)) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char buf[8];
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
    static Scratch& Get() {
        static Scratch scratch;
        return scratch;
    }
    const fs::path& Dir() const { return _dir; }
    // Only the process that made the folder removes it: a forked child shares its parent's.
    void Remove() {
        std::error_code ec;
        if (!_dir.empty() && getpid() == _owner) fs::remove_all(_dir, ec);
        _dir.clear();
    }
    ~Scratch() { Remove(); }

private:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "bladefin-fuzz-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) _dir = buf.data();
    }
    fs::path _dir;
    pid_t _owner = getpid();
};

inline void WriteFile(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A content folder whose art has the shipped names (empty files: only their presence counts when
// templates are built headless) and where the fuzzed descriptor is written.
inline const fs::path& TemplatesRoot() {
    static const fs::path root = [] {
        fs::path r = Scratch::Get().Dir() / "templates";
        std::error_code ec;
        const fs::path sprites = fs::path(BLADEFIN_CONTENT_DIR) / "Sprites";
        for (fs::recursive_directory_iterator it(sprites, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            WriteFile(r / "Sprites" / fs::relative(it->path(), sprites), "");
        }
        return r;
    }();
    return root;
}

inline constexpr const char* OUTSIDE_MARK = "OUTSIDE-THE-CONTENT-FOLDER";

// A small content folder with the cases a path check must get right: links out of it (to a file
// and to a folder), a link that stays inside, hidden files, one name with two extensions, numbered
// folders. Beside it lies a folder whose files must never be reached.
inline const fs::path& ResourcesRoot() {
    static const fs::path root = [] {
        const fs::path base = Scratch::Get().Dir() / "resources";
        const fs::path r = base / "content";
        const fs::path outside = base / "outside";
        WriteFile(outside / "secret.json", OUTSIDE_MARK);
        WriteFile(outside / "Flags" / "DEF.svg", OUTSIDE_MARK);
        WriteFile(base / "content-twin" / "Data" / "BotInfo.json", OUTSIDE_MARK);
        WriteFile(r / "Data" / "BotInfo.json", "{}");
        WriteFile(r / "Data" / "notes.txt", "notes");
        WriteFile(r / "Data" / ".hidden.json", "{}");
        WriteFile(r / "Sprites" / "Flags" / "DEF.svg", "<svg/>");
        WriteFile(r / "Sprites" / "Flags" / "VN.png", "png");
        WriteFile(r / "Models" / "dup.json", "{}");
        WriteFile(r / "Models" / "dup.svg", "<svg/>");
        WriteFile(r / "Models" / "Weapons" / "2" / "0.json", "{}");
        WriteFile(r / "Models" / "Weapons" / "10" / "0.json", "{}");
        WriteFile(r / "Models" / "Weapons" / "02" / "1.json", "{}");
        WriteFile(r / "Models" / "a.b.json", "{}");
        WriteFile(r / "Models" / "noext", "x");
        std::error_code ec;
        fs::create_symlink(outside / "secret.json", r / "Data" / "leak.json", ec);
        fs::create_directory_symlink(outside, r / "Sprites" / "Out", ec);
        fs::create_directory_symlink(outside / "Flags", r / "Sprites" / "Flags" / "More", ec);
        fs::create_symlink(r / "Data" / "BotInfo.json", r / "Data" / "same.json", ec);
        fs::create_directory_symlink(r / "Sprites", r / "Models" / "Art", ec);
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
    explicit Sandbox(const fs::path& contentRoot)
        : _wasQuiet(engine::Log::Quiet()), _previousRoot(engine::Resources::Current().Root()) {
        engine::Log::SetQuiet(true);
        _engine = std::make_unique<engine::Engine>(20240703u);
        _scene = _engine->CreateScene("Fuzz");
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(contentRoot);
        engine::Device::Current().SetNow(Now());
    }
    ~Sandbox() {
        _engine.reset();
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(_previousRoot);
        engine::Device::Current().UseSystemClock();
        engine::Log::SetQuiet(_wasQuiet);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    static engine::LocalTime Now() { return engine::MakeLocalTime(2024, 7, 3, 18, 5, 9); }
    engine::Engine& Engine() { return *_engine; }
    engine::Scene* Scene() { return _scene; }

private:
    bool _wasQuiet;
    fs::path _previousRoot;
    std::unique_ptr<engine::Engine> _engine;
    engine::Scene* _scene = nullptr;
};

// Reads fuzzer bytes as small values; past the end everything reads as zero.
class Bytes {
public:
    explicit Bytes(std::string_view data) : _data(data) {}
    bool Empty() const { return _pos >= _data.size(); }
    uint8_t U8() { return Empty() ? 0 : static_cast<uint8_t>(_data[_pos++]); }
    int32_t I32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | U8();
        return static_cast<int32_t>(v);
    }
    // Mostly small values near the edges of the ranges, sometimes any value at all.
    int32_t Small(int lo, int hi) {
        uint8_t b = U8();
        if (b == 0xff) return I32();
        return lo + b % (hi - lo + 1);
    }
    std::string Text() {
        size_t n = U8() % 48;
        n = std::min(n, _data.size() - std::min(_pos, _data.size()));
        std::string out(_data.substr(std::min(_pos, _data.size()), n));
        _pos += n;
        return out;
    }

private:
    std::string_view _data;
    size_t _pos = 0;
};

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

inline bool Inside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

// Nesting depth, counted no further than cap.
inline int Depth(const json& j, int cap) {
    if (cap <= 0 || !j.is_structured()) return 0;
    int deepest = 0;
    for (const json& e : j) deepest = std::max(deepest, Depth(e, cap - 1));
    return 1 + deepest;
}

}  // namespace fuzz::detail
