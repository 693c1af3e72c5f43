/*
 * Appends each event to a vector, copying the text behind the caller's views.
 */
#include "platform/analytics/RecordingAnalytics.h"

namespace zk {

void RecordingAnalytics::logEvent(std::string_view name, std::string_view key, std::int32_t value) {
    events_.push_back({std::string(name), std::string(key), value});
}

}  // namespace zk
