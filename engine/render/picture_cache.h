#pragma once
// Rasterized pictures kept between starts: the pixels of a drawing rasterized at one size are
// written to a cache folder (when one is set), and the next start reads them back instead of
// rasterizing again.
//
// A file is trusted only when it is whole and made for this drawing at this size: the right header,
// key and size, and a checksum over the pixels. Anything else (damaged, cut short, another
// program's) is ignored with a log line, and written again once the picture is rasterized.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

class PictureCache {
public:
    struct Stats {
        int64_t reads = 0;    // pictures taken from a cache file
        int64_t rejects = 0;  // cache files found unusable
        int64_t writes = 0;
    };

    // Where cache files go; empty (the default) keeps nothing.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
    // The user's cache folder for an application: $XDG_CACHE_HOME/<app>/pictures, else
    // ~/.cache/<app>/pictures; empty when neither is known.
    static std::filesystem::path DefaultFolder(std::string_view app);

    // The pixels kept for this source (the drawing's text and whatever made its pixels) at this
    // size: 4 bytes each, rows `pitch` bytes apart. False when there is no usable file.
    static bool Read(std::string_view source, int width, int height, void* pixels, int pitch);
    // Keeps them; a folder that cannot be written costs one log line.
    static void Write(std::string_view source, int width, int height, const void* pixels, int pitch);
    // The file the pixels of this source at this size are kept in (empty without a folder).
    static std::filesystem::path FileFor(std::string_view source, int width, int height);

    static const Stats& GetStats();
};

}  // namespace engine
