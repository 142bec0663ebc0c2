#include "arena/match/Timer.h"

#include <cstdio>
#include <cstdlib>

#include "core/EventManager.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

void Timer::OnCloned(const engine::CloneMap& map) {
    map.Remap(_lbTime);
    _countDown = {};
}

std::string Timer::FormatTime(int timeLeft) {
    // Each part as its own number with its sign: -5 reads 00:-05, as the format gives it.
    auto two = [](int v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s%02d", v < 0 ? "-" : "", std::abs(v));
        return std::string(buf);
    };
    return two(timeLeft / 60) + ":" + two(timeLeft % 60);
}

bool Timer::IsEventMoment(int timeLeft) {
    return timeLeft == 75 || timeLeft == 60 || timeLeft == 45 || timeLeft == 30 || timeLeft == 15;
}

void Timer::StartTimer(int time) {
    StopTimer();
    _timeLeft = time;
    _countDown = StartCoroutine(CountDown());
}

void Timer::StopTimer() {
    if (_countDown) StopCoroutine(_countDown);
    _countDown = {};
}

bool Timer::IsRunning() const {
    return _countDown && GetGameObject()->GetScene()->GetEngine()->Routines().IsRunning(_countDown);
}

// Game time: the clock stands still while the game is paused and slows in the kill-cam.
engine::Routine Timer::CountDown() {
    UpdateTimeText();
    while (true) {
        if (_timeLeft <= 0) {
            _countDown = {};
            OnTimeOut();
            co_return;
        }
        co_await engine::WaitForSeconds(1.0);
        _timeLeft -= 1;
        UpdateTimeText();
        if (IsEventMoment(_timeLeft))
            EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::MATCH_EVENT);
    }
}

void Timer::OnTimeOut() {
    engine::Log::Info("On Time Out");
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::GAME_WIN);
}

void Timer::MinusTime(int time) {
    if (time < _timeLeft) {
        _timeLeft -= time;
    } else {
        StopTimer();
        OnTimeOut();
        _timeLeft = 0;
    }
    UpdateTimeText();
}

void Timer::UpdateTimeText() {
    if (_lbTime) _lbTime->SetText(FormatTime(_timeLeft));
}
