/*
 * Keeps rasterized pictures on disk as raw 4-byte pixels, one file for each pairing of source text
 * and size, named by a hash of both. Write stores a header and the rows; Read hands them back only
 * if file size, header and checksum all agree, and otherwise returns false. Both work through one
 * shared state holding the folder, the counters and a warning flag. Until SetFolder names a
 * folder, they do nothing.
 */
#include "engine/render/picture_cache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/user_folders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A cache file: this header, then the rows of pixels, 4 bytes each, top row first.
struct FileHeader {
    char magic[8];       // "PICCACHE"
    uint32_t byteOrder;  // FILE_BYTE_ORDER as written: another order reads as a foreign file
    uint32_t version;    // of this layout
    uint64_t key;        // Key() of the source and size
    uint32_t width;
    uint32_t height;
    uint64_t checksum;  // Checksum() of the pixels
};
// The struct is written and read as raw bytes, so padding or a changed field would alter the file
// layout: 8+4+4+8+4+4+8 = 40.
static_assert(sizeof(FileHeader) == 40);

constexpr char MAGIC[8] = {'P', 'I', 'C', 'C', 'A', 'C', 'H', 'E'};
constexpr uint32_t FILE_BYTE_ORDER = 0x01020304u;
// Raise this when the layout changes; Read rejects files with any other number.
constexpr uint32_t FILE_VERSION = 1;
constexpr int MAX_SIDE = 16384;

struct State {
    fs::path folder;
    PictureCache::Stats stats;
    bool warnedWrite = false;
};

State& TheState() {
    static State state;
    return state;
}

// Passing one call's result as h continues the hash, as if the pieces were one run of bytes. A
// size of 0 returns h unchanged.
uint64_t Fnv(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The size is hashed after the source, so one drawing rasterized at two sizes gets two files.
uint64_t Key(std::string_view source, int width, int height) {
    const uint32_t size[2] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    return Fnv(size, sizeof size, Fnv(source.data(), source.size()));
}

// FNV-1a taken eight bytes at a time over the rows, so a screen-sized picture is checked in a
// millisecond or two.
uint64_t Checksum(const unsigned char* pixels, int width, int height, int pitch) {
    uint64_t h = 14695981039346656037ull;
    // Only the pixels of a row count, not the padding up to pitch, so a picture written with one
    // pitch checks out when read with another. A width of 3 makes 12 bytes: one 8-byte step, then
    // 4 single bytes.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        size_t i = 0;
        for (; i + 8 <= row; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h ^= w;
            h *= 1099511628211ull;
        }
        h = Fnv(p + i, row - i, h);
    }
    return h;
}

std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit back, so the name always has 16 digits: 0x1f ends in "1f" after
    // fourteen zeros.
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = digits[v & 0xF];
    return out;
}

bool Usable(int width, int height, int pitch) {
    // The side limit is tested before width * 4 is computed, which keeps that product within int.
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE && pitch >= width * 4;
}

}  // namespace

void PictureCache::SetFolder(fs::path folder) {
    TheState().folder = std::move(folder);
    // A new folder may log its own write failure once.
    TheState().warnedWrite = false;
}

const fs::path& PictureCache::Folder() {
    return TheState().folder;
}

fs::path PictureCache::DefaultFolder(std::string_view app) {
    fs::path base = UserCacheFolder(app);
    // An empty base stays empty, which leaves the cache off; appending to it would give a relative
    // "pictures" folder.
    return base.empty() ? base : base / "pictures";
}

fs::path PictureCache::FileFor(std::string_view source, int width, int height) {
    const fs::path& folder = TheState().folder;
    if (folder.empty()) return {};
    return folder / (Hex(Key(source, width, height)) + ".rgba");
}

// Rows are read straight into the caller's buffer and the checksum is taken afterwards, so after a
// false return the buffer may hold partial or damaged pixels.
bool PictureCache::Read(std::string_view source, int width, int height, void* pixels, int pitch) {
    State& s = TheState();
    if (s.folder.empty() || !pixels || !Usable(width, height, pitch)) return false;
    const fs::path path = FileFor(source, width, height);
    std::error_code ec;
    // A file that does not exist yet is an ordinary miss, neither logged nor counted as a reject.
    if (!fs::exists(path, ec)) return false;
    const uint64_t key = Key(source, width, height);
    const size_t row = static_cast<size_t>(width) * 4;
    auto reject = [&](const char* why) {
        ++s.stats.rejects;
        Log::Warning("Picture cache file " + path.string() + " is " + why +
                     "; the picture is rasterized again");
        return false;
    };
    // Checked before any pixels are read: a 10 by 10 picture must be exactly 40 + 400 = 440 bytes.
    if (fs::file_size(path, ec) != sizeof(FileHeader) + row * static_cast<size_t>(height) || ec)
        return reject("the wrong size");
    std::ifstream in(path, std::ios::binary);
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return reject("unreadable");
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.byteOrder != FILE_BYTE_ORDER ||
        h.version != FILE_VERSION)
        return reject("not a picture cache file of this game's");
    // Catches a file that was copied or renamed to this picture's name.
    if (h.key != key || h.width != static_cast<uint32_t>(width) || h.height != static_cast<uint32_t>(height))
        return reject("made for another picture");
    auto* out = static_cast<unsigned char*>(pixels);
    // Without padding the whole picture is one read; otherwise each row goes to its own place and
    // the padding bytes stay untouched.
    if (static_cast<size_t>(pitch) == row) {
        if (!in.read(reinterpret_cast<char*>(out),
                     static_cast<std::streamsize>(row * static_cast<size_t>(height))))
            return reject("cut short");
    } else {
        for (int y = 0; y < height; ++y)
            if (!in.read(reinterpret_cast<char*>(out + static_cast<size_t>(y) * static_cast<size_t>(pitch)),
                         static_cast<std::streamsize>(row)))
                return reject("cut short");
    }
    if (Checksum(out, width, height, pitch) != h.checksum) return reject("damaged");
    ++s.stats.reads;
    return true;
}

// Failure is not reported to the caller; it shows only in the log and in the write count staying
// put.
void PictureCache::Write(std::string_view source, int width, int height, const void* pixels, int pitch) {
    State& s = TheState();
    if (s.folder.empty() || !pixels || !Usable(width, height, pitch)) return;
    const fs::path path = FileFor(source, width, height);
    auto fail = [&](const std::string& why) {
        // One warning per SetFolder call, so an unwritable folder does not log for every picture.
        if (s.warnedWrite) return;
        s.warnedWrite = true;
        Log::Warning("Rasterized pictures are not kept (" + why + "); every start rasterizes them again");
    };
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return fail(ec.message());
    const auto* in = static_cast<const unsigned char*>(pixels);
    FileHeader h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.byteOrder = FILE_BYTE_ORDER;
    h.version = FILE_VERSION;
    h.key = Key(source, width, height);
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.checksum = Checksum(in, width, height, pitch);
    // Written beside the final name and renamed into place, so a reader never sees half a file.
    fs::path temp = path;
    // The process id keeps two running processes from writing to the same temporary file.
    temp += ".part" + std::to_string(getpid());
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            out.write(reinterpret_cast<const char*>(in + static_cast<size_t>(y) * static_cast<size_t>(pitch)),
                      static_cast<std::streamsize>(row));
        // Stream errors stick, so this one test covers a failed open and every write above as well
        // as the flush.
        if (!out.flush()) {
            out.close();
            fs::remove(temp, ec);
            return fail("cannot write " + temp.string());
        }
    }
    // On POSIX a rename within a folder replaces an existing file in one step, so writing the same
    // picture again is fine.
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(ec.message());
    }
    ++s.stats.writes;
}

// The reference is to the live counters, so later reads and writes show through it.
const PictureCache::Stats& PictureCache::GetStats() {
    return TheState().stats;
}

}  // namespace engine
