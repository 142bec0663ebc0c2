#include "shell/ContentFolder.h"

#include "engine/resources/install_paths.h"

std::filesystem::path DefaultContentFolder() {
    const std::filesystem::path found =
        engine::FindDataFolder(engine::ExecutablePath(), "share/bladefin", "Data/BotInfo.json",
                               BLADEFIN_BUILD_DIR, BLADEFIN_CONTENT_DIR);
    // A copy of the binary elsewhere still runs against the tree it was built from.
    return found.empty() ? std::filesystem::path(BLADEFIN_CONTENT_DIR) : found;
}
