/*
 * Gives each engine one analytics backend and a way to send events that cannot fail the caller.
 * The backend sits in a slot that the engine keeps as a service, filled with a recording one from
 * the start, so a lookup finds something to call. The overloads without an engine go to the
 * current one, and send() checks that there is one before it looks.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace zk {
namespace {

// The engine's slot for its analytics service.
struct AnalyticsSlot {
    std::unique_ptr<AnalyticsService> service = std::make_unique<RecordingAnalytics>();
};

// The flag is set before logging, so a log that throws is not tried again, and the catch keeps
// that exception out of the noexcept send().
void reportOnce(bool& reported, const char* what) noexcept {
    if (reported) return;
    reported = true;
    try {
        Log::error(what);
    } catch (...) {
    }
}

}  // namespace

std::unique_ptr<AnalyticsService> Analytics::install(Engine& engine,
                                                     std::unique_ptr<AnalyticsService> service) {
    if (service == nullptr) service = std::make_unique<RecordingAnalytics>();
    // After the swap the parameter holds the old backend, whose ownership passes to the caller.
    engine.ensureService<AnalyticsSlot>().service.swap(service);
    return service;
}

AnalyticsService& Analytics::service(Engine& engine) {
    return *engine.ensureService<AnalyticsSlot>().service;
}

std::unique_ptr<AnalyticsService> Analytics::install(std::unique_ptr<AnalyticsService> service) {
    return install(Engine::current(), std::move(service));
}

AnalyticsService& Analytics::service() {
    return service(Engine::current());
}

void Analytics::send(std::string_view name, std::string_view key, std::int32_t value) noexcept {
    if (!Engine::hasCurrent()) {
        static bool reported = false;
        reportOnce(reported, "analytics: an event was sent with no engine running; it was dropped");
        return;
    }
    try {
        service(Engine::current()).logEvent(name, key, value);
    } catch (...) {
        // A backend broke its promise not to throw; the game must not notice.
        static bool reported = false;
        reportOnce(reported, "analytics: the event service threw; the event was dropped");
    }
}

}  // namespace zk
