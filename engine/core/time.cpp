/*
 * Reads and changes the clock of whichever engine is current, looking it up again on each call, so
 * nothing here outlives a change of engine.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
Clock& C() {
    return Engine::Current().GetClock();
}
}  // namespace

float Time::DeltaTime() {
    // Code shared by both kinds of update can use one delta: with the default step it reads 0.02
    // while _inFixedStep is set.
    return C()._inFixedStep ? C()._fixedDeltaTime : C()._deltaTime;
}
float Time::UnscaledDeltaTime() {
    return C()._unscaledDeltaTime;
}
float Time::TimeScale() {
    return C()._timeScale;
}
void Time::SetTimeScale(float scale) {
    // NaN fails the comparison too and becomes 0.
    C()._timeScale = scale > 0 ? scale : 0;
}
float Time::FixedDeltaTime() {
    return C()._fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    if (step > 0) C()._fixedDeltaTime = step;
}
void Time::RestartFixedSteps() {
    C()._fixedAccumulator = 0;
}
double Time::GameTime() {
    return C()._time;
}
double Time::RealTime() {
    return C()._realtime;
}
int64_t Time::FrameCount() {
    return C()._frameCount;
}

}  // namespace engine
