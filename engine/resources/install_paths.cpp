/*
 * Locates the program's data folder from the path of its executable. FindDataFolder tries the
 * installed layout first and then the build tree; filesystem errors end as an empty path or a
 * failed test, not as an exception.
 */
#include "engine/resources/install_paths.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

namespace {

bool Within(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec || d.empty()) return false;
    // Compares whole path elements, so /src/build2 is not inside /src/build. A trailing slash
    // leaves an empty last element, which is let pass.
    auto [di, fi] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return di == d.end() || (std::next(di) == d.end() && di->empty());
}

}  // namespace

fs::path FindDataFolder(const fs::path& exe, const fs::path& installed, const fs::path& marker,
                        const fs::path& buildTree, const fs::path& buildTreeFolder) {
    std::error_code ec;
    if (!exe.empty()) {
        const fs::path candidate = fs::weakly_canonical(exe.parent_path() / ".." / installed, ec);
        if (!ec && fs::exists(candidate / marker, ec)) return candidate;
    }
    if (!exe.empty() && !buildTree.empty() && Within(exe, buildTree)) return buildTreeFolder;
    return {};
}

}  // namespace engine
