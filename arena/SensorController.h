#pragma once
// A bot's senses. For now the switch the fish's kill cool-down drives; the search arrives with the
// bots' perception.
#include "engine/core/engine.h"

class SensorController : public engine::Component {
public:
    bool _isEnable = true;
    int _lookCount = 0;  // searches run on demand

    SensorController() = default;
    SensorController(const SensorController&) = default;

    void LookForTarget() { ++_lookCount; }
};
