/*
 * Passes one event with its single integer parameter on to the analytics service.
 */
#include "ads/AnalyticsEvents.h"

#include "platform/analytics/Analytics.h"

namespace zk::events {

void send(std::string_view eventName, std::string_view parameterKey, std::int32_t value) noexcept {
    Analytics::send(eventName, parameterKey, value);
}

}  // namespace zk::events
