// A sound description rendered into a clip.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

// Renders the input as a sound description and checks that the resulting clip's figures agree with
// each other.
std::string SoundDescription(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);
    const engine::AudioClipPtr clip = engine::SynthesizeClip(input, "Sounds/fuzz");
    if (!clip) return p.Take();  // refused, with its log line
    p.Check(clip->SampleRate() >= 8000 && clip->SampleRate() <= 192000,
            "sample rate " + std::to_string(clip->SampleRate()));
    p.Check(clip->FrameCount() > 0, "a clip without frames");
    // Samples are counted over all channels: 100 frames in 2 channels need 200 samples.
    p.Check(clip->Samples().size() == clip->FrameCount() * static_cast<size_t>(clip->Channels()),
            "samples do not fill the frames");
    // Finiteness is tested separately, so the message also covers a NaN length.
    p.Check(std::isfinite(clip->Length()) && clip->Length() <= 600.5f,
            "length " + std::to_string(clip->Length()));
    return p.Take();
}

}  // namespace fuzz
