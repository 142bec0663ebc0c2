#pragma once
// Rendered sounds, kept for the whole process: a recipe is rendered once, whatever the number of
// engines and audio systems that come and go, and its samples are also written to a cache folder
// (when one is set), so the next start reads them instead of rendering again.
//
// A cache file is trusted only when it is whole and is what the recipe asks for: the right header,
// key, sample rate and length, and a checksum over the samples. Anything else (damaged, cut short,
// written by another program or another synthesizer) is ignored, with a log line, and written again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_synth.h"

namespace engine {

class SoundCache {
public:
    struct Stats {
        int64_t renders = 0;      // recipes rendered by the synthesizer
        int64_t fileReads = 0;    // samples taken from a cache file
        int64_t fileRejects = 0;  // cache files found unusable
        int64_t fileWrites = 0;
        int64_t memoryHits = 0;  // samples already rendered in this process
    };

    // Where cache files go; empty (the default) keeps rendered sounds in memory only.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
    // The user's cache folder for an application: $XDG_CACHE_HOME/<app>/sounds, else
    // ~/.cache/<app>/sounds; empty when neither is known.
    static std::filesystem::path DefaultFolder(std::string_view app);

    // The recipe of a description, read once per distinct text; null (logged) when unusable.
    static std::shared_ptr<const SoundRecipe> Recipe(std::string_view jsonText, const std::string& name);
    // The samples of a recipe: already rendered, from the cache folder, or rendered now (and then
    // kept, in memory and in the folder).
    static std::shared_ptr<const std::vector<int16_t>> Samples(const SoundRecipe& recipe);

    // Starts getting a recipe's samples (from the cache folder, else rendered and written there) on a
    // thread of its own, so they are ready, or closer to it, when Samples first asks; Samples waits
    // for it. Nothing happens when they are already here or on their way.
    static void Prefetch(std::shared_ptr<const SoundRecipe> recipe);

    // The file a recipe's samples are kept in (empty without a folder).
    static std::filesystem::path FileFor(const SoundRecipe& recipe);

    static const Stats& GetStats();
    // Forgets what this process rendered and read (the folder stays as it is); for tests and
    // benchmarks that want a cold start.
    static void ForgetAll();
};

}  // namespace engine
