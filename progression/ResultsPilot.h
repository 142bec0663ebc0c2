#pragma once
// The player's hands on the results in a headless run, pressing the same buttons a player does: it
// sits through the interstitial, fast-forwards the head count, claims a level-up's item with the
// rewarded ad (watched to its end; put off when no ad comes), confirms a new map, turns down the
// rating offer, and leaves for home.
#include "engine/core/engine.h"

class ResultsPilot : public engine::Component {
public:
    bool _sawResults = false;  // the results opened since the pilot started
    bool _done = false;        // the player has left the results and nothing waits for a tap
    int _claims = 0;           // claim presses, for the tests
    int _putOff = 0;           // unlock dialogs closed without the item

    ResultsPilot() = default;
    ResultsPilot(const ResultsPilot&) = default;

    void Update() override;

private:
    bool _claimTried = false;
    bool _leaving = false;
};

// After a match has ended: runs frames of 1/60 s until the pilot has left the results (at most
// maxSeconds of real time, then it gives up with a log line). The pilot is added for the run and
// removed after it. False when the results never finished.
bool PlayResults(engine::Engine& engine, double maxSeconds = 120);
