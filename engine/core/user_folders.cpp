/*
 * Builds a per-application cache path from the environment; it only composes the path and creates
 * no folder.
 */
#include "engine/core/user_folders.h"

#include <cstdlib>
#include <string>

namespace engine {

std::filesystem::path UserCacheFolder(std::string_view app) {
    std::filesystem::path base;
    // A variable set to nothing counts as unset, so the next choice is tried.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    else
        return {};
    return base / std::string(app);
}

}  // namespace engine
