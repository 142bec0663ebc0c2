#pragma once
// The game's content folder when the command line names none: the installed one beside the
// executable (<prefix>/share/bladefin), or the source tree's when the game runs from its build folder.
#include <filesystem>

std::filesystem::path DefaultContentFolder();
