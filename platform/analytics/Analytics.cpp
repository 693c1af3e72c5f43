#include "platform/analytics/Analytics.h"

#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Log.h"

namespace zk {
namespace {

std::unique_ptr<AnalyticsService>& installed() {
    // The log is touched first so that it is built before, and so destroyed after, a backend
    // that may log from its destructor at exit.
    static std::unique_ptr<AnalyticsService> service =
        (Log::errorCount(), std::make_unique<RecordingAnalytics>());
    return service;
}

}  // namespace

std::unique_ptr<AnalyticsService> Analytics::install(std::unique_ptr<AnalyticsService> service) {
    if (service == nullptr) service = std::make_unique<RecordingAnalytics>();
    installed().swap(service);
    return service;
}

AnalyticsService& Analytics::service() {
    return *installed();
}

void Analytics::send(std::string_view name, std::string_view key, std::int32_t value) noexcept {
    try {
        installed()->logEvent(name, key, value);
    } catch (...) {
        // A backend broke its promise not to throw; the game must not notice.
        static bool reported = false;
        if (!reported) {
            reported = true;
            try {
                Log::error("analytics: the event service threw; the event was dropped");
            } catch (...) {
            }
        }
    }
}

}  // namespace zk
