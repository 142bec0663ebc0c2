#pragma once
// The attribution service's component: events with one parameter that tell where players come from
// and which ads they see. They go to the local analytics log as "attribution" lines, at once (the
// attribution service needs no readiness check).
#include <string>

#include "core/Singleton.h"

class AttributionManager : public Singleton<AttributionManager> {
public:
    void SendEvent(const std::string& eventName, const std::string& paramName, const std::string& value);
};
