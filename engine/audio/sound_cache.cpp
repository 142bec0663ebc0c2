#include "engine/audio/sound_cache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <future>
#include <system_error>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/user_folders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A cache file: this header, then the interleaved 16-bit samples in the machine's byte order.
struct FileHeader {
    char magic[8];        // "SNDCACHE"
    uint32_t byteOrder;   // FILE_BYTE_ORDER as written: another order reads as a foreign file
    uint32_t version;     // of this layout
    uint64_t key;         // the recipe's key
    uint64_t frames;      // stereo frames
    uint32_t sampleRate;  //
    uint32_t channels;    //
    uint64_t checksum;    // Checksum() of the samples
};
static_assert(sizeof(FileHeader) == 48);

constexpr char MAGIC[8] = {'S', 'N', 'D', 'C', 'A', 'C', 'H', 'E'};
constexpr uint32_t FILE_BYTE_ORDER = 0x01020304u;
constexpr uint32_t FILE_VERSION = 1;

struct RecipeEntry {
    std::string text;
    std::shared_ptr<const SoundRecipe> recipe;
};

// What getting a recipe's samples came to: read from its file, or rendered (and written).
struct Fetched {
    std::shared_ptr<const std::vector<int16_t>> samples;
    bool fromFile = false;
    std::string readWhy;  // why a file there was not used; empty when there was none
    bool wrote = false;
    std::string writeWhy;  // why a rendered sound could not be kept
};

struct State {
    fs::path folder;
    std::unordered_map<uint64_t, RecipeEntry> recipes;                                  // by hash of the text
    std::unordered_map<uint64_t, std::shared_ptr<const std::vector<int16_t>>> samples;  // by recipe key
    std::unordered_map<uint64_t, std::future<Fetched>> pending;  // prefetches under way, by recipe key
    SoundCache::Stats stats;
    bool warnedWrite = false;
};

State& TheState() {
    static State state;
    return state;
}

// The samples' checksum: FNV-1a taken eight bytes at a time, so a long piece of music is checked in
// a millisecond or two.
uint64_t Checksum(const std::vector<int16_t>& samples) {
    const auto* p = reinterpret_cast<const unsigned char*>(samples.data());
    const size_t bytes = samples.size() * sizeof(int16_t);
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h ^= w;
        h *= 1099511628211ull;
    }
    return HashBytes(p + i, bytes - i, h);
}

std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = digits[v & 0xF];
    return out;
}

// The samples in the file when it is exactly what the recipe renders; null otherwise, with the
// reason in why (empty when there is simply no file).
std::shared_ptr<const std::vector<int16_t>> ReadFile(const fs::path& path, const SoundRecipe& recipe,
                                                     std::string& why) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return nullptr;
    const uintmax_t size = fs::file_size(path, ec);
    const uint64_t values = static_cast<uint64_t>(recipe.FrameCount()) * AudioClip::CHANNELS;
    if (ec || size != sizeof(FileHeader) + values * sizeof(int16_t)) {
        why = "wrong size";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        why = "unreadable";
        return nullptr;
    }
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.byteOrder != FILE_BYTE_ORDER ||
        h.version != FILE_VERSION) {
        why = "not a sound cache file of this game's";
        return nullptr;
    }
    if (h.key != recipe.Key() || h.frames != recipe.FrameCount() ||
        h.sampleRate != static_cast<uint32_t>(recipe.SampleRate()) || h.channels != AudioClip::CHANNELS) {
        why = "made for another sound";
        return nullptr;
    }
    auto samples = std::make_shared<std::vector<int16_t>>(values);
    if (!in.read(reinterpret_cast<char*>(samples->data()),
                 static_cast<std::streamsize>(values * sizeof(int16_t)))) {
        why = "cut short";
        return nullptr;
    }
    if (Checksum(*samples) != h.checksum) {
        why = "damaged";
        return nullptr;
    }
    return samples;
}

// Written beside the final name and renamed into place, so a reader never sees half a file.
bool WriteFile(const fs::path& path, const SoundRecipe& recipe, const std::vector<int16_t>& samples,
               std::string& why) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    FileHeader h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.byteOrder = FILE_BYTE_ORDER;
    h.version = FILE_VERSION;
    h.key = recipe.Key();
    h.frames = recipe.FrameCount();
    h.sampleRate = static_cast<uint32_t>(recipe.SampleRate());
    h.channels = AudioClip::CHANNELS;
    h.checksum = Checksum(samples);
    fs::path temp = path;
    temp += ".part" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
        if (!out.flush()) {
            why = "cannot write " + temp.string();
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        why = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The samples from the cache file, else rendered and written to it. Touches nothing shared, so a
// prefetch runs it on a thread of its own.
Fetched Fetch(const fs::path& file, const SoundRecipe& recipe) {
    Fetched f;
    if (!file.empty()) {
        f.samples = ReadFile(file, recipe, f.readWhy);
        f.fromFile = f.samples != nullptr;
    }
    if (!f.samples) {
        f.samples = std::make_shared<const std::vector<int16_t>>(RenderSound(recipe));
        if (!file.empty()) f.wrote = WriteFile(file, recipe, *f.samples, f.writeWhy);
    }
    return f;
}

}  // namespace

void SoundCache::SetFolder(fs::path folder) {
    TheState().folder = std::move(folder);
    TheState().warnedWrite = false;
}

const fs::path& SoundCache::Folder() {
    return TheState().folder;
}

fs::path SoundCache::DefaultFolder(std::string_view app) {
    fs::path base = UserCacheFolder(app);
    return base.empty() ? base : base / "sounds";
}

std::shared_ptr<const SoundRecipe> SoundCache::Recipe(std::string_view text, const std::string& name) {
    State& s = TheState();
    const uint64_t h = HashBytes(text.data(), text.size());
    if (auto it = s.recipes.find(h); it != s.recipes.end() && it->second.text == text)
        return it->second.recipe;
    std::shared_ptr<const SoundRecipe> recipe = ReadSound(text, name);
    if (recipe) s.recipes[h] = RecipeEntry{std::string(text), recipe};
    return recipe;
}

fs::path SoundCache::FileFor(const SoundRecipe& recipe) {
    const fs::path& folder = TheState().folder;
    if (folder.empty()) return {};
    return folder / (Hex(recipe.Key()) + ".pcm");
}

std::shared_ptr<const std::vector<int16_t>> SoundCache::Samples(const SoundRecipe& recipe) {
    State& s = TheState();
    if (auto it = s.samples.find(recipe.Key()); it != s.samples.end()) {
        ++s.stats.memoryHits;
        return it->second;
    }
    const fs::path file = FileFor(recipe);
    Fetched f;
    if (auto it = s.pending.find(recipe.Key()); it != s.pending.end()) {
        f = it->second.get();  // waits for the prefetch when it has not finished yet
        s.pending.erase(it);
    } else {
        f = Fetch(file, recipe);
    }
    if (f.fromFile) {
        ++s.stats.fileReads;
    } else {
        if (!f.readWhy.empty()) {
            ++s.stats.fileRejects;
            Log::Warning("Audio: the cached sound " + file.string() + " is " + f.readWhy +
                         "; rendering it again");
        }
        ++s.stats.renders;
        if (f.wrote) {
            ++s.stats.fileWrites;
        } else if (!file.empty() && !s.warnedWrite) {
            s.warnedWrite = true;
            Log::Warning("Audio: cannot keep rendered sounds in " + s.folder.string() + " (" + f.writeWhy +
                         ")");
        }
    }
    s.samples.emplace(recipe.Key(), f.samples);
    return f.samples;
}

void SoundCache::Prefetch(std::shared_ptr<const SoundRecipe> recipe) {
    State& s = TheState();
    if (!recipe || s.samples.count(recipe->Key()) || s.pending.count(recipe->Key())) return;
    const uint64_t key = recipe->Key();
    try {
        s.pending.emplace(key, std::async(std::launch::async, [file = FileFor(*recipe), recipe] {
                              return Fetch(file, *recipe);
                          }));
    } catch (const std::system_error&) {
        // No thread to spare: the first play gets the samples itself.
    }
}

const SoundCache::Stats& SoundCache::GetStats() {
    return TheState().stats;
}

void SoundCache::ForgetAll() {
    State& s = TheState();
    s.pending.clear();  // waits for any prefetch still running
    s.recipes.clear();
    s.samples.clear();
}

}  // namespace engine
