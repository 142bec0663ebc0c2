#pragma once
// The SDL side of the input: game controllers opened and closed through SDL, and the platform's
// text entry switched on and off. Every call is harmless when SDL is not running (headless runs and
// most tests), so the input works the same with or without a window. SDL events themselves are
// translated by Input::HandleSdlEvent, in the same source.
#include <string>

struct _SDL_GameController;

namespace engine::detail {

struct SdlGamepad {
    _SDL_GameController* handle = nullptr;
    int instanceId = -1;  // what SDL's controller events name the pad by
    std::string name;     // "unnamed" when SDL knows none
};

// Whether SDL's game controller part is running.
bool SdlGamepadsAvailable();
// Opens the controller at an SDL device index; false, with SDL's reason, when it cannot.
bool OpenSdlGamepad(int deviceIndex, SdlGamepad& out, std::string& error);
// Lets go of an opened controller (nothing for none).
void CloseSdlGamepad(_SDL_GameController* handle);
// Asks for text events (the on-screen keyboard on phones) while SDL's video part runs.
void SetSdlTextInput(bool active);

}  // namespace engine::detail
