#pragma once
// Where an application keeps files of the user's that it can always make again.
#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_CACHE_HOME/<app>, else ~/.cache/<app>; empty when neither is known.
std::filesystem::path UserCacheFolder(std::string_view app);

}  // namespace engine
