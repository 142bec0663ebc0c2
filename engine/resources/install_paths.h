#pragma once
// Where an installed program finds its data: beside its own executable, the way an installed tree
// lays it out (<prefix>/bin/<program> and <prefix>/share/<name>).
#include <filesystem>

namespace engine {

// The running program's own file (from /proc/self/exe); empty where it can't be told.
std::filesystem::path ExecutablePath();

// The data folder for a program at `exe`: `<exe's folder>/../<installed>` when that folder holds
// `marker`; otherwise `buildTreeFolder` when the program runs from inside `buildTree` (a build
// folder, where the data stays in the source tree); otherwise empty.
std::filesystem::path FindDataFolder(const std::filesystem::path& exe, const std::filesystem::path& installed,
                                     const std::filesystem::path& marker,
                                     const std::filesystem::path& buildTree,
                                     const std::filesystem::path& buildTreeFolder);

}  // namespace engine
