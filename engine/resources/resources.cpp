/*
 * Maps resource names, with or without an extension, to files under one root folder, reads text
 * and lists folders. A request is checked as text by IsValidPath, then looked up in a cache, then
 * on disk, where the result must also pass InsideRoot because a link can lead elsewhere.
 * ResolveFile and List both rank files of one name by extension order. Lookups and listings,
 * misses included, stay cached until ClearCache or SetRoot, so later changes on disk go unseen
 * until then.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares two digit runs by value without converting them, so any length works.
int CompareDigitRuns(std::string_view a, std::string_view b) {
    // Leading zeros go but the last digit stays, so "000" becomes "0". After that the longer run
    // is the larger number and equal lengths compare as text: "007" against "12" becomes "7"
    // against "12", which is less.
    auto strip = [](std::string_view s) {
        size_t i = 0;
        while (i + 1 < s.size() && s[i] == '0') ++i;
        return s.substr(i);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsHidden(const std::string& fileName) {
    return !fileName.empty() && fileName[0] == '.';
}

void RejectPath(std::string_view path) {
    Log::Warning("Resources: rejected resource path \"" + std::string(path) + "\"");
}

}  // namespace

// The order is a ranking: with eel.svg and eel.png side by side, "eel" means the .svg file.
const std::vector<std::string>& Resources::KnownExtensions() {
    static const std::vector<std::string> EXTENSIONS = {".json", ".svg", ".png", ".jpg", ".jpeg",
                                                        ".bmp",  ".wav", ".ogg", ".ttf", ".txt"};
    return EXTENSIONS;
}

Resources::Resources(fs::path root) {
    SetRoot(std::move(root));
}

Resources& Resources::Current() {
    static Resources current;
    return current;
}

void Resources::SetRoot(fs::path root) {
    ClearCache();
    _root = std::move(root);
    std::error_code ec;
    _canonicalRoot = _root.empty() ? fs::path() : fs::weakly_canonical(_root, ec);
    if (ec) _canonicalRoot = _root.lexically_normal();
    if (!_root.empty() && !fs::is_directory(_root, ec)) {
        Log::Warning("Resources: content folder " + _root.string() + " does not exist");
    }
}

void Resources::ClearCache() {
    _resolved.clear();
    _listed.clear();
}

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty segment comes from a doubled or trailing slash, so "fish//eel" and "fish/" are
        // refused, as is any step up with "..".
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool Resources::NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t ie = i, je = j;
            while (ie < a.size() && IsDigit(a[ie])) ++ie;
            while (je < b.size() && IsDigit(b[je])) ++je;
            // "fish2" sorts before "fish10" because 2 is less than 10, where plain text would put
            // "fish10" first.
            int c = CompareDigitRuns(a.substr(i, ie - i), b.substr(j, je - j));
            if (c != 0) return c < 0;
            i = ie;
            j = je;
        } else {
            // Compared as unsigned so that bytes above 127 sort after ASCII whether or not char is
            // signed.
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    // When only one text has run out, that one sorts first.
    if (i < a.size() || j < b.size()) return j < b.size();
    // Equal by value ("07" and "7"): plain text decides, so the order stays total.
    return a < b;
}

bool Resources::InsideRoot(const fs::path& p) const {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    if (ec) return false;
    auto rootEnd = _canonicalRoot.end();
    // Matches element by element, so /data2 is not inside /data. Callers turn an empty root away
    // first, because an empty one would match every path.
    auto [r, c] = std::mismatch(_canonicalRoot.begin(), rootEnd, canonical.begin(), canonical.end());
    // A root written with a trailing slash ends in an empty element.
    return r == rootEnd || (std::next(r) == rootEnd && r->empty());
}

fs::path Resources::ResolveFile(std::string_view path) const {
    if (!IsValidPath(path)) {
        RejectPath(path);
        return {};
    }
    if (_root.empty()) {
        Log::Warning("Resources: no content folder set, cannot load \"" + std::string(path) + "\"");
        return {};
    }
    std::string key(path);
    if (auto it = _resolved.find(key); it != _resolved.end()) return it->second;

    fs::path found;
    std::error_code ec;
    fs::path base = _root / fs::path(key);
    if (fs::is_regular_file(base, ec)) {
        found = base;
    } else {
        for (const std::string& ext : KnownExtensions()) {
            fs::path candidate = base;
            // Appended, not replaced, so a name with a dot keeps it: "eel.v2" tries "eel.v2.json"
            // and so on.
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) {
                found = candidate;
                break;
            }
        }
    }
    if (!found.empty() && !InsideRoot(found)) {
        Log::Warning("Resources: \"" + key + "\" leads outside the content folder");
        found.clear();
    }
    // Misses and refused files are stored as empty paths, so a repeated lookup skips the disk.
    _resolved.emplace(std::move(key), found);
    return found;
}

bool Resources::Exists(std::string_view path) const {
    if (!ResolveFile(path).empty()) return true;
    if (!IsValidPath(path) || _root.empty()) return false;
    std::error_code ec;
    // ResolveFile accepts only regular files, so folders need their own test, which is not cached.
    fs::path folder = _root / fs::path(std::string(path));
    return fs::is_directory(folder, ec) && InsideRoot(folder);
}

std::string Resources::ReadText(std::string_view path) const {
    fs::path file = ResolveFile(path);
    if (file.empty()) {
        Log::Warning("Resources: \"" + std::string(path) + "\" not found");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on in, not on text: copying an empty file sets the fail state of text alone, and
    // such a file comes back as an empty string without a warning.
    if (!in) {
        Log::Warning("Resources: cannot read " + file.string());
        return {};
    }
    return text.str();
}

std::vector<ResourceEntry> Resources::LoadAll(std::string_view folder) const {
    return List(folder, KnownExtensions(), true);
}

std::vector<ResourceEntry> Resources::LoadAll(std::string_view folder,
                                              std::initializer_list<std::string_view> extensions) const {
    // Kept in the known order, so that the choice between two files of one name does not depend on
    // the order the caller listed them.
    std::vector<std::string> wanted;
    for (const std::string& ext : KnownExtensions()) {
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) wanted.push_back(ext);
    }
    // Extensions outside the known list follow in the caller's order, without repeats: {".png",
    // ".foo", ".svg"} becomes .svg, .png, .foo.
    for (std::string_view ext : extensions) {
        if (std::find(wanted.begin(), wanted.end(), ext) == wanted.end()) wanted.emplace_back(ext);
    }
    if (wanted.empty()) return {};
    return List(folder, wanted, false);
}

std::vector<ResourceEntry> Resources::List(std::string_view folder,
                                           const std::vector<std::string>& extensions,
                                           bool withFolders) const {
    // An empty name stands for the root itself, though IsValidPath refuses it.
    if (!folder.empty() && !IsValidPath(folder)) {
        RejectPath(folder);
        return {};
    }
    if (_root.empty()) {
        Log::Warning("Resources: no content folder set, cannot list \"" + std::string(folder) + "\"");
        return {};
    }
    std::string key(folder);
    key += '\n';
    for (const std::string& ext : extensions) key += ext + ' ';
    // Without this mark, a caller who passes every known extension would share a key with the full
    // listing and get its folders too.
    if (!withFolders) key += '*';
    if (auto it = _listed.find(key); it != _listed.end()) return it->second;

    std::vector<ResourceEntry> entries;
    std::error_code ec;
    fs::path dir = folder.empty() ? _root : _root / fs::path(std::string(folder));
    if (!fs::is_directory(dir, ec) || !InsideRoot(dir)) {
        Log::Warning("Resources: folder \"" + std::string(folder) + "\" not found");
        _listed.emplace(std::move(key), entries);
        return entries;
    }

    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::unordered_map<std::string, size_t> rankOf;  // entry name -> extension rank of its file
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& d = *it;
        std::string fileName = d.path().filename().string();
        if (IsHidden(fileName)) continue;
        // A separate code, since an error left in ec would end the loop at one unreadable entry.
        std::error_code sec;
        // Only a link can lead out of a folder that is itself inside the root.
        const bool link = d.is_symlink(sec);
        if (d.is_directory(sec)) {
            if (!withFolders || (link && !InsideRoot(d.path()))) continue;
            entries.push_back({fileName, prefix + fileName, d.path(), true});
            continue;
        }
        if (!d.is_regular_file(sec)) continue;
        std::string ext = d.path().extension().string();
        // Case matters: "EEL.PNG" does not match ".png".
        auto pos = std::find(extensions.begin(), extensions.end(), ext);
        if (pos == extensions.end()) continue;
        if (link && !InsideRoot(d.path())) continue;
        size_t rank = static_cast<size_t>(pos - extensions.begin());
        std::string name = d.path().stem().string();
        if (auto r = rankOf.find(name); r != rankOf.end()) {
            // Same name twice: keep the file ResolveFile would pick.
            if (rank >= r->second) continue;
            // The lower rank wins in whatever order the disk gives the files: in a full listing
            // with eel.png (rank 2) met first, eel.svg (rank 1) takes over the entry by changing
            // its filePath. A folder may have the same name, hence the isFolder test below.
            r->second = rank;
            for (ResourceEntry& e : entries) {
                if (!e.isFolder && e.name == name) e.filePath = d.path();
            }
            continue;
        }
        rankOf.emplace(name, rank);
        entries.push_back({name, prefix + name, d.path(), false});
    }
    // After an error the entries read so far are still sorted, cached and returned.
    if (ec) Log::Warning("Resources: error listing \"" + std::string(folder) + "\": " + ec.message());

    std::sort(entries.begin(), entries.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
        if (a.name != b.name) return NaturalLess(a.name, b.name);
        // false sorts before true, so a file precedes a folder of the same name.
        return a.isFolder < b.isFolder;
    });
    _listed.emplace(std::move(key), entries);
    return entries;
}

}  // namespace engine
