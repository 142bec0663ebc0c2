#pragma once
// Content loaded by resource path: "Sprites/Flags/DEF" is <root>/Sprites/Flags/DEF.svg (or .png, .json
// and so on). Paths are relative to the content root and never lead outside it: some of them are
// built from profile text.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct ResourceEntry {
    std::string name;                // file name without extension, or the folder name
    std::string resourcePath;        // "Models/Weapons/7/2_blade"
    std::filesystem::path filePath;  // full path of the file or folder
    bool isFolder = false;
};

class Resources {
public:
    // Extensions tried, in this order, for a path given without one.
    static const std::vector<std::string>& KnownExtensions();

    Resources() = default;
    explicit Resources(std::filesystem::path root);

    // The one the game loads through; the app points it at the shipped content at start.
    static Resources& Current();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return _root; }

    bool Exists(std::string_view path) const;
    // Full path of the file behind a resource path, or empty when there is none (or the path is
    // not acceptable, which is logged).
    std::filesystem::path ResolveFile(std::string_view path) const;
    // Whole text of the file; empty (and logged) when it cannot be read.
    std::string ReadText(std::string_view path) const;
    // The files and sub-folders of a folder in natural name order ("2" before "10"), so item numbers
    // match the tables. Hidden files are skipped. With extensions given, only files of those kinds
    // (and no folders) are listed. A missing folder gives an empty list. Two files differing only in
    // extension give one entry, the earlier in KnownExtensions().
    std::vector<ResourceEntry> LoadAll(std::string_view folder) const;
    std::vector<ResourceEntry> LoadAll(std::string_view folder,
                                       std::initializer_list<std::string_view> extensions) const;

    // Lookups are cached, as content does not change while the game runs; tools that write content
    // call this.
    void ClearCache();

    // Acceptable resource path: relative, '/'-separated, no empty, "." or ".." segment, no backslash.
    static bool IsValidPath(std::string_view path);
    // True when a sorts before b in natural order: digit runs compare by value, the rest as text.
    static bool NaturalLess(std::string_view a, std::string_view b);

private:
    std::vector<ResourceEntry> List(std::string_view folder, const std::vector<std::string>& extensions,
                                    bool withFolders) const;
    bool InsideRoot(const std::filesystem::path& p) const;

    std::filesystem::path _root;
    std::filesystem::path _canonicalRoot;
    mutable std::unordered_map<std::string, std::filesystem::path> _resolved;
    mutable std::unordered_map<std::string, std::vector<ResourceEntry>> _listed;
};

}  // namespace engine
