#pragma once
// Scratch folders for tests: each one unique (several test processes, and several builds, run at
// once), removed with everything in it when its holder goes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"

namespace test_support {

class TempFolder {
public:
    explicit TempFolder(std::string_view tag = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / "bladefin-").string();
        pattern.append(tag);
        pattern.append("-XXXXXX");
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) _path = buf.data();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return _path; }
    // Writes a file under the folder, making the folders on the way.
    std::filesystem::path Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = _path / relative;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }

private:
    std::filesystem::path _path;
};

// Points the resource root somewhere for the life of the holder, then puts the old root back.
class ContentRoot {
public:
    explicit ContentRoot(const std::filesystem::path& root) : _previous(engine::Resources::Current().Root()) {
        engine::Resources::Current().SetRoot(root);
    }
    ~ContentRoot() { engine::Resources::Current().SetRoot(_previous); }
    ContentRoot(const ContentRoot&) = delete;
    ContentRoot& operator=(const ContentRoot&) = delete;

private:
    std::filesystem::path _previous;
};

}  // namespace test_support
