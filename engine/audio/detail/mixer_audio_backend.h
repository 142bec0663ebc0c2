#pragma once
// The SDL_mixer backend of the window: 44.1 kHz stereo, mixed in float so the sum of every channel
// arrives whole at the output limiter, which keeps it under full scale.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

// Opens the default audio device (SDL_AUDIODRIVER picks the driver); null, with a log line, when
// there is none.
std::unique_ptr<AudioBackend> OpenMixerAudioBackend();

}  // namespace engine
