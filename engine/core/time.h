#pragma once
// The clocks of the running engine. Game time follows the time scale; real time does not.
#include <cstdint>

namespace engine {

struct Clock {
    double _time = 0;              // game time since start
    double _realtime = 0;          // real time since start
    float _deltaTime = 0;          // game delta of this frame
    float _unscaledDeltaTime = 0;  // real delta of this frame
    float _timeScale = 1;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    double _fixedAccumulator = 0;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
};

// Static access to the current engine's clock, the way game code reads it.
class Time {
public:
    static float DeltaTime();  // the fixed step inside FixedUpdate
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);  // ignored unless > 0
    // Drops the part of a fixed step the frames have gathered: the next fixed step comes a whole
    // step of game time from now.
    static void RestartFixedSteps();
    static double GameTime();
    static double RealTime();
    static int64_t FrameCount();
};

}  // namespace engine
