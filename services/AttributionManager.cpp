/*
 * Writes each event to the engine log as one line, such as "===> Attribution event
 * af_inters_displayed OnInterstitialDisplayedEvent=Success", then passes the same three strings to
 * the analytics service.
 */
#include "services/AttributionManager.h"

#include "engine/core/log.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalServices.h"

void AttributionManager::SendEvent(const std::string& eventName, const std::string& paramName,
                                   const std::string& value) {
    std::string line = "===> Attribution event ";
    line.append(eventName).append(" ").append(paramName).append("=").append(value);
    engine::Log::Info(line);
    LocalServices::Instance()->Analytics().SendAttribution(eventName, paramName, value);
}
