/*
 * Picks the folder the game's content is read from and checks that it holds what the game needs.
 * MissingContent lists the gaps, and ContentFolderProblem turns that list into one line for a
 * person, empty when nothing is lacking.
 */
#include "shell/ContentFolder.h"

#include "engine/resources/install_paths.h"
#include "engine/resources/resources.h"

std::filesystem::path DefaultContentFolder() {
    const std::filesystem::path found =
        engine::FindDataFolder(engine::ExecutablePath(), "share/bladefin", "Data/BotInfo.json",
                               BLADEFIN_BUILD_DIR, BLADEFIN_CONTENT_DIR);
    // A copy of the binary elsewhere still runs against the tree it was built from.
    return found.empty() ? std::filesystem::path(BLADEFIN_CONTENT_DIR) : found;
}

// Missing files come first in the result, then folders, which are marked with a trailing slash. An
// empty result means all the listed content was found.
std::vector<std::string> MissingContent(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A lone "." stands for the folder itself; ContentFolderProblem tests for it to word its
    // message differently.
    if (!fs::is_directory(folder, ec)) return {"."};
    // Files by resource path (any known extension), folders by having something in them.
    static const char* const FILES[] = {"Data/BotInfo",    "Data/BotBehaviour",        "Data/ChallengeConfig",
                                        "Data/ShopConfig", "Models/Effects/fish_head", "Sprites/Flags/DEF"};
    static const char* const FOLDERS[] = {"Models/Fishes", "Models/Weapons", "Models/Boss",
                                          "Models/Trails", "Models/Maps",    "Sounds"};
    const engine::Resources content(folder);
    std::vector<std::string> missing;
    for (const char* file : FILES)
        if (!content.Exists(file)) missing.emplace_back(file);
    // A folder that exists but yields no resources counts as missing.
    for (const char* sub : FOLDERS)
        if (content.LoadAll(sub).empty()) missing.push_back(std::string(sub) + "/");
    return missing;
}

std::string ContentFolderProblem(const std::filesystem::path& folder) {
    const std::vector<std::string> missing = MissingContent(folder);
    if (missing.empty()) return {};
    std::string line = "The content folder ";
    line += folder.string();
    std::error_code ec;
    if (missing.front() == ".") {
        line += std::filesystem::exists(folder, ec) ? " is not a folder" : " does not exist";
        line += " (--content names the folder of the game's tables, art and sounds)";
        return line;
    }
    line += " is incomplete: it lacks ";
    for (size_t i = 0; i < missing.size(); ++i) {
        // Puts "and" before the last name and commas between the others: three names read "a, b
        // and c", two read "a and b".
        if (i) line += i + 1 == missing.size() ? " and " : ", ";
        line += missing[i];
    }
    line += " (--content names the folder of the game's tables, art and sounds)";
    return line;
}
