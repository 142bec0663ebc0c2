// A resource path against a content folder with links leading out of it.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

namespace {

// Checks one listing: valid paths inside root, no repeats, names in order and no content from
// outside. An empty listing passes.
void CheckListing(Problems& p, const std::vector<engine::ResourceEntry>& entries, const fs::path& root,
                  const std::string& folder) {
    // The folder flag is part of the key, so a file and a folder may share a name.
    std::set<std::pair<std::string, bool>> names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::ResourceEntry& e = entries[i];
        p.Check(engine::Resources::IsValidPath(e.resourcePath), "listed path " + Quoted(e.resourcePath));
        p.Check(Inside(e.filePath, root),
                "listing " + Quoted(folder) + " leads outside: " + e.filePath.string());
        p.Check(names.insert({e.name, e.isFolder}).second, "listed twice: " + Quoted(e.name));
        if (i > 0) {
            const engine::ResourceEntry& prev = entries[i - 1];
            // Compares neighbours only, which is enough if the order is transitive, as
            // ResourcePath checks for its own names. Equal names are let through for the file and
            // folder case.
            p.Check(!(e.name != prev.name && engine::Resources::NaturalLess(e.name, prev.name)),
                    "listing out of order: " + Quoted(prev.name) + " before " + Quoted(e.name));
        }
        if (!e.isFolder) {
            // Reads the bytes as well, because a path can look right and still lead through a link
            // to outside content.
            std::ifstream f(e.filePath, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            p.Check(text.find(OUTSIDE_MARK) == std::string::npos, "listing reached a file outside");
        }
    }
}

}  // namespace

// Asks the same path of each lookup and requires the answers to agree, then tests the name order
// on three strings cut from the input.
std::string ResourcePath(std::string_view input) {
    Problems p;
    const fs::path& root = ResourcesRoot();
    Sandbox box(root);

    // The path, then (after newlines) two more names for the order checks.
    std::string_view parts[3];
    std::string_view rest = input;
    for (int i = 0; i < 3; ++i) {
        // Only the first two newlines split: "a", "b" and "c" on separate lines give three parts,
        // and a fourth line stays in the third part. Missing parts are empty.
        const size_t nl = i < 2 ? rest.find('\n') : std::string_view::npos;
        parts[i] = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    const std::string_view path = parts[0];

    // The root is tried with and without a trailing slash, as a plain prefix comparison could
    // treat the two differently.
    for (const fs::path& r : {root, fs::path(root.string() + "/")}) {
        engine::Resources res(r);
        const bool valid = engine::Resources::IsValidPath(path);
        const fs::path file = res.ResolveFile(path);
        p.Check(valid || file.empty(), "invalid path " + Quoted(path) + " resolved");
        if (!file.empty()) {
            p.Check(Inside(file, root), Quoted(path) + " resolved outside: " + file.string());
            p.Check(res.ResolveFile(path) == file, "a second lookup of " + Quoted(path) + " differs");
        }
        const bool exists = res.Exists(path);
        p.Check(valid || !exists, "invalid path " + Quoted(path) + " exists");
        // Holds in one direction only: what resolves must exist, but a path may exist without
        // resolving to a file.
        p.Check(file.empty() || exists, Quoted(path) + " resolves but does not exist");
        const std::string text = res.ReadText(path);
        p.Check(text.find(OUTSIDE_MARK) == std::string::npos, Quoted(path) + " read a file outside");
        CheckListing(p, res.LoadAll(path), root, std::string(path));
        CheckListing(p, res.LoadAll(path, {".json"}), root, std::string(path));
        CheckListing(p, res.LoadAll(path, {".svg", ".png", ".weird"}), root, std::string(path));
    }
    // The resource a flag key leads to stays a flag.
    const std::string flag = PlayerInfoManager::FlagPath(path);
    // Must hold for every key, including one that is not a valid path itself.
    p.Check(StartsWith(flag, PlayerInfoManager::_path) && engine::Resources::IsValidPath(flag),
            "flag key " + Quoted(path) + " gives " + Quoted(flag));

    // Name order: a strict, total order (the listings sort with it).
    using engine::Resources;
    const std::string_view a = parts[0], b = parts[1], c = parts[2];
    p.Check(!Resources::NaturalLess(a, a), "a name sorts before itself");
    p.Check(!(Resources::NaturalLess(a, b) && Resources::NaturalLess(b, a)),
            "two names sort before each other");
    // Names that the order might treat as equal, such as "1" and "01", must still come out one way
    // round.
    p.Check(a == b || Resources::NaturalLess(a, b) || Resources::NaturalLess(b, a),
            "two different names are neither before nor after each other");
    // Written as an implication: it can fail only when a comes before b and b before c.
    p.Check(!(Resources::NaturalLess(a, b) && Resources::NaturalLess(b, c)) || Resources::NaturalLess(a, c),
            "name order is not transitive: " + Quoted(a) + " " + Quoted(b) + " " + Quoted(c));
    return p.Take();
}

}  // namespace fuzz
