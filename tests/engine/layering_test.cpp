// The two halves stay apart: the engine includes nothing of the game, the game includes neither SDL,
// Box2D nor SQLite nor an engine header under a detail/ folder, and the engine's public headers keep
// those libraries to themselves (the game would get them through the back door otherwise). app/
// picks the backends and may include what it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Top-level folder names, used in two ways: as the folders walked for game code and as the
// prefixes that mark an include as a game header. A game folder not listed here is neither walked
// nor recognised when the engine includes it.
const std::vector<std::string> GAME_FOLDERS = {"core",        "arena", "challenge",
                                               "progression", "shell", "services"};

// Only these two extensions are read; a file with another one, such as .inl, is passed over.
bool IsSource(const fs::path& p) {
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// Every #include target of a file, with its line number.
struct Include {
    int line;
    std::string target;
};
// Works line by line without preprocessing, so an include inside an inactive #if still counts. A
// file that cannot be opened gives an empty list.
std::vector<Include> Includes(const fs::path& file) {
    // The anchor lets only blanks stand before the #, so "// #include <SDL.h>" does not match
    // while "#  include" does.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    // Counting from 1 gives the numbers an editor shows. The target is copied into a string at
    // once, because the match points into text, which the next getline overwrites.
    for (int n = 1; std::getline(in, text); ++n)
        if (std::smatch m; std::regex_search(text, m, include)) out.push_back({n, m[1]});
    return out;
}

bool IsThirdPartyBackend(const std::string& target) {
    // Matches at the start of the target and is case-sensitive: "SDL_mixer.h" and "SDL2/SDL.h"
    // match, but "engine/render/detail/sdl_render_device.h" does not.
    static const std::regex backend(R"(^(SDL2/|SDL[A-Za-z0-9_]*\.h$|box2d/|sqlite3))");
    return std::regex_search(target, backend);
}

bool IsGameHeader(const std::string& target) {
    // Only the first folder decides: "core/Config.h" gives "core", while "engine/core/log.h" gives
    // "engine". Without a slash, find returns npos and substr keeps the whole target, so a plain
    // header such as "string" is ruled out below.
    const std::string first = target.substr(0, target.find('/'));
    if (first == target) return false;
    for (const std::string& g : GAME_FOLDERS)
        if (first == g) return true;
    // The engine may not include app/ either, though app/ is not in the list because its own files
    // are not checked.
    return first == "app";
}

bool IsPrivateEngineHeader(const std::string& target) {
    // rfind with position 0 tests for a prefix.
    return target.rfind("engine/", 0) == 0 && target.find("/detail/") != std::string::npos;
}

// Compares whole path parts, so a folder named "details" does not count. The path must be relative
// to the root, or a "detail" folder above the tree would exempt every header.
bool InDetail(const fs::path& relative) {
    for (const auto& part : relative)
        if (part == "detail") return true;
    return false;
}

// One line per include that crosses a layer, as "file:line: what".
std::vector<std::string> LayerViolations(const fs::path& root) {
    std::vector<std::string> out;
    auto report = [&](const fs::path& file, const Include& inc, const char* why) {
        // generic_string writes forward slashes on every platform, so the reported path can be
        // compared with the paths in the test table.
        out.push_back(fs::relative(file, root).generic_string() + ":" + std::to_string(inc.line) + ": " +
                      inc.target + " (" + why + ")");
    };
    auto walk = [&](const std::string& folder, auto&& check) {
        // The directory iterator throws on a missing folder, and the trees built by the second
        // test hold just one of these folders.
        if (!fs::is_directory(root / folder)) return;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && IsSource(entry.path()))
                for (const Include& inc : Includes(entry.path())) check(entry.path(), inc);
    };
    walk("engine", [&](const fs::path& file, const Include& inc) {
        if (IsGameHeader(inc.target)) report(file, inc, "the engine includes the game");
        const fs::path relative = fs::relative(file, root);
        // Engine .cpp files and headers under detail/ may include a backend; other engine headers
        // may not, since whoever includes them would get it too.
        if (file.extension() == ".h" && !InDetail(relative) && IsThirdPartyBackend(inc.target))
            report(file, inc, "a public engine header includes a backend library");
    });
    // Unlike in the engine, the backend rule here covers .cpp files as well as headers.
    for (const std::string& game : GAME_FOLDERS)
        walk(game, [&](const fs::path& file, const Include& inc) {
            if (IsThirdPartyBackend(inc.target)) report(file, inc, "game code includes a backend library");
            if (IsPrivateEngineHeader(inc.target))
                report(file, inc, "game code includes a private engine header");
        });
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s.append(l).append("\n");
    return s;
}

}  // namespace

TEST(Layering, SourceTreeKeepsTheLayersApart) {
    // The source root is taken as the parent of the content folder. parent_path works on the text
    // alone, so a trailing slash on the macro would yield the content folder itself.
    const fs::path root = fs::path(BLADEFIN_CONTENT_DIR).parent_path();
    // Missing folders are skipped in the walk, so a wrong root would report no violations and
    // pass; this stops the test first.
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    const std::vector<std::string> violations = LayerViolations(root);
    EXPECT_TRUE(violations.empty()) << Joined(violations);
}

// The check itself finds each kind of crossing, and lets through what is allowed.
TEST(Layering, CheckCatchesEveryKindOfCrossing) {
    struct Case {
        const char* file;
        const char* line;
        bool crosses;
    };
    const Case cases[] = {
        {"engine/scene/a.cpp", "#include \"arena/ArenaManager.h\"", true},
        {"engine/scene/b.h", "#include \"core/Config.h\"", true},
        {"engine/scene/c.cpp", "#  include \"app/demo.h\"", true},
        {"engine/scene/d.h", "#include <SDL2/SDL.h>", true},
        {"engine/scene/e.h", "#include <box2d/box2d.h>", true},
        {"arena/f.cpp", "#include <SDL.h>", true},
        {"arena/fish/g.cpp", "#include <SDL_mixer.h>", true},
        {"shell/h.cpp", "#include <box2d/b2_body.h>", true},
        {"core/i.cpp", "#include <sqlite3.h>", true},
        {"services/j.h", "#include \"engine/physics/detail/physics_backend.h\"", true},
        {"progression/k.cpp", "#include \"engine/render/detail/sdl_render_device.h\"", true},
        // Allowed: engine internals, backend sources, the game on the public engine, app/.
        {"engine/scene/l.cpp", "#include \"engine/core/log.h\"", false},
        {"engine/render/detail/m.h", "#include <SDL2/SDL.h>", false},
        {"engine/render/n.cpp", "#include <SDL.h>", false},
        {"engine/core/o.cpp", "#include \"engine/core/engine.h\"", false},
        {"arena/p.cpp", "#include \"engine/physics/physics.h\"", false},
        {"arena/q.cpp", "#include \"core/Config.h\"", false},
        {"app/r.cpp", "#include <SDL.h>", false},
        {"challenge/s.cpp", "// #include <SDL.h>", false},
    };
    for (const Case& c : cases) {
        // Each row gets its own tree with a single file, so whatever is found comes from that
        // row's include.
        test_support::TempFolder tree("layering");
        ASSERT_FALSE(tree.Path().empty());
        tree.Write(c.file, std::string("#pragma once\n") + c.line + "\n");
        const std::vector<std::string> found = LayerViolations(tree.Path());
        EXPECT_EQ(found.size(), c.crosses ? 1u : 0u) << c.file << ": " << c.line << "\n" << Joined(found);
        // EXPECT_EQ does not stop the test, so the size is checked again before found[0] is read.
        if (c.crosses && found.size() == 1) {
            EXPECT_NE(found[0].find(std::string(c.file) + ":2:"), std::string::npos) << found[0];
        }
    }
}
