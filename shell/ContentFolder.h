#pragma once
// The game's content folder when the command line names none: the installed one beside the
// executable (<prefix>/share/bladefin), or the source tree's when the game runs from its build folder.
#include <filesystem>
#include <string>
#include <vector>

std::filesystem::path DefaultContentFolder();

// What a content folder must hold for the game to start: the four tables, the model catalogues,
// the maps, the default flag and the sounds. Each missing one by its path in the folder ("Data/BotInfo",
// "Sounds/" for a folder with nothing in it); "." alone when the folder is not there at all.
std::vector<std::string> MissingContent(const std::filesystem::path& folder);
// Empty when the folder holds everything; otherwise one line naming the folder and what it lacks.
std::string ContentFolderProblem(const std::filesystem::path& folder);
