#pragma once
// An X display for tests and benchmarks on machines without one: when DISPLAY is unset, starts a
// private Xvfb on a free display number and points DISPLAY at it until Stop.
#include <string>

namespace engine {

class VirtualDisplay {
public:
    // Empty when a display is available (already there or started); otherwise why there is none.
    static std::string Ensure();
    // Stops the Xvfb this process started, if any, and unsets DISPLAY again.
    static void Stop();
    static bool Started();
};

}  // namespace engine
