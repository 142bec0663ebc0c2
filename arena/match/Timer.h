#pragma once
// The match clock: whole seconds of game time, counting down. It paces the arena events and, at 0,
// ends the match.
#include <string>

#include "engine/core/engine.h"

namespace engine {
class Text;
}

class Timer : public engine::Component {
public:
    int32_t _timeLeft = 0;
    engine::Ref<engine::Text> _lbTime;

    Timer() = default;
    Timer(const Timer&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void StartTimer(int time);
    void StopTimer();
    void MinusTime(int time);
    void OnTimeOut();
    void UpdateTimeText();

    bool IsRunning() const;
    // "{0:00}:{1:00}": whole minutes and the seconds left over, at least two digits each.
    static std::string FormatTime(int timeLeft);
    // The remaining times at which an arena event fires.
    static bool IsEventMoment(int timeLeft);

private:
    engine::Routine CountDown();
    engine::RoutineHandle _countDown;
};
